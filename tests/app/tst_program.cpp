// The real program in the private network namespace, watched from a second
// socket on the test network kvtest0 (192.168.1.10/24).
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "config/SettingsStore.h"
#include "showfile/ConfigFile.h"
#include "StoreFixture.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTime>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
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

// An OSC message with one string argument, padded to four bytes each.
QByteArray oscMessage(const QByteArray &sAddress, const QByteArray &sArgument)
{
    auto padded = [](QByteArray bytes) {
        bytes += '\0';
        while (bytes.size() % 4)
            bytes += '\0';
        return bytes;
    };
    return padded(sAddress) + padded(",s") + padded(sArgument);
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

    void start(const QStringList &arguments, const QString &sOutputFile = QString())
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
        program->start();
        QVERIFY2(program->waitForStarted(StartTimeoutMs), qPrintable(program->errorString()));
    }

    // Reads everything that arrived until now.
    void drain()
    {
        while (listener->hasPendingDatagrams()) {
            const QNetworkDatagram datagram = listener->receiveDatagram();
            // The kvtest1 copies come from 10.20.30.40; count each value once.
            if (isArtnet(datagram.data(), 0x9700) && QHostAddress(datagram.senderAddress().toIPv4Address()) == TestAddress)
                timeCodes << TimeCodePacket{datagram.data(), QTime::currentTime()};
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
        sender = std::make_unique<QUdpSocket>();
        QVERIFY(sender->bind(TestAddress, ArtnetPort, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        timeCodes.clear();
        pollReplies.clear();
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
        // none skipped, none repeated (across midnight too).
        constexpr int FramesPerDay = 86400 * 25;
        QVERIFY2(values.size() >= seconds * 20, qPrintable(QStringLiteral("%1 values in %2 s").arg(values.size()).arg(seconds)));
        for (int i = 1; i < values.size(); ++i) {
            const int step = (values[i] - values[i - 1] + FramesPerDay) % FramesPerDay;
            QVERIFY2(step == 1, qPrintable(QStringLiteral("frame %1 followed by %2").arg(values[i - 1]).arg(values[i])));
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

    void signalsEndTheProgramCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalsEndTheProgramCleanly()
    {
        QFETCH(int, signal);
        setSettings({{"FrameFormat", 2}});
        start({"systemtime"});
        QVERIFY2(waitForTimeCodes(), "no ArtTimeCode");
        SettingsStore().remove("FrameFormat");
        stop(signal);
        QCOMPARE(SettingsStore().value("FrameFormat").toInt(), 2);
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
        // Channel 1 high: 30 fps, stored at the end as Quit stores it.
        sendDmx(0, {{1, 255}}, 1500);

        SettingsStore().remove("FrameFormat");
        stop(SIGINT);
        QCOMPARE(SettingsStore().value("FrameFormat").toInt(), 0);
        const QByteArray output = program->readAllStandardOutput();
        QVERIFY2(output.contains("system time started\n"), output.constData());
        QVERIFY2(output.contains("paused\n"), output.constData());
        QVERIFY2(output.contains("frame rate 24 fps\n"), output.constData());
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
    }
    void badImportEndsTheStartAndChangesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        setSettings({{"start_hour_2", 5}, {"FrameFormat", 3}});
        const QVariantMap before = storeContents();
        const QString sPath = contents.isEmpty() ? store->path() + QStringLiteral("/none.kvxml")
                                                 : writeFile(QStringLiteral("bad.kvxml"), contents);
        start(arguments + QStringList{"import", sPath});
        QVERIFY2(finishes(), "did not end");
        QVERIFY(program->exitCode() != 0);
        const QByteArray errors = program->readAllStandardError();
        QVERIFY2(errors.contains(message.toLatin1()) && errors.contains(sPath.toLocal8Bit()), errors.constData());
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
    void headlessObeysOsc()
    {
        setSettings({{"osc_enabled", 1}, {"osc_port", 9123}});
        start({"headless", "systemtime", "25fps"});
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
