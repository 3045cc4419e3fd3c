#include "config/SettingsStoreWrite.h"

#include "base/WholeFileWrite.h"
#include "config/SettingsStore.h"
#include "config/StoredConfiguration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <cstdio>
#include <filesystem>

namespace {

QString changedElsewhereText()
{
    return QCoreApplication::translate("SettingsStoreWrite",
                                       "Another program stored other settings since these were read; they were "
                                       "left as they are");
}

#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
// Long enough for another program's save of the largest store.
constexpr int LockWaitMs = 5000;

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

// The settings store's own write does not say why it failed.
QString writeProblem(const QString &sFolder)
{
    const QStorageInfo storage(sFolder);
    if (storage.isValid() && storage.bytesAvailable() < 64 * 1024)
        return QCoreApplication::translate("SettingsStoreWrite", "The disk is full");
    return QCoreApplication::translate("SettingsStoreWrite", "The file could not be written whole");
}

QString lockProblem(const QLockFile &lock, const QString &sFolder)
{
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QCoreApplication::translate("SettingsStoreWrite", "Another program keeps it locked");
    case QLockFile::PermissionError:
        return QCoreApplication::translate("SettingsStoreWrite", "Its folder is read-only");
    default: break;
    }
    const QString sDisk = writeProblem(sFolder);
    if (sDisk == QCoreApplication::translate("SettingsStoreWrite", "The disk is full"))
        return sDisk;
    return QCoreApplication::translate("SettingsStoreWrite", "Its lock file cannot be made");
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

StoreWriteOutcome writeLocked(const QString &sStore, const StoreChange &change, const StoreWriteRules &rules,
                              StoreWriteOutcome outcome)
{
    const auto failed = [&outcome](const QString &sReason) {
        outcome.bWritten = false;
        outcome.sReason = sReason;
        return outcome;
    };
    const QFileInfo info(sStore);
    if (info.isDir())
        return failed(QCoreApplication::translate("SettingsStoreWrite", "It is a folder, not a file"));
    if (info.exists() && !info.isWritable())
        return failed(QCoreApplication::translate("SettingsStoreWrite", "It is read-only"));
    const QString sFolder = info.absolutePath();
    if (!QDir().mkpath(sFolder))
        return failed(QCoreApplication::translate("SettingsStoreWrite", "Its folder cannot be made"));

    QLockFile lock(sStore + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs))
        return failed(lockProblem(lock, sFolder));
    removeLeftovers(sStore);

    QByteArray current;
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (info.exists()) {
        QFile file(sStore);
        if (!file.open(QIODevice::ReadOnly))
            return failed(file.errorString());
        if (file.size() > MaxSettingsStoreBytes)
            return failed(QCoreApplication::translate("SettingsStoreWrite", "It is larger than %1 MiB")
                              .arg(MaxSettingsStoreBytes / (1024 * 1024)));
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

    qsizetype iKeys = 0;
    QByteArray baBefore;
    {
        QSettings working(sWorking, QSettings::IniFormat);
        if (rules.onlyOver || rules.bDigest)
            baBefore = StoredConfigurationDigest(working);
        if (rules.onlyOver && baBefore != *rules.onlyOver) {
            outcome.bChangedElsewhere = true;
            return failed(changedElsewhereText());
        }
        change(working);
        iKeys = working.allKeys().size();
        working.sync();
        if (working.status() != QSettings::NoError)
            return failed(writeProblem(sFolder));
    }
    QFile written(sWorking);
    if (!written.open(QIODevice::ReadOnly))
        return failed(written.errorString());
    const QByteArray bytes = written.read(2 * MaxSettingsStoreBytes);
    written.close();
    if (bytes == current) {
        if (rules.bDigest)
            outcome.baDigest = baBefore;
        return outcome;
    }
    // The settings library's own save can lose the end of a file on a full
    // disk and still report success. Such a file ends inside a line, or it
    // lost whole lines and with them keys: it is read back under a name
    // never read before in this process, so that the library parses the
    // file on the disk instead of answering from what it wrote.
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        return failed(writeProblem(sFolder));
    QString sError;
    if (!renameOver(sWorking, sChecking, &sError))
        return failed(sError);
    {
        const QSettings checking(sChecking, QSettings::IniFormat);
        if (checking.status() != QSettings::NoError || checking.allKeys().size() != iKeys)
            return failed(writeProblem(sFolder));
        if (rules.bDigest)
            outcome.baDigest = StoredConfigurationDigest(checking);
    }
    if (!SyncFileToDisk(sChecking, &sError) || !renameOver(sChecking, sStore, &sError))
        return failed(sError);
    SyncFolderToDisk(sFolder);
    return outcome;
}

#endif

} // namespace

StoreWriteOutcome WriteSettingsStore(const StoreChange &change, const StoreWriteRules &rules)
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
    if (rules.onlyOver && StoredConfigurationDigest(store) != *rules.onlyOver) {
        outcome.bWritten = false;
        outcome.bChangedElsewhere = true;
        outcome.sReason = changedElsewhereText();
        return outcome;
    }
    change(store);
    store.sync();
    if (store.status() != QSettings::NoError) {
        outcome.bWritten = false;
        outcome.sReason = QCoreApplication::translate("SettingsStoreWrite", "The settings store refused the write");
    } else if (rules.bDigest) {
        outcome.baDigest = StoredConfigurationDigest(store);
    }
#else
    outcome.sFileName = SettingsStoreFileName();
    // Store objects opened from now on read the new file, and so do those
    // already open once a new one is opened: the library compares the
    // file's size and time.
    outcome = writeLocked(storeTarget(outcome.sFileName), change, rules, outcome);
#endif
    return outcome;
}

QString StoreWriteMessage(const StoreWriteOutcome &outcome)
{
    if (outcome.bWritten)
        return QString();
    return QCoreApplication::translate("SettingsStoreWrite", "The settings could not be stored in %1!\n%2.")
        .arg(outcome.sFileName, outcome.sReason);
}

void ReportStoreWrite(const StoreWriteOutcome &outcome)
{
    if (outcome.bWritten)
        return;
    std::fputs(("ArtnetKelvane: " + StoreWriteMessage(outcome) + '\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
