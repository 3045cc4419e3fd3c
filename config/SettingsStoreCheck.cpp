#include "config/SettingsStoreCheck.h"

#include "config/SettingsStore.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

SettingsStoreCheckStruct CheckSettingsStore(const QDateTime &now)
{
    SettingsStoreCheckStruct stCheck;
    {
        const SettingsStore store;
        stCheck.sFileName = store.fileName();
        stCheck.bUnreadable = store.status() != QSettings::NoError;
    }
    QFile file(stCheck.sFileName);
    if (!stCheck.bUnreadable && file.open(QIODevice::ReadOnly))
        stCheck.bUnreadable = SettingsTextIsDamaged(file.readAll());
    file.close();
    if (!stCheck.bUnreadable || !QFile::exists(stCheck.sFileName))
        return stCheck;
    const QString sBase = stCheck.sFileName + QStringLiteral(".unreadable-")
                          + now.toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    // A second start within the same second must not lose the first copy.
    for (int n = 1; n < 100; ++n) {
        const QString sCandidate = n == 1 ? sBase : sBase + QLatin1Char('-') + QString::number(n);
        if (QFile::exists(sCandidate))
            continue;
        if (QFile::copy(stCheck.sFileName, sCandidate))
            stCheck.sKeptFileName = sCandidate;
        break;
    }
    return stCheck;
}

namespace {
bool lineIsDamaged(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
        return false;
    for (const char c : line) {
        if (uchar(c) < 0x20 && c != '\t')
            return true;
    }
    if (trimmed.startsWith('['))
        return !trimmed.endsWith(']');
    const qsizetype iEquals = line.indexOf('=');
    if (iEquals <= 0)
        return true;
    bool bInQuote = false;
    for (qsizetype i = iEquals + 1; i < line.size(); ++i) {
        if (line.at(i) == '\\')
            ++i;
        else if (line.at(i) == '"')
            bInQuote = !bInQuote;
    }
    return bInQuote;
}
}

bool SettingsTextIsDamaged(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        if (lineIsDamaged(line))
            return true;
    }
    return false;
}

QString SettingsStoreCheckMessage(const SettingsStoreCheckStruct &stCheck)
{
    if (!stCheck.bUnreadable)
        return QString();
    if (stCheck.sKeptFileName.isEmpty())
        return QCoreApplication::translate("SettingsStoreCheck",
                                           "The settings file %1 could not be read completely, and no copy of it "
                                           "could be kept. The program runs on what could be read.")
            .arg(stCheck.sFileName);
    return QCoreApplication::translate("SettingsStoreCheck",
                                       "The settings file %1 could not be read completely. The file as it was is "
                                       "kept as %2. The program runs on what could be read.")
        .arg(stCheck.sFileName, stCheck.sKeptFileName);
}

void ReportSettingsStoreCheck(const SettingsStoreCheckStruct &stCheck)
{
    const QString sMessage = SettingsStoreCheckMessage(stCheck);
    if (sMessage.isEmpty())
        return;
    std::fputs(("ArtnetKelvane: " + sMessage + '\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
