#include "app/Translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

bool installTranslation(QTranslator &translator, const QString &directory)
{
    if (!translator.load(QStringLiteral("Kelvane_") + QLocale::system().name(), directory))
        return false;
    return QCoreApplication::installTranslator(&translator);
}
