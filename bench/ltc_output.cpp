// LTC beside Art-Net and MIDI time code from one frame clock: a thread that
// wakes at every frame's instant as the calculator does (real-time, the
// calculator's own frame arithmetic) sends a 20-byte datagram to loopback
// and then feeds the MIDI time code and LTC sinks; a JACK server of its own
// on the dummy back end carries both ports of one client, a capture client
// records the LTC port and libltc's decoder reads it back. Two runs, Art-Net
// alone and with both, each as long as asked. Run by hand, inside
// scripts/netns.sh:
//
//   kelvane_bench_ltc [--duration 600] [--alone 300] [--type 1] [--picture ltc.png]
//
// The server runs at 48 kHz with periods of 128 frames (the tests' server).
//
// Prints the datagram's lateness in both runs, the LTC frames read back
// (missing, repeated, out of order), each frame's first edge against its
// datagram's send time, and the LTC cost (sink in the frame thread plus the
// port in JACK's process cycle). --picture draws one captured frame with
// its bits.

#include "base/FrameTick.h"
#include "bench/JackBenchSupport.h"
#include "jack/JackClient.h"
#include "ltc/LtcJackOutput.h"
#include "ltc/LtcSink.h"
#include "mtc/MtcJackOutput.h"
#include "mtc/MtcSink.h"
#include "tests/support/JackAudioCapture.h"
#include "tests/support/LtcTestDecoder.h"
#include "ltc/LtcFrameCode.h"

#include <QCommandLineParser>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// What one call of runFrames leaves behind. frames and sent grow together, so entry n of one
// belongs to entry n of the other; a skipped frame is in neither and only raises iSkipped.
struct Run
{
    std::vector<std::pair<TimeCode, std::int64_t>> frames; // value, due
    std::vector<std::int64_t> sent;                         // datagram sent
    // Wall time summed over the frame() calls of each sink; both sums stay 0 in a run without
    // sinks.
    std::int64_t iLtcSinkNanos = 0;
    std::int64_t iMtcSinkNanos = 0;
    int iSkipped = 0;
};

