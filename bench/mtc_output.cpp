// MIDI time code beside Art-Net from one frame clock: a thread that wakes at
// every frame's instant as the calculator does (real-time, the calculator's
// own frame arithmetic) sends a 20-byte datagram to loopback and then feeds
// the MIDI time code sink; a JACK server of its own on the dummy back end
// carries the port to a reading client. Two runs, Art-Net alone and with
// MIDI time code, each as long as asked. Run by hand, inside
// scripts/netns.sh:
//
//   kelvane_bench_mtc [--duration 60] [--type 3] [--period 256]
//
// Prints the datagram's lateness in both runs, frames skipped, the quarter
// frames' spacing error on JACK's frame time, each frame's first quarter
// frame against its datagram's send time, and the MIDI time code's cost
// (sink in the frame thread plus the port in JACK's process cycle).

#include "base/FrameTick.h"
#include "bench/JackBenchSupport.h"
#include "jack/JackClient.h"
#include "mtc/MtcEncoder.h"
#include "mtc/MtcJackOutput.h"
#include "mtc/MtcSink.h"
#include "tests/support/JackTestServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Run
{
    std::vector<std::pair<TimeCode, std::int64_t>> frames; // value, due
    std::vector<std::int64_t> sent;                         // datagram sent
    std::int64_t iSinkNanos = 0;
    int iSkipped = 0;
};

