/*
 * Chooses the program's translation file and adds Qt's own for the same locale.
 * installTranslation() drops the Qt translator of an earlier call, tries the directories in order
 * and installs the first file with content. The caller owns the program's translator; Qt's belongs
 * to the application and is found again by its object name.
 */
#include "app/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Owned by the application; replaced when a translation is installed again.
const char *const QtTranslatorName = "KelvaneQtTranslation";

void removeQtTranslation()
{
    // Deleting a translator also takes it out of the application, and deleting null, when none is
    // found, does nothing.
    if (QCoreApplication *application = QCoreApplication::instance())
        delete application->findChild<QTranslator *>(QLatin1String(QtTranslatorName), Qt::FindDirectChildrenOnly);
}

void installQtTranslation(const QLocale &locale)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    auto *qtTranslator = new QTranslator(application);
    qtTranslator->setObjectName(QLatin1String(QtTranslatorName));
    if (qtTranslator->load(QStringLiteral("qtbase_") + locale.name(),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
    else
        delete qtTranslator;
}

} // namespace

QStringList translationDirectories(const QString &programDirectory)
{
    return {programDirectory,
            QDir::cleanPath(programDirectory + QLatin1Char('/') + QLatin1String(KELVANE_TRANSLATIONS_FROM_PROGRAM)),
            QStringLiteral(":/translations")};
}

bool installTranslation(QTranslator &translator, const QString &programDirectory, const QLocale &locale)
{
    // Done before the search, so a failed call leaves no Qt texts of the former language behind.
    removeQtTranslation();
    const QString fileName = QStringLiteral("Kelvane_") + locale.name();
    for (const QString &directory : translationDirectories(programDirectory)) {
        // A file without one finished text (a new language's stub) counts as missing.
        if (!translator.load(fileName, directory) || translator.isEmpty())
            continue;
        // A refused installation ends the search; later directories are not tried.
        if (!QCoreApplication::installTranslator(&translator))
            return false;
        installQtTranslation(locale);
        return true;
    }
    return false;
}
