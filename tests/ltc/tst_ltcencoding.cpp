// The LTC frame's bits and its audio: what libltc's own decoder reads back
// from the samples, where each frame starts, the level and the edges.
#include "LtcTestDecoder.h"
#include "ltc/LtcFrameCode.h"
#include "ltc/LtcRenderer.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

Q_DECLARE_METATYPE(TimeCode)

namespace {
TimeCode code(int h, int m, int s, int f, int type)
{
    return TimeCode{quint8(f), quint8(s), quint8(m), quint8(h), quint8(type)};
}

// The frame after value, as labels count (drop-frame leaving out 0 and 1).
TimeCode next(TimeCode value)
{
    if (++value.Frame < framesPerSecond(value.Type))
        return value;
    value.Frame = 0;
    if (++value.Seconds == 60) {
        value.Seconds = 0;
        if (++value.Minute == 60) {
            value.Minute = 0;
            value.Hour = quint8((value.Hour + 1) % 24);
        }
        if (value.Type == Fps30Drop && value.Minute % 10 != 0)
            value.Frame = 2;
    }
    return value;
}

int bitOf(const LTCFrame &frame, int bit)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(&frame);
    return (bytes[bit / 8] >> (bit % 8)) & 1;
}

// Frames rendered back to back, each in the samples given, after a quarter
// second of silence; the start sample of each.
struct Rendered
{
    std::vector<float> samples;
    std::vector<std::int64_t> starts;
    std::vector<TimeCode> values;
};

Rendered renderRun(LtcRenderer &renderer, TimeCode value, const std::vector<int> &lengths)
{
    Rendered run;
    run.samples.assign(size_t(renderer.sampleRate() / 4), 0.0f);
    std::vector<float> frame(size_t(renderer.maxSamples()));
    for (int length : lengths) {
        run.starts.push_back(std::int64_t(run.samples.size()));
        run.values.push_back(value);
        const int n = renderer.render(value, length, frame.data());
        run.samples.insert(run.samples.end(), frame.begin(), frame.begin() + n);
        value = next(value);
    }
    // The last frame's closing edge, then the line at rest.
    const float fLast = run.samples.back();
    run.samples.insert(run.samples.end(), 200, -fLast);
    run.samples.insert(run.samples.end(), size_t(renderer.sampleRate() / 20), 0.0f);
    return run;
}

double peakDbfs(const std::vector<float> &samples)
{
    float peak = 0;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return 20.0 * std::log10(double(peak));
}
} // namespace

class TestLtcEncoding : public QObject
{
    Q_OBJECT

private slots:
    void frameBits_data()
    {
        QTest::addColumn<TimeCode>("value");
        QTest::newRow("24, day's last frame") << code(23, 59, 59, 23, Fps24);
        QTest::newRow("25, midnight") << code(0, 0, 0, 0, Fps25);
        QTest::newRow("25, all digits") << code(19, 48, 37, 24, Fps25);
        QTest::newRow("30 drop, after the left-out labels") << code(1, 1, 0, 2, Fps30Drop);
        QTest::newRow("30 drop, tenth minute keeps 0") << code(1, 10, 0, 0, Fps30Drop);
        QTest::newRow("30") << code(12, 34, 56, 29, Fps30);
    }

    // Digits back as they went in, the drop-frame flag only for "30 Drop",
    // no user bits or flags, the sync word, and an even count of zeros
    // (the parity keeps each frame's sync word in the same phase).
    void frameBits()
    {
        QFETCH(TimeCode, value);
        const LTCFrame frame = LtcFrameCode::frameOf(value);
        QCOMPARE(LtcFrameCode::valueOf(frame, value.Type), value);
        QCOMPARE(int(frame.dfbit), value.Type == Fps30Drop ? 1 : 0);
        QCOMPARE(int(frame.col_frame), 0);
        QCOMPARE(ltc_frame_get_user_bits(const_cast<LTCFrame *>(&frame)), 0ul);
        QCOMPARE(int(frame.sync_word), 0xBFFC);
        int zeros = 0;
        for (int bit = 0; bit < 80; ++bit)
            zeros += bitOf(frame, bit) == 0;
        QCOMPARE(zeros % 2, 0);
    }

