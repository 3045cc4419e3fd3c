#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QTranslator;

// Where "Kelvane_" + locale is looked for, first match wins: beside the
// program (a file there overrides the shipped one), the data directory of the
// install prefix the program runs from, then the copy built into the program.
QStringList translationDirectories(const QString &programDirectory);

// Loads the program's translation for the locale (falling back from the full
// name to the language) from the first directory that has it and installs
// it; then installs Qt's own translation for the same locale so standard
// buttons and dialogs speak the same language. Qt's is loaded only beside a
// translation of the program, so a language the program lacks stays all
// English. A file without any finished text counts as missing. Returns
// false, silently, when the program has no usable file.
bool installTranslation(QTranslator &translator, const QString &programDirectory,
                        const QLocale &locale = QLocale::system());