// Sends one datagram per frame on the calling thread and, if given sinks, feeds them the same tick
// straight after. Pass both sinks or neither: the loop tests pMtc alone before it calls the two.
// The socket and address are only used here, the caller closes the socket.
Run runFrames(int type, double seconds, MtcSink *pMtc, LtcSink *pLtc, int socket, const sockaddr_in &to)
{
    Run run;
    // Counts frames sent, not time passed: 60 s at 25 frames a second make 1500 turns of the loop.
    // Skipped frames take no turn, so each one makes the run end a frame later.
    const int frames = int(seconds * framesPerSecond(type));
    // Room for the whole run is taken now, so that no push_back in the timed loop has to move the
    // vectors.
    run.frames.reserve(size_t(frames));
    run.sent.reserve(size_t(frames));
    // The run starts at the label 10:00:00:00, which at 25 frames a second is frame 900000 of the
    // day.
    const int first = FrameMath::frameOfLabel(type, 10, 0, 0, 0);
    // The first frame is due 50 ms from now, which leaves time for the transport calls below
    // before the loop has to be on time.
    FrameTick tick{FrameMath::labelOf(type, first), first, now() + 50000000, framePeriodOf(type)};
    // Each sink hears the position first and the start second, both with the tick of the first
    // frame, before any frame() call.
    for (TimeCodeSink *pSink : {static_cast<TimeCodeSink *>(pMtc), static_cast<TimeCodeSink *>(pLtc)}) {
        if (pSink) {
            pSink->transport(TimeCodeSink::Transport::Located, tick);
            pSink->transport(TimeCodeSink::Transport::Started, tick);
        }
    }
    // An ArtTimeCode packet; the elements not listed are zero. The loop rewrites only bytes 14 to
    // 17, in the order frame, seconds, minutes, hours.
    std::uint8_t datagram[20] = {'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x97, 0, 14};
    for (int i = 0; i < frames; ++i) {
        // A reference into tick, not a copy: once tick is advanced at the end of the turn it shows
        // the next frame's value, so everything that uses it must come before that.
        const TimeCode &value = tick.value;
        const std::int64_t due = tick.iDueNanos;
        sleepUntil(due);
        datagram[14] = value.Frame;
        datagram[15] = value.Seconds;
        datagram[16] = value.Minute;
        datagram[17] = value.Hour;
        // The datagram goes out before the sinks run, so their work cannot delay this frame's
        // send, only that of later frames.
        sendto(socket, datagram, sizeof datagram, 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
        // Taken after sendto returns, so the lateness includes the call itself. The same reading
        // starts the clock for the MIDI time code sink, and mtcDone in turn ends that span and
        // starts the LTC one, which leaves no gap between them.
        const std::int64_t sent = now();
        if (pMtc) {
            pMtc->frame(tick);
            const std::int64_t mtcDone = now();
            run.iMtcSinkNanos += mtcDone - sent;
            pLtc->frame(tick);
            run.iLtcSinkNanos += now() - mtcDone;
        }
        run.frames.emplace_back(value, due);
        run.sent.push_back(sent);
        tick = tick.next();
        // A frame whose instant has passed when the last is done is skipped,
        // as the calculator would.
        while (now() > tick.nextDueNanos()) {
            // The label moves on without a datagram or a sink call. As the frame is not recorded
            // in frames, the check of the decoded LTC does not count it as missing either.
            ++run.iSkipped;
            tick = tick.next();
        }
    }
    return run;
}

// One frame of the capture from its first edge to the next frame's, with
// each bit's cell and value.
void drawFrame(const std::vector<float> &samples, const LtcTestDecoder::Frame &frame, double sampleRate,
               const QString &sFile)
{
    const int width = 1600, height = 420, left = 60, right = 20, top = 60, bottom = 120;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Sample positions into samples, so the frame must have been decoded from this same vector.
    // iEnd is the frame's last sample; adding 1 makes last exclusive, as the loops below expect.
    const std::int64_t first = frame.iStart;
    const std::int64_t last = frame.iEnd + 1;
    const double length = double(last - first);
    // The largest swing within this frame sets both the vertical scale and the level in the title:
    // a peak of 0.5 reads as -6.0 dBFS.
    float peak = 0;
    for (std::int64_t k = first; k < last; ++k)
        peak = std::max(peak, std::abs(samples[size_t(k)]));
    // Maps first to pixel 60 and last to pixel 1580, so the 80 bits share 1520 pixels, 19 each.
    const auto x = [&](double k) { return left + (k - double(first)) * (width - left - right) / length; };
    // Zero lies at pixel 180, the middle of the 240-pixel plot. The factor 1.15 keeps the peak off
    // the border: it lands near pixel 76, while the plot begins at 60.
    const auto y = [&](double v) { return top + (1.0 - v / double(peak * 1.15f)) * (height - top - bottom) / 2; };

    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(left, 24, QStringLiteral("LTC frame %1:%2:%3:%4 as captured from the port \"ltc\": %5 samples at %6 Hz, peak %7 dBFS")
                                   .arg(frame.value.Hour, 2, 10, QLatin1Char('0'))
                                   .arg(frame.value.Minute, 2, 10, QLatin1Char('0'))
                                   .arg(frame.value.Seconds, 2, 10, QLatin1Char('0'))
                                   .arg(frame.value.Frame, 2, 10, QLatin1Char('0'))
                                   .arg(last - first)
                                   .arg(sampleRate)
                                   .arg(20 * std::log10(double(peak)), 0, 'f', 1));
    // Bit cells: 80 of them from the first edge, with their values.
    LTCFrame bits = LtcFrameCode::frameOf(frame.value);
    // The digits come from encoding the decoded label again, not from the waveform, so the picture
    // sets the expected bits against the captured signal.
    const auto *bytes = reinterpret_cast<const unsigned char *>(&bits);
    for (int bit = 0; bit < 80; ++bit) {
        // Cells are equal shares of the frame's length, not placed on detected edges; an uneven
        // bit in the signal shows as an edge beside its cell line.
        const double cell0 = x(double(first) + length * bit / 80.0);
        const double cell1 = x(double(first) + length * (bit + 1) / 80.0);
        // LTC sends the lowest bit of each byte first. Bit 20, for example, is byte 2 shifted
        // right by 4; a units digit of 5 sets the first and third bits of its group.
        const int value = (bytes[bit / 8] >> (bit % 8)) & 1;
        // The sync word has a tint of its own; before it the shade changes every four bits, so
        // that the groups can be told apart.
        painter.fillRect(QRectF(cell0, top, cell1 - cell0, height - top - bottom),
                         bit >= 64 ? QColor(255, 240, 220) : (bit / 4) % 2 ? QColor(235, 242, 255) : QColor(248, 250, 255));
        painter.setPen(QColor(200, 200, 200));
        painter.drawLine(QPointF(cell0, top), QPointF(cell0, height - bottom));
        painter.setPen(value ? QColor(0, 90, 200) : QColor(120, 120, 120));
        painter.drawText(QRectF(cell0, height - bottom + 4, cell1 - cell0, 16), Qt::AlignCenter, QString::number(value));
    }
    painter.setPen(QColor(90, 90, 90));
    const char *fields[][3] = {{"0", "frame units", ""},   {"8", "frame tens, DF", ""}, {"16", "sec units", ""},
                               {"24", "sec tens", ""},     {"32", "min units", ""},     {"40", "min tens", ""},
                               {"48", "hour units", ""},   {"56", "hour tens", ""},     {"64", "sync word", ""}};
    // The first entry is the bit at which the field begins, turned into a pixel position by the
    // same share of the length as the cells.
    for (const auto &field : fields) {
        const int bit = QByteArray(field[0]).toInt();
        painter.drawText(QPointF(x(double(first) + length * bit / 80.0) + 2, height - bottom + 38), QLatin1String(field[1]));
    }
    painter.drawText(left, height - 30, QStringLiteral("Each bit begins with an edge; a 1 has a second edge in its middle. "
                                                       "Bits 64 to 79: the sync word 0011 1111 1111 1101."));
    painter.setPen(QColor(220, 220, 220));
    painter.drawLine(QPointF(left, y(0)), QPointF(width - right, y(0)));
    QPen pen(QColor(200, 30, 30));
    pen.setWidthF(1.6);
    painter.setPen(pen);
    QPointF previous(x(double(first)), y(samples[size_t(first)]));
    for (std::int64_t k = first + 1; k < last; ++k) {
        const QPointF point(x(double(k)), y(samples[size_t(k)]));
        painter.drawLine(previous, point);
        previous = point;
    }
    // The painter has to let go of the image before it is saved.
    painter.end();
    image.save(sFile);
}

} // namespace

// Runs the two measurements one after the other on this thread, then decodes the capture and
// compares it with the record of the second run. Returns 1 only if the server or the capture
// client cannot be had; the figures are printed, not judged, so a run with missing frames still
// returns 0.
int main(int argc, char **argv)
{
    // A GUI application rather than a core one, because drawFrame draws text and Qt needs it for
    // fonts.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvane_bench_ltc"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"duration", "seconds of the run with MIDI time code and LTC", "seconds", "60"});
    parser.addOption({"alone", "seconds of the Art-Net-only run (default: as long)", "seconds"});
    parser.addOption({"type", "frame-rate type 0 .. 3", "type", "1"});
    parser.addOption({"picture", "draw one captured frame into this PNG", "file"});
    parser.process(app);
    const double seconds = parser.value("duration").toDouble();
    const double aloneSeconds = parser.isSet("alone") ? parser.value("alone").toDouble() : seconds;
    // Out-of-range types are pulled to the nearest end, 7 to 3 and -1 to 0; text that is no number
    // converts to 0.
    const int type = std::clamp(parser.value("type").toInt(), 0, 3);

    // Replaces libjack's own message printing, which would otherwise mix with the report.
    jack_set_error_function([](const char *) {});
    jack_set_info_function([](const char *) {});
    JackTestServer server(JackTestServer::uniqueName("bench"));
    if (!server.start()) {
        std::fprintf(stderr, "no JACK server (jackd installed?)\n");
        return 1;
    }
    JackAudioCapture capture(seconds + 10);
    if (!capture.open(server.name())) {
        std::fprintf(stderr, "no capture client\n");
        return 1;
    }

    // The order of these declarations matters: locals are destroyed in reverse, so the client goes
    // before the timed ports and outputs it was given pointers or references to, and the server
    // goes last.
    MtcJackOutput mtcOutput;
    LtcJackOutput ltcOutput;
    // The client is given these wrappers, whose iNanos totals supply the port costs, while the
    // sinks further down work on the outputs themselves.
    TimedPort timedMtc(mtcOutput);
    TimedPort timedLtc(ltcOutput);
    JackClient::Options options;
    options.sServerName = server.name().toStdString();
    JackClient client(options);
    client.addUser(&timedMtc);
    client.addUser(&timedLtc);
    client.setConnections(LtcJackOutput::PortName, {"capture:in"});
    client.start();
    while (client.status() != JackClient::Status::Running)
        QThread::msleep(10);
    QThread::msleep(300);

    // Done only after the server and the client are up, since on Linux new threads and processes
    // inherit their creator's scheduling by default. A refusal, usual without the privilege, does
    // not end the run; the report then says "ordinary".
    sched_param param{};
    param.sched_priority = 10;
    const bool bRealtime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    // A plain unconnected UDP socket: the sends need no listener on the port.
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(6454);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    MtcSink mtcSink(mtcOutput);
    LtcSink ltcSink(ltcOutput.queue());
    // The JACK client is already running here too, so the two runs differ in the feeding of the
    // sinks, not in whether JACK is active.
    const Run alone = runFrames(type, aloneSeconds, nullptr, nullptr, socket, to);
    // Drops what was recorded during the first run, so that the decoder sees only the second.
    capture.clear();
    // The port totals have been growing since the client started, so the cost of the run is the
    // difference between two readings.
    const std::int64_t ltcProcessBefore = timedLtc.iNanos.load();
    const std::int64_t mtcProcessBefore = timedMtc.iNanos.load();
    const std::int64_t withStart = now();
    const Run with = runFrames(type, seconds, &mtcSink, &ltcSink, socket, to);
    const std::int64_t withNanos = now() - withStart;
    // Lets frames still on their way through JACK reach the capture before it is read.
    QThread::msleep(300);
    const std::int64_t ltcProcessNanos = timedLtc.iNanos.load() - ltcProcessBefore;
    const std::int64_t mtcProcessNanos = timedMtc.iNanos.load() - mtcProcessBefore;

    std::printf("LTC beside Art-Net and MIDI time code: type %d, %.0f s alone, %.0f s with both, JACK dummy %d Hz / %d frames, "
                "frame thread %s\n",
                type, aloneSeconds, seconds, JackTestServer::SampleRate, JackTestServer::Period,
                bRealtime ? "real-time" : "ordinary");
    // Send time minus due time in milliseconds, paired by index: 1,500,000 ns becomes 1.5.
    std::vector<double> aloneLate, withLate;
    for (size_t i = 0; i < alone.sent.size(); ++i)
        aloneLate.push_back(double(alone.sent[i] - alone.frames[i].second) / 1e6);
    for (size_t i = 0; i < with.sent.size(); ++i)
        withLate.push_back(double(with.sent[i] - with.frames[i].second) / 1e6);
    printSpread("Art-Net lateness, Art-Net alone", aloneLate, "ms");
    printSpread("Art-Net lateness, with MIDI time code and LTC", withLate, "ms");
    std::printf("  frames skipped: %d alone, %d with MIDI time code and LTC\n", alone.iSkipped, with.iSkipped);

    const std::vector<float> samples = capture.samples();
    // At 48 kHz the first argument is 1920 samples, the length of one frame at 25 frames a second,
    // whatever the type.
    LtcTestDecoder decoder(capture.sampleRate() / 25, type);
    decoder.write(samples);
    // Each frame of the run from the second on (the first is known only at
    // its own instant) should be read once, in order.
    std::vector<int> heard(with.frames.size(), 0);
    std::vector<double> offsets, signedOffsets;
    int iUnknown = 0;
    int iOutOfOrder = 0;
    size_t iNext = 0;
    // Every value of a run shorter than a day is its own.
    const auto key = [](const TimeCode &value) {
        // Packs the label into one number: 10:00:01:05 gives 36001 * 100 + 5 = 3600105. Frame
        // numbers stay below 100, so two labels never share a key.
        return ((int(value.Hour) * 60 + value.Minute) * 60 + value.Seconds) * 100 + value.Frame;
    };
    std::map<int, size_t> indexOf;
    for (size_t n = 0; n < with.frames.size(); ++n)
        indexOf[key(with.frames[n].first)] = n;
    for (const LtcTestDecoder::Frame &frame : decoder.frames) {
        const auto found = indexOf.find(key(frame.value));
        if (found == indexOf.end()) {
            // Foretold past the run's last frame, or misread.
            ++iUnknown;
            // iNext is left alone, so a stray frame does not make the next good one count as out
            // of order.
            continue;
        }
        const size_t n = found->second;
        // The first frame found sets the starting point and is not counted, wherever it lies.
        // After that any break counts once: reading 5, 6, 8 adds one at 8, and a repeated 5, 5
        // adds one at the second.
        if (n != iNext && iNext > 0)
            ++iOutOfOrder;
        iNext = n + 1;
        ++heard[n];
        // Negative when the LTC edge came before the datagram. The signed values give the median,
        // which shows which side leads; the absolute ones give the size of the spread.
        const double offset = double(capture.nanosOfSample(frame.iStart) - with.sent[n]) / 1e6;
        signedOffsets.push_back(offset);
        offsets.push_back(std::abs(offset));
    }
    int iMissing = 0, iRepeated = 0;
    // Index 2 is the third frame, so the first two are left out of both counts. With heard at 0,
    // 0, 1, 0, 2 this gives one missing and one repeated.
    for (size_t n = 2; n < heard.size(); ++n) {
        iMissing += heard[n] == 0;
        iRepeated += heard[n] > 1;
    }
    std::printf("  LTC frames read back: %zu for %zu frames; from the third on %d missing, %d repeated, %d out of order, "
                "%d not of the run (foretold past its end)\n",
                decoder.frames.size(), with.frames.size(), iMissing, iRepeated, iOutOfOrder, iUnknown);
    std::printf("  LTC frame start minus datagram sent: median %.3f ms\n", percentile(signedOffsets, 0.5));
    printSpread("LTC frame start to datagram, either way", offsets, "ms");
    // Share of the second run's wall time: 600 ms spent in the calls over 60 s print as 1.000 %.
    std::printf("  LTC cost: sink %.3f %% + JACK port %.3f %% of a core (wall time in the calls)\n",
                100.0 * double(with.iLtcSinkNanos) / double(withNanos), 100.0 * double(ltcProcessNanos) / double(withNanos));
    std::printf("  MIDI time code cost: sink %.3f %% + JACK port %.3f %% of a core\n",
                100.0 * double(with.iMtcSinkNanos) / double(withNanos), 100.0 * double(mtcProcessNanos) / double(withNanos));
    // Totals of the output itself, not differences; the first run fed it no frames, so they
    // describe the second.
    const LtcCounters &counters = ltcOutput.counters();
    std::printf("  LTC output: %llu begun (%llu late, pressed together), %llu dropped late, %llu dropped full, %llu cancelled, "
                "%llu stops\n",
                (unsigned long long)counters.iBegun.load(), (unsigned long long)counters.iPressed.load(),
                (unsigned long long)counters.iDroppedLate.load(),
                (unsigned long long)counters.iDroppedFull.load(), (unsigned long long)counters.iCancelled.load(),
                (unsigned long long)counters.iStops.load());

    // Takes the middle frame, number 750 of 1500, well away from the start and end of the run.
    // With ten frames or fewer no picture is drawn.
    if (parser.isSet("picture") && decoder.frames.size() > 10) {
        drawFrame(samples, decoder.frames[decoder.frames.size() / 2], capture.sampleRate(), parser.value("picture"));
        std::printf("  picture: %s\n", qPrintable(parser.value("picture")));
    }
    ::close(socket);
    capture.close();
    return 0;
}
