#pragma once

#include <QString>

class QTranslator;

// Loads "Kelvane_" + the system locale from the directory and installs it.
// Returns false, silently, when there is no usable file.
bool installTranslation(QTranslator &translator, const QString &directory);
