// The settings window and the configuration file as the main window runs
// them: opened, applied to the running node, cancelled, reset, imported.
#include "app/Kelvane.h"
#include "app/core/WorkerThreads.h"
#include "artnet/ArtnetPacket.h"
#include "base/PlaceCode.h"
#include "config/SettingStruct.h"
#include "config/SettingsStore.h"
#include "ui/Settings.h"
#include "playlist/Playlist.h"
#include "ui/PlaylistColumns.h"
#include "ui/SettingsPlaylist.h"
#include "tools/ArtnetDatagrams.h"
#include "MessageBoxWatcher.h"
#include "ModalDialogs.h"
#include "StoreFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The ArtPollReplies the node sent, collected from its thread.
class Replies
{
public:
    // The returned function keeps a pointer to this object, so it must outlive whatever the sink
    // is given to. Here that is the window with its node, which cleanup() ends before init() makes
    // new replies.
    artnet::DatagramSink sink()
    {
        return [this](const QByteArray &datagram, const QHostAddress &) {
            // A datagram of another length is dropped without counting, so count() moves for poll
            // replies and not for other traffic of the node.
            if (datagram.size() != ArtnetPacket::PollReplySize)
                return;
            const QMutexLocker locker(&mutex);
            list.append(datagram);
        };
    }
    int count() const
    {
        const QMutexLocker locker(&mutex);
        return int(list.size());
    }
    // Input ports announced by the last reply.
    int lastPorts() const
    {
        const QMutexLocker locker(&mutex);
        // -1 means that nothing has arrived yet, which is different from 0, a reply that announces
        // no input port. The cast to quint8 keeps a byte above 127 from turning negative where
        // char is signed.
        return list.isEmpty() ? -1 : int(quint8(list.last()[ArtnetPacket::PollReply::NumPortsLo]));
    }

private:
    // Mutable, because the const readers must lock it too while the node's thread may be
    // appending.
    mutable QMutex mutex;
    QList<QByteArray> list;
};

NetworkSeam recordingNetwork(Replies &replies)
{
    QNetworkAddressEntry entry;
    entry.setIp(QHostAddress(QStringLiteral("10.0.0.5")));
    entry.setNetmask(QHostAddress(QStringLiteral("255.0.0.0")));
    entry.setBroadcast(QHostAddress(QStringLiteral("10.255.255.255")));
    return {{{QStringLiteral("test0"), QStringLiteral("02:00:00:00:00:01"), {entry}}}, replies.sink()};
}

// Universe on the wire with one channel (1-based) held high.
QByteArray dmxPressing(quint16 iUniverse, int iChannel)
{
    QByteArray datagram = ArtnetDatagrams::artDmx(iUniverse, 32, 32, 0);
    // In an ArtDmx packet the channel data begins at byte 18, so channel 1 is byte 18 and channel
    // 11 is byte 18 + 11 - 1 = 28. The channel must lie within the data that artDmx() made, as
    // nothing here checks it.
    datagram[18 + iChannel - 1] = char(255);
    return datagram;
}

} // namespace