Run runFrames(int type, double seconds, MtcSink *pSink, int socket, const sockaddr_in &to)
{
    Run run;
    const int frames = int(seconds * framesPerSecond(type));
    run.frames.reserve(size_t(frames));
    run.sent.reserve(size_t(frames));
    const int first = FrameMath::frameOfLabel(type, 10, 0, 0, 0);
    FrameTick tick{FrameMath::labelOf(type, first), first, now() + 50000000, framePeriodOf(type)};
    if (pSink)
        pSink->transport(TimeCodeSink::Transport::Started, tick);
    std::uint8_t datagram[20] = {'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x97, 0, 14};
    for (int i = 0; i < frames; ++i) {
        const TimeCode &value = tick.value;
        const std::int64_t due = tick.iDueNanos;
        sleepUntil(due);
        datagram[14] = value.Frame;
        datagram[15] = value.Seconds;
        sendto(socket, datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        const std::int64_t sent = now();
        if (pSink) {
            pSink->frame(tick);
            run.iSinkNanos += now() - sent;
        }
        run.frames.emplace_back(value, due);
        run.sent.push_back(sent);
        tick = tick.next();
        // A frame whose instant has passed when the last is done is skipped,
        // as the calculator would.
        while (now() > tick.nextDueNanos()) {
            ++run.iSkipped;
            tick = tick.next();
        }
    }
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvane_bench_mtc"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"duration", "seconds of each run", "seconds", "60"});
    parser.addOption({"type", "frame-rate type 0 .. 3", "type", "3"});
    parser.addOption({"period", "JACK period in frames", "frames", "256"});
    parser.process(app);
    const double seconds = parser.value("duration").toDouble();
    const int type = std::clamp(parser.value("type").toInt(), 0, 3);
    const int period = parser.value("period").toInt();

    jack_set_error_function([](const char *) {});
    jack_set_info_function([](const char *) {});
    const QString server = JackTestServer::uniqueName("bench");
    QProcess jackd;
    jackd.setProcessChannelMode(QProcess::MergedChannels);
    jackd.setStandardOutputFile(QProcess::nullDevice());
    jackd.start(QStringLiteral("jackd"), {"-n", server, "-d", "dummy", "-r", "48000", "-p", QString::number(period)});
    JackMidiReader reader;
    bool bUp = false;
    for (int i = 0; i < 250 && !bUp; ++i) {
        QThread::msleep(20);
        bUp = reader.open(server);
    }
    if (!bUp) {
        std::fprintf(stderr, "no JACK server (jackd installed?)\n");
        return 1;
    }

    MtcJackOutput output;
    TimedPort timed(output);
    JackClient::Options options;
    options.sServerName = server.toStdString();
    JackClient client(options);
    client.addUser(&timed);
    client.setConnections(MtcJackOutput::PortName, {"reader:in"});
    client.start();
    while (client.status() != JackClient::Status::Running)
        QThread::msleep(10);
    QThread::msleep(300);

    sched_param param{};
    param.sched_priority = 10;
    const bool bRealtime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(6454);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    MtcSink sink(output);
    const std::int64_t cpuStart = now();
    const Run alone = runFrames(type, seconds, nullptr, socket, to);
    reader.clear();
    const std::int64_t processBefore = timed.iNanos.load();
    const std::int64_t withStart = now();
    const Run with = runFrames(type, seconds, &sink, socket, to);
    const std::int64_t withNanos = now() - withStart;
    QThread::msleep(200);
    const std::int64_t processNanos = timed.iNanos.load() - processBefore;
    (void)cpuStart;

    std::printf("MIDI time code beside Art-Net: type %d, %.0f s per run, JACK dummy 48 kHz / %d frames, frame thread %s\n",
                type, seconds, period, bRealtime ? "real-time" : "ordinary");
    std::vector<double> aloneLate, withLate;
    for (size_t i = 0; i < alone.sent.size(); ++i)
        aloneLate.push_back(double(alone.sent[i] - alone.frames[i].second) / 1e6);
    for (size_t i = 0; i < with.sent.size(); ++i)
        withLate.push_back(double(with.sent[i] - with.frames[i].second) / 1e6);
    printSpread("Art-Net lateness, Art-Net alone", aloneLate, "ms");
    printSpread("Art-Net lateness, with MIDI time code", withLate, "ms");
    std::printf("  frames skipped: %d alone, %d with MIDI time code\n", alone.iSkipped, with.iSkipped);

    const auto events = reader.events();
    std::vector<double> spacing, offset;
    int pieces = 0, mismatched = 0, fullFrames = 0, outside = 0;
    const auto &frames = with.frames;
    std::vector<std::int64_t> dues;
    for (const auto &frame : frames)
        dues.push_back(frame.second);
    const auto frameLength = [&](size_t n) {
        return n + 1 < dues.size() ? dues[n + 1] - dues[n] : dues[n] - dues[n - 1];
    };
    // Each piece is judged in the slot its time falls in (frame n, quarter k
    // of it), not by its place in the stream: a piece the reader missed, a
    // cycle the machine took from it, costs that piece alone.
    std::vector<int> perSlot(frames.size() * 4, 0);
    const JackMidiReader::Received *previous = nullptr;
    size_t previousSlot = 0;
    for (const auto &event : events) {
        if (event.iSize != 2 || event.bytes[0] != MtcEncoder::QuarterFrameStatus) {
            ++fullFrames;
            continue;
        }
        ++pieces;
        const std::int64_t at = event.iMonotonicNanos;
        size_t n = size_t(std::upper_bound(dues.begin(), dues.end(), at + frameLength(0) / 8) - dues.begin());
        if (n == 0) {
            ++outside;
            continue;
        }
        --n;
        long k = std::lround(double(at - dues[n]) / (double(frameLength(n)) / 4));
        if (k >= 4 && n + 1 < frames.size()) {
            ++n;
            k = 0;
        }
        if (k < 0 || k > 3) {
            ++outside; // after the last frame: the next frame's first piece
            continue;
        }
        const size_t slot = n * 4 + size_t(k);
        ++perSlot[slot];
        const int piece = event.bytes[1] >> 4;
        // A sequence begins every second frame and carries that frame's value.
        const TimeCode &carried = frames[(slot / 8) * 2].first;
        if (piece != int(slot % 8) || event.bytes[1] != MtcEncoder::quarterFrameData(carried, piece))
            ++mismatched;
        if (k == 0)
            offset.push_back(double(at - with.sent[n]) / 1e6);
        if (previous && slot == previousSlot + 1) {
            const double gap = double(at - previous->iMonotonicNanos);
            spacing.push_back(std::abs(gap - double(frameLength(previousSlot / 4)) / 4) / 1e6);
        }
        previous = &event;
        previousSlot = slot;
    }
    const int missing = int(std::count(perSlot.begin(), perSlot.end(), 0));
    const int repeated = int(std::count_if(perSlot.begin(), perSlot.end(), [](int c) { return c > 1; }));
    std::printf("  quarter frames read: %d for %zu frames (%zu slots): %d missing, %d twice, %d outside the run, "
                "%d not the piece or value of their slot, %d full frames\n",
                pieces, frames.size(), perSlot.size(), missing, repeated, outside, mismatched, fullFrames);
    printSpread("quarter-frame spacing error", spacing, "ms");
    std::vector<double> offsetSize;
    for (double o : offset)
        offsetSize.push_back(std::abs(o));
    std::printf("  first quarter frame minus datagram sent: median %.3f ms\n", percentile(offset, 0.5));
    printSpread("first quarter frame to datagram, either way", offsetSize, "ms");
    std::printf("  MIDI time code cost: sink %.3f %% + JACK port %.3f %% of a core (wall time in the calls)\n",
                100.0 * double(with.iSinkNanos) / double(withNanos), 100.0 * double(processNanos) / double(withNanos));
    const MidiOutputCounters &counters = output.counters();
    std::printf("  output: %llu written, %llu late, %llu dropped late, %llu dropped full; %d server cycles missed (xruns)\n",
                (unsigned long long)counters.iWritten.load(), (unsigned long long)counters.iLate.load(),
                (unsigned long long)counters.iDroppedLate.load(), (unsigned long long)counters.iDroppedFull.load(),
                reader.xruns());
    ::close(socket);
    reader.close();
    jackd.terminate();
    jackd.waitForFinished(3000);
    return 0;
}
