// What the calculator's outputs are told, frame by frame: the transport
// events before their frame, every sink in its turn.
#include "base/FrameMath.h"
#include "timecode/TimeCodeSinks.h"

#include <QtTest>

#include <memory>

namespace {

// Gives the same form that parse() reads, two digits to a field and the bare type number last, so
// a log line can be compared with a literal such as 01:00:00:24/1.
QString text(const TimeCode &value)
{
    return QString::asprintf("%02d:%02d:%02d:%02d/%d", value.Hour, value.Minute, value.Seconds, value.Frame,
                             value.Type);
}

// "hh:mm:ss:ff/t"
TimeCode parse(const QString &code)
{
    // Either separator splits, so "01:00:00:24/1" gives five parts. value(n) stands in for a part
    // left out and toInt() makes that 0, so a short label reads as zeros instead of asserting.
    const QStringList parts = code.split(QRegularExpression(QStringLiteral("[:/]")));
    TimeCode value;
    value.Hour = quint8(parts.value(0).toInt());
    value.Minute = quint8(parts.value(1).toInt());
    value.Seconds = quint8(parts.value(2).toInt());
    value.Frame = quint8(parts.value(3).toInt());
    value.Type = quint8(parts.value(4).toInt());
    return value;
}

// The frame of the label "hh:mm:ss:ff/t" on the calculator's grid, due then.
FrameTick tick(const QString &code, std::int64_t due)
{
    const TimeCode value = parse(code);
    // The frame number is worked out from the label while the due instant is the caller's, so a
    // test can put the right label at the wrong time.
    return FrameTick{value, FrameMath::frameOfLabel(value.Type, value.Hour, value.Minute, value.Seconds, value.Frame),
                     due, framePeriodOf(value.Type)};
}

const char *nameOf(TimeCodeSink::Transport event)
{
    // There is no default case, so a compiler that warns about switches can point out an
    // enumerator added later; the return below covers a value outside the enumerators.
    switch (event) {
    case TimeCodeSink::Transport::Started: return "Started";
    case TimeCodeSink::Transport::Paused: return "Paused";
    case TimeCodeSink::Transport::Located: return "Located";
    case TimeCodeSink::Transport::RateChanged: return "RateChanged";
    }
    return "?";
}

// Writes "name event value @due" for everything it is told.
class RecordingSink : public TimeCodeSink
{
public:
    // The sink keeps a reference to the list, so the list must outlive it; the tests declare the
    // log before the sinks for that reason. The space is added only to a real name, so unnamed
    // sinks log without a leading blank.
    RecordingSink(QStringList &log, QString name = {}) : log(log), prefix(name.isEmpty() ? name : name + ' ') {}
    void frame(const FrameTick &tick) override { log << prefix + "frame " + text(tick.value) + due(tick.iDueNanos); }
    void transport(Transport event, const FrameTick &tick) override
    {
        log << prefix + nameOf(event) + ' ' + text(tick.value) + due(tick.iDueNanos);
    }
    bool isSwitchedOn() const override { return bOn; }
    // Off by default, so that expected lines need no instants unless a test asks for them.
    bool bShowDue = false;
    bool bOn = true;

private:
    QString due(std::int64_t iDueNanos) const
    {
        return bShowDue ? QStringLiteral(" @%1").arg(iDueNanos) : QString();
    }
    // Several sinks may write to one list, which is how the order between sinks becomes visible.
    QStringList &log;
    const QString prefix;
};

} // namespace

