// The real program in a real X session (Xvfb, xcb platform), driven with
// key presses and clicks as a keyboard and mouse send them (xdotool), and
// watched from outside: its ArtTimeCode on the test network kvtest0.
#include "app/Kelvane.h"
#include "app/core/WorkerThreads.h"
#include "config/SettingsStore.h"
#include "StoreFixture.h"
#include "TestNetwork.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTime>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {
// The only sender drain() accepts; packets from any other source address are dropped before they
// are counted.
const QHostAddress TestAddress(QStringLiteral("192.168.1.10"));
constexpr quint16 ArtnetPort = 6454;
constexpr int StartTimeoutMs = 30000; // a sanitized build starts slowly on a busy machine
// Long enough for a key press to reach the calculator and its answer the wire.
constexpr int SettleMs = 400;

// One received packet's values, widened to int. The order of the members matters, because drain()
// fills them by position: bytes 17 down to 14 for hours to frame, then byte 18 for the type.
struct SeenTimeCode
{
    int hours, minutes, seconds, frame, type;
};
}

// One X server serves the whole class, while store, listener and program belong to a single test
// function and are taken down in cleanup(). The program is a separate process whose widgets cannot
// be asked, so each check comes down to which packets reach timeCodes within a stretch of time.
class TestKeyboardX11 : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;
    std::unique_ptr<QProcess> xserver;
    std::unique_ptr<QProcess> program;
    std::unique_ptr<QUdpSocket> listener;
    QString sDisplay;
    // Kept as the text xdotool printed, since it is only handed back to xdotool. Empty means that
    // no window has been found yet.
    QString sWindowId;
    QList<SeenTimeCode> timeCodes;

    // Takes what is queued on the socket without blocking, so it sees only what has arrived so
    // far; wait() calls it again and again.
    void drain()
    {
        while (listener->hasPendingDatagrams()) {
            const QNetworkDatagram datagram = listener->receiveDatagram();
            // The explicit length 10 in the check below keeps the zero bytes: eight for the ID
            // with its terminator, then the opcode, low byte first. The size is tested first so
            // that bytes 14 to 18 exist. The quint8 casts keep a byte above 127 from turning
            // negative.
            const QByteArray bytes = datagram.data();
            // The kvtest1 copies come from 10.20.30.40; count each value once.
            if (bytes.size() == 20 && bytes.startsWith(QByteArray("Art-Net\0\x00\x97", 10))
                && QHostAddress(datagram.senderAddress().toIPv4Address()) == TestAddress)
                timeCodes << SeenTimeCode{quint8(bytes[17]), quint8(bytes[16]), quint8(bytes[15]), quint8(bytes[14]),
                                      quint8(bytes[18])};
        }
    }

    // Runs the event loop in steps of 20 ms and empties the socket after each, so a long wait does
    // not pile up packets in its buffer. The last step may overrun the given time a little.
    void wait(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QTest::qWait(20);
            drain();
        }
    }

    // What the program sends in the second after things settled.
    QList<SeenTimeCode> sentDuringASecond()
    {
        // Packets still under way from before a key press fall into this first wait and are thrown
        // away. An empty result therefore means that sending has stopped, and a filled one that it
        // goes on.
        wait(SettleMs);
        timeCodes.clear();
        wait(1000);
        return timeCodes;
    }

    // Blocks until the tool has ended, for at most 10 s. A failure is only logged and the caller
    // gets whatever was printed, perhaps nothing, so the caller's own checks have to notice a
    // stroke that had no effect.
    QByteArray xdotool(const QStringList &arguments)
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Replaces a DISPLAY inherited from the desktop, so that strokes and clicks go to the
        // test's server and not into the session of whoever runs the test.
        environment.insert(QStringLiteral("DISPLAY"), sDisplay);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
            qWarning("xdotool %s: %s", qPrintable(arguments.join(' ')), tool.readAllStandardError().constData());
        return tool.readAllStandardOutput();
    }

    void key(const QString &sKeys) { xdotool({QStringLiteral("key"), sKeys}); }

    // Where the play/pause button sits: the same window built here on the
    // offscreen platform at the X window's size, measured from its bottom
    // edge (the time code display above takes what room is left).
    QPoint playPauseCentre(const QSize &windowSize)
    {
        Kelvane twin(silentTestNetwork());
        twin.resize(windowSize);
        twin.show();
        // The null point tells the caller that nothing could be measured; it checks for that
        // before it clicks.
        if (!QTest::qWaitForWindowExposed(&twin))
            return {};
        auto *button = twin.findChild<QPushButton *>(QStringLiteral("buttonPlayPause"));
        const QPoint centre = button ? button->mapTo(&twin, button->rect().center()) : QPoint();
        // The twin may come out larger than asked, so y is carried over as a distance from the
        // bottom and x in proportion. With a twin of 1000 by 650, a real window of 800 by 600 and
        // the button at (500, 610), the button lies 40 above the bottom and the result is (400,
        // 560).
        const int iFromBottom = twin.height() - centre.y();
        twin.close();
        return {centre.x() * windowSize.width() / qMax(1, twin.width()), windowSize.height() - iFromBottom};
    }

    // Reads the NAME=value lines that --shell asks for. A side whose line is missing stays at -1,
    // the value of a default QSize.
    QSize windowSize()
    {
        QSize size;
        for (const QByteArray &line : xdotool({"getwindowgeometry", "--shell", sWindowId}).split('\n')) {
            if (line.startsWith("WIDTH="))
                size.setWidth(line.mid(6).toInt());
            if (line.startsWith("HEIGHT="))
                size.setHeight(line.mid(7).toInt());
        }
        return size;
    }

