#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "config/SettingsStore.h"
#include "config/SettingsStoreWrite.h"
#include "FileSizeLimit.h"
#include "StoreFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

QByteArray fileBytes(const QString &sPath)
{
    QFile file(sPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A show of iEntries playlist-like keys on top of nine places, each value
// marked with the show's name, so that a mix of two shows shows.
StoreChange show(const QString &sName, int iEntries)
{
    return [sName, iEntries](QSettings &store) {
        SettingStruct record;
        record.stItems.resize(size_t(iCountOfPlaces));
        record.sArtnetInterfaceName = sName;
        WriteSettingStruct(store, &record);
        store.setValue(QStringLiteral("playlist_count"), iEntries);
        for (int n = 0; n < iEntries; ++n)
            store.setValue(QStringLiteral("playlist_place_%1").arg(n), sName);
    };
}

// The length of the store that change makes of old, up to the end of the
// line that runs through the middle of what it adds: the settings
// library's own write of it, on a copy beside the store.
qint64 pastLineInTheMiddle(const QString &sStore, const QByteArray &old, const StoreChange &change)
{
    const QString sCopy = sStore + QStringLiteral(".copy");
    {
        QFile copy(sCopy);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(old) != old.size())
            return -1;
    }
    {
        QSettings copy(sCopy, QSettings::IniFormat);
        change(copy);
    }
    const QByteArray changed = fileBytes(sCopy);
    QFile::remove(sCopy);
    return changed.indexOf('\n', (old.size() + changed.size()) / 2) + 1;
}

} // namespace

class TestSettingsStoreWrite : public QObject
{
    Q_OBJECT

