/*
 * Exercises the check made on the settings file before the program uses it. A test puts a file, a
 * folder or nothing at the path SettingsStore uses, calls CheckSettingsStore with a fixed time,
 * and compares the returned struct, the message for the user and what is left on disk. Unreadable
 * and oversized files must survive under another name, while good or absent ones lead to no copy.
 * A fresh TemporaryStore is made before each run of a test and dropped after it, so files do not
 * carry over.
 */
#include "config/SettingsStore.h"
#include "config/SettingsStoreCheck.h"
#include "config/SettingsStoreWrite.h"
#include "StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

namespace {
// The time becomes part of a kept file's name, so a fixed one gives a known suffix:
// 2026-12-15T06-30-00, with dashes in place of the colons.
const QDateTime checkTime(QDate(2026, 12, 15), QTime(6, 30, 0));

QByteArray validStore()
{
    QByteArray text = "[General]\nFrameFormat=2\nUseLcd=true\n";
    // The text value3 plus a line end occurs once in these forty lines; value13 and value33 do not
    // contain it. The unterminated quote row relies on that.
    for (int n = 0; n < 40; ++n)
        text += "key" + QByteArray::number(n) + "=value" + QByteArray::number(n) + '\n';
    return text;
}
}

class TestSettingsStoreCheck : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;

    // Writes raw bytes without going through QSettings, so the content can be broken on purpose.
    // Returns the path, or an empty string if the file cannot be opened. The file is closed when
    // it goes out of scope, so the content is on disk once this returns.
    QString writeStoreFile(const QByteArray &content)
    {
        const QString sFile = SettingsStore().fileName();
        // QFile does not create folders, so the open below would fail in a store that has none
        // yet.
        QDir().mkpath(QFileInfo(sFile).path());
        QFile file(sFile);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(content);
        return sFile;
    }