private slots:
    void initTestCase()
    {
        // A failure in here keeps QtTest from running any of the test functions, so the program is
        // not started outside the network namespace.
        if (qgetenv("KELVANE_IN_NETNS") != "1")
            QFAIL("starts the program, which opens sockets: run inside scripts/netns.sh");
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        QVERIFY2(!xvfb.isEmpty(), "Xvfb is missing: install the Debian package xvfb (scripts/deps.sh)");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
                 "xdotool is missing: install the Debian package xdotool (scripts/deps.sh)");

        // The server picks a free display and tells it on its standard output.
        xserver = std::make_unique<QProcess>();
        // The number is written once the server is ready for connections, so waiting for it also
        // replaces a separate wait for readiness.
        xserver->start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        QVERIFY2(xserver->waitForStarted(10000), qPrintable(xserver->errorString()));
        QElapsedTimer timer;
        timer.start();
        // Waits for a whole line, not just for some bytes: a display 12 that arrived in two pieces
        // would otherwise be read as 1.
        while (!xserver->canReadLine() && timer.elapsed() < StartTimeoutMs)
            xserver->waitForReadyRead(200);
        const QByteArray number = xserver->readLine().trimmed();
        QVERIFY2(!number.isEmpty(), xserver->readAllStandardError().constData());
        sDisplay = QStringLiteral(":") + QString::fromLatin1(number);
    }

    void cleanupTestCase()
    {
        // Null when initTestCase() gave up before it created the server.
        if (xserver) {
            xserver->terminate();
            xserver->waitForFinished(10000);
        }
    }

    void init()
    {
        store = std::make_unique<TemporaryStore>();
        listener = std::make_unique<QUdpSocket>();
        // The sharing flags let other sockets on this host bind the same port. The listener is
        // bound before the program starts, so it misses nothing the program sends early.
        QVERIFY(listener->bind(QHostAddress::AnyIPv4, ArtnetPort,
                               QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        timeCodes.clear();
    }

    void cleanup()
    {
        // A failed check leaves the test function at once with the program still running, hence
        // the kill here. The store goes last, after the program that uses its directory has ended
        // and this process's worker threads have been waited for.
        if (program && program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished();
        }
        program.reset();
        listener.reset();
        QVERIFY(WorkerThreads::waitForAll(10000));
        store.reset();
    }

    void keyboardMapInARealXSession()
    {
        {
            // The inner block ends this object's life before the program starts on the same
            // directory.
            SettingsStore settings;
            // Comes back on the wire: the first packets after Space must carry type 1.
            settings.setValue("FrameFormat", 1);
            settings.setValue("start_hour_0", 10); // place 1 starts at 10:20:00
            settings.setValue("start_minute_0", 20);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Both variables point into the temporary store, so the program finds the values written
        // above and leaves the user's own configuration alone.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), store->path());
        environment.insert(QStringLiteral("HOME"), store->path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), sDisplay);
        program = std::make_unique<QProcess>();
        program->setProcessEnvironment(environment);
        program->start(QStringLiteral(KELVANE_EXECUTABLE), {QStringLiteral("noupdatecheck")});
        QVERIFY2(program->waitForStarted(StartTimeoutMs), qPrintable(program->errorString()));

        QElapsedTimer timer;
        timer.start();
        // The process is up well before its window is, so the search is repeated. A search without
        // a match ends with a non-zero code, which makes warnings from xdotool() normal during
        // this loop.
        while (sWindowId.isEmpty() && timer.elapsed() < StartTimeoutMs) {
            sWindowId = QString::fromLatin1(
                xdotool({"search", "--onlyvisible", "--name", "^ArtnetKelvane$"}).split('\n').value(0).trimmed());
            if (sWindowId.isEmpty())
                QTest::qWait(200);
        }
        QVERIFY2(!sWindowId.isEmpty(), "the main window did not appear");
        // No window manager: give the window the keyboard as a click would.
        xdotool({"mousemove", "--window", sWindowId, "5", "5"});
        xdotool({"windowfocus", "--sync", sWindowId});
        wait(1000);

        // The silence here is the baseline: without it, packets seen after the first Space would
        // prove nothing about the key.
        QVERIFY2(sentDuringASecond().isEmpty(), "sending before anything was pressed");

        // At start the focus rests on a frame-rate button.
        key("space");
        QVERIFY2(!sentDuringASecond().isEmpty(), "Space did not play with the focus as at start");
        QCOMPARE(timeCodes.last().type, 1);
        key("space");
        QVERIFY2(sentDuringASecond().isEmpty(), "Space did not pause with the focus as at start");

        // A click on play/pause plays and takes the focus; Space still acts once.
        const QPoint centre = playPauseCentre(windowSize());
        QVERIFY2(!centre.isNull(), "the measuring window was never shown");
        xdotool({"mousemove", "--window", sWindowId, QString::number(centre.x()), QString::number(centre.y()),
                 "click", "1"});
        QVERIFY2(!sentDuringASecond().isEmpty(), "the click did not reach play/pause");
        // If the stroke reached both the shortcut and the focused button, the two toggles would
        // cancel out and packets would go on.
        key("space");
        QVERIFY2(sentDuringASecond().isEmpty(), "Space did not pause after a click on play/pause");
        key("space");
        QVERIFY2(!sentDuringASecond().isEmpty(), "Space did not play after a click on play/pause");

        // Frame rates: the type byte follows.
        const std::pair<const char *, int> rates[] = {
            {"ctrl+alt+3", 2}, {"ctrl+alt+4", 3}, {"ctrl+alt+1", 0}, {"ctrl+alt+2", 1}};
        // Type 1 is running on entry and the rows ask for 2, 3, 0 and 1, so every step is a real
        // change and none can pass on what the step before left behind.
        for (const auto &[keys, type] : rates) {
            key(QLatin1String(keys));
            const QList<SeenTimeCode> sent = sentDuringASecond();
            QVERIFY2(!sent.isEmpty(), keys);
            QVERIFY2(sent.last().type == type, keys);
        }

        key("ctrl+1");
        QList<SeenTimeCode> sent = sentDuringASecond();
        QVERIFY2(!sent.isEmpty(), "Ctrl+1 did not play place 1");
        // Place 1 on the keyboard is index 0 in the store. Seconds are left out because the code
        // has been running for over a second by now.
        QVERIFY2(sent.last().hours == 10 && sent.last().minutes == 20, "Ctrl+1 did not start place 1 at 10:20");

        key("ctrl+r");
        sent = sentDuringASecond();
        QVERIFY2(!sent.isEmpty(), "nothing sent after Ctrl+R");
        // About 1.4 s have passed since the key press, the settling time plus the second of
        // listening, so a limit of 3 leaves some slack.
        QVERIFY2(sent.last().hours == 0 && sent.last().minutes == 0 && sent.last().seconds < 3,
                 "Ctrl+R did not reset the running place");

        key("ctrl+f");
        QVERIFY2(sentDuringASecond().isEmpty(), "Ctrl+F did not freeze");
        key("ctrl+f");
        QVERIFY2(!sentDuringASecond().isEmpty(), "Ctrl+F did not end the freeze");

        key("ctrl+0");
        sent = sentDuringASecond();
        QVERIFY2(!sent.isEmpty(), "nothing sent after Ctrl+0");
        const QTime now = QTime::currentTime();
        const QTime code(sent.last().hours, sent.last().minutes, sent.last().seconds);
        // Takes the shorter way round midnight: a code of 23:59:59 against a clock at 00:00:01
        // differs by 86398 s, and 86400 - 86398 gives 2.
        const int difference = qAbs(code.secsTo(now));
        QVERIFY2(qMin(difference, 86400 - difference) < 5, "Ctrl+0 did not send the system time");

        // Space does not repeat while held: one toggle per stroke.
        xdotool({"keydown", "space"});
        // Held long enough for the X server's key repeat to set in. The code was running before,
        // so one toggle must end in silence.
        wait(1500);
        xdotool({"keyup", "space"});
        QVERIFY2(sentDuringASecond().isEmpty(), "a held Space did not pause exactly once");

        ::kill(pid_t(program->processId()), SIGTERM);
        QVERIFY2(program->waitForFinished(StartTimeoutMs), "the program did not end");
        // Zero means that SIGTERM led to an orderly exit and did not simply strike the process
        // down.
        QCOMPARE(program->exitCode(), 0);
    }
};

QTEST_MAIN(TestKeyboardX11)
#include "tst_keyboard_x11.moc"
