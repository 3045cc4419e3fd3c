// The real program in the private network namespace, watched from a second
// socket on the test network kvtest0 (192.168.1.10/24).
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "config/SettingsStore.h"
#include "showfile/ConfigFile.h"
#include "playlist/Playlist.h"
#include "FileSizeLimit.h"
#include "StoreFixture.h"

#include <QElapsedTimer>
#include <QtEndian>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTime>
#include <QUdpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QHostAddress TestAddress(QStringLiteral("192.168.1.10"));
const QHostAddress TestBroadcast(QStringLiteral("192.168.1.255"));
constexpr quint16 ArtnetPort = 6454;
constexpr int StartTimeoutMs = 30000; // a sanitized build starts slowly on a busy machine

struct TimeCodePacket
{
    QByteArray bytes;
    QTime received;
    qint64 iKernelNs = 0; // when the kernel received it (SO_TIMESTAMPNS)
    int frame() const { return quint8(bytes[14]); }
    int seconds() const { return quint8(bytes[15]); }
    int minutes() const { return quint8(bytes[16]); }
    int hours() const { return quint8(bytes[17]); }
    int type() const { return quint8(bytes[18]); }
};

bool isArtnet(const QByteArray &bytes, quint16 opCode)
{
    return bytes.size() >= 10 && bytes.startsWith(QByteArray("Art-Net\0", 8)) && quint8(bytes[8]) == (opCode & 0xFF)
           && quint8(bytes[9]) == (opCode >> 8);
}

QByteArray artDmx(int iUniverse, std::initializer_list<std::pair<int, uchar>> channels)
{
    QByteArray packet("Art-Net\0", 8);
    packet += char(0x00);
    packet += char(0x50);
    packet += char(0);
    packet += char(14);
    packet += char(0); // sequence
    packet += char(0); // physical
    packet += char(iUniverse & 0xFF);
    packet += char((iUniverse >> 8) & 0x7F);
    packet += char(0x02); // 512 values
    packet += char(0x00);
    QByteArray data(512, '\0');
    for (const auto &[channel, value] : channels)
        data[channel - 1] = char(value);
    return packet + data;
}

QByteArray oscPadded(QByteArray bytes)
{
    bytes += '\0';
    while (bytes.size() % 4)
        bytes += '\0';
    return bytes;
}

// An OSC message with one string argument, padded to four bytes each.
QByteArray oscMessage(const QByteArray &sAddress, const QByteArray &sArgument)
{
    return oscPadded(sAddress) + oscPadded(",s") + oscPadded(sArgument);
}

QByteArray oscMessage(const QByteArray &sAddress)
{
    return oscPadded(sAddress) + oscPadded(",");
}

QByteArray oscMessage(const QByteArray &sAddress, qint32 iArgument)
{
    QByteArray value(4, '\0');
    qToBigEndian(iArgument, value.data());
    return oscPadded(sAddress) + oscPadded(",i") + value;
}

// "timecode fps playing frozen place" from the /kelvane/state message at
// the head of a state reply (",sssii").
QString stateOf(const QByteArray &reply)
{
    qsizetype iAt = reply.indexOf(",sssii");
    if (iAt < 0)
        return QStringLiteral("no state in the reply");
    iAt += 8;
    QStringList values;
    for (int i = 0; i < 3; ++i) {
        const QByteArray value(reply.constData() + iAt);
        values << QString::fromLatin1(value);
        iAt += (value.size() + 4) & ~3;
    }
    for (int i = 0; i < 2; ++i, iAt += 4)
        values << QString::number(qint32(qFromBigEndian<quint32>(reply.constData() + iAt)));
    return values.join(QLatin1Char(' '));
}

QByteArray oscBundle(const QList<QByteArray> &messages)
{
    QByteArray bundle = oscPadded("#bundle") + QByteArray(7, '\0') + '\1';
    for (const QByteArray &message : messages) {
        const quint32 iSize = quint32(message.size());
        bundle += char(iSize >> 24);
        bundle += char(iSize >> 16);
        bundle += char(iSize >> 8);
        bundle += char(iSize);
        bundle += message;
    }
    return bundle;
}

QByteArray artPoll()
{
    QByteArray packet("Art-Net\0", 8);
    packet += char(0x00);
    packet += char(0x20);
    packet += char(0);
    packet += char(14);
    packet += char(0);
    packet += char(0);
    return packet;
}
}

