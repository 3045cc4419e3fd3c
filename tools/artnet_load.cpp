// Sends a chosen mix of Art-Net and junk datagrams to one address at a fixed
// rate for a fixed time, and reports what it sent (and, with --listen, the
// time code and poll replies it saw meanwhile). Only loopback targets are
// allowed outside the private namespace of scripts/netns.sh.
#include "tools/ArtnetLoadMix.h"
#include "artnet/ArtnetPacket.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

using namespace ArtnetLoad;

namespace {
// The weights add up to 12, so at 1000 datagrams a second about 333 carry the right universe (4 in
// 12) and about 83 are polls (1 in 12).
const char *const DefaultMix = "poll=1,dmx=4,dmx-wrong=2,dmx-short=1,sync=1,timecode=1,junk=2";

int fail(const QString &sMessage)
{
    std::fprintf(stderr, "artnet_load: %s\n", qPrintable(sMessage));
    return 2;
}

// Tallies what comes back during a run. Both sockets are read through the same object, so the
// counts do not depend on which of them a datagram arrived at.
struct Listener
{
    // Stays null without --listen; main uses it only when listening.
    std::unique_ptr<QUdpSocket> pTimeCodes; // broadcasts, any address
    int iPollReplies = 0;
    int iTimeCodes = 0;
    int iValues = 0;
    QByteArray lastValue;
    // In milliseconds of the caller's clock; -1 until the first value, which therefore closes no
    // gap.
    qint64 iLastValueAt = -1;
    qint64 iLargestGap = 0;

