// The OSC listener on real UDP, inside the private network namespace of
// scripts/netns.sh: kvtest0 192.168.1.10/24 and kvtest1 10.20.30.40/16.
#include "osc/OscListener.h"
#include "OscBytes.h"
#include "StalledStdout.h"
#include "StdoutCapture.h"
#include "TestNetworkAddresses.h"

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QUdpSocket>
#include <QtTest>

#include <sched.h>

#include <future>
#include <memory>

using namespace OscBytes;
using namespace TestNetworkAddresses;

namespace {
const QHostAddress Loopback(QStringLiteral("127.0.0.1"));
constexpr quint16 Port = 47101;
constexpr quint16 ReplyPort = 47102;

std::unique_ptr<QUdpSocket> bound(const QHostAddress &address, quint16 iPort = 0)
{
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(address, iPort))
        qFatal("cannot bind %s:%u", qPrintable(address.toString()), iPort);
    return socket;
}

// Sends from a socket bound to `from`, to the listener on the same address.
void sendFrom(QUdpSocket &socket, const QByteArray &datagram)
{
    QCOMPARE(socket.writeDatagram(datagram, socket.localAddress(), Port), datagram.size());
}

QStringList receiveMessages(QUdpSocket &socket)
{
    for (int i = 0; i < 500 && !socket.hasPendingDatagrams(); ++i)
        QTest::qWait(10);
    if (!socket.hasPendingDatagrams())
        return {};
    QStringList lines;
    for (const Osc::OscMessageStruct &m : Osc::parsePacket(socket.receiveDatagram().data()).stMessages)
        lines.append(Osc::describeMessage(m));
    return lines;
}

OscSettingStruct settings(const QString &sAllowed)
{
    OscSettingStruct stSettings;
    stSettings.bOscEnabled = true;
    stSettings.iOscPort = Port;
    stSettings.sOscAllowed = sAllowed;
    return stSettings;
}

OscAction actionAt(const QSignalSpy &spy, int i)
{
    return spy.at(i).at(0).value<OscCommand>().action;
}
}