    void flagBits_data()
    {
        QTest::addColumn<TimeCode>("value");
        QTest::addColumn<QList<int>>("bits"); // 27, 43, 58, 59
        // The parity correction makes the count of ones even, the sync
        // word's thirteen included. At 25 fps it is bit 59 (27, 43 and 58
        // are the binary group flags), at the other rates bit 27 (43, 58
        // and 59 the flags); no flag is set without user bits.
        // 19:48:37:24 has twelve ones in its digits.
        QTest::newRow("25, parity 1") << code(19, 48, 37, 24, Fps25) << QList<int>{0, 0, 0, 1};
        // One one in the digits.
        QTest::newRow("25, parity 0") << code(0, 0, 0, 1, Fps25) << QList<int>{0, 0, 0, 0};
        // 12:34:56:29: twelve.
        QTest::newRow("30, parity 1") << code(12, 34, 56, 29, Fps30) << QList<int>{1, 0, 0, 0};
        // 23:59:59:23: fourteen.
        QTest::newRow("24, parity 1") << code(23, 59, 59, 23, Fps24) << QList<int>{1, 0, 0, 0};
        // 01:10:00;00: two, and the drop-frame flag.
        QTest::newRow("30 drop, parity 0") << code(1, 10, 0, 0, Fps30Drop) << QList<int>{0, 0, 0, 0};
    }

    // Where the parity correction and the binary group flags go.
    void flagBits()
    {
        QFETCH(TimeCode, value);
        QFETCH(QList<int>, bits);
        const LTCFrame frame = LtcFrameCode::frameOf(value);
        const QList<int> flags{bitOf(frame, 27), bitOf(frame, 43), bitOf(frame, 58), bitOf(frame, 59)};
        QCOMPARE(flags, bits);
    }

    void decodedBack_data()
    {
        QTest::addColumn<TimeCode>("start");
        QTest::addColumn<double>("sampleRate");
        QTest::addColumn<int>("stretchPerMille");
        QTest::newRow("24 at 48k") << code(10, 0, 59, 20, Fps24) << 48000.0 << 0;
        QTest::newRow("25 at 48k") << code(10, 0, 59, 20, Fps25) << 48000.0 << 0;
        QTest::newRow("30 drop at 48k") << code(10, 0, 59, 20, Fps30Drop) << 48000.0 << 0;
        QTest::newRow("30 at 48k") << code(10, 0, 59, 20, Fps30) << 48000.0 << 0;
        QTest::newRow("25 at 44.1k") << code(23, 59, 59, 20, Fps25) << 44100.0 << 0;
        QTest::newRow("30 drop at 96k") << code(0, 9, 59, 20, Fps30Drop) << 96000.0 << 0;
        QTest::newRow("30 on whole milliseconds") << code(1, 2, 3, 4, Fps30) << 48000.0 << 10;
        QTest::newRow("24 drawn out") << code(1, 2, 3, 4, Fps24) << 48000.0 << 40;
        QTest::newRow("25 pressed together") << code(1, 2, 3, 4, Fps25) << 48000.0 << -40;
    }

    // libltc's decoder reads every frame but the first (it learns the bit
    // length from it) with its value and flag, starting on the sample the
    // frame was placed at.
    void decodedBack()
    {
        QFETCH(TimeCode, start);
        QFETCH(double, sampleRate);
        QFETCH(int, stretchPerMille);
        LtcRenderer renderer(sampleRate, LtcSignal{});
        const double nominal = renderer.nominalSamples(start.Type);
        // Alternating longer and shorter frames where asked, as frames on
        // whole milliseconds come.
        std::vector<int> lengths;
        for (int i = 0; i < 40; ++i) {
            const double stretch = 1.0 + (i % 2 ? 1 : -1) * std::abs(stretchPerMille) / 1000.0
                                   + (stretchPerMille < 0 ? -0.04 : stretchPerMille > 20 ? 0.04 : 0.0);
            lengths.push_back(int(std::lround(nominal * (stretchPerMille ? stretch : 1.0) + (i % 3 == 0 ? 0.4 : 0))));
        }
        const Rendered run = renderRun(renderer, start, lengths);
        for (size_t i = 0; i < lengths.size(); ++i)
            QCOMPARE(run.starts[i + 1 < lengths.size() ? i + 1 : i] - run.starts[i], std::int64_t(i + 1 < lengths.size() ? lengths[i] : 0));

        LtcTestDecoder decoder(nominal, start.Type);
        decoder.write(run.samples);
        QVERIFY2(decoder.frames.size() + 1 >= lengths.size(), qPrintable(QString::number(decoder.frames.size())));
        const size_t offset = lengths.size() - decoder.frames.size();
        for (size_t i = 0; i < decoder.frames.size(); ++i) {
            const LtcTestDecoder::Frame &frame = decoder.frames[i];
            QCOMPARE(frame.value, run.values[i + offset]);
            QCOMPARE(frame.bDropFrame, start.Type == Fps30Drop);
            // The decoder sums its bit lengths back from the sync word: a
            // sample or two off at 24 fps, far below a tenth of a millisecond.
            QVERIFY2(std::abs(frame.iStart - run.starts[i + offset]) <= std::max(2.0, sampleRate / 10000),
                     qPrintable(QStringLiteral("frame %1 read at %2, placed at %3")
                                    .arg(i).arg(frame.iStart).arg(run.starts[i + offset])));
        }
    }

