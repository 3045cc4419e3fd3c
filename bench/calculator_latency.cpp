// Runs the real time code calculator in its own high-priority thread against
// the real clock and measures how late each emitted value is: the moment of
// emission minus the moment its frame began. Run by hand:
//
//   kelvane_bench_calculator [--duration 20] [--type 3] [--mode system|free|place]
//   kelvane_bench_calculator --baseline [--duration 20]
//
// --baseline runs a bare loop that sleeps to every millisecond, without Qt or
// the calculator: what the former 1 ms tick cost at the least on this machine.
// The end-to-end benchmark (e2e_latency.sh) compares with a frame-exact sender.

#include "base/FrameMath.h"
#include "timecode/TimecodeCalculator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include "app/core/WorkerThreads.h"
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr qint64 MicrosPerDay = FrameMath::NanosPerDay / 1000;

qint64 nanosOf(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// One of the calculator's outputs: what it touches runs in the calculator's
// thread and must not allocate, so the buffer is reserved up front. How late
// a frame is comes from its label and the clock, not from its tick.
struct Recorder : TimeCodeSink
{
    qint64 utcOffsetMicros = 0;
    bool systemTime = true;
    const TimecodeCalculator *calc = nullptr;

    std::vector<qint64> lateness; // microseconds
    qint64 values = 0;
    qint64 skipped = 0;
    qint64 repeated = 0;
    qint64 lastIndex = -1;

    void frame(const FrameTick &tick) override
    {
        const int type = tick.value.Type;
        const int hour = tick.value.Hour, minute = tick.value.Minute, second = tick.value.Seconds,
                  frame = tick.value.Frame;
        // In place and free-counter modes the code counts on the monotonic
        // clock from the start moment.
        const qint64 now = systemTime
                               ? (nanosOf(CLOCK_REALTIME) / 1000 + utcOffsetMicros) % MicrosPerDay
                               : FrameMath::elapsedNanosSince(calc->monotonicStart(), nanosOf(CLOCK_MONOTONIC),
                                                              FrameMath::countedDayNanos(type)) / 1000;
        const qint64 frameStartNanos = FrameMath::timeOfLabel(type, hour, minute, second, frame);
        qint64 late = now - frameStartNanos / 1000;
        if (late > MicrosPerDay / 2)
            late -= MicrosPerDay;
        else if (late < -MicrosPerDay / 2)
            late += MicrosPerDay;

        const qint64 frames = FrameMath::framesPerDay(type);
        const qint64 index = FrameMath::frameOfLabel(type, hour, minute, second, frame);
        ++values;
        // The first value is whatever frame the timer started in: no reference.
        if (lastIndex >= 0) {
            const qint64 step = ((index - lastIndex) % frames + frames) % frames;
            if (step == 0 || step > frames / 2)
                ++repeated;
            else
                skipped += step - 1;
            if (lateness.size() < lateness.capacity())
                lateness.push_back(late);
        }
        lastIndex = index;
    }
};

// The calculator with the gaps between its wake-ups measured: a skipped frame
// needs a gap of two frames, which tells a thread that did not run from a
// calculator that got it wrong.
class MeasuredCalculator : public TimecodeCalculator
{
public:
    qint64 ticks = 0;
    qint64 longestGap = 0; // nanoseconds
    qint64 gapsOver50ms = 0;
    qint64 lastTick = 0;

    void slotSendTimecodeTimeOut() override
    {
        const qint64 now = nanosOf(CLOCK_MONOTONIC);
        if (lastTick) {
            const qint64 gap = now - lastTick;
            longestGap = std::max(longestGap, gap);
            if (gap > 50000000)
                ++gapsOver50ms;
        }
        lastTick = now;
        ++ticks;
        TimecodeCalculator::slotSendTimecodeTimeOut();
    }
};

void printLateness(const char *what, std::vector<qint64> sorted)
{
    std::sort(sorted.begin(), sorted.end());
    const auto ms = [&](size_t i) { return sorted.empty() ? 0.0 : double(sorted[i]) / 1000.0; };
    const size_t n = sorted.size();
    const auto at = [&](double p) { return n ? std::min(n - 1, size_t(p * double(n - 1) + 0.5)) : 0; };
    std::printf("%s ms: p50 %.3f  p99 %.3f  max %.3f  min %.3f\n", what, ms(at(0.50)), ms(at(0.99)),
                ms(n ? n - 1 : 0), ms(0));
}

void printCpu(qint64 cpuNanos, double seconds)
{
    const double msPerSecond = double(cpuNanos) / 1e6 / seconds;
    std::printf("process CPU: %.2f ms per second (%.2f %% of one core)\n", msPerSecond, msPerSecond / 10.0);
}

int runBaseline(int duration)
{
    std::vector<qint64> lateness;
    lateness.reserve(size_t(duration) * 1000 + 10);
    qint64 cpu = 0;
    double seconds = 0;
    QThread *thread = QThread::create([&] {
        const qint64 cpuStart = nanosOf(CLOCK_PROCESS_CPUTIME_ID);
        const qint64 start = nanosOf(CLOCK_MONOTONIC);
        for (int i = 1; i <= duration * 1000; ++i) {
            const qint64 target = start + qint64(i) * 1000000;
            const timespec at{time_t(target / 1000000000), long(target % 1000000000)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
            if (lateness.size() < lateness.capacity())
                lateness.push_back((nanosOf(CLOCK_MONOTONIC) - target) / 1000);
        }
        seconds = double(nanosOf(CLOCK_MONOTONIC) - start) / 1e9;
        cpu = nanosOf(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    });
    thread->start(QThread::HighPriority);
    thread->wait();
    delete thread;
    std::printf("baseline: bare 1 ms sleep loop, %.1f s, %zu wake-ups\n", seconds, lateness.size());
    printLateness("wake-up lateness", lateness);
    printCpu(cpu, seconds);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lateness of the time code calculator against the real clock"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("duration"), QStringLiteral("Seconds to run (default 20)."), QStringLiteral("s"),
                      QStringLiteral("20")});
    parser.addOption({QStringLiteral("type"), QStringLiteral("Frame type 0 = 24, 1 = 25, 2 = 30 Drop, 3 = 30 (default 3)."),
                      QStringLiteral("n"), QStringLiteral("3")});
    parser.addOption({QStringLiteral("mode"), QStringLiteral("system, free or place (default system)."),
                      QStringLiteral("mode"), QStringLiteral("system")});
    parser.addOption({QStringLiteral("baseline"), QStringLiteral("Measure a bare 1 ms sleep loop instead.")});
    parser.process(app);

    bool ok = false;
    const int duration = parser.value(QStringLiteral("duration")).toInt(&ok);
    if (!ok || duration < 1 || duration > 3600) {
        std::fprintf(stderr, "duration must be 1 .. 3600 seconds\n");
        return 2;
    }
    if (parser.isSet(QStringLiteral("baseline")))
        return runBaseline(duration);
    const int type = parser.value(QStringLiteral("type")).toInt(&ok);
    if (!ok || !isValidTimeCodeFormat(type)) {
        std::fprintf(stderr, "type must be 0 .. 3\n");
        return 2;
    }
    const QString mode = parser.value(QStringLiteral("mode"));
    if (mode != QLatin1String("system") && mode != QLatin1String("free") && mode != QLatin1String("place")) {
        std::fprintf(stderr, "mode must be system, free or place\n");
        return 2;
    }

    auto *calc = new MeasuredCalculator;
    qint64 ticks = 0, longestGap = 0, gapsOver50ms = 0;
    QObject::connect(calc, &TimecodeTimer::stoped, calc, [&] {
        ticks = calc->ticks;
        longestGap = calc->longestGap;
        gapsOver50ms = calc->gapsOver50ms;
    }, Qt::DirectConnection);
    calc->slotChangedFrames(TimeCodeFormat(type));
    if (mode == QLatin1String("system")) {
        calc->slotChangedFile(new SettingStructItem, TimecodeCalculator::SystemTimePlace);
    } else if (mode == QLatin1String("place")) {
        auto *item = new SettingStructItem;
        item->StartHour = 1; // default end code, far away
        calc->slotChangedFile(item, 0);
    }

    auto pRecorder = std::make_shared<Recorder>();
    Recorder &recorder = *pRecorder;
    recorder.utcOffsetMicros = qint64(QDateTime::currentDateTime().offsetFromUtc()) * 1000000;
    recorder.systemTime = mode == QLatin1String("system");
    recorder.calc = calc;
    recorder.lateness.reserve(size_t(duration + 2) * 30);
    calc->addSink(pRecorder);

    // The same wiring as the main window's.
    QThread *thread = WorkerThreads::adopt(calc, "calculator");
    if (mode == QLatin1String("free"))
        QObject::connect(thread, &QThread::started, calc, &TimecodeCalculator::slotChangedTimeReset);
    QObject::connect(thread, &QThread::finished, &app, &QCoreApplication::quit);

    const qint64 cpuStart = nanosOf(CLOCK_PROCESS_CPUTIME_ID);
    const qint64 wallStart = nanosOf(CLOCK_MONOTONIC);
    qint64 cpuEnd = 0;
    qint64 wallEnd = 0;
    QTimer::singleShot(duration * 1000, Qt::PreciseTimer, &app, [&] {
        cpuEnd = nanosOf(CLOCK_PROCESS_CPUTIME_ID);
        wallEnd = nanosOf(CLOCK_MONOTONIC);
        WorkerThreads::stop(calc);
    });
    WorkerThreads::start(thread, QThread::HighPriority);
    app.exec();
    WorkerThreads::waitForAll(5000);

    const double seconds = double(wallEnd - wallStart) / 1e9;

    std::printf("mode %s, type %d (%s), %.1f s\n", qPrintable(mode), type, timeCodeFormatLabel(type), seconds);
    std::printf("values emitted: %lld (the first, taken mid-frame at start, is not measured)\n",
                static_cast<long long>(recorder.values));
    printLateness("lateness", recorder.lateness);
    std::printf("skipped %lld, repeated %lld\n", static_cast<long long>(recorder.skipped),
                static_cast<long long>(recorder.repeated));
    std::printf("wake-ups: %.1f per second, longest gap %.3f ms, %lld gaps over 50 ms\n", double(ticks) / seconds,
                double(longestGap) / 1e6, static_cast<long long>(gapsOver50ms));
    printCpu(cpuEnd - cpuStart, seconds);
    return 0;
}