private slots:
    void init() { store = std::make_unique<TemporaryStore>(); }
    void cleanup() { store.reset(); }

    void unreadableFileIsKeptBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QByteArray junk;
        // 37 and 256 share no factor, so the 2048 bytes hold each byte value eight times, NUL and
        // line ends included.
        for (int n = 0; n < 2048; ++n)
            junk += char(n * 37 % 256);
        QTest::newRow("junk in front of a valid file") << junk + '\n' + validStore();
        QByteArray quote = validStore();
        // Only the line of key3 changes: it becomes key3="value3, and the quote is never closed.
        quote.replace("value3\n", "\"value3\n");
        QTest::newRow("unterminated quote") << quote;
    }
    void unreadableFileIsKeptBeforeAnythingIsWritten()
    {
        QFETCH(QByteArray, content);
        const QString sFile = writeStoreFile(content);
        QVERIFY(!sFile.isEmpty());

        const SettingsStoreCheckStruct stCheck = CheckSettingsStore(checkTime);
        QVERIFY(stCheck.bUnreadable);
        QCOMPARE(stCheck.sKeptFileName, sFile + QStringLiteral(".unreadable-2026-12-15T06-30-00"));
        QVERIFY(SettingsStoreCheckMessage(stCheck).contains(stCheck.sKeptFileName));

        // What the program writes at exit must not take the user's keys with it.
        SettingsStore().setValue(QStringLiteral("FrameFormat"), 1);
        QFile kept(stCheck.sKeptFileName);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);

        // A second start in the same second keeps its own copy.
        writeStoreFile(content);
        // With the same checkTime the first copy already has the plain name; the check has to pick
        // another one rather than overwrite it.
        const SettingsStoreCheckStruct stAgain = CheckSettingsStore(checkTime);
        QVERIFY(!stAgain.sKeptFileName.isEmpty());
        QVERIFY(stAgain.sKeptFileName != stCheck.sKeptFileName);
    }

    void cleanOrMissingFileIsLeftAlone_data()
    {
        QTest::addColumn<bool>("bWriteFile");
        QTest::newRow("valid file") << true;
        QTest::newRow("no file yet") << false;
    }
    void fileWrittenByTheStoreIsClean()
    {
        {
            // The inner block ends the object's life, which flushes its values to the file that
            // the check then reads.
            SettingsStore settings;
            // Quotes, separators, backslashes, control bytes and non-ASCII text get escaped in the
            // file; the check must not take such escapes for damage.
            settings.setValue(QStringLiteral("quoted"), QStringLiteral("a \"b\", c; d = e\\"));
            settings.setValue(QStringLiteral("list"), QStringList{QStringLiteral("x,y"), QStringLiteral("\n")});
            settings.setValue(QStringLiteral("bytes"), QByteArray("\0\x01\xff\r\n", 5));
            settings.setValue(QStringLiteral("group/Umlaut \u00e4"), QStringLiteral("\u00fc\u20ac\t"));
            settings.setValue(QStringLiteral("time"), QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
        }
        QCOMPARE(CheckSettingsStore(checkTime).bUnreadable, false);
    }
    void storeThatIsAFolderIsNamedSo()
    {
        const QString sFile = SettingsStore().fileName();
        QVERIFY(QDir().mkpath(sFile));
        const SettingsStoreCheckStruct stCheck = CheckSettingsStore(checkTime);
        QVERIFY(stCheck.bFolder);
        // A folder is reported but not moved, so there is no kept name.
        QVERIFY(stCheck.sKeptFileName.isEmpty());
        QCOMPARE(SettingsStoreCheckMessage(stCheck),
                 QStringLiteral("The settings file %1 is a folder, not a file: no settings can be read from it or "
                                "stored in it. The program runs on its defaults.")
                     .arg(sFile));
        QVERIFY(QFileInfo(sFile).isDir());
    }

    // Far larger than anything the program writes (a junk file, a playlist
    // of 100 000 entries): moved aside unread, whole, and the program starts
    // on an empty store.
    void storeTooLargeToReadIsMovedAsideUnread()
    {
        QByteArray content = "[General]\nstart_hour_0=7\nplaylist_count=100000\n";
        // Stops at the first size above the limit, so the file exceeds it by one line at most.
        for (int n = 0; content.size() <= MaxSettingsStoreBytes; ++n)
            content += "playlist_place_" + QByteArray::number(n) + "=1\n";
        const QString sFile = writeStoreFile(content);
        QVERIFY(!sFile.isEmpty());

        const SettingsStoreCheckStruct stCheck = CheckSettingsStore(checkTime);
        QVERIFY(stCheck.bTooLarge);
        QCOMPARE(stCheck.sKeptFileName, sFile + QStringLiteral(".too-large-2026-12-15T06-30-00"));
        QCOMPARE(SettingsStoreCheckMessage(stCheck),
                 QStringLiteral("The settings file %1 is larger than 4 MiB, far more than this program ever writes, "
                                "and was not read. It is kept as %2. The program runs on its defaults.")
                     .arg(sFile, stCheck.sKeptFileName));
        QFile kept(stCheck.sKeptFileName);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        // The file was moved, not copied, which is why the store opened next is empty.
        QVERIFY(!QFile::exists(sFile));
        QVERIFY(SettingsStore().allKeys().isEmpty());
    }

    void storeAtTheSizeLimitIsRead()
    {
        QByteArray content = "[General]\nstart_hour_0=7\n";
        // The 8 taken off are the seven characters of "filler=" and the line end. With 25 bytes
        // already in content the value gets MaxSettingsStoreBytes - 33 characters, and the total
        // is exactly the limit, which still counts as readable.
        content += "filler=" + QByteArray(MaxSettingsStoreBytes - content.size() - 8, 'x') + '\n';
        QCOMPARE(content.size(), MaxSettingsStoreBytes);
        writeStoreFile(content);
        const SettingsStoreCheckStruct stCheck = CheckSettingsStore(checkTime);
        QVERIFY(stCheck.isClean());
        QCOMPARE(SettingsStore().value("start_hour_0").toInt(), 7);
    }

    void cleanOrMissingFileIsLeftAlone()
    {
        QFETCH(bool, bWriteFile);
        const QString sFile = bWriteFile ? writeStoreFile(validStore()) : SettingsStore().fileName();
        const SettingsStoreCheckStruct stCheck = CheckSettingsStore(checkTime);
        QVERIFY(!stCheck.bUnreadable);
        QVERIFY(stCheck.sKeptFileName.isEmpty());
        QVERIFY(SettingsStoreCheckMessage(stCheck).isEmpty());
        // A missing folder lists as empty, so this also holds for the row without a file.
        const QStringList kept = QFileInfo(sFile).dir().entryList({QStringLiteral("*.unreadable-*")});
        QVERIFY(kept.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsStoreCheck)
#include "tst_settingsstorecheck.moc"