// Drives the real main window with keys and clicks, then compares the places a setting can reach:
// the live record in the core, the stored configuration and the widgets. A test fills the store
// first if it needs to, calls open(), and reaches the settings window through settings() and
// control().
class TestWindowSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;
    // The window's network sends into this object from the node's thread, so it has to live until
    // that thread has ended.
    std::unique_ptr<Replies> replies;
    std::unique_ptr<Kelvane> window;

    // Stored values a test wants at start must be written before this call. The assignment builds
    // the new window before it would destroy an old one, so a test that starts the program twice
    // calls window.reset() in between.
    Kelvane *open()
    {
        window = std::make_unique<Kelvane>(recordingNetwork(*replies));
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("window not active");
        return window.get();
    }
    // Taken from the program's own defaults, so the expected values follow when the default
    // universe changes.
    static int defaultUniverse()
    {
        SettingStruct record;
        SetDefaultSettingStruct(&record);
        return record.iDmxInUniverse;
    }
    // Null while no settings window is open, which the tests use to see that it has closed. Ask
    // again after an import, because that puts a new window in place of the old one.
    Settings *settings() const { return window->settingsWindow(); }
    // Gives null if the window is closed or has no such child of type T. The warning then names
    // the control, since many callers use the result without a check.
    template<typename T = QPushButton>
    T *control(const QString &sName) const
    {
        T *found = settings() ? settings()->findChild<T *>(sName) : nullptr;
        if (!found)
            qWarning("no control %s", qPrintable(sName));
        return found;
    }
    // Looks through the actions attached to the main window itself and compares the whole text, so
    // a renamed menu entry ends in the warning and null.
    QAction *action(const QString &sText) const
    {
        for (QAction *candidate : window->actions())
            if (candidate->text() == sText)
                return candidate;
        qWarning("no action %s", qPrintable(sText));
        return nullptr;
    }
    // A shortcut of the main window works only while it is the active one.
    void pressCtrl(Qt::Key key)
    {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("main window not active");
        QTest::keyClick(window.get(), key, Qt::ControlModifier);
    }
    // The node answers a poll from the test network.
    int portsAnnounced()
    {
        // Counted before the poll is handed over, because the reply comes from another thread and
        // could arrive before a later count. Older replies are thereby not mistaken for the
        // answer.
        const int iBefore = replies->count();
        window->core().node()->handlePacket(ArtnetDatagrams::artPoll(), QHostAddress(QStringLiteral("10.0.0.9")));
        // Up to five seconds for the reply. The result -2 means no answer at all and cannot be
        // confused with a port count or with the -1 of lastPorts().
        if (!QTest::qWaitFor([&] { return replies->count() > iBefore; }, 5000))
            return -2;
        return replies->lastPorts();
    }
    // Channel 11 (place 1) pressed on a universe: does the core ask for
    // place 1? Input opens in the node's thread, so a few frames are sent.
    // The release afterwards lets the next press count again.
    bool remoteControlSelects(int iUniverse, int iFrames)
    {
        QSignalSpy asked(&window->core(), &GeneratorCore::signalClickedFile);
        artnet *node = window->core().node();
        const QHostAddress sender(QStringLiteral("10.0.0.9"));
        bool bSelected = false;
        for (int i = 0; i < iFrames && !bSelected; ++i) {
            // Universes count from 1 in the settings and from 0 on the wire, so universe 3 is sent
            // as 2.
            node->handlePacket(dmxPressing(quint16(iUniverse - 1), 11), sender);
            window->core().checkDmxIn();
            // The spy keeps what it has recorded, so each round looks at the whole list again. The
            // second argument is the place counted from 0, which makes 0 place 1.
            for (const QList<QVariant> &arguments : asked)
                bSelected = bSelected || arguments.at(1).toInt() == 0;
            // The wait also runs the event loop, so queued work of this thread gets done between
            // two frames.
            if (!bSelected)
                QTest::qWait(20);
        }
        node->handlePacket(ArtnetDatagrams::artDmx(quint16(iUniverse - 1), 32, 32, 0), sender);
        window->core().checkDmxIn();
        return bSelected;
    }
    // Stops at the first hit. The 100 frames, 20 ms apart, give the input about two seconds to
    // open before the test counts it as deaf.
    bool remoteControlSelects(int iUniverse) { return remoteControlSelects(iUniverse, 100); }
    // A universe that is ignored uses up every frame, so the count is small: 5 frames, about 100
    // ms. It proves silence for that time and no longer.
    bool remoteControlIgnores(int iUniverse) { return !remoteControlSelects(iUniverse, 5); }

