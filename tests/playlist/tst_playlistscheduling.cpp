/*
 * Drives the playlist's check with a clock set by hand and compares which place codes it emits and
 * when, then covers printed lines, text forms and list edits. The scheduling tests put a
 * ManualClock in place through ScopedClock, set the time, call slotSendTimecodeTimeOut and collect
 * signalActivatedItem. An entry that fires gets the tick's time in stLastActivation, which keeps
 * it from firing again in the same occurrence; many expectations turn on when that mark is kept or
 * cleared. Two tests run the tick in a second thread while the list changes.
 */
#include "ManualClock.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistMatching.h"
#include "PlaylistTestSupport.h"
#include "StdoutCapture.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// A stretch of simulated time, ticked every 30 s with the playlist on or off.
// Between stretches the clock jumps without a tick.
struct Segment
{
    // from gets a tick, to does not, so one segment can end where the next begins without ticking
    // that moment twice.
    QDateTime from;
    QDateTime to;
    bool on = true;
};
using Segments = QList<Segment>;

// Wall-clock times kept in UTC so that stepping never meets a daylight-saving
// change; the manual clock takes the fields as local time.
QDateTime at(int year, int month, int day, int hour, int minute, int second = 10)
{
    // With the default second of 10, ticks at 30 s steps fall on :10 and :40. Two ticks in each
    // minute let a double firing show up.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

Segment on(const QDateTime &from, const QDateTime &to)
{
    return {from, to, true};
}

Segment off(const QDateTime &from, const QDateTime &to)
{
    return {from, to, false};
}

QString fire(const QDateTime &when, int code)
{
    return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(" -> ") + QString::number(code);
}

} // namespace

// Stands outside the anonymous namespace because the macro specialises a Qt template, which has to
// happen at global scope. QTest needs it to store segments in a column.
Q_DECLARE_METATYPE(Segment)

class TestPlaylistScheduling : public QObject
{
    Q_OBJECT

    // Ticks through the segments and lists every emitted code with its time.
    static QStringList run(Playlist &playlist, ManualClock &clock, const Segments &segments)
    {
        QStringList fires;
        // The spy lives through all segments and so does the playlist, so marks left by firing in
        // one segment still count in the next.
        QSignalSpy spy(&playlist, &Playlist::signalActivatedItem);
        for (const Segment &segment : segments) {
            playlist.bEnabled = segment.on;
            for (QDateTime t = segment.from; t < segment.to; t = t.addSecs(30)) {
                // The time is set first, since the tick takes the current moment from the clock.
                clock.set(t);
                playlist.slotSendTimecodeTimeOut();
                // Lists each signal of this tick, so two signals in one tick would give two lines;
                // clearing afterwards keeps them from being counted at the next tick.
                for (const QList<QVariant> &signal : std::as_const(spy))
                    fires << fire(t, signal.at(0).toInt());
                spy.clear();
            }
        }
        return fires;
    }

private slots:
    void constructionIsIdleAndOff()
    {
        Playlist playlist(false);
        QVERIFY(!playlist.bEnabled);
        QVERIFY(!playlist.isTicking());
        QCOMPARE(playlist.itemCount(), 0);
    }

    // Started, the check is aimed at the first instant of every minute on
    // the monotonic clock: an entry fires at hh:mm:00.000, across midnight,
    // after the computer's clock was set either way, and when daylight
    // saving moves the local time without a word.
    void firesAtTheFirstInstantOfItsMinute_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("change"); // after 10 s: "", "step MS" or "offset S"
        QTest::addColumn<qint64>("firesAfterMs"); // on the monotonic clock, from the start

