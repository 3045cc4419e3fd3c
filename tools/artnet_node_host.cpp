// A bare Art-Net node as the main window runs it: configured the same way,
// in a thread of its own at high priority, one time code value per frame
// sent through it from the main thread, and asked for DMX input after each.
// For load runs inside scripts/netns.sh;
// it broadcasts on every interface, so it refuses to start anywhere else.
#include "app/core/NodeIdentity.h"
#include "app/core/WorkerThreads.h"
#include "artnet/ArtnetNode.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Art-Net node host for load runs"));
    parser.addHelpOption();
    parser.addOptions({
        {"duration", "Seconds to run, up to 3600 (default 10).", "seconds", "10"},
        {"fps", "Time code values per second, 1..30 (default 25).", "n", "25"},
        {"universe", "DMX input universe as configured, 1..256 (default 256).", "u", "256"},
        {"interface", "Sending network, or 255.255.255.255 for all (default).", "network", "255.255.255.255"},
        {"verbose", "Diagnostic lines of the node."},
    });
    parser.process(app);
    if (qEnvironmentVariable("KELVANE_IN_NETNS") != QLatin1String("1")) {
        std::fprintf(stderr, "artnet_node_host: run inside scripts/netns.sh\n");
        return 2;
    }
    const double fDuration = qBound(0.1, parser.value("duration").toDouble(), 3600.0);
    const int iFps = qBound(1, parser.value("fps").toInt(), 30);

    auto *pNode = new artnet(parser.isSet("verbose"));
    applyNodeIdentity(*pNode);
    pNode->setDmxInUniverse(uint(parser.value("universe").toInt() - 1));
    pNode->setSendInterface(parser.value("interface"));
    WorkerThreads::start(WorkerThreads::adopt(pNode, "artnet"), QThread::HighPriority);
    pNode->openForTimeCode();
    const std::shared_ptr<ArtnetTimeCodeSender> sender = pNode->timeCodeSender();

    long long iValues = 0;
    long long iFrames = 0;
    QElapsedTimer clock;
    clock.start();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // One new value per tick, so a listener sees every gap the node makes.
        const qint64 iFrame = iValues;
        // Sent from this thread, as the generator sends from its calculator's.
        TimeCode value;
        value.Frame = quint8(iFrame % iFps);
        value.Seconds = quint8(iFrame / iFps % 60);
        value.Minute = quint8(iFrame / iFps / 60 % 60);
        value.Hour = quint8(iFrame / iFps / 3600 % 24);
        value.Type = quint8(iFps == 24 ? Fps24 : iFps == 25 ? Fps25 : Fps30);
        sender->send(value);
        ++iValues;
        uchar buffer[512];
        quint16 iLength = sizeof buffer;
        if (pNode->getDmxIn(buffer, &iLength))
            ++iFrames;
    });
    timer.start(1000 / iFps);
    QTimer::singleShot(int(fDuration * 1000), &app, &QCoreApplication::quit);
    app.exec();
    timer.stop();

    WorkerThreads::stop(static_cast<QObject *>(pNode));
    WorkerThreads::waitForAll(5000);
    std::printf("artnet_node_host: %lld time code values queued, %lld DMX frames collected in %.3f s\n", iValues,
                iFrames, double(clock.elapsed()) / 1000);
    return 0;
}