class TestOscListener : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("KELVANE_IN_NETNS") != QLatin1String("1"))
            QFAIL("opens sockets on the test networks: run inside scripts/netns.sh");
        // Locally delivered datagrams keep their order when sent from one CPU,
        // so a datagram that must be ignored can be followed by one that acts.
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(sched_getcpu(), &set);
        sched_setaffinity(0, sizeof set, &set);
    }

    void allowedSenderActsOthersDoNot()
    {
        StdoutCapture capture;
        OscListener listener(true, 9);
        QVERIFY(listener.applySettings(settings(QStringLiteral("192.168.1.0/24"))));
        QVERIFY(listener.isListening());
        QSignalSpy spy(&listener, &OscListener::signalCommand);
        auto stranger = bound(Net1);
        auto desk = bound(Net0);
        sendFrom(*stranger, message("/kelvane/reset", ","));
        sendFrom(*desk, message("/kelvane/place", ",i", u32(4)));
        QTRY_COMPARE(spy.size(), 1);
        const OscCommand command = spy.at(0).at(0).value<OscCommand>();
        QCOMPARE(command.action, OscAction::SelectPlace);
        QCOMPARE(command.iPlace, 3);

        const QByteArray log = capture.text();
        QVERIFY2(log.contains(QStringLiteral("OSC: ignored 20 bytes from 10.20.30.40:%1: not an allowed sender")
                                  .arg(stranger->localPort()).toLatin1()), log);
        QVERIFY2(log.contains(QStringLiteral("OSC: /kelvane/place 4 from 192.168.1.10:%1\n")
                                  .arg(desk->localPort()).toLatin1()), log);
    }

    // The window applies settings through a blocking call into this thread:
    // a pipe nobody reads on standard output used to hold both at start.
    void applyingSettingsNeverWaitsOnAStalledOutput()
    {
        StalledStdout output;
        auto applied = std::async(std::launch::async, [] {
            OscListener listener(true, 9);
            return listener.applySettings(settings(QStringLiteral("192.168.1.0/24")));
        });
        const bool bReturned = applied.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        const QByteArray text = output.finish("\nOSC: listening on UDP port", 20000);
        QVERIFY2(bReturned, "applying the settings waited for standard output");
        QVERIFY(applied.get());
        QVERIFY2(text.contains("\nOSC: allowed senders 192.168.1.0/24\n"), text.right(200).constData());
    }

    void emptyListObeysThisComputerOnly()
    {
        OscListener listener(false, 9);
        QVERIFY(listener.applySettings(settings(QString())));
        QSignalSpy spy(&listener, &OscListener::signalCommand);
        auto network = bound(Net0);
        auto local = bound(Loopback);
        sendFrom(*network, message("/kelvane/reset", ","));
        sendFrom(*local, message("/kelvane/play", ","));
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(actionAt(spy, 0), OscAction::Play);
    }

    void badDatagramsAndArgumentsAreLoggedAndDropped()
    {
        StdoutCapture capture;
        OscListener listener(true, 9);
        QVERIFY(listener.applySettings(settings(QStringLiteral("192.168.1.10"))));
        QSignalSpy spy(&listener, &OscListener::signalCommand);
        auto desk = bound(Net0);
        sendFrom(*desk, message("/kelvane/fps", ",i")); // argument missing
        sendFrom(*desk, message("/kelvane/fps", ",i", u32(31)));
        sendFrom(*desk, bundle(element(message("/kelvane/pause", ",")) + element(message("/kelvane/fps", ",s", str("30drop")))));
        QTRY_COMPARE(spy.size(), 2);
        QCOMPARE(actionAt(spy, 0), OscAction::Pause);
        QCOMPARE(spy.at(1).at(0).value<OscCommand>().iFrameFormat, int(Fps30Drop));

        const QByteArray log = capture.text();
        QVERIFY2(log.contains("OSC: dropped 20 bytes from 192.168.1.10:"), log);
        QVERIFY2(log.contains(": truncated 32-bit value\n"), log);
        QVERIFY2(log.contains("OSC: /kelvane/fps 31 from 192.168.1.10:"), log);
        QVERIFY2(log.contains(" rejected: takes one frame rate"), log);
    }

    void stateReachesTheAskingClientAndChangesArePushed()
    {
        OscListener listener(false, 9);
        QVERIFY(listener.applySettings(settings(QStringLiteral("192.168.1.0/24"))));
        QSignalSpy spy(&listener, &OscListener::signalCommand);
        OscStateStruct stState;
        stState.bHasTimeCode = true;
        stState.stTimeCode.Hour = 10;
        stState.stTimeCode.Frame = 12;
        stState.iPlace = 2;
        listener.slotSetState(stState);

        auto stranger = bound(Net1);
        auto surface = bound(Net0);
        sendFrom(*stranger, message("/kelvane/state", ","));
        sendFrom(*surface, message("/kelvane/state", ","));
        QStringList reply = receiveMessages(*surface);
        QCOMPARE(reply.value(0), QStringLiteral("/kelvane/state \"10:00:00:12\" \"25\" \"paused\" 0 3"));
        QCOMPARE(reply.size(), 6);
        QVERIFY(!stranger->hasPendingDatagrams());
        QCOMPARE(spy.size(), 0); // answered by the listener itself

        // The calculator's signals update the state and push it.
        listener.slotChangedPlayPause(false, false);
        QCOMPARE(receiveMessages(*surface).value(0), QStringLiteral("/kelvane/state \"10:00:00:12\" \"25\" \"playing\" 0 3"));
        listener.slotSendTimecodeTimeOut(10, 0, 1, 3, Fps24);
        QCOMPARE(receiveMessages(*surface).value(1), QStringLiteral("/kelvane/state/timecode \"10:00:01:03\""));
        listener.slotSendTimecodeTimeOut(10, 0, 1, 3, Fps24); // no change, no push
        listener.slotChangedTimeReset();
        QCOMPARE(receiveMessages(*surface).value(0), QStringLiteral("/kelvane/state \"--:--:--:--\" \"24\" \"playing\" 0 -1"));
        QVERIFY(!stranger->hasPendingDatagrams());
    }

    void stateToANamedPort()
    {
        OscListener listener(false, 9);
        QVERIFY(listener.applySettings(settings(QStringLiteral("192.168.1.0/24"))));
        auto sender = bound(Net0);
        auto receiver = bound(Net0, ReplyPort);
        sendFrom(*sender, message("/kelvane/state", ",i", u32(ReplyPort)));
        QCOMPARE(receiveMessages(*receiver).size(), 6);
        QVERIFY(!sender->hasPendingDatagrams());
    }

    void portTakenOrSwitchedOff()
    {
        {
            auto squatter = bound(QHostAddress::AnyIPv4, Port);
            OscListener listener(false, 9);
            QVERIFY(!listener.applySettings(settings(QString())));
            QVERIFY(!listener.isListening());
            QVERIFY2(listener.errorString().contains(QString::number(Port)), qPrintable(listener.errorString()));
        }
        OscListener listener(false, 9);
        QVERIFY(listener.applySettings(settings(QString())));
        QCOMPARE(listener.localPort(), Port);
        OscSettingStruct off = settings(QString());
        off.bOscEnabled = false;
        QVERIFY(listener.applySettings(off));
        QVERIFY(!listener.isListening());
        QTest::qWait(0); // the closed socket is deleted later
        QUdpSocket again;
        QVERIFY2(again.bind(QHostAddress::AnyIPv4, Port), "the port is free once switched off");
        OscSettingStruct otherPort = settings(QString());
        otherPort.iOscPort = Port + 2;
        QVERIFY(listener.applySettings(otherPort));
        QCOMPARE(listener.localPort(), quint16(Port + 2));
    }
};

QTEST_GUILESS_MAIN(TestOscListener)
#include "tst_osclistener.moc"
