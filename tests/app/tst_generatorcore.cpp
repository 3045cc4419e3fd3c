// The core's wiring from clock to wire, without a window and without a
// socket: a manual clock drives the calculator in its real thread and the
// node hands its datagrams to a sink.
#include "app/core/CommandLine.h"
#include "app/core/DescriptorLimit.h"
#include "app/core/GeneratorCore.h"
#include "app/core/StartupImport.h"
#include "app/core/WorkerThreads.h"
#include "base/PlaceCode.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "config/SettingsStore.h"
#include "osc/OscListener.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistPersistence.h"
#include "showfile/ConfigFile.h"
#include "base/TimeCode.h"
#include "ManualClock.h"
#include "StoreFixture.h"
#include "tools/ArtnetDatagrams.h"

#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

#include <memory>

namespace {
const QHostAddress Broadcast(QStringLiteral("10.255.255.255"));

QNetworkAddressEntry entry(const char *pIp, const char *pMask, const char *pBroadcast)
{
    QNetworkAddressEntry result;
    result.setIp(QHostAddress(QLatin1String(pIp)));
    result.setNetmask(QHostAddress(QLatin1String(pMask)));
    result.setBroadcast(QHostAddress(QLatin1String(pBroadcast)));
    return result;
}

// What the node sent, collected from its thread.
class Wire
{
public:
    artnet::DatagramSink sink()
    {
        return [this](const QByteArray &datagram, const QHostAddress &destination) {
            QString sHoldAt;
            {
                const QMutexLocker locker(&mutex);
                sent.append({datagram, destination});
                sentAt.append(Clock::current().monotonicNanos());
                sHoldAt = sHeldCode;
            }
            if (!sHoldAt.isEmpty() && codeOf(datagram) == sHoldAt) {
                entered.release();
                held.tryAcquire(1, 10000);
            }
        };
    }
    // The sender's thread waits in the wire once it has sent this code
    // ("hh:mm:ss:ff/type"), until release().
    void holdAt(const QString &sCode)
    {
        const QMutexLocker locker(&mutex);
        sHeldCode = sCode;
    }
    bool waitUntilHeld() { return entered.tryAcquire(1, 10000); }
    void release() { held.release(); }
    // "hh:mm:ss:ff/type" of every ArtTimeCode so far.
    QStringList timeCodes() const
    {
        const QMutexLocker locker(&mutex);
        QStringList codes;
        for (const auto &[datagram, destination] : sent) {
            const QString sCode = codeOf(datagram);
            if (!sCode.isEmpty())
                codes << sCode;
        }
        return codes;
    }
    // When the first ArtTimeCode of this code went out, on the monotonic
    // clock; -1 when none did.
    qint64 firstSentAt(const QString &sCode) const
    {
        const QMutexLocker locker(&mutex);
        for (qsizetype i = 0; i < sent.size(); ++i)
            if (codeOf(sent.at(i).first) == sCode)
                return sentAt.at(i);
        return -1;
    }
    QList<QHostAddress> destinations() const
    {
        const QMutexLocker locker(&mutex);
        QList<QHostAddress> list;
        for (const auto &[datagram, destination] : sent)
            list << destination;
        return list;
    }

private:
    // "hh:mm:ss:ff/type" of an ArtTimeCode, else empty.
    static QString codeOf(const QByteArray &datagram)
    {
        if (datagram.size() != 20 || quint8(datagram[9]) != 0x97)
            return QString();
        return QStringLiteral("%1:%2:%3:%4/%5")
            .arg(int(quint8(datagram[17])), 2, 10, QLatin1Char('0'))
            .arg(int(quint8(datagram[16])), 2, 10, QLatin1Char('0'))
            .arg(int(quint8(datagram[15])), 2, 10, QLatin1Char('0'))
            .arg(int(quint8(datagram[14])), 2, 10, QLatin1Char('0'))
            .arg(int(quint8(datagram[18])));
    }

    mutable QMutex mutex;
    QList<std::pair<QByteArray, QHostAddress>> sent;
    QList<qint64> sentAt;
    QString sHeldCode;
    QSemaphore entered;
    QSemaphore held;
};

// Universe on the wire with one channel (1-based) held high.
QByteArray dmxPressing(quint16 iUniverse, int iChannel)
{
    QByteArray datagram = ArtnetDatagrams::artDmx(iUniverse, 32, 32, 0);
    for (int i = 18; i < datagram.size(); ++i)
        datagram[i] = 0;
    datagram[18 + iChannel - 1] = char(255);
    return datagram;
}
}

