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

#include <algorithm>
#include <functional>
#include <future>
#include <memory>

using namespace OscBytes;
using namespace TestNetworkAddresses;

namespace {
// Drives a real listener with UDP datagrams from sockets bound to different local addresses, then
// checks the commands it signals, the replies it sends and the lines it logs. Listener and test
// sockets share one thread, so a datagram is read once the test enters a wait that runs the event
// loop. A datagram that should have no effect is usually sent first and followed by one that has a
// visible effect, which marks the point where the absence can be checked. The tests reuse one
// fixed port, so a listener or socket has to be gone before the next one binds it.
const QHostAddress Loopback(QStringLiteral("127.0.0.1"));
constexpr quint16 Port = 47101;
constexpr quint16 ReplyPort = 47102;

// With iPort 0 the system picks a free port, which tests read back through localPort(). The bound
// address becomes the source address the listener sees, so choosing it chooses who the sender is.
// A failed bind aborts the whole run, because QVERIFY cannot return from a function that has a
// result.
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
    // A failed QCOMPARE marks the test as failed but returns only from this helper; the calling
    // test runs on.
    QCOMPARE(socket.writeDatagram(datagram, socket.localAddress(), Port), datagram.size());
}

// Returns the messages of one datagram, described as text, and leaves later datagrams queued.
// After a timeout the list is empty, so callers index it with value(), which then yields an empty
// string and a failed comparison instead of an out-of-range access.
QStringList receiveMessages(QUdpSocket &socket)
{
    // Up to 500 waits of 10 ms, about five seconds. qWait() also runs the event loop in which the
    // listener reads the request and sends its answer.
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

// The command is the first argument of the recorded signal. Index i must be below spy.size(), so
// callers check the size first.
OscAction actionAt(const QSignalSpy &spy, int i)
{
    return spy.at(i).at(0).value<OscCommand>().action;
}

// Sends datagrams one after another and waits until the listener has read
// them all: the last one is a state request, answered to `socket`. False
// when a datagram could not be sent or the answer did not come.
bool sendAllAndWait(QUdpSocket &socket, const QList<QByteArray> &datagrams)
{
    // No event loop runs between these writes, so the datagrams pile up in the listener's socket
    // and reach it as a burst. The closing state request is answered by the listener itself and
    // adds nothing to a spy on signalCommand.
    for (const QByteArray &datagram : datagrams + QList<QByteArray>{message("/kelvane/state", ",")}) {
        if (socket.writeDatagram(datagram, socket.localAddress(), Port) != datagram.size())
            return false;
    }
    for (int i = 0; i < 500 && !socket.hasPendingDatagrams(); ++i)
        QTest::qWait(10);
    const bool bAnswered = socket.hasPendingDatagrams();
    // Empties the socket, so that a leftover reply cannot end the wait of a following call too
    // early.
    while (socket.hasPendingDatagrams())
        socket.receiveDatagram();
    return bAnswered;
}

// A clock the test moves: the gate and the log limits see no time pass.
struct SteppedClock
{
    // Shared with the functions handed out below: adding 1000 to it moves the listener's time on
    // by one second.
    std::shared_ptr<qint64> ms = std::make_shared<qint64>(100000);
    std::function<qint64()> function() const
    {
        // Captures the pointer by value, so the function sees later changes and keeps the number
        // alive even after this struct is gone.
        return [ms = ms] { return *ms; };
    }
};
}

