/*
 * Examines the settings file at start-up and turns the finding into a message.
 * CheckSettingsStore() goes from the cheapest test to the dearest: folder, size, the store's own
 * read status, then the text line by line. A damaged or oversized file is kept under a free name
 * beside the original where that succeeds. At most one of the three problem flags gets set, and
 * the message follows from that flag and from whether a kept file name was recorded.
 */
#include "config/SettingsStoreCheck.h"

#include "config/SettingsStore.h"
#include "config/SettingsStoreWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
// A free name for the file aside: a second start within the same second
// must not lose the first copy.
QString freeNameBeside(const QString &sFileName, const char *sWhy, const QDateTime &now)
{
    // The time is written with hyphens because Windows allows no colon in a file name.
    const QString sBase = sFileName + QLatin1Char('.') + QLatin1String(sWhy) + QLatin1Char('-')
                          + now.toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
    // The first candidate has no number, later ones end in -2 to -99. If all are taken the result
    // is empty, and the callers then leave the file where it is.
    for (int n = 1; n < 100; ++n) {
        const QString sCandidate = n == 1 ? sBase : sBase + QLatin1Char('-') + QString::number(n);
        if (!QFileInfo::exists(sCandidate))
            return sCandidate;
    }
    return QString();
}
}

SettingsStoreCheckStruct CheckSettingsStore(const QDateTime &now, std::unique_ptr<SettingsStore> *pOpened)
{
    SettingsStoreCheckStruct stCheck;
    stCheck.sFileName = SettingsStoreFileName();
    const QFileInfo info(stCheck.sFileName);
    // Tested first, since a folder has a size of its own that says nothing about settings.
    if (info.isDir()) {
        stCheck.bFolder = true;
        return stCheck;
    }
    // A missing file has size 0 and passes, so a first start goes on to open an empty store.
    if (info.size() > MaxSettingsStoreBytes) {
        // Moved, not copied: a rename costs nothing whatever the size.
        stCheck.bTooLarge = true;
        const QString sAside = freeNameBeside(stCheck.sFileName, "too-large", now);
        // The name is recorded only after the rename succeeded; the message relies on this to say
        // whether the file was moved.
        if (!sAside.isEmpty() && QFile::rename(stCheck.sFileName, sAside))
            stCheck.sKeptFileName = sAside;
        return stCheck;
    }
    // Opening parses the whole file, so this has to stay below the size test.
    auto store = std::make_unique<SettingsStore>();
    stCheck.bUnreadable = store->status() != QSettings::NoError;
    // The local pointer is empty after the move, which is why the status is taken before it.
    if (pOpened)
        *pOpened = std::move(store);
    QFile file(stCheck.sFileName);
    // Where the native store is no file, as with the Windows registry, the open fails and the
    // store's own status stands alone.
    if (!stCheck.bUnreadable && file.open(QIODevice::ReadOnly))
        stCheck.bUnreadable = SettingsTextIsDamaged(file.read(MaxSettingsStoreBytes));
    file.close();
    if (!stCheck.bUnreadable || !QFile::exists(stCheck.sFileName))
        return stCheck;
    const QString sAside = freeNameBeside(stCheck.sFileName, "unreadable", now);
    // Copied rather than moved, so the original stays in place for the store that was just opened.
    if (!sAside.isEmpty() && QFile::copy(stCheck.sFileName, sAside))
        stCheck.sKeptFileName = sAside;
    return stCheck;
}

namespace {
bool lineIsDamaged(QByteArray line)
{
    // Without this the control character test below would report every line with a Windows line
    // end as damaged.
    if (line.endsWith('\r'))
        line.chop(1);
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
        return false;
    for (const char c : line) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be
        // negative and count as control characters.
        if (uchar(c) < 0x20 && c != '\t')
            return true;
    }
    if (trimmed.startsWith('['))
        return !trimmed.endsWith(']');
    const qsizetype iEquals = line.indexOf('=');
    // -1 means there is no equals sign, 0 means there is no key before it.
    if (iEquals <= 0)
        return true;
    bool bInQuote = false;
    for (qsizetype i = iEquals + 1; i < line.size(); ++i) {
        // The character after a backslash is skipped, so an escaped quote does not count: a="x\"y"
        // ends outside a quote, a="x ends inside one and is damaged.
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
    // Text ending in a newline yields an empty last piece, and empty text a single empty one; both
    // pass as blank lines.
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &line : lines) {
        if (lineIsDamaged(line))
            return true;
    }
    return false;
}

QString SettingsStoreCheckMessage(const SettingsStoreCheckStruct &stCheck)
{
    const qint64 iLimitMiB = MaxSettingsStoreBytes / (1024 * 1024);
    if (stCheck.bFolder)
        return QCoreApplication::translate("SettingsStoreCheck",
                                           "The settings file %1 is a folder, not a file: no settings can be read "
                                           "from it or stored in it. The program runs on its defaults.")
            .arg(stCheck.sFileName);
    if (stCheck.bTooLarge && stCheck.sKeptFileName.isEmpty())
        return QCoreApplication::translate("SettingsStoreCheck",
                                           "The settings file %1 is larger than %2 MiB, far more than this program "
                                           "ever writes, and could not be moved aside. Reading it may hold up the "
                                           "start.")
            .arg(stCheck.sFileName)
            .arg(iLimitMiB);
    // Reached only with a kept file name, as the case without one has returned above.
    if (stCheck.bTooLarge)
        return QCoreApplication::translate("SettingsStoreCheck",
                                           "The settings file %1 is larger than %2 MiB, far more than this program "
                                           "ever writes, and was not read. It is kept as %3. The program runs on "
                                           "its defaults.")
            .arg(stCheck.sFileName)
            .arg(iLimitMiB)
            .arg(stCheck.sKeptFileName);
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
    // The temporary byte array lives until the end of this statement, so the pointer stays valid
    // for the call.
    std::fputs(("ArtnetKelvane: " + sMessage + '\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
