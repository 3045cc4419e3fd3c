#include "config/SettingsStoreWrite.h"

#include "base/WholeFileWrite.h"
#include "config/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QMutex>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <cstdio>
#include <filesystem>

namespace {

// Long enough for another program's save of the largest store.
constexpr int LockWaitMs = 5000;

QString tr(const char *sText)
{
    return QCoreApplication::translate("SettingsStoreWrite", sText);
}

const QLatin1String WorkingInfix(".saving-");
const QLatin1String CheckingInfix(".checking-");

QString besideStore(const QString &sStore, QLatin1String infix)
{
    return sStore + infix + QString::number(QRandomGenerator::global()->generate64(), 36);
}

// Files a save left behind when it was killed; only called under the lock,
// when no other save can be under way.
void removeLeftovers(const QString &sStore)
{
    const QFileInfo store(sStore);
    QDir folder = store.absoluteDir();
    const QStringList leftovers = folder.entryList(
        {store.fileName() + WorkingInfix + QLatin1Char('*'), store.fileName() + CheckingInfix + QLatin1Char('*')},
        QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &sName : leftovers)
        folder.remove(sName);
}

// Every key with its value as text, so that values set in memory (numbers)
// compare with what reads back from the file (text).
QMap<QString, QString> contents(const QSettings &store)
{
    QMap<QString, QString> map;
    for (const QString &sKey : store.allKeys()) {
        const QVariant value = store.value(sKey);
        const int type = value.typeId();
        const bool bList = type == QMetaType::QStringList || type == QMetaType::QVariantList;
        // A list of one is written as its one value.
        if (bList && value.toList().size() != 1)
            map.insert(sKey, QStringLiteral("list:") + value.toStringList().join(QChar(0x1f)));
        else
            map.insert(sKey, bList ? value.toList().constFirst().toString() : value.toString());
    }
    return map;
}

QString lockProblem(const QLockFile &lock)
{
    switch (lock.error()) {
    case QLockFile::LockFailedError: return tr("Another program keeps it locked");
    case QLockFile::PermissionError: return tr("Its folder is read-only");
    default: return tr("Its lock file cannot be made");
    }
}

// The settings store's own write does not say why it failed.
QString writeProblem(const QString &sFolder)
{
    const QStorageInfo storage(sFolder);
    if (storage.isValid() && storage.bytesAvailable() < 64 * 1024)
        return tr("The disk is full");
    return tr("The file could not be written whole");
}

bool renameOver(const QString &sFrom, const QString &sTo, QString *psError)
{
    std::error_code error;
#ifdef Q_OS_WIN
    std::filesystem::rename(sFrom.toStdWString(), sTo.toStdWString(), error);
#else
    std::filesystem::rename(QFile::encodeName(sFrom).toStdString(), QFile::encodeName(sTo).toStdString(), error);
#endif
    if (error)
        *psError = QString::fromLocal8Bit(error.message());
    return !error;
}

// The file a save replaces: a link's target, so the link stays a link.
QString storeTarget(const QString &sStoreFile)
{
    const QFileInfo info(sStoreFile);
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

class RemovedAtEnd
{
public:
    explicit RemovedAtEnd(QStringList paths) : paths(std::move(paths)) {}
    ~RemovedAtEnd()
    {
        for (const QString &sPath : paths)
            QFile::remove(sPath);
    }
    RemovedAtEnd(const RemovedAtEnd &) = delete;
    RemovedAtEnd &operator=(const RemovedAtEnd &) = delete;

private:
    QStringList paths;
};

StoreWriteOutcome writeLocked(const QString &sStore, const StoreChange &change, StoreWriteOutcome outcome)
{
    const auto failed = [&outcome](const QString &sReason) {
        outcome.bWritten = false;
        outcome.sReason = sReason;
        return outcome;
    };
    const QFileInfo info(sStore);
    if (info.isDir())
        return failed(tr("It is a folder, not a file"));
    if (info.exists() && !info.isWritable())
        return failed(tr("It is read-only"));
    const QString sFolder = info.absolutePath();
    if (!QDir().mkpath(sFolder))
        return failed(tr("Its folder cannot be made"));

    QLockFile lock(sStore + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        return failed(lockProblem(lock));
    removeLeftovers(sStore);

    QByteArray current;
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (info.exists()) {
        QFile file(sStore);
        if (!file.open(QIODevice::ReadOnly))
            return failed(file.errorString());
        if (file.size() > MaxSettingsStoreBytes)
            return failed(tr("It is larger than %1 MiB").arg(MaxSettingsStoreBytes / (1024 * 1024)));
        current = file.read(MaxSettingsStoreBytes);
        if (file.error() != QFileDevice::NoError)
            return failed(file.errorString());
        permissions = file.permissions();
    }

    const QString sWorking = besideStore(sStore, WorkingInfix);
    const QString sChecking = besideStore(sStore, CheckingInfix);
    const RemovedAtEnd temporaries({sWorking, sChecking});
    const FileWriteOutcome copied = WriteWholeFile(sWorking, current);
    if (!copied.bWritten)
        return failed(copied.sError);
    QFile::setPermissions(sWorking, permissions);

    QMap<QString, QString> expected;
    {
        QSettings working(sWorking, QSettings::IniFormat);
        const QMap<QString, QString> before = contents(working);
        change(working);
        expected = contents(working);
        if (expected == before)
            return outcome;
        working.sync();
        if (working.status() != QSettings::NoError)
            return failed(writeProblem(sFolder));
    }
    // Read back under a name never read before in this process, so that the
    // settings library parses the file on the disk instead of answering from
    // what it wrote: its own save can lose the end of a file on a full disk
    // and still report success.
    QString sError;
    if (!renameOver(sWorking, sChecking, &sError))
        return failed(sError);
    {
        const QSettings checking(sChecking, QSettings::IniFormat);
        if (checking.status() != QSettings::NoError || contents(checking) != expected)
            return failed(writeProblem(sFolder));
    }
    if (!SyncFileToDisk(sChecking, &sError) || !renameOver(sChecking, sStore, &sError))
        return failed(sError);
    SyncFolderToDisk(sFolder);
    return outcome;
}

} // namespace

StoreWriteOutcome WriteSettingsStore(const StoreChange &change)
{
    // The saves of this process one after another; the lock file orders
    // them with other programs.
    static QMutex mutex;
    const QMutexLocker locker(&mutex);
    StoreWriteOutcome outcome;
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    // The native store there is no file of this program's own.
    SettingsStore store;
    outcome.sFileName = store.fileName();
    change(store);
    store.sync();
    if (store.status() != QSettings::NoError) {
        outcome.bWritten = false;
        outcome.sReason = tr("The settings store refused the write");
    }
#else
    outcome.sFileName = SettingsStoreFileName();
    outcome = writeLocked(storeTarget(outcome.sFileName), change, outcome);
    // Store objects opened later read the new file; this makes the library
    // notice it at once for those still open.
    if (outcome.bWritten)
        SettingsStore().sync();
#endif
    return outcome;
}

QString StoreWriteMessage(const StoreWriteOutcome &outcome)
{
    if (outcome.bWritten)
        return QString();
    return tr("The settings could not be stored in %1!\n%2.").arg(outcome.sFileName, outcome.sReason);
}

void ReportStoreWrite(const StoreWriteOutcome &outcome)
{
    if (outcome.bWritten)
        return;
    std::fputs(("ArtnetKelvane: " + StoreWriteMessage(outcome) + '\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