    // Empties the socket without waiting. The datagrams of one call share iNow, so a gap is only
    // as fine as the caller's polling.
    void read(QUdpSocket &socket, qint64 iNow)
    {
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket.receiveDatagram();
            const QByteArray data = datagram.data();
            quint16 iOpCode = 0;
            if (!ArtnetPacket::classify(data.constData(), data.size(), &iOpCode))
                continue;
            if (iOpCode == ArtnetPacket::OpPollReply) {
                ++iPollReplies;
            } else if (iOpCode == ArtnetPacket::OpTimeCode && data.size() == ArtnetPacket::TimeCodeSize) {
                // The node's are 20 bytes long, this tool's own 19.
                ++iTimeCodes;
                // Frame, seconds, minutes, hours and type, in that order. Only a change counts as
                // a value: A at 0 ms, B at 40, B again at 60 and C at 95 make four time codes,
                // three values and a largest gap of 55 ms.
                const QByteArray value = data.mid(14, 5);
                if (value != lastValue) {
                    if (iLastValueAt >= 0)
                        iLargestGap = std::max(iLargestGap, iNow - iLastValueAt);
                    lastValue = value;
                    iLastValueAt = iNow;
                    ++iValues;
                }
            }
        }
    }
};
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("artnet_load"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Art-Net load generator"));
    parser.addHelpOption();
    parser.addOptions({
        {"target", "Destination IPv4 address (required).", "address"},
        {"port", "Destination UDP port (default 6454).", "port", "6454"},
        {"bind", "Source IPv4 address (default: chosen by the system).", "address"},
        {"rate", "Datagrams per second, 1..200000 (default 1000).", "n", "1000"},
        {"duration", "Seconds to send, up to 3600 (default 5).", "seconds", "5"},
        {"mix", QStringLiteral("Weights per kind (default %1).").arg(DefaultMix), "list", DefaultMix},
        {"universe", "Universe of the right ArtDmx, 0..65535 (default 255).", "u", "255"},
        {"dmx-value", "Channel value of the right ArtDmx, 0..255 (default 0).", "v", "0"},
        {"seed", "Seed for junk and wrong-universe data (default 1).", "n", "1"},
        {"listen", "Count the ArtTimeCode broadcasts to this address (a broadcast address, so the node keeps "
                   "its unicast traffic) and, on the --bind address, the ArtPollReply answers.",
         "broadcast"},
    });
    parser.process(app);

    const QHostAddress target(parser.value("target"));
    if (target.protocol() != QAbstractSocket::IPv4Protocol)
        return fail(QStringLiteral("--target needs an IPv4 address"));
    // Checked before a socket is opened, so a refused target gets no traffic.
    if (!target.isLoopback() && qEnvironmentVariable("KELVANE_IN_NETNS") != QLatin1String("1"))
        return fail(QStringLiteral("%1 is not loopback: run inside scripts/netns.sh").arg(target.toString()));
    // Each conversion sets this anew. The range tests that follow are what lets the port, universe
    // and channel value be narrowed later without loss.
    bool bOk = false;
    const uint iPort = parser.value("port").toUInt(&bOk);
    if (!bOk || iPort == 0 || iPort > 65535)
        return fail(QStringLiteral("--port needs 1..65535"));
    const int iRate = parser.value("rate").toInt(&bOk);
    if (!bOk || iRate < 1 || iRate > 200000)
        return fail(QStringLiteral("--rate needs 1..200000"));
    const double fDuration = parser.value("duration").toDouble(&bOk);
    if (!bOk || fDuration <= 0 || fDuration > 3600)
        return fail(QStringLiteral("--duration needs more than 0 and at most 3600 seconds"));
    const uint iUniverse = parser.value("universe").toUInt(&bOk);
    if (!bOk || iUniverse > 65535)
        return fail(QStringLiteral("--universe needs 0..65535"));
    const uint iDmxValue = parser.value("dmx-value").toUInt(&bOk);
    if (!bOk || iDmxValue > 255)
        return fail(QStringLiteral("--dmx-value needs 0..255"));
    const quint32 iSeed = parser.value("seed").toUInt(&bOk);
    if (!bOk)
        return fail(QStringLiteral("--seed needs a number"));
    Mix mix;
    QString sError;
    if (!mix.parse(parser.value("mix"), &sError))
        return fail(sError);

    // Without --bind the system picks the source address, and without --listen also the port (0
    // below).
    QHostAddress source(QHostAddress::AnyIPv4);
    if (parser.isSet("bind")) {
        source = QHostAddress(parser.value("bind"));
        if (source.protocol() != QAbstractSocket::IPv4Protocol)
            return fail(QStringLiteral("--bind needs an IPv4 address"));
    }
    const bool bListen = parser.isSet("listen");
    // Listening, the sender sits on the Art-Net port of its own address,
    // since nodes answer polls to port 6454 of the poller. A socket on the
    // wildcard address would take unicast datagrams away from the node.
    if (bListen && !parser.isSet("bind"))
        return fail(QStringLiteral("--listen needs --bind"));
    QUdpSocket sender;
    // Sharing lets this socket and others that also ask for it hold the same port on one machine,
    // which matters when the sender takes the Art-Net port itself.
    if (!sender.bind(source, bListen ? quint16(iPort) : 0, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return fail(QStringLiteral("cannot bind %1: %2").arg(source.toString(), sender.errorString()));
    Listener listener;
    if (bListen) {
        const QHostAddress broadcast(parser.value("listen"));
        listener.pTimeCodes = std::make_unique<QUdpSocket>();
        if (broadcast.protocol() != QAbstractSocket::IPv4Protocol
            || !listener.pTimeCodes->bind(broadcast, quint16(iPort),
                                          QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
            return fail(QStringLiteral("cannot listen on %1:%2").arg(parser.value("listen")).arg(iPort));
    }

    Scheduler scheduler(mix);
    Generator generator(quint16(iUniverse), quint8(iDmxValue), iSeed);
    std::array<qint64, KindCount> counts{};
    std::array<qint64, KindCount> bytes{};
    qint64 iErrors = 0;
    qint64 iSent = 0;
    // Rounded to the nearest whole datagram: 0.0333 s at 1000/s is 33.3, so 33.
    const qint64 iTotal = qint64(fDuration * iRate + 0.5);

    std::printf("artnet_load: %s:%u from %s, %d/s for %.3f s, mix %s\n", qPrintable(target.toString()), iPort,
                qPrintable(source.toString()), iRate, fDuration, qPrintable(parser.value("mix")));
    // Brings the line out before the run even when the output goes to a file or pipe, where it
    // would otherwise sit in the buffer.
    std::fflush(stdout);

    QElapsedTimer clock;
    clock.start();
    const qint64 iDurationNs = qint64(fDuration * 1e9);
    // Both conditions matter: the last datagram falls due one interval before the end (at 4.999 s
    // for 5000 in 5 s), and listening goes on until the time is up; a sender that falls behind
    // runs on until all are sent.
    while (iSent < iTotal || clock.nsecsElapsed() < iDurationNs) {
        const qint64 iNowNs = clock.nsecsElapsed();
        // The number due follows from the time elapsed, so a late wake-up is made up in a burst
        // and the rate does not drift. The 1 added sends the first datagram at time 0: at 1000/s,
        // 2.3 ms gives 2 + 1 = 3 due. The minimum stops the count at the total.
        const qint64 iDue = std::min(iTotal, qint64(double(iNowNs) * iRate / 1e9) + 1);
        while (iSent < iDue) {
            const int iKind = scheduler.next();
            const QByteArray datagram = generator.make(iKind);
            // A failed send is not repeated. It still counts as sent below, so the counts and
            // bytes are attempts, and the schedule moves on.
            if (sender.writeDatagram(datagram, target, quint16(iPort)) < 0)
                ++iErrors;
            ++counts[iKind];
            bytes[iKind] += datagram.size();
            ++iSent;
        }
        if (bListen) {
            listener.read(sender, clock.elapsed());
            listener.read(*listener.pTimeCodes, clock.elapsed());
        }
        // Sets how finely sends and arrivals are timed: at 200000/s, 200 microseconds make at
        // least 40 datagrams fall due per pass.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Taken before the wait for late replies, so those 0.1 s do not lower the reported rate.
    const double fElapsed = double(clock.nsecsElapsed()) / 1e9;
    // Late replies, read as promptly as the rest so no gap is made up here.
    while (bListen && clock.nsecsElapsed() / 1e9 < fElapsed + 0.1) {
        listener.read(sender, clock.elapsed());
        listener.read(*listener.pTimeCodes, clock.elapsed());
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    qint64 iBytes = 0;
    for (int i = 0; i < KindCount; ++i) {
        std::printf("sent %-10s %9lld datagrams %11lld bytes\n", kindName(i), static_cast<long long>(counts[i]),
                    static_cast<long long>(bytes[i]));
        iBytes += bytes[i];
    }
    std::printf("total %lld datagrams, %lld bytes, %lld send errors, %.3f s, %.1f/s\n", static_cast<long long>(iSent),
                static_cast<long long>(iBytes), static_cast<long long>(iErrors), fElapsed, double(iSent) / fElapsed);
    if (bListen)
        std::printf("received %d ArtPollReply, %d ArtTimeCode (%d values, largest gap %lld ms)\n",
                    listener.iPollReplies, listener.iTimeCodes, listener.iValues,
                    static_cast<long long>(listener.iLargestGap));
    // Send errors show in the report only; the exit code stays 0.
    return 0;
}