class TestProgram : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;
    std::unique_ptr<QProcess> program;
    std::unique_ptr<QUdpSocket> listener; // broadcasts on port 6454
    std::unique_ptr<QUdpSocket> sender;   // our own ArtDmx and ArtPoll, from 192.168.1.10:6454
    QList<TimeCodePacket> timeCodes;
    QList<QByteArray> pollReplies;
    // The disk as full as the program sees it: no file past this size.
    std::optional<rlim_t> childFileLimit;

    void setSettings(const QVariantMap &values)
    {
        SettingsStore settings;
        for (auto it = values.begin(); it != values.end(); ++it)
            settings.setValue(it.key(), it.value());
    }

    // Without a display: no platform plugin named, no X server to find.
    static bool withoutDisplay(const QStringList &arguments)
    {
        return arguments.contains(QStringLiteral("headless")) || arguments.contains(QStringLiteral("version"))
               || arguments.contains(QStringLiteral("help"));
    }

    // iOutput: a descriptor that becomes the program's standard output;
    // iOpenFiles: the program's limit of open files.
    void start(const QStringList &arguments, const QString &sOutputFile = QString(), int iOutput = -1,
               int iOpenFiles = -1)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), store->path());
        environment.insert(QStringLiteral("HOME"), store->path());
        if (withoutDisplay(arguments)) {
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
            environment.remove(QStringLiteral("DISPLAY"));
            environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        } else {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        program = std::make_unique<QProcess>();
        program->setProcessEnvironment(environment);
        program->setProgram(QStringLiteral(KELVANE_EXECUTABLE));
        program->setArguments(arguments);
        if (!sOutputFile.isEmpty())
            program->setStandardOutputFile(sOutputFile);
        // One modifier: a second call would replace the first.
        const std::optional<rlim_t> fileLimit = childFileLimit;
        if (iOutput >= 0 || iOpenFiles >= 0 || fileLimit)
            program->setChildProcessModifier([iOutput, iOpenFiles, fileLimit] {
                if (fileLimit)
                    FileSizeLimit::applyInChild(*fileLimit);
                if (iOutput >= 0)
                    ::dup2(iOutput, STDOUT_FILENO);
                if (iOpenFiles >= 0) {
                    const rlimit limit{rlim_t(iOpenFiles), rlim_t(iOpenFiles)};
                    ::setrlimit(RLIMIT_NOFILE, &limit);
                }
            });
        program->start();
        QVERIFY2(program->waitForStarted(StartTimeoutMs), qPrintable(program->errorString()));
    }

    // Reads everything that arrived until now. The time code straight from
    // the listener's descriptor, for the kernel's receive time: a test that
    // stalls reads late, but the kernel stamps each datagram as it comes.
    void drain()
    {
        const int fd = int(listener->socketDescriptor());
        for (;;) {
            char data[1500];
            sockaddr_in from = {};
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
            iovec io = {data, sizeof data};
            msghdr message = {};
            message.msg_name = &from;
            message.msg_namelen = sizeof from;
            message.msg_iov = &io;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t got = ::recvmsg(fd, &message, MSG_DONTWAIT);
            if (got < 0)
                break;
            qint64 iKernelNs = 0;
            for (cmsghdr *header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
                if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_TIMESTAMPNS) {
                    timespec stamp = {};
                    std::memcpy(&stamp, CMSG_DATA(header), sizeof stamp);
                    iKernelNs = qint64(stamp.tv_sec) * 1000000000 + stamp.tv_nsec;
                }
            }
            const QByteArray bytes(data, int(got));
            // The kvtest1 copies come from 10.20.30.40; count each value once.
            if (isArtnet(bytes, 0x9700) && QHostAddress(ntohl(from.sin_addr.s_addr)) == TestAddress)
                timeCodes << TimeCodePacket{bytes, QTime::currentTime(), iKernelNs};
        }
        while (sender->hasPendingDatagrams()) {
            const QNetworkDatagram datagram = sender->receiveDatagram();
            if (isArtnet(datagram.data(), 0x2100))
                pollReplies << datagram.data();
        }
    }

    void wait(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QTest::qWait(20);
            drain();
        }
    }

    // Waits until the node answers a poll: it is up and bound.
    QByteArray pollReply()
    {
        pollReplies.clear();
        QElapsedTimer timer;
        timer.start();
        while (pollReplies.isEmpty() && timer.elapsed() < StartTimeoutMs) {
            // By broadcast: sent to our own address it would reach our own socket.
            sender->writeDatagram(artPoll(), TestBroadcast, ArtnetPort);
            wait(200);
        }
        return pollReplies.value(0);
    }

    bool waitForTimeCodes(int ms = StartTimeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (timeCodes.isEmpty() && timer.elapsed() < ms)
            wait(50);
        return !timeCodes.isEmpty();
    }

    void sendDmx(int iUniverse, std::initializer_list<std::pair<int, uchar>> channels, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            sender->writeDatagram(artDmx(iUniverse, channels), TestBroadcast, ArtnetPort);
            wait(40);
        }
    }

    // Runs to its end on its own; false when it did not end in time.
    bool finishes()
    {
        return program->waitForFinished(StartTimeoutMs) && program->exitStatus() == QProcess::NormalExit;
    }

    // Every key of the store, to see that nothing changed.
    static QVariantMap storeContents()
    {
        SettingsStore settings;
        QVariantMap values;
        for (const QString &key : settings.allKeys())
            values.insert(key, settings.value(key));
        return values;
    }

    QString writeFile(const QString &sName, const QByteArray &bytes)
    {
        const QString sPath = store->path() + QLatin1Char('/') + sName;
        QFile file(sPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return sPath;
    }

    // A configuration file whose place 2 starts at 07:08:09.
    QString writeGoodConfigFile()
    {
        PlacesLayout::apply(PlacesLayout::DefaultPlaces, PlacesLayout::DefaultPerLine);
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        record->stItems[1].StartHour = 7;
        record->stItems[1].StartMinute = 8;
        record->stItems[1].StartSeconds = 9;
        const QString sPath = store->path() + QStringLiteral("/good.kvxml");
        const QByteArray bytes = ConfigFileBytes(CreateConfigDocument(sPath, *record, nullptr));
        DeleteSettingStruct(record);
        return writeFile(QStringLiteral("good.kvxml"), bytes);
    }

    void stop(int signal = SIGTERM)
    {
        if (!program || program->state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(program->processId()), signal);
        QVERIFY2(program->waitForFinished(StartTimeoutMs), "the program did not end");
        const QByteArray errors = program->readAllStandardError();
        QVERIFY2(program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0, errors.constData());
    }

private slots:
    void init()
    {
        if (qgetenv("KELVANE_IN_NETNS") != "1")
            QFAIL("starts the program, which opens sockets: run inside scripts/netns.sh");
        store = std::make_unique<TemporaryStore>();
        listener = std::make_unique<QUdpSocket>();
        QVERIFY(listener->bind(QHostAddress::AnyIPv4, ArtnetPort,
                               QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        const int on = 1;
        QCOMPARE(::setsockopt(int(listener->socketDescriptor()), SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on), 0);
        sender = std::make_unique<QUdpSocket>();
        QVERIFY(sender->bind(TestAddress, ArtnetPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        timeCodes.clear();
        pollReplies.clear();
        childFileLimit.reset();
    }

    void cleanup()
    {
        if (program && program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished();
        }
        program.reset();
        listener.reset();
        sender.reset();
        store.reset();
    }

    void systemTimeAt25FpsSendsTheClock()
    {
        setSettings({{"FrameFormat", 0}});
        start({"systemtime", "25fps"});
        QVERIFY2(waitForTimeCodes(), "no ArtTimeCode");
        timeCodes.clear();
        QElapsedTimer elapsed;
        elapsed.start();
        wait(3000);
        const double seconds = elapsed.elapsed() / 1000.0;

        QList<int> values;
        for (const TimeCodePacket &packet : timeCodes) {
            QCOMPARE(packet.bytes.size(), 20);
            QCOMPARE(packet.bytes.toHex().left(28), QByteArray("4172742d4e6574000097000e0000"));
            QCOMPARE(packet.type(), 1);
            QVERIFY(packet.frame() < 25);
            QCOMPARE(int(quint8(packet.bytes[19])), 0);
            const QTime code(packet.hours(), packet.minutes(), packet.seconds(), packet.frame() * 40);
            const int difference = qAbs(code.msecsTo(packet.received));
            QVERIFY2(qMin(difference, 86400000 - difference) < 2000,
                     qPrintable(code.toString() + " received at " + packet.received.toString()));
            values << ((packet.hours() * 60 + packet.minutes()) * 60 + packet.seconds()) * 25 + packet.frame();
        }
        // Every frame once, in order: one datagram per value on this network,
        // none repeated (across midnight too), and none skipped, unless the
        // program stood still: system time keeps to the clock, so a thread
        // (or a whole machine) held past a frame's end leaves that frame out,
        // and the value after the gap comes as much later. A value on time
        // that skips a frame is a fault of the program.
        constexpr int FramesPerDay = 86400 * 25;
        constexpr qint64 FrameMs = 40;
        QVERIFY2(values.size() >= seconds * 20, qPrintable(QStringLiteral("%1 values in %2 s").arg(values.size()).arg(seconds)));
        for (int i = 1; i < values.size(); ++i) {
            const int step = (values[i] - values[i - 1] + FramesPerDay) % FramesPerDay;
            const qint64 iGapMs = (timeCodes[i].iKernelNs - timeCodes[i - 1].iKernelNs) / 1000000;
            const QString sStep = QStringLiteral("frame %1 followed by %2 after %3 ms")
                                      .arg(values[i - 1]).arg(values[i]).arg(iGapMs);
            QVERIFY2(step == 1 || (step > 1 && iGapMs > step * FrameMs - FrameMs / 2), qPrintable(sStep));
            if (step > 1)
                qInfo("left out while the program stood still: %s", qPrintable(sStep));
        }

        stop();
        QCOMPARE(SettingsStore().value("FrameFormat").toInt(), 0);
    }

    void dmxChannel8TogglesPlayOnlyWhenRemoteControlIsOn_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void dmxChannel8TogglesPlayOnlyWhenRemoteControlIsOn()
    {
        QFETCH(bool, enabled);
        // Universe 1 in the settings is SubUni 0, Net 0 on the wire.
        setSettings({{"dmx_in_enabled", enabled ? 1 : 0}, {"dmx_in_universe", 1}});
        start({"systemtime"});
        QVERIFY2(waitForTimeCodes(), "no ArtTimeCode");

        // Held high: pauses once (system time then holds its output).
        sendDmx(0, {{8, 255}}, 3000);
        timeCodes.clear();
        sendDmx(0, {{8, 255}}, 1500);
        if (enabled) {
            QVERIFY2(timeCodes.isEmpty(), "still sending while paused");
            // Low, then high again: plays again.
            sendDmx(0, {{8, 0}}, 500);
            sendDmx(0, {{8, 255}}, 500);
            timeCodes.clear();
            QVERIFY2(waitForTimeCodes(5000), "did not play again");
        } else {
            QVERIFY2(timeCodes.size() > 5, "remote control acted while switched off");
        }
        // The node announces an input port only while remote control is on.
        const QByteArray reply = pollReply();
        QCOMPARE(reply.size(), 240);
        QCOMPARE(int(quint8(reply[173])), enabled ? 1 : 0);
        stop();
    }

    void placeFromTheCommandLineOutlivesTheStartUpReset()
    {
        setSettings({{"start_hour_1", 10}, {"start_minute_1", 20}}); // place 2
        start({"p2", "30fps"});
        QVERIFY2(waitForTimeCodes(), "no ArtTimeCode");
        const TimeCodePacket &first = timeCodes.first();
        QCOMPARE(first.hours(), 10);
        QCOMPARE(first.minutes(), 20);
        QCOMPARE(first.type(), 3);
        stop();
    }

    void artnetOptionOverridesTheStoredSwitch_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("sends");
        QTest::newRow("noartnet over on") << 1 << "noartnet" << false;
        QTest::newRow("artnet over off") << 0 << "artnet" << true;
        QTest::newRow("stored off") << 0 << "" << false;
    }
    void artnetOptionOverridesTheStoredSwitch()
    {
        QFETCH(int, stored);
        QFETCH(QString, option);
        QFETCH(bool, sends);
        setSettings({{"artnet_protocol_on", stored}});
        QStringList arguments{"systemtime"};
        if (!option.isEmpty())
            arguments << option;
        start(arguments);
        // The node answers polls whether or not it sends time code.
        QVERIFY2(!pollReply().isEmpty(), "the node did not come up");
        wait(2000);
        QCOMPARE(!timeCodes.isEmpty(), sends);
        stop();
        // The override lasts for this run only.
        QCOMPARE(SettingsStore().value("artnet_protocol_on").toInt(), stored);
    }

    // A technician on an offline show network expects nothing sent: with
    // noupdatecheck the check is not even claimed.
    void startUpUpdateCheck_data()
    {
        QTest::addColumn<bool>("noUpdateCheck");
        QTest::newRow("default") << false;
        QTest::newRow("noupdatecheck") << true;
    }
    void startUpUpdateCheck()
    {
        QFETCH(bool, noUpdateCheck);
        QStringList arguments{"systemtime"};
        if (noUpdateCheck)
            arguments << "noupdatecheck";
        start(arguments);
        QVERIFY2(waitForTimeCodes(), "no ArtTimeCode");
        // The request itself waits 30 s after the claim; the program ends before.
        stop();
        QCOMPARE(SettingsStore().contains("UpdateCheckLast"), !noUpdateCheck);
    }

    // The show's frame rate is written back as read at start (24 fps where
    // none is stored): a frame-rate start option is for this run only, with
    // or without a window.
    void signalsEndTheProgramCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("SIGTERM") << int(SIGTERM) << QStringList{"systemtime"};
        QTest::newRow("SIGINT") << int(SIGINT) << QStringList{"systemtime"};
        QTest::newRow("SIGTERM, 25fps") << int(SIGTERM) << QStringList{"systemtime", "25fps"};
        QTest::newRow("headless, SIGTERM, 25fps") << int(SIGTERM) << QStringList{"headless", "systemtime", "25fps"};
    }
    void signalsEndTheProgramCleanly()
    {
        QFETCH(int, signal);
        QFETCH(QStringList, arguments);
        start(arguments);
        QVERIFY2(waitForTimeCodes(), "no ArtTimeCode");
        QVERIFY(!SettingsStore().contains("FrameFormat"));
        stop(signal);
        QCOMPARE(SettingsStore().value("FrameFormat"), QVariant(QStringLiteral("0")));
    }

    // Verbose, with standard output a pipe that is full and that nobody
    // reads: the diagnostic lines wait, the time code, the answers and the
    // end do not.
    void stalledOutputHoldsNothingElse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("window") << QStringList{"systemtime", "verbose"};
        // Its state lines are written from the main thread, which also
        // takes the signal that ends it.
        QTest::newRow("headless") << QStringList{"headless", "systemtime", "verbose"};
    }
    void stalledOutputHoldsNothingElse()
    {
        QFETCH(QStringList, arguments);
        const QString sPipe = store->path() + QStringLiteral("/stalled");
        QCOMPARE(::mkfifo(QFile::encodeName(sPipe).constData(), 0600), 0);
        const int iPipe = ::open(QFile::encodeName(sPipe).constData(), O_RDWR | O_NONBLOCK); // never read
        QVERIFY(iPipe >= 0);
        const QByteArray filler = QByteArray(4095, 'x') + '\n';
        while (::write(iPipe, filler.constData(), size_t(filler.size())) > 0) {
        }
        start(arguments, sPipe);
        const bool bSending = waitForTimeCodes();
        const bool bAnswering = !pollReply().isEmpty();
        stop();
        ::close(iPipe);
        QVERIFY2(bSending, "no ArtTimeCode");
        QVERIFY2(bAnswering, "no ArtPollReply");
    }

    // "kelvane ... verbose | head -2": the reader takes two lines and goes.
    // The next line finds no reader; that costs the line, not the program.
    void aClosedOutputCostsLinesOnly_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("window") << QStringList{"systemtime", "verbose"};
        QTest::newRow("headless") << QStringList{"headless", "systemtime", "verbose"};
    }
    void aClosedOutputCostsLinesOnly()
    {
        QFETCH(QStringList, arguments);
        int ends[2];
        QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
        start(arguments, QString(), ends[1]);
        ::close(ends[1]);
        QByteArray head;
        char c = 0;
        while (head.count('\n') < 2 && ::read(ends[0], &c, 1) == 1)
            head += c;
        ::close(ends[0]);
        QCOMPARE(head.count('\n'), 2);

        // Polls make the node write lines to the closed pipe.
        QVERIFY2(!pollReply().isEmpty(), "no ArtPollReply after the reader went");
        timeCodes.clear();
        wait(1000);
        QVERIFY2(!timeCodes.isEmpty(), "no ArtTimeCode after the reader went");
        QVERIFY2(!pollReply().isEmpty(), "no ArtPollReply after the reader went");
        QCOMPARE(program->state(), QProcess::Running);
        stop();
    }

    void versionAndHelpNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version") << "version" << "ArtnetKelvane";
        QTest::newRow("help") << "help" << "headless      - ";
    }
    void versionAndHelpNeedNoDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        start({option});
        QVERIFY2(finishes(), "did not end");
        QCOMPARE(program->exitCode(), 0);
        const QByteArray output = program->readAllStandardOutput();
        QVERIFY2(output.contains(expected.toLatin1()), output.constData());
    }

    void headlessSendsAnswersAndObeysRemoteControl()
    {
        setSettings({{"dmx_in_enabled", 1}, {"dmx_in_universe", 1}, {"FrameFormat", 1}});
        start({"headless", "systemtime"});
        QVERIFY2(waitForTimeCodes(), qPrintable("no ArtTimeCode: " + program->readAllStandardError()));
        QCOMPARE(timeCodes.first().type(), 1);
        const QByteArray reply = pollReply();
        QCOMPARE(reply.size(), 240);
        QCOMPARE(int(quint8(reply[173])), 1);

        sendDmx(0, {{8, 255}}, 3000);
        timeCodes.clear();
        sendDmx(0, {{8, 255}}, 1500);
        QVERIFY2(timeCodes.isEmpty(), "still sending after the remote control paused it");
        // Channel 1 high: 24 fps for this run; the show's 25 fps stays stored.
        sendDmx(0, {{1, 255}}, 1500);

        stop(SIGINT);
        QCOMPARE(SettingsStore().value("FrameFormat").toInt(), 1);
        const QByteArray output = program->readAllStandardOutput();
        QVERIFY2(output.contains("system time started\n"), output.constData());
        QVERIFY2(output.contains("paused\n"), output.constData());
        QVERIFY2(output.contains("frame rate 24 fps\n"), output.constData());
    }

    // The first thing a user does: a service and a second instance on the
    // same computer, both on system time at the same rate. Each logs the
    // other, also without verbose.
    void twoInstancesOnOneComputerSeeEachOther()
    {
        setSettings({{"FrameFormat", 1}});
        start({"headless", "systemtime"});
        QVERIFY2(waitForTimeCodes(), qPrintable("no ArtTimeCode: " + program->readAllStandardError()));
        std::unique_ptr<QProcess> first = std::move(program);
        start({"headless", "systemtime"});
        const QByteArray expected = "Art-Net TIMECODE from another source: this computer, 25 fps, ";
        QByteArray firstOutput;
        QByteArray secondOutput;
        QElapsedTimer timer;
        timer.start();
        while ((!firstOutput.contains(expected) || !secondOutput.contains(expected)) && timer.elapsed() < StartTimeoutMs) {
            wait(100);
            firstOutput += first->readAllStandardOutput();
            secondOutput += program->readAllStandardOutput();
        }
        stop();
        program = std::move(first);
        stop();
        QVERIFY2(firstOutput.contains(expected), firstOutput.constData());
        QVERIFY2(secondOutput.contains(expected), secondOutput.constData());
        QCOMPARE(firstOutput.count(expected), 1);
    }

    void headlessEndsWithAPlaceThatExitsAtItsEnd()
    {
        // Place 1: keys count from 0.
        setSettings({{"end_seconds_0", 1}, {"end_hour_0", 0}, {"end_minute_0", 0}, {"exits_at_end_0", 1}});
        start({"headless", "p1"});
        QVERIFY2(finishes(), "did not end at the end code");
        QCOMPARE(program->exitCode(), 0);
        const QByteArray output = program->readAllStandardOutput();
        QVERIFY2(output.contains("place 1 started\n"), output.constData());
        QVERIFY2(output.contains("place 1 reached its end code\n"), output.constData());
    }

    void badImportEndsTheStartAndChangesNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("contents"); // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("headless, not XML") << QStringList{"headless"} << QByteArray("<x") << "not a valid Kelvane XML file";
        QTest::newRow("window, wrong root") << QStringList{} << QByteArray("<x/>") << "not a valid Kelvane XML file";
        QTest::newRow("headless, missing file") << QStringList{"headless"} << QByteArray() << "could not be read";
        // Opened, it would wait for a writer for ever.
        QTest::newRow("headless, FIFO") << QStringList{"headless"} << QByteArray("fifo")
                                        << "could not be read!\nIt is not a regular file.";
    }
    void badImportEndsTheStartAndChangesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        setSettings({{"start_hour_2", 5}, {"FrameFormat", 3}});
        const QVariantMap before = storeContents();
        QString sPath = contents.isEmpty() ? store->path() + QStringLiteral("/none.kvxml")
                                           : writeFile(QStringLiteral("bad.kvxml"), contents);
        if (contents == "fifo") {
            sPath = store->path() + QStringLiteral("/show.kvxml");
            QCOMPARE(::mkfifo(QFile::encodeName(sPath).constData(), 0600), 0);
        }
        start(arguments + QStringList{"import", sPath});
        QVERIFY2(finishes(), "did not end");
        QVERIFY(program->exitCode() != 0);
        const QByteArray errors = program->readAllStandardError();
        QVERIFY2(errors.contains(message.toLatin1()) && errors.contains(sPath.toLocal8Bit()), errors.constData());
        QCOMPARE(storeContents(), before);
    }

    // A sound file and a full disk: the start ends with the reason, and the
    // store keeps the old show whole (places and playlist alike).
    void importOntoAFullDiskEndsTheStartAndKeepsTheStore()
    {
        setSettings({{"start_hour_2", 5}, {"playlist_count", 2}, {"playlist_enabled", 1}, {"playlist_place_0", 3},
                     {"playlist_place_1", 3}, {"FrameFormat", 1}});
        const QVariantMap before = storeContents();
        const QString sStoreFile = SettingsStore().fileName();

        PlacesLayout::apply(PlacesLayout::DefaultPlaces, PlacesLayout::DefaultPerLine);
        SettingStruct record;
        record.stItems.resize(size_t(iCountOfPlaces));
        record.stItems[2].StartHour = 7;
        Playlist playlist(false);
        for (int n = 0; n < 30; ++n) {
            PlaylistStructItem stItem;
            stItem.stTime.iPlace = 1;
            stItem.stTime.iHour = qint8(n % 24);
            playlist.appendItem(stItem);
        }
        const QString sPath = writeFile(QStringLiteral("show.kvxml"),
                                        ConfigFileBytes(CreateConfigDocument(QStringLiteral("show.kvxml"), record, &playlist)));
        QVERIFY(!sPath.isEmpty());

        childFileLimit = rlim_t(QFileInfo(sStoreFile).size() + 400);
        start({"headless", "import", sPath});
        QVERIFY2(finishes(), "did not end");
        const QByteArray errors = program->readAllStandardError();
        QVERIFY2(program->exitCode() != 0, errors.constData());
        QVERIFY2(errors.contains("The settings could not be stored in " + sStoreFile.toLocal8Bit() + "!\n")
                     && errors.contains("The file " + sPath.toLocal8Bit() + " was not imported."),
                 errors.constData());
        QCOMPARE(storeContents(), before);
    }

    void importAppliesTheFileAtStart_data()
    {
        QTest::addColumn<bool>("headless");
        QTest::newRow("headless") << true;
        QTest::newRow("window") << false;
    }
    void importAppliesTheFileAtStart()
    {
        QFETCH(bool, headless);
        const QString sPath = writeGoodConfigFile();
        QVERIFY(!sPath.isEmpty());
        QStringList arguments{"import", sPath, "p2"};
        if (headless)
            arguments << "headless";
        start(arguments);
        QVERIFY2(waitForTimeCodes(), qPrintable("no ArtTimeCode: " + program->readAllStandardError()));
        QCOMPARE(timeCodes.first().hours(), 7);
        QCOMPARE(timeCodes.first().minutes(), 8);
        stop();
        QCOMPARE(SettingsStore().value("start_hour_1").toInt(), 7); // place 2
    }

    // The listener is off by default; switched on, it drives the headless
    // program from loopback, which is allowed when no sender is listed.
    // Switched on in the settings, or by the start options alone: a box
    // without a window needs no hand-edited settings file.
    void headlessObeysOsc_data()
    {
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("settings") << QVariantMap{{"osc_enabled", 1}, {"osc_port", 9123}} << QStringList{};
        QTest::newRow("start options")
            << QVariantMap{{"osc_enabled", 0}, {"osc_allowed", "10.0.0.0/8"}}
            << QStringList{"osc", "oscport", "9123", "oscfrom", "127.0.0.1"};
    }
    void headlessObeysOsc()
    {
        QFETCH(QVariantMap, settings);
        QFETCH(QStringList, arguments);
        setSettings(settings);
        const QVariantMap before = storeContents();
        start(QStringList{"headless", "systemtime", "25fps"} + arguments);
        QVERIFY2(waitForTimeCodes(), qPrintable("no ArtTimeCode: " + program->readAllStandardError()));
        QUdpSocket osc;
        QElapsedTimer timer;
        timer.start();
        bool bMoved = false;
        while (!bMoved && timer.elapsed() < StartTimeoutMs) {
            timeCodes.clear();
            osc.writeDatagram(oscMessage("/kelvane/goto", "01:02:03:04"), QHostAddress::LocalHost, 9123);
            wait(300);
            for (const TimeCodePacket &packet : std::as_const(timeCodes))
                bMoved = bMoved || (packet.hours() == 1 && packet.minutes() == 2);
        }
        QVERIFY2(bMoved, "the time code did not go to 01:02:03:04");
        stop();
        const QByteArray output = program->readAllStandardOutput();
        QVERIFY2(output.contains("time code started from a given code\n"), output.constData());
        // The start options are for this run only.
        for (const char *sKey : {"osc_enabled", "osc_port", "osc_allowed"})
            QCOMPARE(SettingsStore().value(sKey), before.value(sKey));
    }

    // A service chooses where its time code goes without a window: to the
    // targets given, and to no broadcast address.
    void headlessSendsToTheTargetsOfItsStartOptions()
    {
        const QHostAddress target(QStringLiteral("127.0.0.2"));
        QUdpSocket atTarget;
        QVERIFY(atTarget.bind(target, ArtnetPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        setSettings({{"FrameFormat", 1}});
        start({"headless", "systemtime", "targets", "127.0.0.2", "interface", "10.20.0.0"});
        QElapsedTimer timer;
        timer.start();
        int iReceived = 0;
        while (iReceived < 10 && timer.elapsed() < StartTimeoutMs) {
            QTest::qWait(20);
            while (atTarget.hasPendingDatagrams())
                iReceived += isArtnet(atTarget.receiveDatagram().data(), 0x9700) ? 1 : 0;
        }
        QVERIFY2(iReceived >= 10, qPrintable("no ArtTimeCode at the target: " + program->readAllStandardError()));
        wait(200);
        QVERIFY(timeCodes.isEmpty()); // nothing broadcast
        stop();
        QVERIFY(!SettingsStore().contains("artnet_targets")); // for this run only
    }

    void headlessCannotStartWithUnusableNetworkOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QString>("message");
        QTest::newRow("a name among the targets")
            << QStringList{"targets", "10.0.0.5,console"} << QVariantMap() << "targets \"10.0.0.5,console\"";
        QTest::newRow("no such interface") << QStringList{"interface", "172.16.0.0"} << QVariantMap()
                                           << "no network interface on 172.16.0.0";
        QTest::newRow("an OSC port out of range") << QStringList{"osc", "oscport", "70000"} << QVariantMap()
                                                  << "oscport \"70000\" is no UDP port from 1 to 65535";
        QTest::newRow("a name among the OSC senders") << QStringList{"oscfrom", "desk"} << QVariantMap()
                                                      << "oscfrom \"desk\"";
        QTest::newRow("hand-edited store") << QStringList{}
                                           << QVariantMap{{"artnet_targets_on", true}, {"artnet_targets", "10.0.0.*"}}
                                           << "time code targets: \"10.0.0.*\"";
    }
    void headlessCannotStartWithUnusableNetworkOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QVariantMap, settings);
        QFETCH(QString, message);
        setSettings(settings);
        const QVariantMap before = storeContents();
        start(QStringList{"headless", "systemtime"} + arguments);
        QVERIFY2(finishes(), "did not end");
        QCOMPARE(program->exitCode(), 1);
        const QByteArray errors = program->readAllStandardError();
        QVERIFY2(errors.contains("Kelvane cannot start: " + message.toUtf8()), errors.constData());
        QVERIFY(timeCodes.isEmpty());
        QCOMPARE(storeContents(), before);
    }

    // The state a bundle asks for after its commands is the state they
    // made, time code included, not the one before them.
    void bundleStateFollowsItsCommands()
    {
        setSettings({{"osc_enabled", 1}, {"osc_port", 9126}, {"start_hour_1", 7}});
        start({"headless", "systemtime", "25fps"});
        QVERIFY2(waitForTimeCodes(), qPrintable("no ArtTimeCode: " + program->readAllStandardError()));
        const QList<QByteArray> cases = {
            oscBundle({oscMessage("/kelvane/fps/30"), oscMessage("/kelvane/place/[2]"), oscMessage("/kelvane/state")}),
            oscBundle({oscMessage("/kelvane/goto", "01:02:03:04"), oscMessage("/kelvane/state")}),
            oscBundle({oscMessage("/kelvane/frozen", 1), oscMessage("/kelvane/playing", 0),
                       oscMessage("/kelvane/state")}),
        };
        QStringList replies;
        for (const QByteArray &bundle : cases) {
            // A client of its own each: one client gets a few answers a second.
            QUdpSocket osc;
            QVERIFY(osc.bind(QHostAddress::LocalHost, 0));
            QVERIFY(osc.writeDatagram(bundle, QHostAddress::LocalHost, 9126) == bundle.size());
            QElapsedTimer timer;
            timer.start();
            while (!osc.hasPendingDatagrams() && timer.elapsed() < StartTimeoutMs)
                wait(20);
            QVERIFY2(osc.hasPendingDatagrams(), "no answer");
            replies << stateOf(osc.receiveDatagram().data());
        }
        stop();
        QVERIFY2(replies.value(0).startsWith("07:00:00:") && replies.value(0).endsWith(" 30 playing 0 2"),
                 qPrintable(replies.join(" | ")));
        QVERIFY2(replies.value(1).startsWith("01:02:03:") && replies.value(1).endsWith(" 30 playing 0 -1"),
                 qPrintable(replies.join(" | ")));
        QVERIFY2(replies.value(2).endsWith(" 30 paused 1 -1"), qPrintable(replies.join(" | ")));
    }

    // "ulimit -n 16": a clear word and an end, where the threads' event
    // loops once ended the process without one.
    void tooFewOpenFilesEndTheStartWithAWord_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("window") << QStringList{"systemtime"};
        QTest::newRow("headless") << QStringList{"headless", "systemtime"};
    }
    void tooFewOpenFilesEndTheStartWithAWord()
    {
        QFETCH(QStringList, arguments);
        setSettings({{"osc_enabled", 1}, {"osc_port", 9127}});
        start(arguments, QString(), -1, 16);
        QVERIFY2(finishes(), "did not end");
        QCOMPARE(program->exitCode(), 1);
        const QByteArray errors = program->readAllStandardError();
        QVERIFY2(errors.contains("Kelvane cannot start: the limit of open files of the process (ulimit -n, now 16)"),
                 errors.constData());
    }

    void headlessCannotStartWhenItsOscPortIsTaken()
    {
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 9124));
        setSettings({{"osc_enabled", 1}, {"osc_port", 9124}});
        const QVariantMap before = storeContents();
        start({"headless"});
        QVERIFY2(finishes(), "did not end");
        QVERIFY(program->exitCode() != 0);
        const QByteArray errors = program->readAllStandardError();
        QVERIFY2(errors.contains("Kelvane cannot start: OSC"), errors.constData());
        QCOMPARE(storeContents(), before);
    }

    // The "import" start option hands the file's OSC settings to the
    // listener: here a port another program holds, so the start fails.
    void importedOscSettingsReachTheListener()
    {
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 9125));
        PlacesLayout::apply(PlacesLayout::DefaultPlaces, PlacesLayout::DefaultPerLine);
        SettingStruct record;
        record.stItems.resize(size_t(iCountOfPlaces));
        record.stOsc = {true, 9125, QString()};
        const QString sPath = writeFile(QStringLiteral("osc.kvxml"),
                                        ConfigFileBytes(CreateConfigDocument(QStringLiteral("osc.kvxml"), record, nullptr)));
        start({"import", sPath, "headless"});
        QVERIFY2(finishes(), "did not end");
        QVERIFY(program->exitCode() != 0);
        const QByteArray errors = program->readAllStandardError();
        QVERIFY2(errors.contains("Kelvane cannot start: OSC") && errors.contains("9125"), errors.constData());
        QCOMPARE(SettingsStore().value("osc_port").toInt(), 9125);
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