        const QDate day(2026, 12, 15);
        QTest::newRow("across midnight") << QDateTime(day, QTime(23, 59, 50)) << 0 << 0 << QString() << qint64(10000);
        // From 12:00:17.345 to 12:01:00.000 is 42.655 s. A check every full minute counted from
        // the start would be 17.345 s late.
        QTest::newRow("started inside a second") << QDateTime(day, QTime(12, 0, 17, 345)) << 12 << 1 << QString()
                                                 << qint64(42655);
        QTest::newRow("an hour ahead") << QDateTime(day, QTime(10, 59, 59, 999)) << 12 << 0 << QString()
                                       << qint64(3600001);
        // 11:59:10 becomes 11:59:40: the minute comes 30 s sooner.
        QTest::newRow("clock set forward") << QDateTime(day, QTime(11, 59, 0)) << 12 << 0 << "step 30000"
                                           << qint64(30000);
        // 11:59:40 becomes 11:58:40: a minute later.
        QTest::newRow("clock set back") << QDateTime(day, QTime(11, 59, 30)) << 12 << 0 << "step -60000"
                                        << qint64(90000);
        // 01:59:40 becomes 02:59:40, and nobody is told.
        QTest::newRow("daylight saving") << QDateTime(day, QTime(1, 59, 30)) << 3 << 0 << "offset 3600"
                                         << qint64(30000);
    }
    void firesAtTheFirstInstantOfItsMinute()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, change);
        QFETCH(qint64, firesAfterMs);

        ManualClock clock(start);
        // The clock is installed before the playlist exists and, being declared first, is removed
        // only after the playlist is destroyed.
        const ScopedClock scoped(clock);
        Playlist playlist(false);
        playlist.appendItem(itemOf(entry(3, -1, -1, -1, -1, hour, minute)));
        playlist.bEnabled = true;
        QList<qint64> firedAt;
        QList<QDateTime> firedLocal;
        // Reads both clocks inside the slot, at the moment of the signal: the monotonic one gives
        // the waiting time, the local one the time of day.
        connect(&playlist, &Playlist::signalActivatedItem, this, [&](int iPlace) {
            if (iPlace == 3) {
                firedAt << clock.monotonicNanos();
                firedLocal << clock.currentDateTime();
            }
        });
        const qint64 iStart = clock.monotonicNanos();
        playlist.slotStart();
        QVERIFY(playlist.isTicking());
        // Runs two minutes past the expected moment, so a second firing would be recorded and fail
        // the count of 1.
        qint64 iLeftMs = firesAfterMs + 120000;
        if (!change.isEmpty()) {
            clock.advanceWaking(10000);
            iLeftMs -= 10000;
            const qint64 iAmount = change.section(QLatin1Char(' '), 1).toLongLong();
            if (change.startsWith(QLatin1String("step")))
                clock.stepWall(iAmount);
            else
                clock.setUtcOffset(int(iAmount));
            clock.wakeDue();
        }
        clock.advanceWaking(iLeftMs);

        QCOMPARE(firedAt.size(), 1);
        // Milliseconds to nanoseconds in 64 bits; the row of 3600001 ms gives about 3.6 * 10^12,
        // beyond 32 bits. Comparing exactly means the firing may not be even a nanosecond off.
        QCOMPARE(firedAt.first() - iStart, firesAfterMs * 1000 * 1000);
        // QTime(hour, minute) has zero seconds and milliseconds, so this demands the first instant
        // of the local minute.
        QCOMPARE(firedLocal.first().time(), QTime(hour, minute));
        QVERIFY(playlist.isTicking());
        playlist.slotStop();
        QVERIFY(!playlist.isTicking());
    }

    void scheduling_data()
    {
        QTest::addColumn<QList<PlaylistStructTime>>("entries");
        QTest::addColumn<Segments>("segments");
        QTest::addColumn<QStringList>("expected");
        // One value per entry: whether the entry was marked as fired. It differs from the emitted
        // codes when several entries match in one tick.
        QTest::addColumn<QList<bool>>("activated");

        // 2026-12-14 is a Monday.
        QTest::newRow("hour and minute: once a day, not twice in the minute")
            << QList<PlaylistStructTime>{entry(3, -1, -1, -1, -1, 10, 30)}
            << Segments{on(at(2026, 12, 14, 0, 0), at(2026, 12, 17, 0, 0))}
            << QStringList{fire(at(2026, 12, 14, 10, 30), 3), fire(at(2026, 12, 15, 10, 30), 3),
                           fire(at(2026, 12, 16, 10, 30), 3)}
            << QList<bool>{true};
        // With the hour open, each new hour is a new occurrence, so 22:15, 23:15, 00:15 and 01:15
        // all fire.
        QTest::newRow("minute only: once an hour, across midnight")
            << QList<PlaylistStructTime>{entry(4, -1, -1, -1, -1, -1, 15)}
            << Segments{on(at(2026, 12, 14, 22, 0), at(2026, 12, 15, 2, 0))}
            << QStringList{fire(at(2026, 12, 14, 22, 15), 4), fire(at(2026, 12, 14, 23, 15), 4),
                           fire(at(2026, 12, 15, 0, 15), 4), fire(at(2026, 12, 15, 1, 15), 4)}
            << QList<bool>{true};
        // The first tick is at 10:40:10, well inside hour 10, and fires at once; a start inside
        // the period counts as due. The rest of the hour is the same occurrence, and the next is
        // 10:00 a day later.
        QTest::newRow("hour only: started inside the hour, then once a day")
            << QList<PlaylistStructTime>{entry(5, -1, -1, -1, -1, 10, -1)}
            << Segments{on(at(2026, 12, 14, 10, 40), at(2026, 12, 16, 0, 0))}
            << QStringList{fire(at(2026, 12, 14, 10, 40), 5), fire(at(2026, 12, 15, 10, 0), 5)}
            << QList<bool>{true};
        // Outside June a month-6 entry cannot match, so jumping over the
        // rest of the year changes nothing.
        QTest::newRow("month only: once a year")
            << QList<PlaylistStructTime>{entry(6, -1, 6, -1, -1, -1, -1)}
            << Segments{on(at(2026, 5, 31, 23, 0), at(2026, 7, 1, 1, 0)),
                        on(at(2027, 5, 31, 23, 50), at(2027, 6, 1, 0, 10))}
            << QStringList{fire(at(2026, 6, 1, 0, 0), 6), fire(at(2027, 6, 1, 0, 0), 6)}
            << QList<bool>{true};
        QTest::newRow("month only: started inside the month")
            << QList<PlaylistStructTime>{entry(6, -1, 6, -1, -1, -1, -1)}
            << Segments{on(at(2026, 6, 17, 14, 22, 40), at(2026, 6, 19, 0, 0))}
            << QStringList{fire(at(2026, 6, 17, 14, 22, 40), 6)}
            << QList<bool>{true};
        QTest::newRow("year and month: once, at start-up inside the month")
            << QList<PlaylistStructTime>{entry(6, 2026, 6, -1, -1, -1, -1)}
            << Segments{on(at(2026, 6, 17, 14, 22, 40), at(2026, 6, 19, 0, 0))}
            << QStringList{fire(at(2026, 6, 17, 14, 22, 40), 6)}
            << QList<bool>{true};
        // Without this rule such an entry would match at any moment. It holds for ST and EX too,
        // so a row left blank does nothing.
        QTest::newRow("every time field any: never, whatever the place")
            << QList<PlaylistStructTime>{entry(3, -1, -1, -1, -1, -1, -1), entry(-3, -1, -1, -1, -1, -1, -1),
                                         entry(-2, -1, -1, -1, -1, -1, -1)}
            << Segments{on(at(2026, 12, 14, 0, 0), at(2026, 12, 15, 1, 0))}
            << QStringList{}
            << QList<bool>{false, false, false};
        // -1 is not set and -4 lies below the lowest code, -3. Their time matches at 10:30, yet
        // they are neither emitted nor marked.
        QTest::newRow("place not set: never")
            << QList<PlaylistStructTime>{entry(-1, -1, -1, -1, -1, 10, 30), entry(-4, -1, -1, -1, -1, 10, 30)}
            << Segments{on(at(2026, 12, 14, 0, 0), at(2026, 12, 15, 0, 0))}
            << QStringList{}
            << QList<bool>{false, false};
        QTest::newRow("all six fields, the right weekday: once")
            << QList<PlaylistStructTime>{entry(-3, 2026, 12, 14, 0, 10, 30)}
            << Segments{on(at(2026, 12, 13, 0, 0), at(2026, 12, 16, 0, 0))}
            << QStringList{fire(at(2026, 12, 14, 10, 30), -3)}
            << QList<bool>{true};
        // The 14th is a Monday, weekday 0, and the entry asks for 1. All given fields must match,
        // so the right date is not enough.
        QTest::newRow("all six fields, the wrong weekday: never")
            << QList<PlaylistStructTime>{entry(-3, 2026, 12, 14, 1, 10, 30)}
            << Segments{on(at(2026, 12, 13, 0, 0), at(2026, 12, 16, 0, 0))}
            << QStringList{}
            << QList<bool>{false};
        // A tick emits at most one code, that of the last match in list order, but marks both
        // entries; place 3 is therefore used up for the day without being sent.
        QTest::newRow("two entries in one tick: the later code, both fired")
            << QList<PlaylistStructTime>{entry(3, -1, -1, -1, -1, 10, 30), entry(5, -1, -1, -1, -1, 10, 30)}
            << Segments{on(at(2026, 12, 14, 0, 0), at(2026, 12, 16, 0, 0))}
            << QStringList{fire(at(2026, 12, 14, 10, 30), 5), fire(at(2026, 12, 15, 10, 30), 5)}
            << QList<bool>{true, true};
        // EX comes first and place 7 after it, so 7 is sent. The code for EX has no priority, and
        // since it was marked, it does not follow in a later tick.
        QTest::newRow("exit and a place in one tick: list order decides")
            << QList<PlaylistStructTime>{entry(-2, -1, -1, -1, -1, 10, 30), entry(7, -1, -1, -1, -1, 10, -1)}
            << Segments{on(at(2026, 12, 14, 10, 30), at(2026, 12, 14, 10, 32))}
            << QStringList{fire(at(2026, 12, 14, 10, 30), 7)}
            << QList<bool>{true, true};
        // The first segment's last tick is 10:29:40. The tick at 10:30:10 comes while off and
        // leaves no mark, so at 10:30:40, still within the minute, the entry fires.
        QTest::newRow("off then on: fires in the next tick while still due")
            << QList<PlaylistStructTime>{entry(3, -1, -1, -1, -1, 10, 30)}
            << Segments{on(at(2026, 12, 14, 10, 0), at(2026, 12, 14, 10, 30)),
                        off(at(2026, 12, 14, 10, 30), at(2026, 12, 14, 10, 30, 40)),
                        on(at(2026, 12, 14, 10, 30, 40), at(2026, 12, 14, 11, 0))}
            << QStringList{fire(at(2026, 12, 14, 10, 30, 40), 3)}
            << QList<bool>{true};
        // Ticks resume at 10:31:10, when the minute is over. A missed entry is not made up for; it
        // waits for the next day.
        QTest::newRow("off for the whole minute: missed that day")
            << QList<PlaylistStructTime>{entry(3, -1, -1, -1, -1, 10, 30)}
            << Segments{off(at(2026, 12, 14, 10, 0), at(2026, 12, 14, 10, 31)),
                        on(at(2026, 12, 14, 10, 31), at(2026, 12, 15, 11, 0))}
            << QStringList{fire(at(2026, 12, 15, 10, 30), 3)}
            << QList<bool>{true};
        // Year given, minute the finest field: after a day off the same hour
        // counts as the same occurrence.
        QTest::newRow("year and minute, off for a day: same hour skipped")
            << QList<PlaylistStructTime>{entry(7, 2026, -1, -1, -1, -1, 30)}
            << Segments{on(at(2026, 12, 14, 23, 29), at(2026, 12, 14, 23, 31)),
                        off(at(2026, 12, 14, 23, 31), at(2026, 12, 15, 23, 29)),
                        on(at(2026, 12, 15, 23, 29), at(2026, 12, 16, 0, 31))}
            << QStringList{fire(at(2026, 12, 14, 23, 30), 7), fire(at(2026, 12, 16, 0, 30), 7)}
            << QList<bool>{true};
        // 14 and 21 December 2026 are both Mondays. With a year given, the mark from the 14th
        // still blocks the 21st, and the entry fires on Tuesday the 22nd.
        QTest::newRow("year, hour and minute, off for a week: same weekday skipped")
            << QList<PlaylistStructTime>{entry(8, 2026, -1, -1, -1, 10, 30)}
            << Segments{on(at(2026, 12, 14, 10, 29), at(2026, 12, 14, 10, 31)),
                        off(at(2026, 12, 14, 10, 31), at(2026, 12, 21, 10, 29)),
                        on(at(2026, 12, 21, 10, 29), at(2026, 12, 22, 10, 31))}
            << QStringList{fire(at(2026, 12, 14, 10, 30), 8), fire(at(2026, 12, 22, 10, 30), 8)}
            << QList<bool>{true};
        // The same dates as in the row above, but with the year open: here the 21st counts as a
        // new occurrence and fires.
        QTest::newRow("hour and minute, off for a week: the same weekday fires")
            << QList<PlaylistStructTime>{entry(3, -1, -1, -1, -1, 10, 30)}
            << Segments{on(at(2026, 12, 14, 10, 29), at(2026, 12, 14, 10, 31)),
                        off(at(2026, 12, 14, 10, 31), at(2026, 12, 21, 10, 29)),
                        on(at(2026, 12, 21, 10, 29), at(2026, 12, 21, 10, 31))}
            << QStringList{fire(at(2026, 12, 14, 10, 30), 3), fire(at(2026, 12, 21, 10, 30), 3)}
            << QList<bool>{true};
        // 2026-02-14 and 2026-03-14 are both Saturdays.
        QTest::newRow("hour and minute, off for four weeks: the next month fires")
            << QList<PlaylistStructTime>{entry(3, -1, -1, -1, -1, 10, 30)}
            << Segments{on(at(2026, 2, 14, 10, 29), at(2026, 2, 14, 10, 31)),
                        off(at(2026, 2, 14, 10, 31), at(2026, 3, 14, 10, 29)),
                        on(at(2026, 3, 14, 10, 29), at(2026, 3, 14, 10, 31))}
            << QStringList{fire(at(2026, 2, 14, 10, 30), 3), fire(at(2026, 3, 14, 10, 30), 3)}
            << QList<bool>{true};
        // Both 14ths are Saturdays, yet the March one fires: with the day given, an equal weekday
        // in another month does not count as the same occurrence.
        QTest::newRow("year, day, hour and minute: monthly, also on the same weekday")
            << QList<PlaylistStructTime>{entry(3, 2026, -1, 14, -1, 10, 30)}
            << Segments{on(at(2026, 2, 14, 10, 29), at(2026, 2, 14, 10, 31)),
                        on(at(2026, 3, 14, 10, 29), at(2026, 3, 14, 10, 31))}
            << QStringList{fire(at(2026, 2, 14, 10, 30), 3), fire(at(2026, 3, 14, 10, 30), 3)}
            << QList<bool>{true};
        QTest::newRow("year, weekday, hour and minute: weekly")
            << QList<PlaylistStructTime>{entry(3, 2026, -1, -1, 0, 10, 30)}
            << Segments{on(at(2026, 12, 14, 0, 0), at(2026, 12, 29, 0, 0))}
            << QStringList{fire(at(2026, 12, 14, 10, 30), 3), fire(at(2026, 12, 21, 10, 30), 3),
                           fire(at(2026, 12, 28, 10, 30), 3)}
            << QList<bool>{true};
        // The entry that skipped a Monday after a week off fires daily here, because with the
        // playlist on, each firing renews the mark and the next day has another weekday.
        QTest::newRow("year, hour and minute: daily while on")
            << QList<PlaylistStructTime>{entry(8, 2026, -1, -1, -1, 10, 30)}
            << Segments{on(at(2026, 12, 14, 0, 0), at(2026, 12, 17, 0, 0))}
            << QStringList{fire(at(2026, 12, 14, 10, 30), 8), fire(at(2026, 12, 15, 10, 30), 8),
                           fire(at(2026, 12, 16, 10, 30), 8)}
            << QList<bool>{true};
        QTest::newRow("year given, a different year: never")
            << QList<PlaylistStructTime>{entry(8, 2025, -1, -1, -1, 10, 30)}
            << Segments{on(at(2026, 12, 14, 0, 0), at(2026, 12, 15, 0, 0))}
            << QStringList{}
            << QList<bool>{false};
        // The clock passes from December to January, so a month 13 that wrapped round to 1 would
        // fire here.
        QTest::newRow("month 13: never")
            << QList<PlaylistStructTime>{entry(3, -1, 13, -1, -1, -1, -1)}
            << Segments{on(at(2026, 12, 31, 23, 0), at(2027, 1, 1, 1, 0))}
            << QStringList{}
            << QList<bool>{false};
        // Unlike -1 and -4 above, 0 does not stop an entry, so it reaches the signal's receivers
        // as a place number.
        QTest::newRow("place code 0 is emitted like a place")
            << QList<PlaylistStructTime>{entry(0, -1, -1, -1, -1, 10, -1)}
            << Segments{on(at(2026, 12, 14, 9, 59), at(2026, 12, 14, 10, 2))}
            << QStringList{fire(at(2026, 12, 14, 10, 0), 0)}
            << QList<bool>{true};
        // Held in 8 bits, 255 would be -1, not set, and 254 would be -2, EX.
        QTest::newRow("place above 127 is emitted whole")
            << QList<PlaylistStructTime>{entry(255, -1, -1, -1, -1, 10, 0), entry(254, -1, -1, -1, -1, 11, 0)}
            << Segments{on(at(2026, 12, 14, 9, 59), at(2026, 12, 14, 11, 1))}
            << QStringList{fire(at(2026, 12, 14, 10, 0), 255), fire(at(2026, 12, 14, 11, 0), 254)}
            << QList<bool>{true, true};
    }

    void scheduling()
    {
        QFETCH(QList<PlaylistStructTime>, entries);
        QFETCH(Segments, segments);
        QFETCH(QStringList, expected);
        QFETCH(QList<bool>, activated);

        ManualClock clock;
        const ScopedClock scoped(clock);
        Playlist playlist(false);
        for (const PlaylistStructTime &stTime : std::as_const(entries))
            playlist.appendItem(itemOf(stTime));

        QCOMPARE(run(playlist, clock, segments), expected);
        for (int n = 0; n < entries.size(); ++n) {
            // A mark differing from a default value shows that the entry matched, even if another
            // entry's code was sent.
            const bool touched = playlist.item(n).stLastActivation != PlaylistStructTime();
            QVERIFY2(touched == activated.at(n), qPrintable(QStringLiteral("entry %1").arg(n)));
            QCOMPARE(playlist.item(n).stTime, entries.at(n));
        }
    }

    void offTicksChangeNothing()
    {
        ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 10)));
        const ScopedClock scoped(clock);
        // Verbose, so a match would print a line; the entry is due now, and only bEnabled, off
        // after construction, holds it back.
        Playlist playlist(true);
        playlist.appendItem(itemOf(entry(3, -1, -1, -1, -1, 10, 30)));
        QSignalSpy spy(&playlist, &Playlist::signalActivatedItem);

        const QByteArray printed = stdoutOf([&] { playlist.slotSendTimecodeTimeOut(); });

        QCOMPARE(spy.count(), 0);
        QCOMPARE(printed, QByteArray());
        QCOMPARE(playlist.item(0).stLastActivation, PlaylistStructTime());
    }

    void lastActivationIsTheTickTime()
    {
        ManualClock clock(QDateTime(QDate(2026, 12, 20), QTime(10, 30, 40)));
        const ScopedClock scoped(clock);
        Playlist playlist(false);
        playlist.appendItem(itemOf(entry(3, -1, -1, -1, -1, 10, 30)));
        playlist.bEnabled = true;
        playlist.slotSendTimecodeTimeOut();
        // The mark holds the tick's full date and minute, not the entry's open fields: 20 December
        // 2026 is a Sunday, weekday 6 counted from Monday as 0. Its place stays -1.
        QCOMPARE(playlist.item(0).stLastActivation, entry(-1, 2026, 12, 20, 6, 10, 30));
    }

    void editingResetsTheGuard()
    {
        ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 10)));
        const ScopedClock scoped(clock);
        Playlist playlist(false);
        playlist.bEnabled = true;
        playlist.appendItem(itemOf(entry(3, -1, -1, -1, -1, 10, 30)));
        QSignalSpy spy(&playlist, &Playlist::signalActivatedItem);

        playlist.slotSendTimecodeTimeOut();
        // 10:30:40, still the same minute, so the second tick finds the mark and sends nothing.
        clock.advance(30000);
        playlist.slotSendTimecodeTimeOut();
        QCOMPARE(spy.count(), 1);

        // Applying the editor's table writes every row again.
        playlist.setItem(0, playlist.item(0));
        // setItem clears the mark even when the schedule is unchanged, so the entry fires twice in
        // one minute. replaceItems is the call that keeps marks.
        QCOMPARE(playlist.item(0).stLastActivation, PlaylistStructTime());
        playlist.slotSendTimecodeTimeOut();
        QCOMPARE(spy.count(), 2);
    }

    void verboseLines_data()
    {
        QTest::addColumn<bool>("verbose");
        QTest::addColumn<QList<PlaylistStructTime>>("entries");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("code");

        const PlaylistStructTime place3 = entry(3, -1, -1, -1, -1, 10, 30);
        // A found line shows the entry's own fields, with dashes where open; the activ line shows
        // the code sent and the tick's date and time.
        QTest::newRow("verbose") << true << QList<PlaylistStructTime>{place3}
                                 << QByteArray("found place 03 date ----/--/-- --------- 10:30\n"
                                               "activ place 03 date 2026/12/14 Monday    10:30\n")
                                 << 3;
        // One found line for each match in list order, then a single activ line for the last of
        // them. 14 December 2026 is a Monday, so the second entry matches too.
        QTest::newRow("verbose, two found") << true
                                            << QList<PlaylistStructTime>{place3, entry(-3, 2026, 12, -1, 0, -1, -1)}
                                            << QByteArray("found place 03 date ----/--/-- --------- 10:30\n"
                                                          "found place ST date 2026/12/-- Monday    --:--\n"
                                                          "activ place ST date 2026/12/14 Monday    10:30\n")
                                            << -3;
        QTest::newRow("silent") << false << QList<PlaylistStructTime>{place3} << QByteArray() << 3;
    }

    void verboseLines()
    {
        QFETCH(bool, verbose);
        QFETCH(QList<PlaylistStructTime>, entries);
        QFETCH(QByteArray, expected);
        QFETCH(int, code);
#ifndef Q_OS_UNIX
        QSKIP("standard output is captured through POSIX descriptors");
#endif
        ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 10)));
        const ScopedClock scoped(clock);
        Playlist playlist(verbose);
        playlist.bEnabled = true;
        for (const PlaylistStructTime &stTime : std::as_const(entries))
            playlist.appendItem(itemOf(stTime));
        QSignalSpy spy(&playlist, &Playlist::signalActivatedItem);

        const QByteArray printed = stdoutOf([&] { playlist.slotSendTimecodeTimeOut(); });

        QCOMPARE(printed, expected);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), code);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("place ST") << Playlist::placeText(-3) << "ST";
        QTest::newRow("place EX") << Playlist::placeText(-2) << "EX";
        QTest::newRow("place not set") << Playlist::placeText(-1) << "--";
        // Two digits at least; longer numbers are not cut, as 127 and 502 show.
        QTest::newRow("place 3") << Playlist::placeText(3) << "03";
        QTest::newRow("place 127") << Playlist::placeText(127) << "127";
        QTest::newRow("place 502") << Playlist::placeText(502) << "502";
        // Padding fills names to nine characters, the length of Wednesday, so columns line up.
        QTest::newRow("Monday padded") << Playlist::weekdayText(0, true) << "Monday   ";
        QTest::newRow("Monday plain") << Playlist::weekdayText(0, false) << "Monday";
        QTest::newRow("Friday padded") << Playlist::weekdayText(4, true) << "Friday   ";
        QTest::newRow("Wednesday is nine") << Playlist::weekdayText(2, true) << "Wednesday";
        QTest::newRow("Sunday plain") << Playlist::weekdayText(6, false) << "Sunday";
        QTest::newRow("weekday any") << Playlist::weekdayText(-1, true) << "---------";
        // Outside 0 to 6 only -1 means open; other numbers print hashes, with or without padding.
        QTest::newRow("weekday 7") << Playlist::weekdayText(7, true) << "#########";
        QTest::newRow("weekday -2") << Playlist::weekdayText(-2, false) << "#########";
        // The place comes from the second argument, not from the entry, whose own place is -1.
        QTest::newRow("item all given") << Playlist::itemText(entry(-1, 2027, 6, 6, 6, 0, 5), -2)
                                        << "EX date 2027/06/06 Sunday    00:05";
        QTest::newRow("item short year") << Playlist::itemText(entry(-1, 987, -1, 1, -1, 23, -1), 200)
                                         << "200 date 0987/--/01 --------- 23:--";
    }

    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void nullEntryNeverMatches()
    {
        QVERIFY(!Playlist::isActivated(entry(-1, 2026, 12, 14, 0, 10, 30), nullptr));
    }

    void listOperations()
    {
        Playlist playlist(false);
        playlist.removeLastItem(); // empty: nothing happens
        QCOMPARE(playlist.itemCount(), 0);

        PlaylistStructItem stFired = itemOf(entry(3, -1, -1, -1, -1, 10, 30));
        // A mark on the incoming item: appendItem and setItem must both drop it, so an entry put
        // in by hand starts as not yet fired.
        stFired.stLastActivation = entry(-1, 2026, 12, 14, 0, 10, 30);
        playlist.appendItem(stFired);
        playlist.appendItem(stFired);
        QCOMPARE(playlist.itemCount(), 2);
        QCOMPARE(playlist.item(0).stTime, stFired.stTime);
        QCOMPARE(playlist.item(0).stLastActivation, PlaylistStructTime());

        const PlaylistStructTime replacement = entry(-2, -1, -1, -1, 4, 22, 0);
        PlaylistStructItem stReplacement = itemOf(replacement);
        stReplacement.stLastActivation = stFired.stLastActivation;
        playlist.setItem(1, stReplacement);
        QCOMPARE(playlist.item(1).stTime, replacement);
        QCOMPARE(playlist.item(1).stLastActivation, PlaylistStructTime());

        // With two entries, 0 and 1 are valid and 2 is the first index past the end. Writing
        // outside is ignored, and reading gives a default item.
        for (int outside : {-1, 2, 1000}) {
            playlist.setItem(outside, stReplacement);
            QCOMPARE(playlist.item(outside).stTime, PlaylistStructTime());
            QCOMPARE(playlist.item(outside).stLastActivation, PlaylistStructTime());
        }
        QCOMPARE(playlist.itemCount(), 2);

        playlist.removeLastItem();
        QCOMPARE(playlist.itemCount(), 1);
        QCOMPARE(playlist.item(0).stTime, stFired.stTime);
        playlist.clearItems();
        QCOMPARE(playlist.itemCount(), 0);
    }

    // The tick runs in the playlist's thread while the window edits the list;
    // under the address sanitizer an unguarded walk shows up as a use after free.
    void tickWhileTheListIsEdited()
    {
        ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 10)));
        const ScopedClock scoped(clock);
        Playlist playlist(false);
        playlist.bEnabled = true;
        std::atomic<bool> done{false};
        std::thread ticker([&] {
            while (!done)
                playlist.slotSendTimecodeTimeOut();
        });
        for (int round = 0; round < 2000; ++round) {
            // These match at 10:30, so ticks during the edits really walk and mark the list.
            for (int n = 0; n < 20; ++n)
                playlist.appendItem(itemOf(entry(n + 1, -1, -1, -1, -1, 10, -1)));
            playlist.setItem(5, itemOf(entry(-3, -1, -1, -1, -1, 10, 30)));
            Playlist imported(false);
            imported.appendItem(itemOf(entry(2, -1, -1, -1, -1, -1, 30)));
            playlist.takeOver(&imported);
            // takeOver also copied the flag of imported, which is off. Without this line the
            // ticker would stay idle for the remaining rounds.
            playlist.bEnabled = true;
            playlist.removeLastItem();
            playlist.clearItems();
        }
        // The flag has to be set before join, or the ticker loops on and join waits without end.
        done = true;
        ticker.join();
        QCOMPARE(playlist.itemCount(), 0);
    }

    // Rewriting the list must not fire again an entry that has already fired
    // in this occurrence; a new or changed entry may fire at once.
    void replaceItemsKeepsTheGuardOfUnchangedEntries()
    {
        ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 10)));
        const ScopedClock scoped(clock);
        Playlist playlist(false);
        playlist.bEnabled = true;
        const PlaylistStructTime fired = entry(3, -1, -1, -1, -1, 10, 30);
        const PlaylistStructTime twin = entry(3, -1, -1, -1, -1, 10, 30);
        playlist.appendItem(itemOf(fired));
        playlist.appendItem(itemOf(entry(7, -1, -1, -1, -1, 22, 0)));
        QSignalSpy spy(&playlist, &Playlist::signalActivatedItem);
        playlist.slotSendTimecodeTimeOut();
        QCOMPARE(spy.count(), 1);
        const PlaylistStructTime guard = playlist.item(0).stLastActivation;

        // Moved to the end, with a second copy of it and a new entry due now.
        playlist.replaceItems({entry(5, -1, -1, -1, -1, 10, -1), fired, twin});
        QCOMPARE(playlist.itemCount(), 3);
        QCOMPARE(playlist.item(0).stLastActivation, PlaylistStructTime());
        // fired gets its mark back at its new position, because entries are matched by content and
        // not by index. One mark serves one entry: the equal copy after it gets none and counts as
        // new.
        QCOMPARE(playlist.item(1).stTime, fired);
        QCOMPARE(playlist.item(1).stLastActivation, guard);
        QCOMPARE(playlist.item(2).stLastActivation, PlaylistStructTime());

        // At 10:30:40 the minute is still running: fired is held by its mark, while the twin and
        // place 5 match for the first time.
        clock.advance(30000);
        playlist.slotSendTimecodeTimeOut();
        QCOMPARE(spy.count(), 2);
        // The twin is new and the last match; place 5 matched in the same tick.
        QCOMPARE(spy.at(1).at(0).toInt(), 3);
        QCOMPARE(playlist.item(0).stLastActivation, entry(-1, 2026, 12, 14, 0, 10, 30));

        playlist.replaceItems({});
        QCOMPARE(playlist.itemCount(), 0);
    }

    // A tick that runs while the window writes its table sees the old list or
    // the new one, never a mixture: every entry below matches, so a mixture
    // would emit a place code of neither list's last entry.
    void replaceItemsIsOneStepForTheTick()
    {
        ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 10)));
        const ScopedClock scoped(clock);
        Playlist playlist(false);
        playlist.bEnabled = true;
        std::vector<PlaylistStructTime> listA, listB;
        for (int n = 1; n <= 20; ++n)
            listA.push_back(entry(n, -1, -1, -1, -1, 10, 30));
        for (int n = 101; n <= 110; ++n)
            listB.push_back(entry(n, -1, -1, -1, -1, 10, 30));

        // 0 can mean no wrong code, since neither list contains place 0.
        std::atomic<int> wrongCode{0};
        std::atomic<int> fires{0};
        // The tick runs in the ticker thread while playlist belongs to the main thread. A queued
        // call would wait for an event loop that this test does not run, so the slot has to be
        // called directly.
        connect(&playlist, &Playlist::signalActivatedItem, &playlist,
                [&](int code) {
                    ++fires;
                    if (code != 20 && code != 110)
                        wrongCode = code;
                },
                Qt::DirectConnection);
        std::atomic<bool> done{false};
        std::thread ticker([&] {
            while (!done)
                playlist.slotSendTimecodeTimeOut();
        });
        // The lists share no entry, so a swap carries no marks over and the new list can fire at
        // once; swapping equal lists would leave it silent.
        for (int round = 0; round < 2000; ++round)
            playlist.replaceItems(round % 2 ? listA : listB);
        done = true;
        ticker.join();
        QCOMPARE(wrongCode.load(), 0);
        // Without a single signal the check on wrong codes would pass without having tested
        // anything.
        QVERIFY(fires > 0);
    }

    void takeOver_data()
    {
        QTest::addColumn<bool>("otherEnabled");
        QTest::newRow("other on") << true;
        QTest::newRow("other off") << false;
    }

    void takeOver()
    {
        QFETCH(bool, otherEnabled);
        ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 10)));
        const ScopedClock scoped(clock);

        Playlist live(false);
        // The opposite of the other's flag, so that an equal value afterwards must have been taken
        // over.
        live.bEnabled = !otherEnabled;
        live.appendItem(itemOf(entry(9, -1, -1, -1, -1, 1, 1)));

        Playlist other(false);
        other.appendItem(itemOf(entry(3, -1, -1, -1, -1, 10, 30)));
        other.appendItem(itemOf(entry(4, -1, -1, -1, -1, 11, 0)));
        // On just for one tick: an entry is marked only while the playlist runs. 10:30 matches,
        // 11:00 does not, and the row's own flag is set afterwards.
        other.bEnabled = true;
        other.slotSendTimecodeTimeOut(); // marks the first entry as fired
        other.bEnabled = otherEnabled;
        const PlaylistStructItem first = other.item(0);
        QVERIFY(first.stLastActivation != PlaylistStructTime());

        live.takeOver(&other);
        QCOMPARE(live.bEnabled.load(), otherEnabled);
        QCOMPARE(live.itemCount(), 2);
        QCOMPARE(live.item(0).stTime, first.stTime);
        // Here the mark moves with the entry, unlike with appendItem, so an entry that has already
        // fired in this minute will not fire again in the live list.
        QCOMPARE(live.item(0).stLastActivation, first.stLastActivation);
        QCOMPARE(live.item(1).stTime, entry(4, -1, -1, -1, -1, 11, 0));
        QCOMPARE(other.itemCount(), 0);

        // Taking over itself or null changes nothing; moving its own list and then emptying the
        // source would lose the entries.
        live.takeOver(&live);
        live.takeOver(nullptr);
        QCOMPARE(live.itemCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPlaylistScheduling)
#include "tst_playlistscheduling.moc"