    static constexpr int LineInTheMiddle = -2;
    std::unique_ptr<TemporaryStore> store;
    QString storeFile() const { return SettingsStore().fileName(); }
    QStringList storeFolder() const
    {
        return QDir(QFileInfo(storeFile()).path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

private slots:
    void init()
    {
        PlacesLayout::apply(PlacesLayout::DefaultPlaces, PlacesLayout::DefaultPerLine);
        store = std::make_unique<TemporaryStore>();
    }
    void cleanup() { store.reset(); }

    void writesTheChangeIntoTheStore()
    {
        QVERIFY(WriteSettingsStore(show(QStringLiteral("first"), 3)).bWritten);
        const StoreWriteOutcome outcome = WriteSettingsStore([](QSettings &written) {
            written.setValue(QStringLiteral("FrameFormat"), 2);
            written.remove(QStringLiteral("playlist_place_2"));
        });
        QVERIFY(outcome.bWritten);
        QCOMPARE(outcome.sFileName, storeFile());
        QVERIFY(StoreWriteMessage(outcome).isEmpty());
        const SettingsStore stored;
        QCOMPARE(stored.value("FrameFormat").toInt(), 2);
        QCOMPARE(stored.value("playlist_place_1").toString(), QStringLiteral("first"));
        QVERIFY(!stored.contains("playlist_place_2"));
        QCOMPARE(storeFolder(), QStringList{QFileInfo(storeFile()).fileName()});
        // Only the user may read it, as the settings library keeps it.
        const QFileDevice::Permissions ownerGroupOther(0x7077);
        QCOMPARE(QFile::permissions(storeFile()) & ownerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void failedWriteLeavesTheStoreAsItWas_data()
    {
        QTest::addColumn<int>("entries");   // of the new show
        // Bytes the disk takes past the old store; -1: none at all;
        // LineInTheMiddle: up to the end of a line halfway through what the
        // change adds.
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("reason"); // empty: any reason
        // Below the settings library's buffer its save loses the end of the
        // file on a full disk and still reports success.
        QTest::newRow("disk full, small store") << 40 << 200 << "The file could not be written whole";
        QTest::newRow("disk full, large store") << 800 << 200 << "The file could not be written whole";
        QTest::newRow("disk full from the start") << 40 << -1 << QString();
        // The file it leaves ends as a whole one does, but lacks keys.
        QTest::newRow("disk full after a line's end") << 40 << LineInTheMiddle << "The file could not be written whole";
    }
    void failedWriteLeavesTheStoreAsItWas()
    {
        QFETCH(int, entries);
        QFETCH(int, room);
        QFETCH(QString, reason);
        QVERIFY(WriteSettingsStore(show(QStringLiteral("old"), 5)).bWritten);
        const QByteArray old = fileBytes(storeFile());
        const QStringList folder = storeFolder();

        const StoreChange change = show(QStringLiteral("new"), entries);
        qint64 limit = room < 0 ? 0 : old.size() + room;
        if (room == LineInTheMiddle) {
            limit = pastLineInTheMiddle(storeFile(), old, change);
            QVERIFY2(limit > old.size(), qPrintable(QString::number(limit)));
        }
        StoreWriteOutcome outcome;
        {
            const FileSizeLimit full{rlim_t(limit)};
            outcome = WriteSettingsStore(change);
        }
        QVERIFY(!outcome.bWritten);
        QVERIFY(!outcome.sReason.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(outcome.sReason, reason);
        QCOMPARE(StoreWriteMessage(outcome),
                 QStringLiteral("The settings could not be stored in %1!\n%2.").arg(storeFile(), outcome.sReason));
        QCOMPARE(fileBytes(storeFile()), old);
        QCOMPARE(storeFolder(), folder);
        QCOMPARE(SettingsStore().value("artnet_interface_name").toString(), QStringLiteral("old"));
    }

    void storeThatIsNoFileIsReported_data()
    {
        QTest::addColumn<bool>("folderBlocked");
        QTest::addColumn<QString>("reason");
        QTest::newRow("store is a folder") << false << "It is a folder, not a file";
        QTest::newRow("its folder is a file") << true << "Its folder cannot be made";
    }
    void storeThatIsNoFileIsReported()
    {
        QFETCH(bool, folderBlocked);
        QFETCH(QString, reason);
        const QString sFile = storeFile();
        const QString sFolder = QFileInfo(sFile).path();
        if (folderBlocked) {
            QFile blocker(sFolder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(sFile));
        }
        const StoreWriteOutcome outcome = WriteSettingsStore(show(QStringLiteral("new"), 1));
        QVERIFY(!outcome.bWritten);
        QCOMPARE(outcome.sFileName, sFile);
        QCOMPARE(outcome.sReason, reason);
        QCOMPARE(QFileInfo(sFile).isDir(), !folderBlocked);
        QCOMPARE(QFileInfo(sFolder).isFile(), folderBlocked);
    }

    // Nothing to store: the file is not touched at all.
    void changeThatAltersNothingWritesNothing()
    {
        QVERIFY(WriteSettingsStore(show(QStringLiteral("same"), 4)).bWritten);
        struct stat before = {};
        QCOMPARE(::stat(QFile::encodeName(storeFile()).constData(), &before), 0);
        QVERIFY(WriteSettingsStore(show(QStringLiteral("same"), 4)).bWritten);
        struct stat after = {};
        QCOMPARE(::stat(QFile::encodeName(storeFile()).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
    }

    void leftoversOfAKilledSaveAreRemoved()
    {
        QVERIFY(WriteSettingsStore(show(QStringLiteral("old"), 1)).bWritten);
        for (const char *suffix : {".saving-k1ll3d", ".checking-k1ll3d"}) {
            QFile leftover(storeFile() + QLatin1String(suffix));
            QVERIFY(leftover.open(QIODevice::WriteOnly));
            leftover.write("[General]\nstart_hour_0=9\n");
        }
        QVERIFY(WriteSettingsStore(show(QStringLiteral("new"), 1)).bWritten);
        QCOMPARE(storeFolder(), QStringList{QFileInfo(storeFile()).fileName()});
    }

    // Another program in the middle of its save: its lock held, its file
    // being written. The write waits its while, gives up before the other
    // program is done, and touches neither the store nor that file.
    void storeLockedByAnotherProgram()
    {
        QVERIFY(WriteSettingsStore(show(QStringLiteral("old"), 1)).bWritten);
        const QByteArray old = fileBytes(storeFile());
        const QString sTheirs = storeFile() + QStringLiteral(".saving-x");
        const QByteArray theirs = "[General]\nstart_hour_0=9\n";
        {
            QFile file(sTheirs);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(theirs), theirs.size());
        }
        constexpr int HeldMs = 30000;
        QProcess holder;
        holder.start(QStringLiteral(KELVANE_LOCK_HOLDER),
                     {storeFile() + QStringLiteral(".lock"), QString::number(HeldMs)});
        QVERIFY2(holder.waitForReadyRead(10000), qPrintable(holder.errorString()));
        QCOMPARE(holder.readAllStandardOutput(), QByteArray("locked\n"));

        QElapsedTimer waited;
        waited.start();
        const StoreWriteOutcome outcome = WriteSettingsStore(show(QStringLiteral("new"), 1));
        QVERIFY2(waited.elapsed() < HeldMs, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(!outcome.bWritten);
        QCOMPARE(outcome.sReason, QStringLiteral("Another program keeps it locked"));
        QCOMPARE(fileBytes(storeFile()), old);
        QCOMPARE(fileBytes(sTheirs), theirs);
        QCOMPARE(holder.state(), QProcess::Running);

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(holder.exitCode(), 0);
    }

    // A store kept elsewhere through a link stays there, and the link stays.
    void linkedStoreStaysALink()
    {
        const QString sTarget = store->path() + QStringLiteral("/elsewhere.conf");
        QVERIFY(QDir().mkpath(QFileInfo(storeFile()).path()));
        QVERIFY(QFile::link(sTarget, storeFile()));
        QFile target(sTarget);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("[General]\nUseLcd=true\n");
        target.close();

        QVERIFY(WriteSettingsStore(show(QStringLiteral("linked"), 2)).bWritten);
        QVERIFY(QFileInfo(storeFile()).isSymLink());
        const QSettings linked(sTarget, QSettings::IniFormat);
        QCOMPARE(linked.value("artnet_interface_name").toString(), QStringLiteral("linked"));
        QCOMPARE(linked.value("UseLcd").toBool(), true);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStoreWrite)
#include "tst_settingsstorewrite.moc"
