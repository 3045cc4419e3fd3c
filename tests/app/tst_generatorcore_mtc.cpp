// MIDI time code from the core: the settings, the start options and what the
// core says while a JACK server is missing, gone and back. The calculator
// runs on the real clock: JACK does.
#include "app/core/GeneratorCore.h"
#include "app/core/MidiTimeCode.h"
#include "app/core/WorkerThreads.h"
#include "app/core/CommandLine.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "JackTestServer.h"
#include "StoreFixture.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {
QNetworkAddressEntry entry(const char *pIp, const char *pMask, const char *pBroadcast)
{
    QNetworkAddressEntry result;
    result.setIp(QHostAddress(QLatin1String(pIp)));
    result.setNetmask(QHostAddress(QLatin1String(pMask)));
    result.setBroadcast(QHostAddress(QLatin1String(pBroadcast)));
    return result;
}

// Connected when the reader's port has a connection.
bool connected(const QString &sServer, const char *pPort)
{
    jack_status_t status{};
    jack_client_t *probe =
        jack_client_open("look", jack_options_t(JackNoStartServer | JackServerName), &status, sServer.toUtf8().constData());
    if (!probe)
        return false;
    jack_port_t *port = jack_port_by_name(probe, pPort);
    const bool bConnected = port && jack_port_connected(port) > 0;
    jack_client_close(probe);
    return bConnected;
}
} // namespace

class TestGeneratorCoreMtc : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;
    std::unique_ptr<GeneratorCore> core;

    GeneratorCore &startCore(const QString &sJackServer)
    {
        GeneratorCoreOptions options;
        options.network = NetworkSeam{{{QStringLiteral("test0"), QStringLiteral("02:00:00:00:00:01"),
                                        {entry("10.0.0.5", "255.0.0.0", "10.255.255.255")}}},
                                      [](const QByteArray &, const QHostAddress &) {}};
        options.sJackServer = sJackServer;
        core = std::make_unique<GeneratorCore>(options);
        core->start();
        return *core;
    }

    void storeMtc(const MtcSettingStruct &stMtc)
    {
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        record->stMtc = stMtc;
        WriteSettingStruct(record);
        DeleteSettingStruct(record);
    }

private slots:
    void initTestCase()
    {
        jack_set_error_function([](const char *) {});
        jack_set_info_function([](const char *) {});
    }
    void init()
    {
        store = std::make_unique<TemporaryStore>();
        PlacesLayout::apply(9, 5);
    }
    void cleanup()
    {
        core.reset();
        QVERIFY(WorkerThreads::waitForAll(10000));
        store.reset();
    }

    // The status line's text: a server missing, one that went away, and
    // nothing once it is back and the listed port connected.
    void problemFollowsTheServer()
    {
        if (!JackTestServer::available())
            QSKIP("jackd is not installed (scripts/deps.sh installs it)");
        JackTestServer server(JackTestServer::uniqueName("core"));
        storeMtc({true, MtcOutputKind::Jack, QStringLiteral("reader:in"), QString()});
        startCore(server.name());
        QSignalSpy problems(core.get(), &GeneratorCore::signalMtcProblem);
        QTRY_VERIFY_WITH_TIMEOUT(core->mtcProblem(false).contains(QLatin1String("no JACK server")), 5000);

        QVERIFY(server.start());
        JackMidiReader reader;
        QVERIFY(reader.open(server.name()));
        QTRY_VERIFY_WITH_TIMEOUT(core->mtcProblem().isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(connected(server.name(), "reader:in"), 5000);

        server.crash();
        QTRY_VERIFY_WITH_TIMEOUT(core->mtcProblem(false).contains(QLatin1String("went away")), 5000);
        reader.abandon();
        QVERIFY(server.start());
        QVERIFY(reader.open(server.name()));
        QTRY_VERIFY_WITH_TIMEOUT(core->mtcProblem().isEmpty(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(connected(server.name(), "reader:in"), 5000);
        // Said once each: missing, fine, gone, fine.
        QStringList said;
        for (const QList<QVariant> &arguments : problems)
            said << arguments.at(0).toString().section(QLatin1Char('.'), 0, 0);
        QCOMPARE(said, (QStringList{QStringLiteral("no JACK server"), QString(),
                                    QStringLiteral("the JACK server went away"), QString()}));

        // Switched off: no client, nothing to say.
        core->settingStruct()->stMtc.bMtcEnabled = false;
        core->applyConfiguration();
        QVERIFY(core->mtcProblem().isEmpty());
        QVERIFY(!core->midiTimeCode()->jackClient());
    }

    // The start options change this run only, over what the store says.
    void startOptionsOverTheStore()
    {
        storeMtc({false, MtcOutputKind::Jack, QStringLiteral("a:in"), QStringLiteral("24:0")});
        startCore(QStringLiteral("kv-none"));
        CommandLineStruct stCommandLine;
        parseCommandLine({QStringLiteral("kelvane"), QStringLiteral("mtcalsa"), QStringLiteral("mtcto"),
                          QStringLiteral("20:0")},
                         &stCommandLine);
        core->applyStartOptions(stCommandLine);
        const MtcSettingStruct &stMtc = core->settingStruct()->stMtc;
        QVERIFY(stMtc.bMtcEnabled);
        QCOMPARE(stMtc.output, MtcOutputKind::Alsa);
        QCOMPARE(stMtc.sMtcAlsaDestinations, QStringLiteral("20:0"));
        QCOMPARE(stMtc.sMtcJackConnections, QStringLiteral("a:in"));
        QVERIFY(!core->midiTimeCode()->jackClient());
        if (!QFileInfo::exists(QStringLiteral("/dev/snd/seq")))
            QTRY_VERIFY_WITH_TIMEOUT(core->mtcProblem(false).contains(QLatin1String("no ALSA sequencer")), 5000);
        SettingStruct *stored = CreateSettingStruct();
        SetDefaultSettingStruct(stored);
        ReadSettingStruct(stored);
        QVERIFY(!stored->stMtc.bMtcEnabled);
        DeleteSettingStruct(stored);
    }
};

QTEST_GUILESS_MAIN(TestGeneratorCoreMtc)
#include "tst_generatorcore_mtc.moc"
