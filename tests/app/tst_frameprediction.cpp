// The MIDI time code output places each frame's first quarter frame ahead by
// this prediction: it must agree with what the calculator then shows.
#include "app/core/FramePrediction.h"
#include "timecode/FrameMath.h"

#include <QtTest>

Q_DECLARE_METATYPE(TimeCode)

namespace {
TimeCode code(int h, int m, int s, int f, int type)
{
    return TimeCode{quint8(f), quint8(s), quint8(m), quint8(h), quint8(type)};
}
} // namespace

class TestFramePrediction : public QObject
{
    Q_OBJECT

private slots:
    void nextFrame_data()
    {
        QTest::addColumn<TimeCode>("value");
        QTest::addColumn<TimeCode>("next");
        QTest::addColumn<qint64>("millis");
        QTest::newRow("24: frames of 42, 42, 41 ms") << code(0, 0, 0, 0, Fps24) << code(0, 0, 0, 1, Fps24) << qint64(42);
        QTest::newRow("24: third frame") << code(0, 0, 0, 2, Fps24) << code(0, 0, 0, 3, Fps24) << qint64(41);
        QTest::newRow("25") << code(10, 0, 0, 24, Fps25) << code(10, 0, 1, 0, Fps25) << qint64(40);
        QTest::newRow("30") << code(0, 0, 0, 0, Fps30) << code(0, 0, 0, 1, Fps30) << qint64(34);
        QTest::newRow("drop: a minute leaves out 0 and 1")
            << code(0, 0, 59, 29, Fps30Drop) << code(0, 1, 0, 2, Fps30Drop) << qint64(33);
        QTest::newRow("drop: a tenth minute keeps them")
            << code(0, 9, 59, 29, Fps30Drop) << code(0, 10, 0, 0, Fps30Drop) << qint64(33);
        QTest::newRow("24: the day's last frame") << code(23, 59, 59, 23, Fps24) << code(0, 0, 0, 0, Fps24) << qint64(41);
        QTest::newRow("drop: the day's last frame")
            << code(23, 59, 59, 29, Fps30Drop) << code(0, 0, 0, 0, Fps30Drop) << qint64(33);
        // Not a value the calculator shows: the nominal rate.
        QTest::newRow("no time of day") << code(25, 0, 0, 0, Fps25) << code(25, 0, 0, 1, Fps25) << qint64(40);
    }

    void nextFrame()
    {
        QFETCH(TimeCode, value);
        QFETCH(TimeCode, next);
        QFETCH(qint64, millis);
        std::int64_t nanos = 0;
        QCOMPARE(nextFrameOfCalculator(value, &nanos), next);
        QCOMPARE(nanos, millis * 1000000);
    }

    // Against the calculator's own steps: at each frame's first millisecond
    // it shows the value, and it wakes next where the prediction says, to
    // the value predicted. Minutes around the drop-frame seams and a day's
    // end at every rate.
    void agreesWithTheCalculator()
    {
        for (int type = Fps24; type <= Fps30; ++type) {
            const int perDay = FrameMath::framesPerDay(type);
            const int starts[] = {0, FrameMath::frameAt(type, 9 * 60000 + 59000), perDay - 200};
            for (int first : starts) {
                for (int frame = first; frame < std::min(first + 2 * 1800, perDay - 1); ++frame) {
                    const int ms = FrameMath::frameStart(type, frame);
                    const TimeCode shown = FrameMath::timeCodeAt(ms, type);
                    std::int64_t nanos = 0;
                    const TimeCode predicted = nextFrameOfCalculator(shown, &nanos);
                    const int nextMs = FrameMath::nextFrameStart(type, ms);
                    QCOMPARE(nanos, std::int64_t(nextMs - ms) * 1000000);
                    QCOMPARE(predicted, FrameMath::timeCodeAt(nextMs, type));
                }
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestFramePrediction)
#include "tst_frameprediction.moc"
