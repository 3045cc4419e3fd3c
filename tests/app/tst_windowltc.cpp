// The Settings window's line on where the running LTC port is connected,
// from a JACK server of the test's own (the program's default server).
#include "app/Kelvane.h"
#include "app/core/WorkerThreads.h"
#include "config/SettingStruct.h"
#include "ui/Settings.h"
#include "JackAudioCapture.h"
#include "StoreFixture.h"

#include <QLabel>
#include <QtTest>

#include <memory>

class TestWindowLtc : public QObject
{
    Q_OBJECT

    std::unique_ptr<JackTestServer> server;

private slots:
    void initTestCase()
    {
        if (!JackTestServer::available())
            QSKIP("jackd is not installed (scripts/deps.sh installs it)");
        jack_set_error_function([](const char *) {});
        jack_set_info_function([](const char *) {});
        server = std::make_unique<JackTestServer>(JackTestServer::uniqueName("window"));
        QVERIFY(server->start());
        qputenv("JACK_DEFAULT_SERVER", server->name().toUtf8());
    }
    void cleanupTestCase() { server.reset(); }

    // "*" reaches the sound card's playback ports: the window says so, and
    // follows a port that comes while it is open and LTC switched off.
    void windowSaysWhereLtcIsConnected()
    {
        TemporaryStore store;
        {
            SettingStruct *record = CreateSettingStruct();
            SetDefaultSettingStruct(record);
            record->stLtc.bLtcEnabled = true;
            record->stLtc.sLtcJackConnections = QStringLiteral("*");
            WriteSettingStruct(record);
            DeleteSettingStruct(record);
        }
        NetworkSeam network{{{QStringLiteral("test0"), QStringLiteral("02:00:00:00:00:01"), {}}},
                            [](const QByteArray &, const QHostAddress &) {}};
        {
            Kelvane window(network);
            window.slotSettingsEdit();
            QLabel *label = window.settingsWindow()->findChild<QLabel *>(QStringLiteral("labelLtcConnectedTo"));
            QVERIFY(label);
            QTRY_COMPARE_WITH_TIMEOUT(label->text(),
                                      QStringLiteral("LTC is now connected to \"system:playback_1\", \"system:playback_2\"."),
                                      5000);
            QVERIFY(!label->isHidden());

            JackAudioCapture desk;
            QVERIFY(desk.open(server->name(), "desk"));
            QTRY_VERIFY_WITH_TIMEOUT(label->text().contains(QLatin1String("\"desk:in\"")), 5000);

            window.core().settingStruct()->stLtc.bLtcEnabled = false;
            window.core().applyConfiguration();
            QTRY_VERIFY_WITH_TIMEOUT(label->isHidden(), 5000);
            desk.close();
        }
        QVERIFY(WorkerThreads::waitForAll(10000));
    }
};

QTEST_MAIN(TestWindowLtc)
#include "tst_windowltc.moc"