private slots:
    void init()
    {
        // The window is not made here, because several tests first write settings that it must
        // find when it starts.
        store = std::make_unique<TemporaryStore>();
        replies = std::make_unique<Replies>();
    }
    void cleanup()
    {
        // The order matters: the window goes first, then its threads must end, then pending
        // deletions run, and the store goes last because any of them may still use it. If the wait
        // fails, QVERIFY leaves cleanup() and the store stays until the next init() replaces it.
        window.reset();
        QVERIFY(WorkerThreads::waitForAll(10000));
        // Objects handed to deleteLater() would otherwise wait for an event loop and could be
        // deleted during the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        store.reset();
    }

    void editOpensOneWindowAndRaisesIt()
    {
        open();
        QVERIFY(!settings());
        pressCtrl(Qt::Key_E);
        Settings *first = settings();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        control<QCheckBox>("checkDmx")->click(); // an edit that must survive
        pressCtrl(Qt::Key_E);
        QCOMPARE(settings(), first);
        QVERIFY(QTest::qWaitForWindowActive(first));
        QCOMPARE(window->findChildren<Settings *>().size(), 0); // top-level, no parent
        // The button must take the same way as Ctrl+E and bring back the open window, with the
        // edit still in it.
        window->findChild<QPushButton *>("buttonEdit")->click();
        QCOMPARE(settings(), first);
        QVERIFY(control<QCheckBox>("checkDmx")->isChecked());
    }

    void cancelAndCloseLoseTheEdits_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close") << "close";
        QTest::newRow("Escape") << "escape";
    }
    void cancelAndCloseLoseTheEdits()
    {
        QFETCH(QString, how);
        open();
        pressCtrl(Qt::Key_E);
        // Becomes null when the window object is deleted. That separates the two steps checked
        // below: settings() is null at once, while the deletion may follow from the event loop.
        QPointer<Settings> opened = settings();
        // Points into the core and not at a copy, so the comparisons after closing would show an
        // edit that had slipped through.
        const SettingStruct *live = window->core().settingStruct();
        const int iUniverse = live->iDmxInUniverse;
        control<QCheckBox>("checkDmx")->click();
        control<QCheckBox>("checkArtnet")->click();
        control<QSpinBox>("spinUniverse")->setValue(7);
        if (how == "cancel")
            control("buttonCancel")->click();
        else if (how == "close")
            opened->close();
        else
            QTest::keyClick(opened.data(), Qt::Key_Escape);
        QVERIFY(!settings());
        QTRY_VERIFY(opened.isNull());
        QCOMPARE(int(live->bDmxInEnabled), 0);
        QCOMPARE(int(live->bArtnetProtocolOn), 1);
        QCOMPARE(live->iDmxInUniverse, iUniverse);
        // The store began without this key, so its absence shows that closing wrote nothing, not
        // even the old value.
        QVERIFY(!SettingsStore().contains("dmx_in_universe"));
        // Opened again, it shows the live record, not the lost edits.
        pressCtrl(Qt::Key_E);
        QVERIFY(!control<QCheckBox>("checkDmx")->isChecked());
    }

    // Remote control off stops at once: no input port announced, no channel
    // selects; on again with another universe, it listens there.
    void okReconfiguresTheRunningNode()
    {
        {
            // The inner block ends this store object before the window is made and reads the
            // settings for itself.
            SettingsStore stored;
            stored.setValue("dmx_in_enabled", 1);
            stored.setValue("dmx_in_universe", 3);
        }
        open();
        QVERIFY(remoteControlSelects(3));
        // Asked after the selection has worked, when the input is known to be open. Asked right
        // after open(), the node might still announce no port.
        QCOMPARE(portsAnnounced(), 1);

        pressCtrl(Qt::Key_E);
        // A click toggles the box. The stored value is on, so this turns remote control off, and
        // the same click further down turns it on again.
        control<QCheckBox>("checkDmx")->click();
        control("buttonOk")->click();
        QVERIFY(!settings());
        QCOMPARE(SettingsStore().value("dmx_in_enabled").toInt(), 0);
        QCOMPARE(portsAnnounced(), 0);
        QVERIFY(remoteControlIgnores(3));

        pressCtrl(Qt::Key_E);
        control<QCheckBox>("checkDmx")->click();
        control<QSpinBox>("spinUniverse")->setValue(9);
        control("buttonOk")->click();
        QCOMPARE(SettingsStore().value("dmx_in_universe").toInt(), 9);
        // The old universe is tried before the new one, so a node that listened on both would fail
        // here.
        QVERIFY(remoteControlIgnores(3));
        QVERIFY(remoteControlSelects(9));
        QCOMPARE(portsAnnounced(), 1);
    }

    void newSettingsAsksFirst_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("wiped");
        QTest::newRow("No") << QMessageBox::No << false;
        QTest::newRow("Yes") << QMessageBox::Yes << true;
    }
    // The question names every output that changes; the show's network
    // stays, where "all" would reach the office network as well.
    void newSettingsAsksFirst()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, wiped);
        {
            SettingsStore stored;
            stored.setValue("dmx_in_universe", 12);
            stored.setValue("artnet_interface_name", "10.0.0.0");
            stored.setValue("mtc_enabled", true);
            stored.setValue("mtc_jack_connections", "a2j:*");
            stored.setValue("ltc_enabled", true);
            stored.setValue("ltc_jack_connections", "system:playback_1, system:playback_2");
        }
        open();
        pressCtrl(Qt::Key_E);
        QPointer<Settings> opened = settings();
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QString sAsked;
        // Prepared before the key is pressed, because the question is modal: pressCtrl() returns
        // only after the box has been answered. The captured variables are therefore filled when
        // the checks below read them.
        whenShown<QMessageBox>([&](QMessageBox *box) {
            defaultButton = box->standardButton(box->defaultButton());
            sAsked = box->text();
            box->button(answer)->click();
        });
        pressCtrl(Qt::Key_N);
        QCOMPARE(defaultButton, QMessageBox::No);
        QVERIFY2(sAsked.endsWith("What goes out changes at once:\n"
                                 "MIDI time code: off, no longer connected to a2j:*\n"
                                 "LTC: off, no longer connected to system:playback_1, system:playback_2"),
                 qPrintable(sAsked));
        // After No both the live record and the store must still hold 12; after Yes both hold the
        // default. Checking one of them alone would miss a reset that reached the running show but
        // not the next start.
        const int iExpected = wiped ? defaultUniverse() : 12;
        QCOMPARE(window->core().settingStruct()->iDmxInUniverse, iExpected);
        QCOMPARE(SettingsStore().value("dmx_in_universe").toInt(), iExpected);
        QCOMPARE(window->core().settingStruct()->stMtc.bMtcEnabled, !wiped);
        QCOMPARE(window->core().settingStruct()->sArtnetInterfaceName, QStringLiteral("10.0.0.0"));
        QCOMPARE(SettingsStore().value("artnet_interface_name").toString(), QStringLiteral("10.0.0.0"));
        // Yes closes the open settings window, whose fields would show the wiped show. No leaves
        // it open.
        QCOMPARE(settings() == nullptr, wiped);
        if (wiped)
            QTRY_VERIFY(opened.isNull());
    }

    // Defaults inside the window asks there; the main window does not ask again.
    void defaultsInTheWindowAsksOnce()
    {
        {
            SettingsStore stored;
            stored.setValue("dmx_in_universe", 12);
        }
        open();
        pressCtrl(Qt::Key_E);
        int iBoxes = 0;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            ++iBoxes;
            box->button(QMessageBox::Yes)->click();
        });
        control("buttonDefaults")->click();
        QCOMPARE(iBoxes, 1);
        QVERIFY(!settings());
        QCOMPARE(window->core().settingStruct()->iDmxInUniverse, defaultUniverse());
        QCOMPARE(SettingsStore().value("dmx_in_universe").toInt(), defaultUniverse());
    }

    // Another program stored its show while this window was open: OK asks
    // before it replaces that, and No goes back to the window.
    void okAsksBeforeReplacingSettingsStoredMeanwhile_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("No") << QMessageBox::No;
        QTest::newRow("Yes") << QMessageBox::Yes;
    }
    void okAsksBeforeReplacingSettingsStoredMeanwhile()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        open();
        pressCtrl(Qt::Key_E);
        {
            // A second store object plays the other program. It writes after the settings window
            // has been opened, which is the moment that counts here.
            SettingsStore other;
            other.setValue("dmx_in_universe", 77);
            other.setValue("start_hour_0", 6);
        }
        control<QSpinBox>("spinUniverse")->setValue(9);
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QString sTitle;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            defaultButton = box->standardButton(box->defaultButton());
            sTitle = box->windowTitle();
            box->button(answer)->click();
        });
        control("buttonOk")->click();
        QCOMPARE(sTitle, QStringLiteral("Settings changed elsewhere - ArtnetKelvane"));
        QCOMPARE(defaultButton, QMessageBox::No);
        const bool bReplaced = answer == QMessageBox::Yes;
        // Yes replaces the whole record and not just the edited field: the universe becomes 9 and
        // the start hour, which nobody touched in the window, goes from 6 back to 0. No leaves 77
        // and 6.
        QCOMPARE(SettingsStore().value("dmx_in_universe").toInt(), bReplaced ? 9 : 77);
        QCOMPARE(SettingsStore().value("start_hour_0").toInt(), bReplaced ? 0 : 6);
        // After No the running show has neither the edit (9) nor the other program's value (77),
        // but still what it started with.
        QCOMPARE(window->core().settingStruct()->iDmxInUniverse, bReplaced ? 9 : defaultUniverse());
        QCOMPARE(settings() == nullptr, bReplaced);
    }

    // The running show takes the settings; the user learns at once that the
    // next start will not have them.
    void storeThatCannotTakeTheSettingsIsReported_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "ok";
        QTest::newRow("New Settings") << "new";
    }
    void storeThatCannotTakeTheSettingsIsReported()
    {
        QFETCH(QString, how);
        const QString sFile = SettingsStore().fileName();
        // A folder with the name of the settings file makes storing fail whatever the file
        // permissions are.
        QVERIFY(QDir().mkpath(sFile));
        open();
        pressCtrl(Qt::Key_E);
        control<QSpinBox>("spinUniverse")->setValue(9);
        MessageBoxWatcher boxes;
        if (how == "ok")
            control("buttonOk")->click();
        else
            pressCtrl(Qt::Key_N);
        // New Settings shows its question before the report, so the test waits until the latest
        // box is the report and does not look at the first.
        QTRY_VERIFY(!boxes.texts.isEmpty()
                    && boxes.texts.last().startsWith(QStringLiteral("The settings could not be stored")));
        QCOMPARE(boxes.texts.last(),
                 QStringLiteral("The settings could not be stored in %1!\nIt is a folder, not a file.").arg(sFile));
        QCOMPARE(boxes.titles.last(), QStringLiteral("ArtnetKelvane"));
        QCOMPARE(boxes.parents.last(), window.get());
        // The failure to store does not undo the change: the running show has 9 after OK and the
        // default after New Settings.
        QCOMPARE(window->core().settingStruct()->iDmxInUniverse, how == "ok" ? 9 : defaultUniverse());
        QVERIFY(QFileInfo(sFile).isDir());
    }

    void playlistActionRefreshesTheEditorsToggle()
    {
        open();
        pressCtrl(Qt::Key_E);
        auto *table = settings()->playlistEditor()->findChild<QWidget *>(QStringLiteral("tablePlaylist"));
        QVERIFY(table);
        // Read and not assumed, so the test checks the change of state whichever way the playlist
        // starts.
        const bool bOn = window->core().playlist()->bEnabled;
        QCOMPARE(table->isEnabled(), bOn);
        pressCtrl(Qt::Key_O);
        QCOMPARE(bool(window->core().playlist()->bEnabled), !bOn);
        QCOMPARE(table->isEnabled(), !bOn);
    }

    // Ctrl+O, the editor's switch and the main window's own button all show
    // in the main window: on its playlist button and as the menu's check.
    void playlistStateShowsInTheMainWindow()
    {
        open();
        auto *button = window->findChild<QPushButton *>(QStringLiteral("buttonPlaylist"));
        QVERIFY(button);
        QAction *menuEntry = action(QStringLiteral("Playlist On/Off"));
        QVERIFY(menuEntry && menuEntry->isCheckable());
        Playlist *playlist = window->core().playlist();
        // True only if four things agree: the playlist's own flag, the button's checked state, the
        // menu's check and the button's text. Every way of switching is measured by it, so one
        // that forgets a display fails.
        const auto shows = [&](bool bOn) {
            return bool(playlist->bEnabled) == bOn && button->isChecked() == bOn && menuEntry->isChecked() == bOn
                   && button->text() == (bOn ? QStringLiteral("Playlist on") : QStringLiteral("Playlist off"));
        };
        QVERIFY(shows(false));
        pressCtrl(Qt::Key_O);
        QVERIFY(shows(true));
        button->click();
        QVERIFY(shows(false));
        menuEntry->trigger();
        QVERIFY(shows(true));

        pressCtrl(Qt::Key_E);
        auto *toggle = settings()->playlistEditor()->findChild<QPushButton *>();
        QVERIFY(toggle);
        // Called by name through Qt's meta-object system, which also reaches a slot that is not
        // public. The call returns false if the slot is renamed, and the test then fails here.
        QVERIFY(QMetaObject::invokeMethod(settings()->playlistEditor(), "slotTableEnable"));
        QVERIFY(shows(false));
        control("buttonCancel")->click();
        // Cancel does not turn the playlist on again. The editor's switch acts at once and is not
        // one of the edits that closing throws away.
        QVERIFY(shows(false));
    }

    // The place or system time that runs goes on running after OK, and
    // stays green.
    void okKeepsTheRunningPlaceHighlighted_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        // Object names and codes count from 0, captions from 1: buttonPlace1 with code 1 is place
        // 2.
        QTest::newRow("place 2") << "buttonPlace1" << 1;
        QTest::newRow("system time") << "buttonSystemTime" << int(PlaceCode::SystemTime);
    }
    void okKeepsTheRunningPlaceHighlighted()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        open();
        auto *selected = window->findChild<QPushButton *>(button);
        const QColor green(0, 255, 0);
        selected->click();
        // Waits for the colour, which may come later through the event loop. After OK it is
        // compared without waiting, so a highlight that is lost and restored later would fail.
        QTRY_COMPARE(selected->palette().color(QPalette::Button), green);
        pressCtrl(Qt::Key_E);
        control<QCheckBox>("checkDmx")->click();
        control("buttonOk")->click();
        QVERIFY(!settings());
        QCOMPARE(window->core().selectedPlace(), code);
        QCOMPARE(selected->palette().color(QPalette::Button), green);
        // Reset still takes it away.
        window->core().resetTime();
        QTRY_VERIFY(selected->palette().color(QPalette::Button) != green);
    }

    // The frame rate the show starts at is chosen in the settings and kept,
    // and runs from OK on; the main window's buttons change only the
    // running rate, and OK without a new rate at start leaves it.
    void frameRateAtStartIsTheShows()
    {
        {
            SettingsStore stored;
            stored.setValue("FrameFormat", 0);
        }
        open();
        window->findChild<QRadioButton *>(QStringLiteral("radioFrameFormat3"))->click();
        QCOMPARE(window->core().frameFormat(), 3);
        pressCtrl(Qt::Key_E);
        auto *combo = control<QComboBox>("comboFrameFormat");
        QVERIFY(combo);
        // The list shows the stored rate, 0, and not the running one, which the radio button has
        // just set to 3.
        QCOMPARE(combo->currentText(), QStringLiteral("24 FPS"));
        QCOMPARE(combo->count(), 4);
        control<QCheckBox>("checkDmx")->click();
        control("buttonOk")->click();
        QCOMPARE(window->core().frameFormat(), 3); // the run goes on at 30 fps
        pressCtrl(Qt::Key_E);
        combo = control<QComboBox>("comboFrameFormat");
        combo->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which Qt sends for a choice made by the
        // user. The test sends it itself so that the window takes the index as chosen.
        emit combo->activated(1);
        control("buttonOk")->click();
        QCOMPARE(SettingsStore().value("FrameFormat").toInt(), 1);
        QCOMPARE(window->core().frameFormat(), 1);
        QVERIFY(window->findChild<QRadioButton *>(QStringLiteral("radioFrameFormat1"))->isChecked());
        window.reset();
        QCOMPARE(SettingsStore().value("FrameFormat").toInt(), 1);

        // The next start runs at it, and shows it.
        open();
        QCOMPARE(window->core().frameFormat(), 1);
        QVERIFY(window->findChild<QRadioButton *>(QStringLiteral("radioFrameFormat1"))->isChecked());
        pressCtrl(Qt::Key_E);
        QCOMPARE(control<QComboBox>("comboFrameFormat")->currentIndex(), 1);
        // Cancel keeps it; a stored value no button has stays until chosen.
        control("buttonCancel")->click();
        window.reset();
        SettingsStore().setValue("FrameFormat", 7);
        open();
        pressCtrl(Qt::Key_E);
        // The list has four entries, 0 to 3, so 7 matches none and the first is displayed. No
        // activated() is sent this time, and the OK below must store 7 again and not the displayed
        // 0.
        QCOMPARE(control<QComboBox>("comboFrameFormat")->currentIndex(), 0);
        control<QCheckBox>("checkDmx")->click();
        control("buttonOk")->click();
        QCOMPARE(SettingsStore().value("FrameFormat").toInt(), 7);
    }

    // Quit (Ctrl+Q) while time code runs asks first, No being the default
    // answer, and then the show goes on; Yes ends the program.
    void quitAsksWhileTimeCodeRuns_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("paused");
        QTest::newRow("system time running: asks") << true << false;
        QTest::newRow("paused: quits at once") << true << true;
        QTest::newRow("nothing selected: quits at once") << false << false;
    }
    void quitAsksWhileTimeCodeRuns()
    {
        QFETCH(bool, running);
        QFETCH(bool, paused);
        open();
        if (running) {
            window->core().selectPlace(PlaceCode::SystemTime);
            QTRY_COMPARE(window->core().selectedPlace(), int(PlaceCode::SystemTime));
            // The run has to be under way before the next step. A pause set earlier could be
            // overtaken by the start.
            QTRY_VERIFY(!window->core().isPaused());
        }
        if (paused) {
            window->core().setPaused(true);
            QTRY_VERIFY(window->core().isPaused());
        }
        const bool bAsks = running && !paused;
        QCOMPARE(window->core().isTimeCodeRunning(), bAsks);
        QStringList asked;
        if (bAsks) {
            QMessageBox::StandardButton defaultAnswer = QMessageBox::NoButton;
            whenShown<QMessageBox>([&](QMessageBox *box) {
                asked << box->text();
                defaultAnswer = box->standardButton(box->defaultButton());
                box->button(QMessageBox::No)->click();
            });
            pressCtrl(Qt::Key_Q);
            QCOMPARE(asked, QStringList{"Time code is running. Quit anyway?"});
            QCOMPARE(defaultAnswer, QMessageBox::No);
            QVERIFY(window->isVisible());
            QVERIFY(window->core().isTimeCodeRunning());
            // Prepared here for the second question, which appears inside the event loop below,
            // when Quit is triggered once more.
            whenShown<QMessageBox>([&](QMessageBox *box) {
                asked << box->text();
                box->button(QMessageBox::Yes)->click();
            });
        }
        // The program's event loop, which Quit ends.
        QTimer limit;
        // Keeps a Quit that does nothing from hanging the test: after ten seconds the loop ends
        // anyway, and bLimitReached tells this apart from a real quit.
        limit.setSingleShot(true);
        bool bLimitReached = false;
        connect(&limit, &QTimer::timeout, qApp, [&bLimitReached] {
            bLimitReached = true;
            QCoreApplication::quit();
        });
        limit.start(10000);
        // Runs once the loop has started. QCoreApplication::quit() has no effect before exec(), so
        // triggering Quit directly could leave the loop running until the limit.
        QTimer::singleShot(0, window.get(), [this] { action("Quit")->trigger(); });
        QApplication::exec();
        QVERIFY(!bLimitReached);
        // Two questions if time code runs, one answered with No and one with Yes; none if it is
        // paused or nothing is selected.
        QCOMPARE(asked.size(), bAsks ? 2 : 0);
        QVERIFY(!window->isVisible());
    }

    // Names given in the places editor reach the buttons and the store.
    void placeNamesReachTheButtons()
    {
        open();
        // The editor takes rows only while the playlist is on.
        window->core().playlist()->bEnabled = true;
        pressCtrl(Qt::Key_E);
        auto *table = settings()->findChild<QTableWidget *>(QStringLiteral("tablePlaces"));
        QVERIFY(table);
        const int iNameColumn = table->columnCount() - 1;
        QCOMPARE(table->horizontalHeaderItem(iNameColumn)->text(), QStringLiteral("name"));
        // A row of the playlist editor on place 3, named while it is shown.
        control("buttonPlaylistAdd")->click();
        auto *playlistTable = control<QTableView>("tablePlaylist");
        QVERIFY(playlistTable);
        const QModelIndex placeCell = playlistTable->model()->index(0, PlaylistColumns::Place);
        // The playlist model takes the place counted from 1, while the rows of the places table
        // count from 0, so row 2 below is this same place 3.
        QVERIFY(playlistTable->model()->setData(placeCell, 3, Qt::EditRole));
        QCOMPARE(placeCell.data().toString(), QStringLiteral("place 3"));
        table->item(2, iNameColumn)->setText(QStringLiteral("  Act\t1  "));
        // The name is tidied as it is entered: outer spaces go and the tab becomes a space. The
        // playlist row takes it over at once, before OK.
        QCOMPARE(table->item(2, iNameColumn)->text(), QStringLiteral("Act 1"));
        QCOMPARE(placeCell.data().toString(), QStringLiteral("place 3 - Act 1"));
        control("buttonOk")->click();
        auto *button = window->findChild<QPushButton *>(QStringLiteral("buttonPlace2"));
        QCOMPARE(button->text(), QStringLiteral("3 Act 1"));
        QCOMPARE(button->toolTip(), QStringLiteral("Ctrl+3 - Act 1 - Start Code 00:00:00"));
        QCOMPARE(SettingsStore().value("place_name_2").toString(), QStringLiteral("Act 1"));
        // A place without a name leaves no key in the store, and its button shows just the number.
        QVERIFY(!SettingsStore().contains("place_name_1"));
        QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("buttonPlace1"))->text(), QStringLiteral("2"));
    }

    // Export from the menu, change the live show, import it back through the
    // settings window's button: the show returns and the window is renewed.
    // Each says what it did, with the file's name.
    void exportAndImportReachTheDialogs()
    {
        QTemporaryDir folder;
        const QString sFile = folder.filePath("show.kvxml");
        // The status message shows the folder with the separators of the platform, so the expected
        // text must be converted as well.
        const QString sFolder = QDir::toNativeSeparators(folder.path());
        {
            SettingsStore stored;
            stored.setValue("dmx_in_universe", 42);
            stored.setValue("start_hour_2", 19);
        }
        open();
        // The name is prepared before the key press, because the file dialog opens and closes
        // within it.
        typeFileName(sFile);
        pressCtrl(Qt::Key_S);
        QVERIFY(QFile::exists(sFile));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Exported show.kvxml to ") + sFolder);

        SettingStruct *live = window->core().settingStruct();
        // Changes the running show behind the settings, so the import has something to bring back:
        // universe 42 becomes 5 and the start hour of place 3 goes from 19 to 0.
        live->iDmxInUniverse = 5;
        live->stItems[2].StartHour = 0;
        window->core().applyConfiguration();
        pressCtrl(Qt::Key_E);
        QPointer<Settings> before = settings();
        typeFileName(sFile);
        control("buttonImport")->click();

        // The pointer taken before the import is still used here: the import fills the same record
        // and does not replace it.
        QCOMPARE(live->iDmxInUniverse, 42);
        QCOMPARE(SettingsStore().value("dmx_in_universe").toInt(), 42);
        QCOMPARE(SettingsStore().value("start_hour_2").toInt(), 19);
        QVERIFY(window->findChild<QWidget *>("buttonPlace2")->toolTip().contains("19:00:00"));
        QVERIFY(settings());
        // The old window still showed universe 5. A new one is opened on the imported record, and
        // the old object is deleted a little later.
        QVERIFY(settings() != before.data());
        QVERIFY(settings()->isVisible());
        QCOMPARE(control<QSpinBox>("spinUniverse")->value(), 42);
        QTRY_VERIFY(before.isNull());
        const QString sImported = QStringLiteral("Imported show.kvxml from ") + sFolder;
        QCOMPARE(window->statusBar()->currentMessage(), sImported);
        QCOMPARE(control<QLabel>("labelStatus")->text(), sImported);

        // Ctrl+L without an open window opens none. A cancelled dialog
        // claims nothing.
        control("buttonCancel")->click();
        typeFileName(sFile);
        pressCtrl(Qt::Key_L);
        QVERIFY(!settings());
        // Cleared first, so that a message from the cancelled export could not hide behind the one
        // left by the import.
        window->statusBar()->clearMessage();
        typeFileName(QString());
        pressCtrl(Qt::Key_S);
        QCOMPARE(window->statusBar()->currentMessage(), QString());
    }
};

// Makes the QApplication and runs the private slots as tests, with init() and cleanup() around
// each data row. The moc output is included below because a class with Q_OBJECT is declared in
// this .cpp file.
QTEST_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
