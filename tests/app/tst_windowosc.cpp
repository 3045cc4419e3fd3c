// The OSC remote control as the main window runs it: its settings go from
// the settings window and an imported file to the listener, and the window
// says when the listener cannot take its port. Art-Net goes into a sink; the
// listener opens real sockets on loopback.
#include "app/Kelvane.h"
#include "app/core/GeneratorCore.h"
#include "app/core/WorkerThreads.h"
#include "base/PlaceCode.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "config/SettingsStore.h"
#include "showfile/ConfigFile.h"
#include "ui/Settings.h"
#include "ModalDialogs.h"
#include "StoreFixture.h"
#include "TestNetwork.h"
#include "osc/OscListener.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <memory>

namespace {
constexpr int HeldPort = 9131;
constexpr int FreePort = 9132;
}

class TestWindowOsc : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;
    std::unique_ptr<Kelvane> window;
    // Another program on the port the listener is told to take.
    QUdpSocket holder;

    void open()
    {
        window = std::make_unique<Kelvane>(silentTestNetwork());
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("window not active");
    }
    QLabel *note() const { return window->findChild<QLabel *>(QStringLiteral("labelNodeStatus")); }
    bool noteShowsHeldPort() const
    {
        return note()->isVisible() && note()->text().contains(QStringLiteral("OSC remote control is not listening"))
               && note()->text().contains(QString::number(HeldPort));
    }
    OscStateStruct listenerState()
    {
        OscListener *listener = window->core().oscListener();
        OscStateStruct stState;
        QMetaObject::invokeMethod(listener, [listener, &stState] { stState = listener->state(); },
                                  Qt::BlockingQueuedConnection);
        return stState;
    }

    template<typename T>
    T *control(const char *name) const
    {
        return window->settingsWindow()->findChild<T *>(QString::fromLatin1(name));
    }
    // Through the settings window, as a user does it.
    void configure(bool bOn, int iPort)
    {
        window->slotSettingsEdit();
        QVERIFY(window->settingsWindow());
        if (control<QCheckBox>("checkOsc")->isChecked() != bOn)
            control<QCheckBox>("checkOsc")->click();
        control<QSpinBox>("spinOscPort")->setValue(iPort);
        control<QPushButton>("buttonOk")->click();
        QVERIFY(!window->settingsWindow());
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("KELVANE_IN_NETNS") != QLatin1String("1"))
            QFAIL("opens sockets: run inside scripts/netns.sh");
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, HeldPort));
    }
    void init()
    {
        store = std::make_unique<TemporaryStore>();
        PlacesLayout::apply(PlacesLayout::DefaultPlaces, PlacesLayout::DefaultPerLine);
    }
    void cleanup()
    {
        window.reset();
        QVERIFY(WorkerThreads::waitForAll(10000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        store.reset();
    }

    // A held port is said at start and after every OK that keeps it; a free
    // port or the listener switched off clears it.
    void noteFollowsTheListenersPort()
    {
        {
            SettingsStore stored;
            stored.setValue("osc_enabled", true);
            stored.setValue("osc_port", HeldPort);
        }
        open();
        QVERIFY2(noteShowsHeldPort(), qPrintable(note()->text()));

        configure(true, FreePort);
        QVERIFY2(note()->isHidden(), qPrintable(note()->text()));
        QCOMPARE(window->core().oscError(), QString());
        QCOMPARE(SettingsStore().value("osc_port").toInt(), FreePort);
        // The listener really has the port now.
        QUdpSocket probe;
        QVERIFY(!probe.bind(QHostAddress::AnyIPv4, FreePort));

        configure(true, HeldPort);
        QVERIFY2(noteShowsHeldPort(), qPrintable(note()->text()));

        configure(false, HeldPort);
        QVERIFY(note()->isHidden());
        QCOMPARE(SettingsStore().value("osc_enabled").toBool(), false);
    }

    // The listener's thread is woken for every frame only while it listens;
    // switched on, it starts from the last value, also when none follows.
    void listenerTakesTheTimeCodeWhileListening()
    {
        open();
        GeneratorCore &core = window->core();
        QSignalSpy sent(&core, &GeneratorCore::signalSendTimecodeTimeOut);
        core.selectPlace(PlaceCode::SystemTime);
        core.setPaused(false);
        QVERIFY(sent.wait(5000));
        core.setPaused(true);
        QTest::qWait(300); // values sent before the pause arrive
        const QList<QVariant> last = sent.last();
        const TimeCode stShown{quint8(last.at(3).toUInt()), quint8(last.at(2).toUInt()), quint8(last.at(1).toUInt()),
                               quint8(last.at(0).toUInt()), quint8(last.at(4).toUInt())};
        sent.clear();
        QTest::qWait(300);
        QVERIFY2(sent.isEmpty(), "time code still running while paused");
        QVERIFY(!listenerState().bHasTimeCode);

        configure(true, FreePort);
        QTRY_VERIFY(listenerState().bHasTimeCode);
        QVERIFY(listenerState().stTimeCode == stShown);

        configure(false, FreePort);
        const TimeCode stBefore = listenerState().stTimeCode;
        core.setPaused(false);
        QVERIFY(sent.wait(5000));
        QTest::qWait(300);
        QVERIFY(listenerState().stTimeCode == stBefore);
    }

    // The Import action hands the file's OSC settings to the listener at once.
    void importReachesTheListener()
    {
        QTemporaryDir folder;
        const QString sFile = folder.filePath(QStringLiteral("show.kvxml"));
        {
            SettingStruct record;
            record.stItems.resize(size_t(iCountOfPlaces));
            record.stOsc = {true, HeldPort, QStringLiteral("192.168.1.0/24")};
            QFile file(sFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ConfigFileBytes(CreateConfigDocument(sFile, record, nullptr)));
        }
        open();
        QVERIFY(note()->isHidden());

        typeFileName(sFile);
        window->slotSettingsImport();
        QVERIFY2(noteShowsHeldPort(), qPrintable(note()->text()));
        const SettingsStore stored;
        QCOMPARE(stored.value("osc_port").toInt(), HeldPort);
        QCOMPARE(stored.value("osc_allowed").toString(), QStringLiteral("192.168.1.0/24"));
    }
};

QTEST_MAIN(TestWindowOsc)
#include "tst_windowosc.moc"