class TestGeneratorCore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<ScopedClock> installed;
    std::unique_ptr<Wire> wire;
    std::unique_ptr<GeneratorCore> core;

    GeneratorCore &startCore()
    {
        GeneratorCoreOptions options;
        options.network = NetworkSeam{
            {{QStringLiteral("test0"), QStringLiteral("02:00:00:00:00:01"),
              {entry("10.0.0.5", "255.0.0.0", "10.255.255.255")}}},
            wire->sink()};
        core = std::make_unique<GeneratorCore>(options);
        core->start();
        return *core;
    }

    // As the listener emits a command of an allowed sender: no socket needed.
    void oscCommand(OscAction action, int iValue = -1, TimeCode stTimeCode = {})
    {
        OscCommand stCommand;
        stCommand.action = action;
        stCommand.iPlace = iValue;
        stCommand.iFrameFormat = iValue;
        stCommand.stTimeCode = stTimeCode;
        OscListener *listener = core->oscListener();
        QVERIFY(listener);
        QMetaObject::invokeMethod(listener, [listener, stCommand] { emit listener->signalCommand(stCommand); });
    }

    // A place selection from one of the three remote sources.
    void selectFrom(const QString &sSource, int iPlace)
    {
        if (sSource == "osc")
            oscCommand(OscAction::SelectPlace, iPlace);
        else if (sSource == "dmx")
            core->performDmxCommand({DmxRemoteControl::Action::SelectPlace, iPlace});
        else
            core->activatePlaylistItem(iPlace + 1);
    }

    // The first place the calculator confirms from now on.
    int nextConfirmedPlace(QSignalSpy &spy)
    {
        if (spy.isEmpty() && !spy.wait(5000))
            return PlaceCode::None - 100;
        return spy.takeFirst().at(0).toInt();
    }