    void level_data()
    {
        QTest::addColumn<double>("levelDbfs");
        QTest::addColumn<double>("expectedDbfs");
        QTest::addColumn<double>("riseMicros");
        QTest::newRow("default") << LtcSignal::DefaultLevelDbfs << -18.0 << 40.0;
        QTest::newRow("quietest") << -36.0 << -36.0 << 40.0;
        QTest::newRow("between libltc's steps") << -34.5 << -34.5 << 40.0;
        QTest::newRow("full scale") << 0.0 << 0.0 << 40.0;
        QTest::newRow("square wave") << -6.0 << -6.0 << 0.0;
        QTest::newRow("below the range") << -60.0 << -36.0 << 40.0;
        QTest::newRow("above the range") << 6.0 << 0.0 << 40.0;
        QTest::newRow("no number") << double(NAN) << -18.0 << 40.0;
    }

    // The wave's peak is the level set, also between the steps of libltc's
    // eight bits and at the range's ends; the signal still reads.
    void level()
    {
        QFETCH(double, levelDbfs);
        QFETCH(double, expectedDbfs);
        QFETCH(double, riseMicros);
        LtcRenderer renderer(48000, LtcSignal{levelDbfs, riseMicros});
        const Rendered run = renderRun(renderer, code(1, 0, 0, 0, Fps25), std::vector<int>(10, 1920));
        const std::vector<float> frames(run.samples.begin() + run.starts.front(), run.samples.begin() + run.starts.back());
        QVERIFY2(std::abs(peakDbfs(frames) - expectedDbfs) <= 0.5,
                 qPrintable(QStringLiteral("peak %1 dBFS").arg(peakDbfs(frames))));
        LtcTestDecoder decoder(1920, Fps25);
        decoder.write(run.samples);
        QVERIFY(decoder.frames.size() >= 9);
    }

    void riseTime_data()
    {
        QTest::addColumn<double>("riseMicros");
        QTest::newRow("square") << 0.0;
        QTest::newRow("SMPTE's 40 us") << 40.0;
        QTest::newRow("slow") << 100.0;
    }

    // The time an edge takes from a tenth to nine tenths of its swing, on a
    // fine sample grid: none for a square wave.
    void riseTime()
    {
        QFETCH(double, riseMicros);
        constexpr double SampleRate = 192000;
        LtcRenderer renderer(SampleRate, LtcSignal{0.0, riseMicros});
        const Rendered run = renderRun(renderer, code(1, 0, 0, 0, Fps25), std::vector<int>(4, 7680));
        // The widest rising edge within the frames.
        double widest = 0;
        for (std::int64_t i = run.starts[1]; i + 1 < run.starts[3]; ++i) {
            if (!(run.samples[size_t(i)] <= -0.8f && run.samples[size_t(i + 1)] > -0.8f))
                continue;
            std::int64_t j = i + 1;
            while (j < run.starts[3] && run.samples[size_t(j)] < 0.8f)
                ++j;
            widest = std::max(widest, double(j - i) * 1e6 / SampleRate);
        }
        const double sample = 1e6 / SampleRate;
        if (riseMicros == 0)
            QVERIFY2(widest <= sample * 1.01, qPrintable(QString::number(widest)));
        // libltc starts each edge from the middle of the swing and rises
        // from there in half the time asked: the whole edge takes between
        // half the rise time and the rise time.
        else
            QVERIFY2(widest >= riseMicros / 2 - sample && widest <= riseMicros + sample,
                     qPrintable(QStringLiteral("%1 us").arg(widest)));
    }
};

QTEST_GUILESS_MAIN(TestLtcEncoding)
#include "tst_ltcencoding.moc"
