// The update server's reply and the seven-day rule, without network.
#include "update/UpdateReply.h"
#include "update/UpdateSchedule.h"

#include "ManualClock.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// QFETCH and addColumn carry values through QVariant, so the type must be known to Qt's meta-type
// system, declared at global scope before its first use.
Q_DECLARE_METATYPE(VersionNumbers)

namespace {
// Every reply is compared with this version, so a row counts as newer only above 2.1.0.0.
const VersionNumbers OwnVersion{2, 1, 0, 0};
// Stands for an empty optional, so a row can hold a plain value. No reply in the tables yields
// negative parts.
const VersionNumbers NoVersion{-1, -1, -1, -1};
}

// Qt Test runs each slot once per row of the slot with the same name plus _data. Slots named like
// the function they test hide it inside the class, hence the leading :: on those calls.
class TestUpdateReply : public QObject
{
    Q_OBJECT

private slots:
    void findNewerVersion_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<VersionNumbers>("expected"); // NoVersion: nothing newer

        QTest::newRow("empty") << QByteArray() << NoVersion;
        QTest::newRow("no version line") << QByteArray("<html><body>404 Not Found</body></html>\n") << NoVersion;
        QTest::newRow("newer") << QByteArray("version:2.2.0.0") << VersionNumbers{2, 2, 0, 0};
        QTest::newRow("second line, capital V")
            << QByteArray("artnetkelvane\nVersion:2.2.0.0\n") << VersionNumbers{2, 2, 0, 0};
        QTest::newRow("upper case marker") << QByteArray("VERSION:3") << VersionNumbers{3, 0, 0, 0};
        QTest::newRow("text before the marker") << QByteArray("latest version:2.1.0.1") << VersionNumbers{2, 1, 0, 1};
        QTest::newRow("last part newer") << QByteArray("version:2.1.0.1") << VersionNumbers{2, 1, 0, 1};
        QTest::newRow("equal, short") << QByteArray("version:2.1") << NoVersion;
        QTest::newRow("equal") << QByteArray("version:2.1.0.0") << NoVersion;
        // Parts are compared from the left, so 1 against 2 decides and the nines are not reached.
        QTest::newRow("older") << QByteArray("version:1.9.9.9") << NoVersion;
        QTest::newRow("first part decides") << QByteArray("version:3.0.0.0") << VersionNumbers{3, 0, 0, 0};
        QTest::newRow("not a number skipped") << QByteArray("version:2.x.5") << VersionNumbers{2, 5, 0, 0};
        QTest::newRow("pieces after the fourth ignored")
            << QByteArray("version:2.1.0.0.9") << NoVersion;
        QTest::newRow("zero line ignored, next examined")
            << QByteArray("version:0.0.0.0\nversion:2.3.0.0\n") << VersionNumbers{2, 3, 0, 0};
        QTest::newRow("older then newer") << QByteArray("version:1.0.0.0\nversion:2.2.0.0") << VersionNumbers{2, 2, 0, 0};
        // The search ends at the first newer line, even if a later one is higher.
        QTest::newRow("first newer wins") << QByteArray("version:2.2.0.0\nversion:2.3.0.0") << VersionNumbers{2, 2, 0, 0};
        QTest::newRow("line ends CR LF") << QByteArray("version:2.1.0.1\r\n") << VersionNumbers{2, 1, 0, 1};
        QTest::newRow("empty lines") << QByteArray("\n\n\nversion:2.2\n\n") << VersionNumbers{2, 2, 0, 0};
        QTest::newRow("marker alone") << QByteArray("version:") << NoVersion;
        // The first piece does not fit a 32-bit int and is dropped like any unreadable one, so 3
        // becomes the first part.
        QTest::newRow("too large to convert")
            << QByteArray("version:99999999999.3") << VersionNumbers{3, 0, 0, 0};
        // The length is given because a QByteArray built from the pointer alone would end at the
        // zero byte: 5 + 1 + 16 = 22 bytes.
        QTest::newRow("text ends at zero byte")
            << QByteArray("junk\n\0version:2.2.0.0\n", 22) << NoVersion;
        QTest::newRow("zero byte after the line")
            << QByteArray("version:2.2.0.0\n\0junk", 21) << VersionNumbers{2, 2, 0, 0};
        // Lines are searched one by one, never joined. Compare the split between pieces in
        // replyInPieces_data(), where no line end intervenes.
        QTest::newRow("marker split by a line end") << QByteArray("vers\nion:2.2.0.0") << NoVersion;
        // Two non-ASCII bytes cling to the last 0. Whether that piece is read as 0 or dropped, the
        // fourth part is zero.
        QTest::newRow("non-ASCII bytes around")
            << QByteArray("\xff\xfe\x80version:2.2.0.0\xc3\xa9\n") << VersionNumbers{2, 2, 0, 0};
    }

    void findNewerVersion()
    {
        QFETCH(QByteArray, reply);
        QFETCH(VersionNumbers, expected);
        const std::optional<VersionNumbers> found = ::findNewerVersion(reply, OwnVersion);
        QCOMPARE(found.value_or(NoVersion), expected);
    }

    // As the checker collects a reply before looking at it.
    void replyInPieces_data()
    {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<VersionNumbers>("expected");

        // Leaves 16 bytes, just the length of the line feed, version:2.20.0 and its own line feed.
        const QByteArray filler(UpdateReplyMaximumBytes - 16, 'x');
        QTest::newRow("marker split between pieces")
            << QByteArrayList{"artnetkelvane\nver", "sion:2.", "2.0.0\n"} << true << VersionNumbers{2, 2, 0, 0};
        QTest::newRow("number split between pieces")
            << QByteArrayList{"version:2.1.0.", "12\n"} << true << VersionNumbers{2, 1, 0, 12};
        QTest::newRow("no version line in any piece")
            << QByteArrayList{"<html>", "</html>", ""} << true << NoVersion;
        // 64 KiB to the byte, and one byte more, which cuts the last line.
        QCOMPARE(filler.size() + QByteArray("\nversion:2.20.0\n").size(), UpdateReplyMaximumBytes);
        QTest::newRow("exactly the limit")
            << QByteArrayList{filler + '\n', "version:2.20.0\n"} << true << VersionNumbers{2, 20, 0, 0};
        QTest::newRow("exactly the limit in one piece")
            << QByteArrayList{filler + "\nversion:2.20.0\n"} << true << VersionNumbers{2, 20, 0, 0};
        // One digit more makes the total 65537 bytes. Only the final line feed falls outside, yet
        // the line counts as cut and is not read.
        QTest::newRow("one byte past the limit")
            << QByteArrayList{filler + '\n', "version:2.200.0\n"} << false << NoVersion;
        // Here 17 bytes follow 65520, so again only the closing line feed is lost.
        QTest::newRow("line past the limit not read")
            << QByteArrayList{filler, "\nversion:2.2.0.0\n"} << false << NoVersion;
        QTest::newRow("line cut by the limit dropped")
            << QByteArrayList{QByteArray(UpdateReplyMaximumBytes - 12, 'x') + "\nversion:2.25.0.0\n"} << false
            << NoVersion;
        // A complete line before the limit still counts, although the reply as a whole did not
        // fit.
        QTest::newRow("one piece far past the limit")
            << QByteArrayList{"version:2.2.0.0\n" + QByteArray(4 * UpdateReplyMaximumBytes, 'x')} << false
            << VersionNumbers{2, 2, 0, 0};
    }

    void replyInPieces()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(bool, fits);
        QFETCH(VersionNumbers, expected);

        UpdateReplyBuffer buffer;
        bool bFits = true;
        // append() stands left of && so that it runs for every piece; the other way round, the
        // first refusal would stop all later appends.
        for (const QByteArray &piece : pieces)
            bFits = buffer.append(piece) && bFits;
        QCOMPARE(bFits, fits);
        // The limit holds for the stored bytes even when append() has reported an overflow.
        QVERIFY(buffer.data().size() <= UpdateReplyMaximumBytes);
        QCOMPARE(::findNewerVersion(buffer.data(), OwnVersion).value_or(NoVersion), expected);
    }

    void versionText()
    {
        QCOMPARE(::versionText({2, 5, 0, 0}), QStringLiteral("2.5.0.0"));
        QCOMPARE(::versionText({10, 0, 12, 3}), QStringLiteral("10.0.12.3"));
    }

    void isAutomaticUpdateCheckDue_data()
    {
        QTest::addColumn<QString>("lastCheck");
        QTest::addColumn<bool>("due");

        // Today is 15.12.2026.
        QTest::newRow("today") << "15.12.2026" << false;
        QTest::newRow("yesterday") << "14.12.2026" << false;
        QTest::newRow("six days ago") << "09.12.2026" << false;
        // The limit is inclusive: a distance of seven days is due, six is not.
        QTest::newRow("exactly seven days ago") << "08.12.2026" << true;
        QTest::newRow("a year ago") << "15.12.2025" << true;
        // The distance counts in both directions. A date stored while the clock ran far ahead
        // therefore cannot hold back checks until that date comes.
        QTest::newRow("six days ahead") << "21.12.2026" << false;
        QTest::newRow("seven days ahead") << "22.12.2026" << true;
        QTest::newRow("ten days ahead") << "25.12.2026" << true;
        QTest::newRow("not a date") << "soon" << true;
        // A valid date in another order is treated like any unreadable text: due.
        QTest::newRow("other format") << "2026-12-14" << true;
        QTest::newRow("empty") << "" << true;
    }

    void isAutomaticUpdateCheckDue()
    {
        QFETCH(QString, lastCheck);
        QFETCH(bool, due);
        QCOMPARE(::isAutomaticUpdateCheckDue(lastCheck, QDate(2026, 12, 15)), due);
    }

    // A week of starts, one a day, read through the clock seam.
    void automaticCheckOncePerWeek()
    {
        QTemporaryDir dir;
        // Declared after the directory, so the settings are written and closed before the
        // directory is removed.
        QSettings store(dir.filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
        // One second before midnight; steps of 24 hours keep that time, so each turn of the loop
        // sees a new date.
        ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)));
        // Clock::install() does not take ownership, so the clock is declared first and outlives
        // its installation.
        ScopedClock installed(clock);
        const auto today = [] { return Clock::current().currentDateTime().date(); };

        QVERIFY(claimUpdateCheck(store, today(), true)); // absent key: due
        QCOMPARE(store.value(UpdateCheckLastKey).toString(), QStringLiteral("15.12.2026"));

        QStringList checkedOn;
        // Days 1 to 6 are refused and leave 15.12. in the store, so the distance grows to seven on
        // day 7 (22.12.). That claim stores its own date, and day 14 (29.12.) is the next one due.
        for (int iDay = 1; iDay <= 14; ++iDay) {
            clock.advance(24 * 3600 * 1000);
            if (claimUpdateCheck(store, today(), true))
                checkedOn << today().toString(QStringLiteral("dd.MM.yyyy"));
        }
        QCOMPARE(checkedOn, QStringList({"22.12.2026", "29.12.2026"}));
        QCOMPARE(store.value(UpdateCheckLastKey).toString(), QStringLiteral("29.12.2026"));
    }

    void skippedCheckStoresNothing()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
        store.setValue(UpdateCheckLastKey, QStringLiteral("14.12.2026"));
        QVERIFY(!claimUpdateCheck(store, QDate(2026, 12, 15), true));
        // If a refused claim stored today's date, a program started daily would never reach seven
        // days.
        QCOMPARE(store.value(UpdateCheckLastKey).toString(), QStringLiteral("14.12.2026"));
    }

    // The menu's check always runs and moves the next automatic one a week on.
    void menuCheckAlwaysRunsAndIsRecorded()
    {
        QTemporaryDir dir;
        QSettings store(dir.filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
        store.setValue(UpdateCheckLastKey, QStringLiteral("14.12.2026"));
        // The last argument is false for a check from the menu; an automatic one would be refused
        // a day after the last.
        QVERIFY(claimUpdateCheck(store, QDate(2026, 12, 15), false));
        QCOMPARE(store.value(UpdateCheckLastKey).toString(), QStringLiteral("15.12.2026"));
        // 21.12. is seven days after the old date but six after the recorded one, so the refusal
        // proves that the menu's check moved the start of the week.
        QVERIFY(!claimUpdateCheck(store, QDate(2026, 12, 21), true));
        QVERIFY(claimUpdateCheck(store, QDate(2026, 12, 22), true));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestUpdateReply)
#include "tst_updatereply.moc"