private slots:
    void init()
    {
        store = std::make_unique<TemporaryStore>();
        PlacesLayout::apply(9, 5);
        clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 12, 15), QTime(12, 0)));
        installed = std::make_unique<ScopedClock>(*clock);
        wire = std::make_unique<Wire>();
    }
    void cleanup()
    {
        core.reset();
        WorkerThreads::setStarter({});
        QVERIFY(WorkerThreads::waitForAll(10000));
        installed.reset();
        store.reset();
    }

    void storedFrameFormatGoesOnTheWire_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("sent");
        QTest::newRow("24") << QVariant(0) << "12:00:01:00/0";
        QTest::newRow("25") << QVariant(1) << "12:00:01:00/1";
        // 12 hours of drop-frame labels are 43.2 ms shorter than the clock's.
        QTest::newRow("30 Drop") << QVariant(2) << "12:00:01:01/2";
        QTest::newRow("30") << QVariant(3) << "12:00:01:00/3";
        QTest::newRow("7 keeps 24") << QVariant(7) << "12:00:01:00/0";
        // Read 32 bits wide, 2^32 + 1 wrapped to 25 fps.
        QTest::newRow("2^32 + 1 keeps 24") << QVariant("4294967297") << "12:00:01:00/0";
    }
    void storedFrameFormatGoesOnTheWire()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, sent);
        SettingsStore().setValue("FrameFormat", stored);
        startCore().selectPlace(PlaceCode::SystemTime);
        QTRY_COMPARE(core->selectedPlace(), PlaceCode::SystemTime);
        clock->advance(1000);
        clock->wakeDue();
        QTRY_VERIFY(wire->timeCodes().contains(sent));
        QVERIFY(wire->destinations().contains(Broadcast));
    }

    // "p1" on the command line with place 1 at its default 00:00:00: the
    // first ArtTimeCode is 00:00:00:00, although the paused calculator
    // worked that value out already.
    void placeFromTheCommandLineSendsItsFirstFrame_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("24fps") << int(Fps24);
        QTest::newRow("30drop") << int(Fps30Drop);
    }
    void placeFromTheCommandLineSendsItsFirstFrame()
    {
        QFETCH(int, format);
        startCore();
        CommandLineStruct stCommandLine;
        stCommandLine.bHasFrameFormat = true;
        stCommandLine.iFrameFormat = format;
        stCommandLine.bHasPlace = true;
        stCommandLine.iPlace = 0;
        core->applyStartOptions(stCommandLine);
        QTRY_COMPARE(core->selectedPlace(), 0);
        QTRY_VERIFY(!wire->timeCodes().isEmpty());
        QCOMPARE(wire->timeCodes().first(), QStringLiteral("00:00:00:00/%1").arg(format));
    }

    // Read 32 bits wide these wrapped: the frame format into 1215752191 (and
    // was written back so), the universe overflowed when one was taken off.
    void extremeStoredNumbersAreClamped()
    {
        SettingsStore().setValue("FrameFormat", "99999999999");
        SettingsStore().setValue("dmx_in_universe", "-2147483648");
        startCore();
        QCOMPARE(core->storedFrameFormat(), std::numeric_limits<int>::max());
        QCOMPARE(core->settingStruct()->iDmxInUniverse, 1);
    }

    void frameFormatCommandChangesTheWire()
    {
        startCore();
        QSignalSpy shown(core.get(), &GeneratorCore::signalChangedFrameFormat);
        core->selectPlace(PlaceCode::SystemTime);
        core->setFrameFormat(Fps25);
        core->setFrameFormat(9); // ignored
        QCOMPARE(shown.size(), 1);
        QCOMPARE(core->frameFormat(), int(Fps25));
        clock->advance(1000);
        clock->wakeDue();
        QTRY_VERIFY(wire->timeCodes().contains("12:00:01:00/1"));
    }

    // The user's place 1 is place 0 inside: it ends like every other.
    void endCodeStopsThePlace_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("exits");
        QTest::newRow("place 1, exit") << 0 << true;
        QTest::newRow("place 1, no exit") << 0 << false;
        QTest::newRow("place 9, exit") << 8 << true;
    }
    void endCodeStopsThePlace()
    {
        QFETCH(int, place);
        QFETCH(bool, exits);
        {
            SettingsStore settings;
            settings.setValue(QStringLiteral("end_hour_%1").arg(place), 0);
            settings.setValue(QStringLiteral("end_minute_%1").arg(place), 0);
            settings.setValue(QStringLiteral("end_seconds_%1").arg(place), 2);
            settings.setValue(QStringLiteral("exits_at_end_%1").arg(place), exits ? 1 : 0);
        }
        startCore();
        QSignalSpy close(core.get(), &GeneratorCore::signalClose);
        core->selectPlace(place);
        QTRY_COMPARE(core->selectedPlace(), place);
        QTRY_VERIFY(!core->isPaused());
        clock->advance(3000);
        clock->wakeDue();
        QTRY_VERIFY(core->isPaused());
        // Close follows the pause in the same tick, so it has arrived by now.
        QCoreApplication::processEvents();
        QCOMPARE(close.size(), exits ? 1 : 0);
    }

    // A place that would stop at once on its old value is refused from
    // every source; the running code goes on.
    void placeThatCannotRunIsRefused_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("button") << "button";
        QTest::newRow("playlist") << "playlist";
        QTest::newRow("dmx") << "dmx";
        QTest::newRow("osc") << "osc";
    }
    void placeThatCannotRunIsRefused()
    {
        QFETCH(QString, source);
        {
            SettingsStore settings;
            settings.setValue("start_hour_4", 10); // place 5: 10:00:00 to 09:59:59
            settings.setValue("end_hour_4", 9);
        }
        startCore();
        core->selectPlace(PlaceCode::SystemTime);
        QTRY_COMPARE(core->selectedPlace(), int(PlaceCode::SystemTime));
        QSignalSpy refused(core.get(), &GeneratorCore::signalPlaceRefused);
        QSignalSpy asked(core.get(), &GeneratorCore::signalClickedFile);
        if (source == "button")
            core->selectPlace(4);
        else
            selectFrom(source, 4);
        QTRY_COMPARE(refused.size(), 1);
        QCOMPARE(refused.first().at(0).toInt(), 4);
        QVERIFY(asked.isEmpty());
        QTest::qWait(50);
        QCOMPARE(core->selectedPlace(), int(PlaceCode::SystemTime));
        QVERIFY(!core->isPaused());
        // Once mended, it starts.
        core->settingStruct()->stItems[4].EndHour = 11;
        core->selectPlace(4);
        QTRY_COMPARE(core->selectedPlace(), 4);
        QCOMPARE(refused.size(), 1);
    }

    // The show's frame rate follows the configuration (the settings, an
    // import), never the running rate. A new rate at start runs at once;
    // a configuration that keeps it leaves the running rate alone.
    void storedFrameFormatIsTheConfigurations()
    {
        SettingsStore().setValue("FrameFormat", 1);
        startCore();
        QSignalSpy changed(core.get(), &GeneratorCore::signalChangedFrameFormat);
        QCOMPARE(core->storedFrameFormat(), 1);
        core->setFrameFormat(Fps30);
        QCOMPARE(core->storedFrameFormat(), 1);
        core->settingStruct()->iDmxInUniverse = 7;
        core->applyConfiguration();
        QCOMPARE(core->frameFormat(), int(Fps30));
        core->settingStruct()->iFrameFormat = 2;
        core->applyConfiguration();
        QCOMPARE(core->storedFrameFormat(), 2);
        QCOMPARE(SettingsStore().value("FrameFormat").toInt(), 2);
        QCOMPARE(core->frameFormat(), int(Fps30Drop));
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().at(0).toInt(), int(Fps30Drop));
    }

    // What a run starts by itself: nothing, system time, or what ran when
    // the last run ended; a place among the start options comes first.
    void sourceAtStart_data()
    {
        QTest::addColumn<int>("startSource");
        QTest::addColumn<int>("ran"); // as stored: 0 system time, n place n, -1 nothing
        QTest::addColumn<bool>("placeOption");
        QTest::addColumn<int>("expected");
        QTest::newRow("nothing") << int(StartSource::None) << 3 << false << int(PlaceCode::None);
        QTest::newRow("system time") << int(StartSource::SystemTime) << 3 << false << int(PlaceCode::SystemTime);
        QTest::newRow("what ran: place 3") << int(StartSource::LastRunning) << 3 << false << 2;
        QTest::newRow("what ran: system time") << int(StartSource::LastRunning) << 0 << false << int(PlaceCode::SystemTime);
        QTest::newRow("what ran: nothing") << int(StartSource::LastRunning) << -1 << false << int(PlaceCode::None);
        QTest::newRow("start option p5 first") << int(StartSource::LastRunning) << 3 << true << 4;
    }
    void sourceAtStart()
    {
        QFETCH(int, startSource);
        QFETCH(int, ran);
        QFETCH(bool, placeOption);
        QFETCH(int, expected);
        {
            SettingsStore stored;
            stored.setValue("start_source", startSource);
            stored.setValue("running_source", ran);
        }
        startCore();
        QSignalSpy confirmed(core.get(), &GeneratorCore::signalChangedFile);
        CommandLineStruct stCommandLine;
        stCommandLine.bHasPlace = placeOption;
        stCommandLine.iPlace = 4;
        core->applyStartOptions(stCommandLine);
        // A freeze passes the calculator after any selection the start made.
        QSignalSpy frozen(core.get(), &GeneratorCore::signalChangedFreeze);
        core->toggleFreeze();
        QVERIFY(frozen.wait(5000));
        QCOMPARE(confirmed.isEmpty() ? int(PlaceCode::None) : confirmed.last().at(0).toInt(), expected);
        QCOMPARE(core->isTimeCodeRunning(), expected != PlaceCode::None);
    }

    // While the next run is to start with what runs now, every change of it
    // is stored at once: a power cut gives no time to store it at the end.
    void whatRunsIsStoredWhileAskedFor()
    {
        SettingsStore().setValue("start_source", int(StartSource::LastRunning));
        startCore();
        const auto stored = [] { return SettingsStore().value("running_source", -9).toInt(); };
        core->selectPlace(3);
        QTRY_COMPARE(stored(), 4);
        core->setPaused(true);
        QTRY_COMPARE(stored(), -1);
        core->setPaused(false);
        QTRY_COMPARE(stored(), 4);
        core->selectPlace(PlaceCode::SystemTime);
        QTRY_COMPARE(stored(), 0);
        core->resetTime();
        QTRY_COMPARE(stored(), -1);
        core->selectPlace(1);
        QTRY_COMPARE(stored(), 2);
        // Asked no more: what runs is no longer stored.
        core->settingStruct()->startSource = StartSource::SystemTime;
        core->applyConfiguration();
        core->selectPlace(6);
        QTRY_COMPARE(core->selectedPlace(), 6);
        QCOMPARE(stored(), 2);
    }

    // One instance runs show A at 25 fps; a second one imports show B at
    // 30 fps as it starts (a service with "import" beside a window); the
    // first one ends. Show B keeps its own rate; an instance whose show is
    // still stored writes its rate as before.
    void frameFormatAtExitLeavesAnotherShowAlone()
    {
        {
            SettingsStore settings;
            settings.setValue("FrameFormat", int(Fps25));
            settings.setValue("start_hour_0", 1);
        }
        startCore(); // show A

        const auto showB = std::unique_ptr<SettingStruct, void (*)(SettingStruct *)>(
            CreateSettingStruct(), [](SettingStruct *record) { DeleteSettingStruct(record); });
        SetDefaultSettingStruct(showB.get());
        showB->iFrameFormat = Fps30;
        showB->stItems[0].StartHour = 2;
        const QString sFile = store->path() + QStringLiteral("/B.kvxml");
        {
            QFile file(sFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ConfigFileBytes(CreateConfigDocument(sFile, *showB, nullptr)));
        }
        QCOMPARE(ImportConfigFileAtStart(sFile), QString());

        core->writeBackFrameFormat();
        QCOMPARE(SettingsStore().value("FrameFormat").toInt(), int(Fps30));
        QCOMPARE(SettingsStore().value("start_hour_0").toInt(), 2);

        // Show B without a stored rate, read by the next run; what the
        // program keeps for itself (the display) is no other show.
        SettingsStore().remove("FrameFormat");
        core.reset();
        startCore();
        SettingsStore().setValue("UseLcd", true);
        core->writeBackFrameFormat();
        QCOMPARE(SettingsStore().value("FrameFormat"), QVariant(QStringLiteral("0")));
        QCOMPARE(SettingsStore().value("start_hour_0").toInt(), 2);
    }

    // Settings stored by this run are its own show: the rate is written back
    // over them, and not over a store another program changed after them.
    void frameFormatAtExitFollowsTheRunsOwnStore()
    {
        startCore();
        core->settingStruct()->iFrameFormat = Fps25;
        QVERIFY(core->applyConfiguration().bWritten);
        SettingsStore().setValue("UpdateCheckLast", "2026-12-15");
        StoreWriteOutcome outcome = core->writeBackFrameFormat();
        QVERIFY(outcome.bWritten);

        SettingsStore().remove("FrameFormat"); // from elsewhere
        outcome = core->writeBackFrameFormat();
        QVERIFY(!outcome.bWritten);
        QVERIFY(outcome.bChangedElsewhere);
        QVERIFY(!SettingsStore().contains("FrameFormat"));
    }

    void playlistEntryDueAtStartSelectsItsPlace()
    {
        {
            SettingsStore settings;
            PlaylistStructTime stEntry;
            stEntry.iPlace = 3;
            stEntry.iHour = 12;
            stEntry.iMinute = 0;
            PlaylistStore::writeHeader(settings, 1, true);
            PlaylistStore::writeItem(settings, 0, stEntry);
        }
        startCore();
        QSignalSpy confirmed(core.get(), &GeneratorCore::signalChangedFile);
        // Inside its minute: the check at thread start.
        QCOMPARE(nextConfirmedPlace(confirmed), 2);
    }

    // A playlist entry starts its place in the frame that begins at its
    // minute: the place's first frame goes out at hh:mm:00.000 on the
    // calculator's clock, here across midnight.
    void playlistEntryStartsItsPlaceOnTheMinute_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("25 fps") << int(Fps25);
        QTest::newRow("30 Drop") << int(Fps30Drop);
    }
    void playlistEntryStartsItsPlaceOnTheMinute()
    {
        QFETCH(int, format);
        clock->set(QDateTime(QDate(2026, 12, 15), QTime(23, 59, 50)));
        {
            SettingsStore settings;
            settings.setValue("FrameFormat", format);
            settings.setValue("start_hour_2", 1); // place 3 starts at 01:00:00
            PlaylistStructTime stEntry;
            stEntry.iPlace = 3;
            stEntry.iHour = 0;
            stEntry.iMinute = 0;
            PlaylistStore::writeHeader(settings, 1, true);
            PlaylistStore::writeItem(settings, 0, stEntry);
        }
        startCore();
        // The playlist's first check has run once its thread answers.
        QVERIFY(QMetaObject::invokeMethod(core->playlist(), [] {}, Qt::BlockingQueuedConnection));
        const qint64 iMinute = clock->monotonicNanos() + 10LL * 1000 * 1000 * 1000;
        clock->advanceWaking(10000);
        const QString sFirst = QStringLiteral("01:00:00:00/%1").arg(format);
        QTRY_VERIFY2(wire->timeCodes().contains(sFirst), qPrintable(wire->timeCodes().join(QLatin1Char(' '))));
        QCOMPARE(wire->firstSentAt(sFirst), iMinute);
        QCOMPARE(core->selectedPlace(), 2);
    }

    void playlistCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("selected"); // the next confirmed place; 3 is the sentinel's place 4
        QTest::newRow("place 3") << 3 << 2;
        QTest::newRow("system time") << int(PlaceCode::SystemTime) << int(PlaceCode::SystemTime);
        QTest::newRow("0 does nothing") << 0 << 3;
        QTest::newRow("-1 does nothing") << -1 << 3;
        QTest::newRow("past the places") << 10 << 3;
    }
    void playlistCodes()
    {
        QFETCH(int, code);
        QFETCH(int, selected);
        startCore();
        QSignalSpy confirmed(core.get(), &GeneratorCore::signalChangedFile);
        QSignalSpy close(core.get(), &GeneratorCore::signalClose);
        core->activatePlaylistItem(code);
        core->activatePlaylistItem(4);
        QCOMPARE(nextConfirmedPlace(confirmed), selected);
        QCOMPARE(close.size(), 0);
    }

    void playlistExitAsksToClose()
    {
        startCore();
        QSignalSpy close(core.get(), &GeneratorCore::signalClose);
        core->activatePlaylistItem(PlaceCode::Exit);
        QCOMPARE(close.size(), 1);
    }

    // The configuration counts universes from 1, the wire from 0. Only one
    // of the two frames is for the configured universe.
    void remoteControlListensToTheConfiguredUniverse()
    {
        startCore();
        core->settingStruct()->bDmxInEnabled = 1;
        core->settingStruct()->iDmxInUniverse = 5;
        core->applyConfiguration();
        QCOMPARE(SettingsStore().value("dmx_in_universe").toInt(), 5);
        QSignalSpy confirmed(core.get(), &GeneratorCore::signalChangedFile);
        artnet *node = core->node();
        uchar buffer[32];
        quint16 iLength = sizeof buffer;
        node->getDmxIn(buffer, &iLength); // remote control is on: input opens
        node->handlePacket(dmxPressing(5, 10), QHostAddress(QStringLiteral("10.0.0.9"))); // system time
        node->handlePacket(dmxPressing(4, 11), QHostAddress(QStringLiteral("10.0.0.9"))); // place 1
        clock->advance(1000);
        clock->wakeDue(); // a new value: the core checks the input
        QCOMPARE(nextConfirmedPlace(confirmed), 0);
    }

    void remoteControlCommandsReachTheCalculator()
    {
        startCore();
        QSignalSpy freeze(core.get(), &GeneratorCore::signalChangedFreeze);
        QSignalSpy play(core.get(), &GeneratorCore::signalChangedPlayPause);
        core->performDmxCommand({DmxRemoteControl::Action::Freeze, -1});
        QTRY_COMPARE(freeze.size(), 1);
        QVERIFY(core->isFrozen());
        core->performDmxCommand({DmxRemoteControl::Action::PlayPause, -1});
        QTRY_VERIFY(!core->isPaused());
        core->performDmxCommand({DmxRemoteControl::Action::Frame30, -1});
        QCOMPARE(core->frameFormat(), int(Fps30));
    }

    // Values reach the front ends by a way of their own; still, a value and
    // the report that follows it arrive in the calculator's order.
    void valuesAndReportsKeepTheCalculatorsOrder()
    {
        startCore();
        QStringList log;
        QObject context;
        connect(core.get(), &GeneratorCore::signalSendTimecodeTimeOut, &context,
                [&log](quint8 h, quint8 m, quint8 s, quint8 f, quint8) {
                    log << QString::asprintf("%02d:%02d:%02d:%02d", h, m, s, f);
                });
        connect(core.get(), &GeneratorCore::signalChangedTimeReset, &context, [&log] { log << "reset"; });
        core->selectPlace(PlaceCode::SystemTime);
        QTRY_VERIFY(log.contains("12:00:00:00"));
        log.clear();

        clock->advance(1000);
        clock->wakeDue(); // 12:00:01:00 in the calculator's thread, then the reset
        core->resetTime();
        QTRY_VERIFY(log.contains("reset"));
        QTest::qWait(20);
        const qsizetype value = log.indexOf("12:00:01:00");
        QVERIFY2(value >= 0 && value < log.indexOf("reset"), qPrintable(log.join(' ')));
    }

    // The datagram is the time-critical output: it goes out before the
    // display is given the value, and the display does not wait for it to
    // show an earlier one. While the sender is held in the wire, the display
    // must not have the value yet.
    void theWireGoesBeforeTheDisplay()
    {
        startCore();
        QStringList shown;
        QObject context;
        connect(core.get(), &GeneratorCore::signalSendTimecodeTimeOut, &context,
                [&shown](quint8 h, quint8 m, quint8 s, quint8 f, quint8) {
                    shown << QString::asprintf("%02d:%02d:%02d:%02d", h, m, s, f);
                });
        core->selectPlace(PlaceCode::SystemTime);
        QTRY_VERIFY(shown.contains("12:00:00:00"));

        wire->holdAt("12:00:01:00/0");
        auto release = qScopeGuard([this] { wire->release(); });
        clock->advance(1000);
        clock->wakeDue();
        QVERIFY(wire->waitUntilHeld());
        QTest::qWait(50); // the display's wake comes a millisecond after a hand-over
        QVERIFY2(!shown.contains("12:00:01:00"), qPrintable(shown.join(' ')));
        release.dismiss();
        wire->release();
        QTRY_VERIFY(shown.contains("12:00:01:00"));
    }

    // Sending on and off at run time, as the settings' OK does it.
    void artnetSwitchTakesEffectWithoutRestart()
    {
        startCore();
        QSignalSpy shown(core.get(), &GeneratorCore::signalSendTimecodeTimeOut);
        core->selectPlace(PlaceCode::SystemTime);
        QTRY_VERIFY(!wire->timeCodes().isEmpty());

        core->settingStruct()->bArtnetProtocolOn = 0;
        core->applyConfiguration();
        clock->advance(1000);
        clock->wakeDue();
        QTRY_VERIFY(!shown.isEmpty() && shown.last().at(2).toInt() == 1); // 12:00:01 on the display

        core->settingStruct()->bArtnetProtocolOn = 1;
        core->applyConfiguration();
        clock->advance(1000);
        clock->wakeDue();
        QTRY_VERIFY(wire->timeCodes().contains("12:00:02:00/0"));
        QVERIFY(!wire->timeCodes().contains("12:00:01:00/0"));
    }

    void oscCommandsReachTheCore()
    {
        startCore();
        oscCommand(OscAction::Play);
        QTRY_VERIFY(!core->isPaused());
        oscCommand(OscAction::Play); // already playing: stays so
        oscCommand(OscAction::Pause);
        QTRY_VERIFY(core->isPaused());
        oscCommand(OscAction::Freeze);
        QTRY_VERIFY(core->isFrozen());
        oscCommand(OscAction::Freeze);
        QTRY_VERIFY(!core->isFrozen());
        // The states act as they say, whatever the state was.
        oscCommand(OscAction::FreezeOn);
        QTRY_VERIFY(core->isFrozen());
        oscCommand(OscAction::FreezeOn);
        oscCommand(OscAction::Pause);
        QTRY_VERIFY(core->isPaused());
        QVERIFY(core->isFrozen());
        oscCommand(OscAction::FreezeOff);
        QTRY_VERIFY(!core->isFrozen());
        oscCommand(OscAction::FreezeOff);
        oscCommand(OscAction::Play);
        QTRY_VERIFY(!core->isPaused());
        QVERIFY(!core->isFrozen());
        oscCommand(OscAction::FrameFormat, Fps25);
        QTRY_COMPARE(core->frameFormat(), int(Fps25));
        oscCommand(OscAction::SelectPlace, 4);
        QTRY_COMPARE(core->selectedPlace(), 4);
        oscCommand(OscAction::SelectPlace, PlaceCode::SystemTime);
        QTRY_COMPARE(core->selectedPlace(), int(PlaceCode::SystemTime));
    }

    // Frames at the running rate; the place and system time are left.
    void oscGotoStartsFromTheCode()
    {
        startCore();
        core->setFrameFormat(Fps25);
        core->selectPlace(PlaceCode::SystemTime);
        QTRY_COMPARE(core->selectedPlace(), int(PlaceCode::SystemTime));
        TimeCode stCode;
        stCode.Hour = 1;
        stCode.Minute = 2;
        stCode.Seconds = 3;
        stCode.Frame = 24;
        oscCommand(OscAction::Goto, -1, stCode);
        QTRY_COMPARE(core->selectedPlace(), int(PlaceCode::None));
        clock->advance(1000);
        clock->wakeDue();
        QTRY_VERIFY(wire->timeCodes().contains("01:02:04:24/1"));
    }

    // The system gives no thread (memory, thread limit): the start ends with
    // the thread's name, the workers already started end, and nothing waits
    // for the one that never ran (the OSC listener's start waits for its
    // thread, which once meant for ever).
    void aThreadThatCannotStartEndsTheStart_data()
    {
        QTest::addColumn<QString>("thread");
        QTest::addColumn<QString>("name");
        QTest::newRow("Art-Net node") << "artnet" << "the Art-Net thread";
        QTest::newRow("calculator") << "calculator" << "the calculator thread";
        QTest::newRow("playlist") << "playlist" << "the playlist thread";
        QTest::newRow("OSC listener") << "osc" << "the OSC thread";
    }
    void aThreadThatCannotStartEndsTheStart()
    {
        QFETCH(QString, thread);
        QFETCH(QString, name);
        WorkerThreads::setStarter([thread](QThread *pThread, QThread::Priority priority) {
            if (pThread->objectName() == thread)
                return false;
            pThread->start(priority);
            return true;
        });
        GeneratorCoreOptions options;
        options.network = NetworkSeam{{}, wire->sink()};
        core = std::make_unique<GeneratorCore>(options);
        QVERIFY(!core->start());
        QVERIFY2(core->startError().startsWith(name + " could not be started"), qPrintable(core->startError()));
        QVERIFY(!core->oscListener() && !core->playlist() && !core->node());
        // Commands after a failed start do nothing.
        core->selectPlace(2);
        core->togglePlayPause();
        core.reset();
        QVERIFY(WorkerThreads::waitForAll(10000));
    }

    void descriptorLimit_data()
    {
        QTest::addColumn<quint64>("soft");
        QTest::addColumn<quint64>("hard");
        QTest::addColumn<bool>("enough");
        QTest::newRow("ulimit -n 16") << quint64(16) << quint64(16) << false;
        QTest::newRow("one short") << DescriptorLimit::Needed - 1 << DescriptorLimit::Needed - 1 << false;
        QTest::newRow("just enough") << DescriptorLimit::Needed << DescriptorLimit::Needed << true;
        QTest::newRow("soft low, hard enough: raised") << quint64(16) << quint64(4096) << true;
        QTest::newRow("usual") << quint64(1024) << quint64(524288) << true;
    }
    void descriptorLimit()
    {
        QFETCH(quint64, soft);
        QFETCH(quint64, hard);
        QFETCH(bool, enough);
        const QString sProblem = DescriptorLimit::problem(soft, hard);
        QCOMPARE(sProblem.isEmpty(), enough);
        if (!enough)
            QVERIFY2(sProblem.contains(QStringLiteral("limit of open files")) && sProblem.contains(QString::number(hard)),
                     qPrintable(sProblem));
    }

    void lastRemoteCommandWins_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("osc, then dmx") << "osc" << "dmx";
        QTest::newRow("dmx, then osc") << "dmx" << "osc";
        QTest::newRow("playlist, then osc") << "playlist" << "osc";
        QTest::newRow("osc, then playlist") << "osc" << "playlist";
    }
    void lastRemoteCommandWins()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        startCore();
        QSignalSpy confirmed(core.get(), &GeneratorCore::signalChangedFile);
        selectFrom(first, 2);
        QCOMPARE(nextConfirmedPlace(confirmed), 2);
        selectFrom(second, 6);
        QCOMPARE(nextConfirmedPlace(confirmed), 6);

        // Play and pause alike: an OSC pause after a DMX play/pause holds.
        core->performDmxCommand({DmxRemoteControl::Action::PlayPause, -1});
        oscCommand(OscAction::Pause);
        QTRY_VERIFY(core->isPaused());
        oscCommand(OscAction::Play);
        QTRY_VERIFY(!core->isPaused());
        core->performDmxCommand({DmxRemoteControl::Action::PlayPause, -1});
        QTRY_VERIFY(core->isPaused());
    }
};

QTEST_GUILESS_MAIN(TestGeneratorCore)
#include "tst_generatorcore.moc"