// Each private slot is one test with listeners of its own, destroyed when the test returns, which
// frees the port for the next one. Tests that examine the output construct the listener with true
// as first argument and, apart from the stalled output case, wrap the calls that may log in
// capture.record().
class TestOscListener : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the tests; a failure here keeps Qt Test from running them.
    void initTestCase()
    {
        if (qEnvironmentVariable("KELVANE_IN_NETNS") != QLatin1String("1"))
            QFAIL("opens sockets on the test networks: run inside scripts/netns.sh");
        // Locally delivered datagrams keep their order when sent from one CPU,
        // so a datagram that must be ignored can be followed by one that acts.
        cpu_set_t set;
        // The mask holds just the CPU this thread is on now, and pid 0 below applies it to the
        // calling thread.
        CPU_ZERO(&set);
        CPU_SET(sched_getcpu(), &set);
        sched_setaffinity(0, sizeof set, &set);
    }

    void allowedSenderActsOthersDoNot()
    {
        StdoutCapture capture;
        OscListener listener(true, 9);
        QVERIFY(capture.record([&] { return listener.applySettings(settings(QStringLiteral("192.168.1.0/24"))); }));
        QVERIFY(listener.isListening());
        QSignalSpy spy(&listener, &OscListener::signalCommand);
        auto stranger = bound(Net1);
        auto desk = bound(Net0);
        // The refused sender goes first. Once the command from the allowed one has arrived, this
        // datagram has been handled too, so a spy size of 1 shows it was ignored.
        sendFrom(*stranger, message("/kelvane/reset", ","));
        sendFrom(*desk, message("/kelvane/place", ",i", u32(4)));
        QVERIFY(capture.record([&] { return QTest::qWaitFor([&] { return spy.size() >= 1; }); }));
        QCOMPARE(spy.size(), 1);
        const OscCommand command = spy.at(0).at(0).value<OscCommand>();
        QCOMPARE(command.action, OscAction::SelectPlace);
        // Places count from 1 on the wire and from 0 in the command: 4 becomes 3.
        QCOMPARE(command.iPlace, 3);

        const QByteArray log = capture.text();
        // The 20 bytes are OSC padding at work: the 14 characters of /kelvane/reset and their
        // terminator fill 16, and the type tag "," fills 4.
        QVERIFY2(log.contains(QStringLiteral("OSC: ignored 20 bytes from 10.20.30.40:%1: not an allowed sender")
                                  .arg(stranger->localPort()).toLatin1()), log);
        QVERIFY2(log.contains(QStringLiteral("OSC: /kelvane/place 4 from 192.168.1.10:%1\n")
                                  .arg(desk->localPort()).toLatin1()), log);
    }

    // The window applies settings through a blocking call into this thread:
    // a pipe nobody reads on standard output used to hold both at start.
    void applyingSettingsNeverWaitsOnAStalledOutput()
    {
        // Has to be in place before the thread starts, so that the listener's first line already
        // meets the stalled output.
        StalledStdout output;
        // launch::async forces a separate thread. A deferred call would not start until get(), and
        // the timed wait below would never report it ready.
        auto applied = std::async(std::launch::async, [] {
            OscListener listener(true, 9);
            return listener.applySettings(settings(QStringLiteral("192.168.1.0/24")));
        });
        const bool bReturned = applied.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // Comes before the checks because a failed check returns at once, and the destructor of
        // the future then waits for the thread to end.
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
        // The size alone would also be 1 if only the reset had been obeyed; the action tells the
        // two apart.
        QCOMPARE(actionAt(spy, 0), OscAction::Play);
    }

    void badDatagramsAndArgumentsAreLoggedAndDropped()
    {
        StdoutCapture capture;
        OscListener listener(true, 9);
        QVERIFY(capture.record([&] { return listener.applySettings(settings(QStringLiteral("192.168.1.10"))); }));
        QSignalSpy spy(&listener, &OscListener::signalCommand);
        auto desk = bound(Net0);
        // Type tag i announces four bytes that do not follow, so parsing fails and the whole
        // datagram of 16 + 4 = 20 bytes is dropped.
        sendFrom(*desk, message("/kelvane/fps", ",i")); // argument missing
        // Well formed, but 31 is not a frame rate: this one is parsed and then rejected by its
        // value, with a different log line.
        sendFrom(*desk, message("/kelvane/fps", ",i", u32(31)));
        // Both commands in the bundle are valid and must arrive in their order, which also shows
        // that the two bad datagrams before it did not stop the listener.
        sendFrom(*desk, bundle(element(message("/kelvane/pause", ",")) + element(message("/kelvane/fps", ",s", str("30drop")))));
        QVERIFY(capture.record([&] { return QTest::qWaitFor([&] { return spy.size() >= 2; }); }));
        QCOMPARE(spy.size(), 2);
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
        // Set before a client has asked, so the first reply has to come from the stored state.
        listener.slotSetState(stState);

        auto stranger = bound(Net1);
        auto surface = bound(Net0);
        sendFrom(*stranger, message("/kelvane/state", ","));
        sendFrom(*surface, message("/kelvane/state", ","));
        QStringList reply = receiveMessages(*surface);
        // iPlace 2 is reported as 3, counted from 1 as in the place command.
        QCOMPARE(reply.value(0), QStringLiteral("/kelvane/state \"10:00:00:12\" \"25\" \"paused\" 0 3"));
        QCOMPARE(reply.size(), 6);
        // The stranger asked first, so with the surface already answered, a reply to the stranger
        // would be waiting here.
        QVERIFY(!stranger->hasPendingDatagrams());
        QCOMPARE(spy.size(), 0); // answered by the listener itself

        // The calculator's signals update the state and push it.
        listener.slotChangedPlayPause(false, false);
        // No new request is sent from here on: having asked once, the surface is sent later
        // changes.
        QCOMPARE(receiveMessages(*surface).value(0), QStringLiteral("/kelvane/state \"10:00:00:12\" \"25\" \"playing\" 0 3"));
        listener.slotSendTimecodeTimeOut(10, 0, 1, 3, Fps24);
        QCOMPARE(receiveMessages(*surface).value(1), QStringLiteral("/kelvane/state/timecode \"10:00:01:03\""));
        listener.slotSendTimecodeTimeOut(10, 0, 1, 3, Fps24); // no change, no push
        listener.slotChangedTimeReset();
        // The reset clears the time code to dashes, while the 24 from the last time code call and
        // the playing state stay. The place now reads -1.
        QCOMPARE(receiveMessages(*surface).value(0), QStringLiteral("/kelvane/state \"--:--:--:--\" \"24\" \"playing\" 0 -1"));
        QVERIFY(!stranger->hasPendingDatagrams());
    }

    // The mutation case: the edges of the reply port, received for real.
    void stateToANamedPort_data()
    {
        // Each row runs stateToANamedPort() once. Both values are inclusive limits, and 65535 is
        // the largest number a quint16 can hold.
        QTest::addColumn<int>("port");
        QTest::newRow("1024") << 1024;
        QTest::newRow("65535") << 65535;
    }
    void stateToANamedPort()
    {
        QFETCH(int, port);
        OscListener listener(false, 9);
        QVERIFY(listener.applySettings(settings(QStringLiteral("192.168.1.0/24"))));
        auto sender = bound(Net0);
        // The request leaves from one socket and names the port of another on the same address;
        // the reply must go to the named port and not to the one that asked.
        auto receiver = bound(Net0, quint16(port));
        sendFrom(*sender, message("/kelvane/state", ",i", u32(quint32(port))));
        QCOMPARE(receiveMessages(*receiver).size(), 6);
        QVERIFY(!sender->hasPendingDatagrams());
    }

    // 1023 is the first value below the accepted range.
    void stateBelowThePortRangeIsRejected()
    {
        StdoutCapture capture;
        OscListener listener(true, 9);
        QVERIFY(capture.record([&] { return listener.applySettings(settings(QStringLiteral("192.168.1.0/24"))); }));
        auto sender = bound(Net0);
        sendFrom(*sender, message("/kelvane/state", ",i", u32(1023)));
        // With an empty list only the closing state request is sent. Its answer proves that the
        // rejected request before it has been read.
        QVERIFY(capture.record([&] { return sendAllAndWait(*sender, {}); }));
        const QByteArray log = capture.text();
        QVERIFY2(log.contains("/kelvane/state 1023 from 192.168.1.10:"), log);
        QVERIFY2(log.contains(" rejected: takes no argument, 1 (0 is a button release) or a reply port 1024 .. 65535"), log);
    }

    // Changes within a client's interval go out together, as the latest state.
    void pushesCarryTheLatestStateAFewTimesASecond()
    {
        OscListener listener(false, 9);
        QVERIFY(listener.applySettings(settings(QStringLiteral("192.168.1.0/24"))));
        auto surface = bound(Net0);
        sendFrom(*surface, message("/kelvane/state", ","));
        // This answer starts the client's interval, so the changes that follow have to wait for
        // its end.
        QCOMPARE(receiveMessages(*surface).size(), 6);
        QElapsedTimer timer;
        timer.start();
        listener.slotChangedPlayPause(false, false);
        // Ten time codes after the play change, all inside one interval: a single push must carry
        // frame 9, the last one, and none of the frames 0 to 8.
        for (int frame = 0; frame < 10; ++frame)
            listener.slotSendTimecodeTimeOut(10, 0, 0, quint8(frame), Fps25);
        const QStringList push = receiveMessages(*surface);
        QCOMPARE(push.value(1), QStringLiteral("/kelvane/state/timecode \"10:00:00:09\""));
        // The timer starts a little after the listener sent its answer, so the measured time can
        // fall short of the full interval; 50 ms allow for that.
        QVERIFY(timer.elapsed() >= OscStateFeed::ClientIntervalMs - 50);
        // Nothing new: nothing more.
        QTest::qWait(int(2 * OscStateFeed::ClientIntervalMs));
        QVERIFY(!surface->hasPendingDatagrams());
    }

    // A state request after other commands in its bundle travels with them,
    // so that the core answers once they have taken effect.
    void stateAfterCommandsGoesThroughTheCore()
    {
        OscListener listener(false, 9);
        QVERIFY(listener.applySettings(settings(QStringLiteral("192.168.1.0/24"))));
        QSignalSpy spy(&listener, &OscListener::signalCommand);
        auto surface = bound(Net0);
        sendFrom(*surface, bundle(element(message("/kelvane/state", ",")) + element(message("/kelvane/fps/30", ","))
                                  + element(message("/kelvane/state", ",i", u32(ReplyPort)))));
        // Two signals for three messages: the frame rate and the second state request. The first
        // request is not passed on.
        QTRY_COMPARE(spy.size(), 2);
        // The first request came before any command: answered at once.
        QCOMPARE(receiveMessages(*surface).size(), 6);
        QCOMPARE(spy.at(0).at(0).value<OscCommand>().iFrameFormat, int(Fps30));
        const OscCommand state = spy.at(1).at(0).value<OscCommand>();
        QCOMPARE(state.action, OscAction::State);
        QCOMPARE(state.replyAddress, Net0);
        QCOMPARE(state.iReplyPort, int(ReplyPort));

        // The test plays the core from here. Binding this late is enough, because the answer is
        // not sent until slotAnswerState() is called.
        auto receiver = bound(Net0, ReplyPort);
        // The new rate has to be set before the answer is requested, or the reply would still
        // carry the old one.
        listener.slotChangedFrames(Fps30);
        listener.slotAnswerState(state.replyAddress, quint16(state.iReplyPort));
        QCOMPARE(receiveMessages(*receiver).value(2), QStringLiteral("/kelvane/state/fps \"30\""));
    }

    // 200 valid commands at once from an allowed sender: one second's worth
    // reaches the core, the rest is dropped whole, datagram by datagram.
    void aFloodOfValidCommandsIsBounded()
    {
        SteppedClock clock;
        OscListener listener(false, 9);
        listener.setClock(clock.function());
        QVERIFY(listener.applySettings(settings(QStringLiteral("192.168.1.0/24"))));
        QSignalSpy spy(&listener, &OscListener::signalCommand);
        auto desk = bound(Net0);
        const QList<QByteArray> toggles(200, message("/kelvane/toggle", ","));
        // The clock stands still during the burst, so the allowance cannot refill however slowly
        // the test runs.
        QVERIFY(sendAllAndWait(*desk, toggles));
        QCOMPARE(spy.size(), OscCommandGate::CommandsPerSecond);

        // A second later there is room again.
        *clock.ms += 1000;
        // Drops the commands of the first burst, so the next count covers the second one alone.
        spy.clear();
        QVERIFY(sendAllAndWait(*desk, QList<QByteArray>(100, message("/kelvane/toggle", ","))));
        QCOMPARE(spy.size(), OscCommandGate::CommandsPerSecond);
    }

    void bundlesAreBoundedAndRepeatsCollapsed()
    {
        SteppedClock clock;
        StdoutCapture capture;
        OscListener listener(true, 9);
        listener.setClock(clock.function());
        QVERIFY(capture.record([&] { return listener.applySettings(settings(QStringLiteral("192.168.1.0/24"))); }));
        QSignalSpy spy(&listener, &OscListener::signalCommand);
        auto desk = bound(Net0);
        QByteArray elements;
        // Builds a bundle of exactly the permitted size; one further element makes tooMany exceed
        // it by one.
        for (int n = 0; n < Osc::MaxMessagesPerDatagram; ++n)
            elements += element(message("/kelvane/play", ","));
        const QByteArray full = bundle(elements);
        const QByteArray tooMany = bundle(elements + element(message("/kelvane/pause", ",")));
        QVERIFY(capture.record([&] { return sendAllAndWait(*desk, {tooMany, full}); }));
        // Were the oversized bundle cut short instead of refused whole, its plays would add a
        // command. The single one comes from the full bundle, whose repeats collapse into the
        // first play.
        QCOMPARE(spy.size(), 1);
        QCOMPARE(actionAt(spy, 0), OscAction::Play);
        const QByteArray log = capture.text();
        QVERIFY2(log.contains(QStringLiteral(": more than %1 messages in one datagram").arg(Osc::MaxMessagesPerDatagram).toLatin1()), log);
        // The first play counts as the command and the others as repeats, hence the maximum minus
        // one.
        QVERIFY2(log.contains(QStringLiteral("OSC: %1 repeated commands from 192.168.1.10:").arg(Osc::MaxMessagesPerDatagram - 1).toLatin1()), log);
    }

    void patternsReachEveryMatchingCommand()
    {
        OscListener listener(false, 12);
        QVERIFY(listener.applySettings(settings(QStringLiteral("192.168.1.0/24"))));
        QSignalSpy spy(&listener, &OscListener::signalCommand);
        auto desk = bound(Net0);
        // 1[0-2] matches 10, 11 and 12, so one datagram yields three commands, with iPlace 9, 10
        // and 11 in that order.
        sendFrom(*desk, message("/kelvane/place/1[0-2]", ","));
        QTRY_COMPARE(spy.size(), 3);
        QCOMPARE(spy.at(0).at(0).value<OscCommand>().iPlace, 9);
        QCOMPARE(spy.at(2).at(0).value<OscCommand>().iPlace, 11);
    }

    // Per-datagram lines pass a few times a second with a count of the
    // rest, and no line carries a whole 60-KB string.
    void theLogIsBoundedUnderAFlood()
    {
        SteppedClock clock;
        StdoutCapture capture;
        OscListener listener(true, 9);
        listener.setClock(clock.function());
        QVERIFY(capture.record([&] { return listener.applySettings(settings(QStringLiteral("192.168.1.10"))); }));
        auto stranger = bound(Net1);
        auto desk = bound(Net0);
        // The message takes 16 + 4 + 60004 = 60024 bytes, which still fits one IPv4 UDP datagram
        // (at most 65507). Its text is no frame rate, so it is rejected and quoted in the log.
        const QByteArray huge = message("/kelvane/fps", ",s", str(QByteArray(60000, 'x')));
        for (int n = 0; n < 200; ++n)
            sendFrom(*stranger, message("/kelvane/play", ","));
        QVERIFY(capture.record([&] { return sendAllAndWait(*desk, QList<QByteArray>(200, huge)); }));
        *clock.ms += 1000;
        // One more refused datagram in the next clock second, needed to bring out the count of
        // those held back in the first.
        sendFrom(*stranger, message("/kelvane/play", ","));
        QVERIFY(capture.record([&] { return sendAllAndWait(*desk, {huge}); }));
        const QByteArray log = capture.text();
        const QList<QByteArray> lines = log.split('\n');
        const auto strangerLines = std::count_if(lines.begin(), lines.end(), [](const QByteArray &line) {
            return line.contains("not an allowed sender");
        });
        // Of the first 200, one is logged and 199 are only counted; the datagram a second later
        // gives the second line, which carries that count.
        QCOMPARE(strangerLines, 2);
        QVERIFY2(log.contains(": not an allowed sender (and 199 more in the second before)"), log.right(2000));
        const auto rejectedLines = std::count_if(lines.begin(), lines.end(), [](const QByteArray &line) {
            return line.contains(" rejected: ");
        });
        // At most ten lines for each of the two clock seconds used here.
        QVERIFY2(rejectedLines <= 2 * 10, qPrintable(QString::number(rejectedLines)));
        for (const QByteArray &line : lines)
            QVERIFY2(line.size() < 500, line.left(100).constData());
        QVERIFY(log.contains(" characters cut)"));
    }

    void portTakenOrSwitchedOff()
    {
        {
            // Holds the port on every IPv4 address, so the listener cannot bind it. The inner
            // block releases both before the next listener needs the port.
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
        // Switching off counts as success: the result is true although nothing listens afterwards.
        QVERIFY(listener.applySettings(off));
        QVERIFY(!listener.isListening());
        QTest::qWait(0); // the closed socket is deleted later
        QUdpSocket again;
        // This socket keeps the port until the test ends, so the same listener can start again
        // only by really using the new port, 47103.
        QVERIFY2(again.bind(QHostAddress::AnyIPv4, Port), "the port is free once switched off");
        OscSettingStruct otherPort = settings(QString());
        otherPort.iOscPort = Port + 2;
        QVERIFY(listener.applySettings(otherPort));
        QCOMPARE(listener.localPort(), quint16(Port + 2));
    }
};

// Supplies a main() with a QCoreApplication, whose event loop the sockets and waits need, and
// without any GUI.
QTEST_GUILESS_MAIN(TestOscListener)
#include "tst_osclistener.moc"