// The tests call frame(), hold() and locate() directly with made-up instants, so no clock or
// thread takes part and the log must match exactly.
class TestTimeCodeSinks : public QObject
{
    Q_OBJECT

private slots:
    // Steps: a value is a frame 40 ms after the last, "hold" and "locate"
    // are the calculator's calls, "shift n" moves the frames after it n ns
    // off the grid. Only what follows the first frame's three lines is
    // compared.
    void eventsComeBeforeTheirFrame_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("the next frame is only a frame")
            << QStringList{"01:00:00:24/1", "01:00:01:00/1"} << QStringList{"frame 01:00:01:00/1"};
        // The second hold adds no line: a pause is told once, and it carries the value of the last
        // frame.
        QTest::newRow("held once, with the last value")
            << QStringList{"01:00:00:00/1", "01:00:00:01/1", "hold", "hold"}
            << QStringList{"frame 01:00:00:01/1", "Paused 01:00:00:01/1"};
        // After a hold the same label may come again without counting as a jump, so Started comes
        // with no Located. Without the hold, the repeated frame further down is a jump.
        QTest::newRow("running again from the held value")
            << QStringList{"01:00:00:00/1", "hold", "01:00:00:00/1", "01:00:00:01/1"}
            << QStringList{"Paused 01:00:00:00/1", "Started 01:00:00:00/1", "frame 01:00:00:00/1",
                           "frame 01:00:00:01/1"};
        QTest::newRow("running again after a jump")
            << QStringList{"01:00:00:00/1", "hold", "locate", "00:00:00:00/1"}
            << QStringList{"Paused 01:00:00:00/1", "Located 00:00:00:00/1", "Started 00:00:00:00/1",
                           "frame 00:00:00:00/1"};
        // The label is the next one in sequence, so only the locate call can bring out the Located
        // line.
        QTest::newRow("a jump while running") << QStringList{"01:00:00:00/1", "locate", "01:00:00:01/1"}
                                              << QStringList{"Located 01:00:00:01/1", "frame 01:00:00:01/1"};
        QTest::newRow("a frame left out") << QStringList{"01:00:00:00/1", "01:00:00:02/1"}
                                          << QStringList{"Located 01:00:00:02/1", "frame 01:00:00:02/1"};
        QTest::newRow("the same frame again") << QStringList{"01:00:00:00/1", "01:00:00:00/1"}
                                              << QStringList{"Located 01:00:00:00/1", "frame 01:00:00:00/1"};
        QTest::newRow("the clock set back") << QStringList{"01:00:00:00/1", "00:59:00:00/1"}
                                            << QStringList{"Located 00:59:00:00/1", "frame 00:59:00:00/1"};
        // 20000 ns is 0.02 ms off a 40 ms grid and passes as the next frame; the 10 ms of the next
        // row, a quarter of a frame, does not, although the label follows on in both.
        QTest::newRow("the next frame on a slewed clock")
            << QStringList{"01:00:00:00/1", "shift 20000", "01:00:00:01/1"} << QStringList{"frame 01:00:00:01/1"};
        QTest::newRow("the next frame on a clock set 10 ms on")
            << QStringList{"01:00:00:00/1", "shift 10000000", "01:00:00:01/1"}
            << QStringList{"Located 01:00:00:01/1", "frame 01:00:00:01/1"};
        // The label falls back to zero here, yet it is the next frame of the day's cycle and not a
        // clock set back.
        QTest::newRow("through midnight") << QStringList{"23:59:59:24/1", "00:00:00:00/1"}
                                          << QStringList{"frame 00:00:00:00/1"};
        // Drop-frame has no labels 00:01:00:00 and 00:01:00:01, so :02 directly follows
        // 00:00:59:29.
        QTest::newRow("drop-frame leaving out two labels")
            << QStringList{"00:00:59:29/2", "00:01:00:02/2"} << QStringList{"frame 00:01:00:02/2"};
        // 20/25 and 24/30 are both 0.8 s into the second, so the label keeps its time across the
        // change and no Located is expected.
        QTest::newRow("a new rate") << QStringList{"01:00:00:20/1", "01:00:00:24/3"}
                                    << QStringList{"RateChanged 01:00:00:24/3", "frame 01:00:00:24/3"};
        // Fixes the order when both happen: the jump is told before the new rate, and the frame
        // comes last.
        QTest::newRow("a new rate and a jump")
            << QStringList{"01:00:00:20/1", "locate", "00:00:00:00/0"}
            << QStringList{"Located 00:00:00:00/0", "RateChanged 00:00:00:00/0", "frame 00:00:00:00/0"};
        QTest::newRow("a new rate while held")
            << QStringList{"01:00:00:20/1", "hold", "01:00:00:24/3"}
            << QStringList{"Paused 01:00:00:20/1", "RateChanged 01:00:00:24/3", "Started 01:00:00:24/3",
                           "frame 01:00:00:24/3"};
        // A hold with no frame before it has no value to report. The empty list still leaves the
        // three opening lines to be checked by the test body.
        QTest::newRow("held before the first frame")
            << QStringList{"hold", "01:00:00:00/1"} << QStringList{};
    }
    void eventsComeBeforeTheirFrame()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, told);
        QStringList log;
        TimeCodeSinks sinks;
        sinks.add(std::make_shared<RecordingSink>(log));
        // Each frame at the instant the last one's grid gives the next.
        std::int64_t due = 40000000;
        std::int64_t shift = 0;
        for (const QString &step : std::as_const(steps)) {
            if (step == QLatin1String("hold")) {
                // The hold is given the instant at which the next frame would be due, and due
                // itself stays put, so a frame after a hold is still on the grid.
                sinks.hold(due);
            } else if (step == QLatin1String("locate")) {
                sinks.locate();
            } else if (step.startsWith(QLatin1String("shift "))) {
                shift = step.mid(6).toLongLong();
            } else {
                // With "shift 20000" the second frame is due at 80020000 instead of 80000000. The
                // next due instant is taken from this shifted frame, so later frames stay on the
                // moved grid although shift goes back to 0.
                const FrameTick frame = tick(step, due + shift);
                sinks.frame(frame);
                due = frame.nextDueNanos();
                shift = 0;
            }
        }
        // Sinks begin stopped: the first frame is a jump and a start.
        const QString first = steps.at(steps.indexOf(QRegularExpression(QStringLiteral("\\d.*"))));
        // The pattern has to match a whole step, so first is the earliest step that starts with a
        // digit and a leading "hold" is passed over.
        QCOMPARE(log.mid(0, 3), (QStringList{"Located " + first, "Started " + first, "frame " + first}));
        QCOMPARE(log.mid(3), told);
    }

    // The first sink's datagram must not wait for a later sink's events: each
    // has its whole frame in turn. One added late begins as the first did.
    void everySinkHasItsFrameInTurn()
    {
        QStringList log;
        TimeCodeSinks sinks;
        const auto wire = std::make_shared<RecordingSink>(log, "wire");
        const auto display = std::make_shared<RecordingSink>(log, "display");
        // Only this sink logs its instants, enough to show that frames and the hold hand on the
        // due time they were given.
        wire->bShowDue = true;
        sinks.add(wire);
        sinks.add(display);
        sinks.frame(tick("01:00:00:00/1", 1000));
        QCOMPARE(log, (QStringList{"wire Located 01:00:00:00/1 @1000", "wire Started 01:00:00:00/1 @1000",
                                   "wire frame 01:00:00:00/1 @1000", "display Located 01:00:00:00/1",
                                   "display Started 01:00:00:00/1", "display frame 01:00:00:00/1"}));

        log.clear();
        const auto late = std::make_shared<RecordingSink>(log, "late");
        sinks.add(late);
        sinks.frame(tick("01:00:00:01/1", 40001000));
        QCOMPARE(log, (QStringList{"wire frame 01:00:00:01/1 @40001000", "display frame 01:00:00:01/1",
                                   "late Located 01:00:00:01/1", "late Started 01:00:00:01/1",
                                   "late frame 01:00:00:01/1"}));

        log.clear();
        // The removed sink gets no closing Paused; the two sinks left are told of the hold at its
        // own instant, not at that of the last frame.
        sinks.remove(display);
        sinks.hold(50001000);
        QCOMPARE(log, (QStringList{"wire Paused 01:00:00:01/1 @50001000", "late Paused 01:00:00:01/1"}));
    }

    // An output switched off is told nothing, not even the hold; back on,
    // it begins as a new sink does, while the others just go on.
    void aSinkSwitchedOffIsPassedOverUntilItIsBackOn()
    {
        QStringList log;
        TimeCodeSinks sinks;
        const auto wire = std::make_shared<RecordingSink>(log, "wire");
        const auto midi = std::make_shared<RecordingSink>(log, "midi");
        sinks.add(wire);
        sinks.add(midi);
        sinks.frame(tick("01:00:00:00/1", 1000));
        log.clear();

        midi->bOn = false;
        sinks.frame(tick("01:00:00:01/1", 40001000));
        sinks.hold(50001000);
        // For the wire this repeats the held label, so it gets Started without Located. The midi
        // sink misses the frame, the hold and the restart.
        sinks.frame(tick("01:00:00:01/1", 90001000));
        QCOMPARE(log, (QStringList{"wire frame 01:00:00:01/1", "wire Paused 01:00:00:01/1",
                                   "wire Started 01:00:00:01/1", "wire frame 01:00:00:01/1"}));

        log.clear();
        midi->bOn = true;
        // Due 40 ms after the last frame, so the wire sees a plain next frame while the midi sink
        // starts afresh with all three lines.
        sinks.frame(tick("01:00:00:02/1", 130001000));
        QCOMPARE(log, (QStringList{"wire frame 01:00:00:02/1", "midi Located 01:00:00:02/1",
                                   "midi Started 01:00:00:02/1", "midi frame 01:00:00:02/1"}));
    }
};

// These tests need only a core application, so they run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTimeCodeSinks)
#include "tst_timecodesinks.moc"
