/*
 * Drives the settings window through its real widgets and checks what reaches the program. Before
 * each test a temporary store, a place layout, a made-up network node, a live record and a
 * one-entry playlist are built. A window is opened on them, its controls are changed by name, and
 * it is left by a button, a key or closing. The checks then read the emitted signals, the live
 * record, the playlist and the stored keys. The record and playlist must be set up before a window
 * is made, since its controls show what they held at that moment.
 */
#include "StoreFixture.h"
#include "artnet/ArtnetNode.h"
#include "base/TimeCode.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "ui/ConfirmDefaults.h"
#include "ui/Settings.h"
#include "ui/IdWidgets.h"
#include "playlist/Playlist.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QDoubleSpinBox>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Pairs DeleteSettingStruct with CreateSettingStruct, so a Record goes back through the function
// that matches its creation instead of a plain delete.
struct RecordDeleter
{
    void operator()(SettingStruct *record) const { DeleteSettingStruct(record); }
};
using Record = std::unique_ptr<SettingStruct, RecordDeleter>;

// Gives each caller a record of its own, created and then filled with the defaults. Tests also use
// the result as the destination for CopySettingStruct when they need a snapshot of the live
// record, in which case the defaults are simply overwritten.
Record defaultRecord()
{
    Record record(CreateSettingStruct());
    SetDefaultSettingStruct(record.get());
    return record;
}

// Compares field by field, using each nested struct's own operator==. Only the fields named here
// take part, so a difference elsewhere in the record does not make the result false. A test that
// cares about another field has to compare it itself.
bool sameRecord(const SettingStruct &a, const SettingStruct &b)
{
    return a.stItems == b.stItems && a.bDmxInEnabled == b.bDmxInEnabled && a.iDmxInUniverse == b.iDmxInUniverse
           && a.bArtnetProtocolOn == b.bArtnetProtocolOn && a.sArtnetInterfaceName == b.sArtnetInterfaceName
           && a.stArtnetTargets == b.stArtnetTargets && a.stOsc == b.stOsc && a.stMtc == b.stMtc;
}

QNetworkAddressEntry addressEntry(const char *sIp, const char *sMask, const char *sBroadcast)
{
    QNetworkAddressEntry entry;
    entry.setIp(QHostAddress(QString::fromLatin1(sIp)));
    entry.setNetmask(QHostAddress(QString::fromLatin1(sMask)));
    entry.setBroadcast(QHostAddress(QString::fromLatin1(sBroadcast)));
    return entry;
}

// A machine with a show network and an office network; nothing is opened.
std::unique_ptr<artnet> twoInterfaceNode()
{
    // The order matters to the tests. The window lists "all" first and then these two in the order
    // given, so show0 is index 1 in the combo box and office0 is index 2.
    const QList<ArtnetInterfaceSource> sources = {
        {QStringLiteral("show0"), QStringLiteral("00:1A:2B:3C:4D:5E"),
         {addressEntry("10.20.30.40", "255.255.0.0", "10.20.255.255")}},
        {QStringLiteral("office0"), QStringLiteral("00:1A:2B:3C:4D:5F"),
         {addressEntry("192.168.1.10", "255.255.255.0", "192.168.1.255")}},
    };
    return std::make_unique<artnet>(false, sources);
}

// Answers the next message box the way a user does, and notes what it said.
// Every test that may meet a box arms one, so a box never blocks the run.
struct BoxAnswer
{
    // A modal box runs its own event loop inside the click that opened it, so the test cannot act
    // until the box closes. This timer keeps firing in that inner loop and answers from there. It
    // must therefore be armed before the click. The callback holds a pointer to this object, which
    // has to stay where it was built.
    explicit BoxAnswer(std::function<void(QMessageBox *)> answer)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Ticks before a box opens, or after it has closed, find no active message box and
            // change nothing. That is why iShown stays 0 when no box appears.
            if (!box)
                return;
            // Title, text and default button are noted before the answer is given, because
            // answering closes the box and its owner may then destroy it.
            ++iShown;
            sTitle = box->windowTitle();
            sText = box->text();
            // The box hands out its default button as a pointer; this turns it into the enum value
            // that tests compare. A box without a default gives NoButton.
            defaultButton = box->standardButton(box->defaultButton());
            answer(box);
        });
        timer.start(5);
    }
    // Sends the key to the box itself, so the box's own handling decides which button it means:
    // Return presses the default, Escape the button that stands for cancelling. Use this to test
    // those two rules, and click() to choose a given button.
    static std::function<void(QMessageBox *)> press(Qt::Key key)
    {
        return [key](QMessageBox *box) { QTest::keyClick(box, key); };
    }
    // The box must contain the given button, because button() returns null for one it does not
    // have.
    static std::function<void(QMessageBox *)> click(QMessageBox::StandardButton button)
    {
        return [button](QMessageBox *box) { box->button(button)->click(); };
    }

    QTimer timer;
    // Goes up once for each tick that met a box. A value of 1 therefore shows both that the box
    // appeared and that the first answer closed it.
    int iShown = 0;
    QString sTitle;
    QString sText;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// The window as a test sees it, on a live record, a playlist and a node.
struct Window
{
    // The widget takes the playlist first and the record second, the reverse of this constructor.
    // The three objects are passed as plain pointers and stay owned by the test class, so they
    // must live longer than the window.
    Window(SettingStruct *live, Playlist *playlist, artnet *node) : widget(playlist, live, node) {}

    // Looks among the window's children for one with this object name and this class. If either
    // does not match, the result is null, so renaming a widget or changing its type in the window
    // has to be followed here.
    template<typename T>
    T *find(const char *name) const
    {
        return widget.findChild<T *>(QString::fromLatin1(name));
    }
    QPushButton *button(const char *name) const { return find<QPushButton>(name); }
    QComboBox *interfaces() const { return find<QComboBox>("comboInterface"); }
    // Reads the entries in display order, so a test can compare order and wording in one step.
    QStringList interfaceTexts() const
    {
        QStringList texts;
        for (int index = 0; index < interfaces()->count(); ++index)
            texts.append(interfaces()->itemText(index));
        return texts;
    }
    // Needed before checks with isVisible(), which is true only when the parents are shown too,
    // and before tests that depend on keyboard focus. A failing QVERIFY here records the failure
    // but returns from this helper only, so the calling test still goes on.
    void showActive()
    {
        widget.show();
        widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&widget));
    }
    // Every control changed once, the way a user changes it.
    void editEverything()
    {
        // A click toggles, so the result depends on the prepared record: DMX goes from off to on,
        // and Art-Net from on to off.
        find<QCheckBox>("checkDmx")->click();
        find<QCheckBox>("checkArtnet")->click();
        find<QSpinBox>("spinUniverse")->setValue(7);
        QComboBox *combo = interfaces();
        combo->setCurrentIndex(1);
        // Setting the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user. It is emitted by hand so that the window sees a pick. Index 1 is show0, the
        // interface already stored, so its name is the same after OK.
        emit combo->activated(1);
        // Row 2, column 1 holds the start time of place 2. After OK, 01:02:03 is expected in
        // stItems[2], with StartHour 1 and StartSeconds 3.
        auto *start = widget.findChild<QTableWidget *>(QStringLiteral("tablePlaces"))->cellWidget(2, 1);
        qobject_cast<TimeEditId *>(start)->setTime(QTime(1, 2, 3));
        button("buttonPlaylistAdd")->click();
        find<QCheckBox>("checkOsc")->click();
        find<QSpinBox>("spinOscPort")->setValue(9123);
        // Typed keys are inserted into the text that is already there, so the field is emptied
        // first.
        oscAllowed()->clear();
        QTest::keyClicks(oscAllowed(), QStringLiteral("192.168.1.0/24, 10.0.0.5"));
        find<QCheckBox>("checkMtc")->click();
        QTest::keyClicks(find<QLineEdit>("editMtcJack"), QStringLiteral("system:midi_playback_1, a2j:*"));
        // The ALSA field shows only once ALSA is chosen.
        QComboBox *output = find<QComboBox>("comboMtcOutput");
        // Index 1 is the ALSA output, as the OK test confirms. As with the interface list,
        // activated() has to be emitted by hand for this to count as a user's choice.
        output->setCurrentIndex(1);
        emit output->activated(1);
        QTest::keyClicks(find<QLineEdit>("editMtcAlsa"), QStringLiteral("20:0"));
        find<QCheckBox>("checkLtc")->click();
        find<QDoubleSpinBox>("spinLtcLevel")->setValue(-20.5);
        find<QDoubleSpinBox>("spinLtcRiseTime")->setValue(25);
        QTest::keyClicks(find<QLineEdit>("editLtcJack"), QStringLiteral("system:playback_2"));
    }
    QLineEdit *oscAllowed() const { return find<QLineEdit>("editOscAllowed"); }
    QLabel *oscAllowedError() const { return find<QLabel>("labelOscAllowedError"); }

    Settings widget;
};

// The position in this list ties a name to its spy: SignalLog must create its spies in exactly
// this order. A signal added to one place only would shift the names or read past the end of this
// array.
const char *const signalNames[] = {"valueChanged", "valueChangedToDefault", "valueChangedCancel",
                                   "valueChangedCancelByClose", "signalExportSettings", "signalImportSettings"};

// Counts every one of the window's six signals by name.
struct SignalLog
{
    explicit SignalLog(Settings *settings)
    {
        spies.emplace_back(std::make_unique<QSignalSpy>(settings, &Settings::valueChanged));
        spies.emplace_back(std::make_unique<QSignalSpy>(settings, &Settings::valueChangedToDefault));
        spies.emplace_back(std::make_unique<QSignalSpy>(settings, &Settings::valueChangedCancel));
        spies.emplace_back(std::make_unique<QSignalSpy>(settings, &Settings::valueChangedCancelByClose));
        spies.emplace_back(std::make_unique<QSignalSpy>(settings, &Settings::signalExportSettings));
        spies.emplace_back(std::make_unique<QSignalSpy>(settings, &Settings::signalImportSettings));
    }
    // The names of the signals emitted, each once per emission.
    QStringList emitted() const
    {
        QStringList names;
        for (size_t index = 0; index < spies.size(); ++index) {
            for (int n = 0; n < spies[index]->count(); ++n)
                names.append(QString::fromLatin1(signalNames[index]));
        }
        return names;
    }
    // Spies are kept by pointer because a QSignalSpy is a QObject and cannot be copied or moved
    // when the vector grows.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each data row,
// so no row sees what another one changed. A function whose name ends in _data fills the table for
// the function it is named after.
class TestSettingsWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;
    Record live;
    std::unique_ptr<Playlist> playlist;
    std::unique_ptr<artnet> node;

    // The live record as the program would hold it after start-up, and a
    // marker key in the store that only the Defaults button may remove.
    void prepare()
    {
        live = defaultRecord();
        // Moves the record away from the defaults, so that a window which wrote defaults into it
        // would be caught by sameRecord.
        live->stItems[0].StartMinute = 5;
        live->sArtnetInterfaceName = QStringLiteral("10.20.0.0");
        live->iDmxInUniverse = 3;
        playlist = std::make_unique<Playlist>(false);
        playlist->bEnabled = true;
        // One entry, for place 4 at 20:00. Tests expect an item count of 1 when nothing was handed
        // over, and 2 once the added entry arrives.
        PlaylistStructItem stItem;
        stItem.stTime.iPlace = 4;
        stItem.stTime.iHour = 20;
        stItem.stTime.iMinute = 0;
        playlist->appendItem(stItem);
        SettingsStore().setValue(QStringLiteral("marker"), 1);
    }

    // Lists key names without their values, read anew through a fresh SettingsStore on each call.
    // Comparing two results shows whether a key was added or removed, but not whether a value
    // changed.
    static QStringList storedKeys() { return SettingsStore().allKeys(); }

private slots:
    void init()
    {
        // The store comes first because prepare() already writes the marker key through
        // SettingsStore. The layout follows, since the record is built under it.
        store = std::make_unique<TemporaryStore>();
        // Nine places, five per line. The start-state and restart tests rely on both numbers.
        PlacesLayout::apply(9, 5);
        node = twoInterfaceNode();
        prepare();
    }
    void cleanup()
    {
        // By now the test's own Window is gone, as it is a local of the test function, so nothing
        // still points at these objects. The store goes last, mirroring init().
        playlist.reset();
        node.reset();
        live.reset();
        store.reset();
    }

    // The window counts universes from 1, consoles and the wire from 0.
    void universeShowsWhatAConsolePatches_data()
    {
        QTest::addColumn<int>("universe");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "Art-Net 0:0:0, Port-Address 0";
        QTest::newRow("16") << 16 << "Art-Net 0:0:15, Port-Address 15";
        // The window's number less one is the Port-Address, and its groups of four bits give the
        // last two numbers. For 17 that is 16, or 1 * 16 + 0, shown as 0:1:0. For 256 it is 255,
        // or 15 * 16 + 15, shown as 0:15:15.
        QTest::newRow("17") << 17 << "Art-Net 0:1:0, Port-Address 16";
        QTest::newRow("256") << 256 << "Art-Net 0:15:15, Port-Address 255";
    }
    void universeShowsWhatAConsolePatches()
    {
        QFETCH(int, universe);
        QFETCH(QString, text);
        Window window(live.get(), playlist.get(), node.get());
        // The prepared universe is 3, so the label must already read 2 before anything is edited.
        // This covers the text set at construction, the later check the update on change.
        QCOMPARE(window.find<QLabel>("labelPortAddress")->text(), QStringLiteral("Art-Net 0:0:2, Port-Address 2"));
        window.find<QSpinBox>("spinUniverse")->setValue(universe);
        QCOMPARE(window.find<QLabel>("labelPortAddress")->text(), text);
    }

    void titleAndStartState()
    {
        // Set before the window is built, because the controls take their values from the record
        // at construction.
        live->stOsc = {true, 9100, QStringLiteral("192.168.1.0/24")};
        Window window(live.get(), playlist.get(), node.get());
        QVERIFY(window.find<QCheckBox>("checkOsc")->isChecked());
        QCOMPARE(window.find<QSpinBox>("spinOscPort")->value(), 9100);
        QCOMPARE(window.find<QSpinBox>("spinOscPort")->minimum(), 1);
        QCOMPARE(window.find<QSpinBox>("spinOscPort")->maximum(), 65535);
        QCOMPARE(window.oscAllowed()->text(), QStringLiteral("192.168.1.0/24"));
        QVERIFY(window.oscAllowed()->toolTip().contains(QStringLiteral("192.168.1.0/24")));
        // The window is never shown in this test, so isVisible() would be false for each child.
        // isHidden() asks whether the widget itself was hidden, which works without showing
        // anything.
        QVERIFY(window.oscAllowedError()->isHidden());
        QCOMPARE(window.widget.windowTitle(), QStringLiteral("Settings"));
        QVERIFY(!window.find<QCheckBox>("checkMtc")->isChecked());
        QCOMPARE(window.find<QComboBox>("comboMtcOutput")->currentData().toInt(), int(MtcOutputKind::Jack));
        QVERIFY(!window.find<QLineEdit>("editMtcJack")->isHidden());
        QVERIFY(window.find<QLineEdit>("editMtcAlsa")->isHidden());
        // LTC off, at the level a desk's line input expects.
        QVERIFY(!window.find<QCheckBox>("checkLtc")->isChecked());
        QCOMPARE(window.find<QDoubleSpinBox>("spinLtcLevel")->value(), -18.0);
        QCOMPARE(window.find<QDoubleSpinBox>("spinLtcLevel")->minimum(), -36.0);
        QCOMPARE(window.find<QDoubleSpinBox>("spinLtcLevel")->maximum(), 0.0);
        QCOMPARE(window.find<QDoubleSpinBox>("spinLtcRiseTime")->value(), 40.0);
        QVERIFY(!window.widget.windowIcon().isNull());
        QCOMPARE(window.find<QSpinBox>("spinUniverse")->value(), 3);
        QCOMPARE(window.find<QSpinBox>("spinCountOfPlaces")->value(), 9);
        QCOMPARE(window.find<QSpinBox>("spinCountOfPlaces")->toolTip(),
                 QStringLiteral("Change count of Places, if changed must restart the ArtnetKelvane"));
        QVERIFY(window.find<QCheckBox>("checkArtnet")->isChecked());
        QVERIFY(!window.find<QCheckBox>("checkDmx")->isChecked());
        QCOMPARE(window.find<QTableView>("tablePlaylist")->model()->rowCount(), 1);
    }

    // Leaving without OK leaves the live record, the playlist and the store
    // as they were, whatever was edited.
    void leavingWithoutOk_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("signal");
        QTest::newRow("Cancel button") << "cancel" << "valueChangedCancel";
        QTest::newRow("Escape key") << "escape" << "valueChangedCancel";
        QTest::newRow("close box") << "close" << "valueChangedCancelByClose";
    }

    void leavingWithoutOk()
    {
        QFETCH(QString, how);
        QFETCH(QString, signal);
        // The snapshot has to be taken before the window exists, so that it holds the record
        // untouched by any edit.
        const Record before = defaultRecord();
        CopySettingStruct(before.get(), live.get());
        const QStringList keysBefore = storedKeys();

        Window window(live.get(), playlist.get(), node.get());
        SignalLog log(&window.widget);
        window.showActive();
        window.editEverything();
        // Three ways out that a user has. Cancel and Escape must report the same signal, while
        // closing the window reports one of its own.
        if (how == "cancel")
            window.button("buttonCancel")->click();
        else if (how == "escape")
            QTest::keyClick(&window.widget, Qt::Key_Escape);
        else
            window.widget.close();

        // The whole list is compared, so exactly one signal may be emitted. Leaving by Cancel also
        // makes the window go away, and that must not add valueChangedCancelByClose.
        QCOMPARE(log.emitted(), QStringList{signal});
        QVERIFY(sameRecord(*live, *before));
        QCOMPARE(storedKeys(), keysBefore);
        // An entry was added in the window, so a count of 1 shows that the addition stayed in the
        // window's own copy.
        QCOMPARE(playlist->itemCount(), 1);
        QCOMPARE(playlist->item(0).stTime.iPlace, qint16(4));
    }

    void okHandsTheWorkingCopyOver()
    {
        const QStringList keysBefore = storedKeys();
        const Record before = defaultRecord();
        CopySettingStruct(before.get(), live.get());
        Window window(live.get(), playlist.get(), node.get());
        SignalLog log(&window.widget);
        window.editEverything();
        // Checked between the edits and OK: until the button is pressed, the edits must not show
        // in the live record.
        QVERIFY(sameRecord(*live, *before));

        window.button("buttonOk")->click();
        QCOMPARE(log.emitted(), QStringList{"valueChanged"});
        QCOMPARE(live->bDmxInEnabled, quint8(1));
        QCOMPARE(live->bArtnetProtocolOn, quint8(0));
        QCOMPARE(live->iDmxInUniverse, 7);
        // The edit picked index 1, which is the interface that was stored before, so the name is
        // expected to be the same.
        QCOMPARE(live->sArtnetInterfaceName, QStringLiteral("10.20.0.0"));
        QCOMPARE(live->stItems[2].StartHour, quint8(1));
        QCOMPARE(live->stItems[2].StartSeconds, quint8(3));
        // The extra parentheses are needed because the preprocessor does not treat braces as
        // grouping. Without them the commas inside would split this into more macro arguments than
        // QCOMPARE takes.
        QCOMPARE(live->stOsc, (OscSettingStruct{true, 9123, QStringLiteral("192.168.1.0/24, 10.0.0.5")}));
        QCOMPARE(live->stMtc, (MtcSettingStruct{true, MtcOutputKind::Alsa, QStringLiteral("system:midi_playback_1, a2j:*"),
                                                QStringLiteral("20:0")}));
        QCOMPARE(live->stLtc, (LtcSettingStruct{true, QStringLiteral("system:playback_2"), -20.5, 25}));
        QCOMPARE(playlist->itemCount(), 2);
        // Saving is the main window's part.
        QCOMPARE(storedKeys(), keysBefore);
    }

    void buttonsReportBySignals_data()
    {
        // Held as bytes rather than QString because the value is passed on as a plain C string to
        // look up the button.
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("signal");
        QTest::newRow("Export") << QByteArray("buttonExport") << "signalExportSettings";
        QTest::newRow("Import") << QByteArray("buttonImport") << "signalImportSettings";
        QTest::newRow("OK") << QByteArray("buttonOk") << "valueChanged";
        QTest::newRow("Cancel") << QByteArray("buttonCancel") << "valueChangedCancel";
    }

    void buttonsReportBySignals()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, signal);
        Window window(live.get(), playlist.get(), node.get());
        SignalLog log(&window.widget);
        window.button(button.constData())->click();
        QCOMPARE(log.emitted(), QStringList{signal});
    }

    // Defaults wipes every stored key, so it asks first; No is the default
    // answer and leaves everything as it was.
    void defaultsAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("wiped");
        QTest::newRow("Enter takes the default, No") << "enter" << false;
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("No") << "no" << false;
        QTest::newRow("Yes") << "yes" << true;
    }

    void defaultsAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(bool, wiped);
        const Record before = defaultRecord();
        CopySettingStruct(before.get(), live.get());
        Window window(live.get(), playlist.get(), node.get());
        SignalLog log(&window.widget);
        window.showActive();

        // Enter and Escape go in as keys, so the box's own default and cancel rules are tested.
        // Yes and No are pressed directly.
        std::function<void(QMessageBox *)> respond;
        if (answer == "enter")
            respond = BoxAnswer::press(Qt::Key_Return);
        else if (answer == "escape")
            respond = BoxAnswer::press(Qt::Key_Escape);
        else
            respond = BoxAnswer::click(answer == "yes" ? QMessageBox::Yes : QMessageBox::No);
        // Armed before the click below, which does not return until the box has been answered.
        BoxAnswer box(respond);
        window.button("buttonDefaults")->click();

        // Checked for each answer, Yes included: the question must come exactly once, and its
        // default must be No whichever button ends it.
        QCOMPARE(box.iShown, 1);
        QCOMPARE(box.defaultButton, QMessageBox::No);
        QVERIFY(box.sText.contains(QStringLiteral("playlist")));
        QCOMPARE(log.emitted(), wiped ? QStringList{"valueChangedToDefault"} : QStringList{});
        // The store and the live record are the main window's to reset.
        QVERIFY(!storedKeys().isEmpty());
        QVERIFY(sameRecord(*live, *before));
        QCOMPARE(playlist->itemCount(), 1);
    }

    void confirmationStandsAlone()
    {
        SettingStruct record;
        SetDefaultSettingStruct(&record);
        {
            // The inner block ends this answer's timer before the second box opens. Otherwise two
            // timers would be running, and Yes could be pressed on the box that is meant to be
            // refused.
            BoxAnswer box(BoxAnswer::click(QMessageBox::Yes));
            QVERIFY(confirmRestoreDefaults(nullptr, record));
        }
        BoxAnswer refusal(BoxAnswer::press(Qt::Key_Return));
        QVERIFY(!confirmRestoreDefaults(nullptr, record));
    }

    // Every output the defaults change is named, and nothing else: the
    // Art-Net interface stays.
    void defaultsNameTheOutputsTheyChange_data()
    {
        // The number selects a case in the switch of the test function, so a new row needs a case
        // with the same number there. Number 0 has none and leaves the record at its defaults.
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("defaults: nothing changes") << 0 << QStringList{};
        QTest::newRow("another interface: nothing changes") << 1 << QStringList{};
        // The texts describe the state after the reset, not the one before. Art-Net is on by
        // default, so a record with it off is announced as going on.
        QTest::newRow("Art-Net off") << 2 << QStringList{"Art-Net time code: on, broadcast on the interface in use"};
        QTest::newRow("time code to targets")
            << 3 << QStringList{"Art-Net time code: broadcast on the interface in use, no longer sent to 10.0.0.5, 10.0.0.6"};
        // A target list counts only while sending to targets is switched on. With the flag off,
        // the time code is broadcast before and after the reset, so there is nothing to announce.
        QTest::newRow("targets kept while broadcasting") << 4 << QStringList{};
        QTest::newRow("DMX on universe 12") << 5 << QStringList{"DMX remote control on universe 12: off"};
        QTest::newRow("OSC on") << 6 << QStringList{"OSC remote control on port 9000: off"};
        // Only the connections of the chosen output are named. The record for this row also holds
        // a JACK pattern, which must not appear because ALSA is selected.
        QTest::newRow("MIDI time code through ALSA")
            << 7 << QStringList{"MIDI time code: off, no longer connected to 20:0, 24:1"};
        QTest::newRow("MIDI time code unconnected") << 8 << QStringList{"MIDI time code: off"};
        QTest::newRow("LTC") << 9 << QStringList{"LTC: off, no longer connected to system:playback_1"};
        // The counterpart of the row before: connections of an output that is switched off are not
        // in use, so losing them changes no output.
        QTest::newRow("LTC off, connections kept") << 10 << QStringList{};
        QTest::newRow("30 Drop at start") << 11 << QStringList{"Frame rate: 24 FPS from now on, also at start"};
        // The record gets 7, which is not a known frame rate, and the expected list is empty: such
        // a value must not be announced as a change of rate.
        QTest::newRow("a stored rate of no type") << 12 << QStringList{};
        QTest::newRow("system time at start") << 13 << QStringList{"Source at start: nothing"};
        // The list must follow this fixed order. Frame rate and start source are left at their
        // defaults in this row, so they add no lines.
        QTest::newRow("all at once, in the window's order")
            << 14 << QStringList{"Art-Net time code: on, broadcast on the interface in use",
                                 "DMX remote control on universe 12: off", "OSC remote control on port 9000: off",
                                 "MIDI time code: off", "LTC: off"};
    }
    void defaultsNameTheOutputsTheyChange()
    {
        QFETCH(int, change);
        QFETCH(QStringList, expected);
        SettingStruct record;
        SetDefaultSettingStruct(&record);
        switch (change) {
        case 1: record.sArtnetInterfaceName = QStringLiteral("10.0.0.0"); break;
        case 2: record.bArtnetProtocolOn = 0; break;
        case 3: record.stArtnetTargets = {true, QStringLiteral("10.0.0.5, 10.0.0.6")}; break;
        case 4: record.stArtnetTargets = {false, QStringLiteral("10.0.0.5")}; break;
        case 5: record.bDmxInEnabled = 1; record.iDmxInUniverse = 12; break;
        case 6: record.stOsc = {true, 9000, QString()}; break;
        case 7: record.stMtc = {true, MtcOutputKind::Alsa, QStringLiteral("a2j:*"), QStringLiteral("20:0,24:1")}; break;
        case 8: record.stMtc.bMtcEnabled = true; break;
        case 9: record.stLtc = {true, QStringLiteral("system:playback_1"), -12, 40}; break;
        case 10: record.stLtc.sLtcJackConnections = QStringLiteral("system:playback_1"); break;
        case 11: record.iFrameFormat = Fps30Drop; break;
        case 12: record.iFrameFormat = 7; break;
        case 13: record.startSource = StartSource::SystemTime; break;
        case 14:
            record.bArtnetProtocolOn = 0;
            record.bDmxInEnabled = 1;
            record.iDmxInUniverse = 12;
            record.stOsc = {true, 9000, QString()};
            record.stMtc.bMtcEnabled = true;
            record.stLtc.bLtcEnabled = true;
            break;
        default: break;
        }
        // Compares the complete list, so an extra line fails the test just as a missing or
        // misplaced one does.
        QCOMPARE(defaultsChangeOutputs(record), expected);
    }

    void restartMessage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("perLine");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QVariant>("storedCount");
        // Nine places and five per line are what init() applied, so nothing differs and no box may
        // appear. An empty QVariant stands for a key that is not in the store.
        QTest::newRow("unchanged: no message") << 9 << 5 << "none" << false << QVariant();
        QTest::newRow("count, Cancel") << 40 << 5 << "cancel" << true << QVariant();
        QTest::newRow("count, Enter takes Cancel") << 40 << 5 << "enter" << true << QVariant();
        // Only the number per line differs here, yet the place count is expected in the store too:
        // agreeing saves the layout as a whole.
        QTest::newRow("per line, Ok") << 9 << 8 << "ok" << true << QVariant(9);
        // 502 is the count at which the last place lands on the last DMX channel: place numbers
        // start ten channels up, and 502 + 10 = 512.
        QTest::newRow("count, Ok") << 502 << 5 << "ok" << true << QVariant(502);
    }

    void restartMessage()
    {
        QFETCH(int, count);
        QFETCH(int, perLine);
        QFETCH(QString, answer);
        QFETCH(bool, shown);
        QFETCH(QVariant, storedCount);
        Window window(live.get(), playlist.get(), node.get());
        SignalLog log(&window.widget);
        window.find<QSpinBox>("spinCountOfPlaces")->setValue(count);
        window.find<QSpinBox>("spinPlacesPerLine")->setValue(perLine);
        // An edit that has nothing to do with the layout, made so that the test can see it go
        // through even when the restart message is answered with Cancel.
        window.find<QCheckBox>("checkDmx")->click();

        // The answer "none" also ends in the Cancel branch, but its row expects no box. Arming one
        // anyway keeps the run from hanging should a box appear after all.
        BoxAnswer box(answer == "ok"       ? BoxAnswer::click(QMessageBox::Ok)
                      : answer == "enter" ? BoxAnswer::press(Qt::Key_Return)
                                          : BoxAnswer::click(QMessageBox::Cancel));
        window.button("buttonOk")->click();

        QCOMPARE(box.iShown, shown ? 1 : 0);
        if (shown) {
            QCOMPARE(box.sTitle, QStringLiteral("Restart ArtnetKelvane"));
            QCOMPARE(box.sText,
                     QStringLiteral("You must restart ArtnetKelvane, before changed count of places or places per line"));
            QCOMPARE(box.defaultButton, QMessageBox::Cancel);
        }
        // The other edits apply whatever the answer; the layout waits for a restart.
        QCOMPARE(log.emitted(), QStringList{"valueChanged"});
        QCOMPARE(live->bDmxInEnabled, quint8(1));
        // The running count stays 9 even after Ok. The new number goes to the store only and is
        // not applied to the running program.
        QCOMPARE(iCountOfPlaces, 9);
        QCOMPARE(SettingsStore().value(QStringLiteral("places_count")), storedCount);
        const bool kept = answer == "ok";
        // Refusing puts both fields back to the running values, 9 and 5, so the window does not go
        // on showing a layout that was not saved.
        QCOMPARE(window.find<QSpinBox>("spinCountOfPlaces")->value(), kept ? count : 9);
        QCOMPARE(window.find<QSpinBox>("spinPlacesPerLine")->value(), kept ? perLine : 5);
    }

    void dmxToolTip_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<int>("placeLines");
        QTest::addColumn<QString>("ending");
        // A place's channel is its number plus 10, since channel 10 is place 0: place 8 is on
        // channel 18 and place 9 on channel 19.
        QTest::newRow("9 places") << 9 << 9 << "Channel 18 = time code place 8,\nChannel 19 = time code place 9";
        QTest::newRow("20 places") << 20 << 20 << "Channel 29 = time code place 19,\nChannel 30 = time code place 20";
        // With 21 places, the single one after place 20 still gets a normal line. From the next
        // row, a longer rest is folded into one line.
        QTest::newRow("21 places") << 21 << 21 << "Channel 30 = time code place 20,\nChannel 31 = time code place 21";
        // The rest in one line of its own: the count includes it.
        QTest::newRow("502 places") << 502 << 21
                                    << "Channel 30 = time code place 20,\nChannels 31 to 512 = time code places 21 to 502";
    }

    void dmxToolTip()
    {
        QFETCH(int, places);
        QFETCH(int, placeLines);
        QFETCH(QString, ending);
        // Called without a window, as the text depends on the count passed in and nothing else
        // from the fixture.
        const QString tip = Settings::dmxHelpText(places);
        QVERIFY2(tip.startsWith(QStringLiteral("Enable/Disable DMX Remote Control,\nChannel 1 = 24fps,\n")),
                 qPrintable(tip));
        QVERIFY(tip.contains(QStringLiteral("Channel 7 = freeez,\n")));
        QVERIFY(tip.contains(QStringLiteral("Channel 10 = systemtime place 0,\nChannel 11 = time code place 1,")));
        QVERIFY2(tip.endsWith(ending), qPrintable(tip));
        // Counts the lines that mention a time code place. For 502 places that is 20 single lines
        // plus the folded one, 21 in all, since "time code places" contains the searched words.
        // Place 0 is worded differently and is not counted.
        QCOMPARE(tip.count(QStringLiteral("time code place")), placeLines);
    }

    void dmxToolTipFollowsTheRunningCount()
    {
        // Replaces the nine places from init() before the record and the window are built, so a
        // tool tip with a fixed count of 9 would fail.
        PlacesLayout::apply(12, 5);
        prepare();
        Window window(live.get(), playlist.get(), node.get());
        QCOMPARE(window.find<QCheckBox>("checkDmx")->toolTip(), Settings::dmxHelpText(12));
    }

    void interfaceList_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("current");
        QTest::newRow("show network") << "10.20.0.0" << "show0: 10.20.0.0";
        QTest::newRow("all") << "255.255.255.255" << "all: 255.255.255.255";
        // A stored network that no interface has must still be shown, so that the user sees what
        // is set and OK does not silently replace it.
        QTest::newRow("unplugged") << "172.16.0.0" << "not found: 172.16.0.0";
        // A new installation stores no interface: the node sends to all.
        QTest::newRow("none stored") << "" << "all: 255.255.255.255";
    }

    // Any other control's change keeps the stored interface; only picking an
    // item changes it.
    void interfaceList()
    {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        live->sArtnetInterfaceName = stored;
        Window window(live.get(), playlist.get(), node.get());
        const QStringList listed = {"all: 255.255.255.255", "show0: 10.20.0.0", "office0: 192.168.1.0"};
        // Only the first three entries are compared, because a stored network that was not found
        // adds an entry of its own after them.
        QCOMPARE(window.interfaceTexts().mid(0, 3), listed);
        QCOMPARE(window.interfaces()->currentText(), current);

        // Some other control has to change so that OK has an edit to hand over. The interface must
        // come through that untouched.
        window.find<QCheckBox>("checkDmx")->click();
        window.button("buttonOk")->click();
        // Nothing stored and "all" mean the same to the node.
        QCOMPARE(live->sArtnetInterfaceName, stored.isEmpty() ? QString("255.255.255.255") : stored);
    }

    void interfacePicked()
    {
        Window window(live.get(), playlist.get(), node.get());
        QComboBox *combo = window.interfaces();
        combo->setCurrentIndex(0);
        // Changing the index alone does not tell the window that a user chose the entry;
        // activated() does. Index 0 is "all", stored as the address 255.255.255.255.
        emit combo->activated(0);
        window.button("buttonOk")->click();
        QCOMPARE(live->sArtnetInterfaceName, QStringLiteral("255.255.255.255"));
    }

    void withoutNode()
    {
        // A null node is allowed: the list is then empty and disabled. An empty list must not be
        // written back as an empty name, so the stored interface has to survive an OK that applies
        // another edit.
        Window window(live.get(), playlist.get(), nullptr);
        QCOMPARE(window.interfaces()->count(), 0);
        QVERIFY(!window.interfaces()->isEnabled());
        window.find<QCheckBox>("checkDmx")->click();
        window.button("buttonOk")->click();
        QCOMPARE(live->sArtnetInterfaceName, QStringLiteral("10.20.0.0"));
        QCOMPARE(live->bDmxInEnabled, quint8(1));
    }

    // A universe out of range (from an imported file) shows clamped and is
    // kept until a control changes.
    void universeOutOfRange()
    {
        // The spin box cannot show 1000 and stops at its maximum of 256. The first half of the
        // test makes sure that merely displaying the clamped number does not store it.
        live->iDmxInUniverse = 1000;
        {
            Window window(live.get(), playlist.get(), node.get());
            QCOMPARE(window.find<QSpinBox>("spinUniverse")->value(), 256);
            window.button("buttonOk")->click();
            QCOMPARE(live->iDmxInUniverse, 1000);
        }
        Window window(live.get(), playlist.get(), node.get());
        // A change to an unrelated check box is enough for the shown 256 to replace the stored
        // 1000. The window is built anew, so it starts without edits from the first half.
        window.find<QCheckBox>("checkArtnet")->click();
        window.button("buttonOk")->click();
        QCOMPARE(live->iDmxInUniverse, 256);
    }

    // OK without a playlist edit leaves the entries alone (their guard
    // against firing twice included).
    void okWithoutPlaylistEdits()
    {
        Window window(live.get(), playlist.get(), node.get());
        window.find<QCheckBox>("checkDmx")->click();
        // Copied before OK, so the comparison below has the entry as it was and not whatever the
        // playlist holds afterwards.
        PlaylistStructItem stItem = playlist->item(0);
        window.button("buttonOk")->click();
        QCOMPARE(playlist->itemCount(), 1);
        QCOMPARE(playlist->item(0).stTime, stItem.stTime);
    }

    // A sender list the listener could not read is never stored: it would
    // obey this computer only while the user believes otherwise. The reason
    // shows at once, OK and Enter are refused, and a corrected list goes.
    void unreadableSenderListIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("named"); // the entry the reason names
        QTest::newRow("a word") << "everyone" << "" << "everyone";
        QTest::newRow("prefix beyond 32") << "192.168.1.0/33" << "" << "192.168.1.0/33";
        // The message must name the entry at fault and not the whole list or its readable first
        // entry.
        QTest::newRow("short address after a good one") << "10.0.0.1, 10.1" << "" << "10.1";
        // Nothing is typed in this row, so the stored text itself has to raise the error. It
        // covers a list that reached the store without passing through this window.
        QTest::newRow("hand-edited store") << "" << "192.168.1.*" << "192.168.1.*";
        // The reason names the address without its prefix length, so the expected text lacks the
        // "/32" that was typed.
        QTest::newRow("leading zero, read as octal elsewhere") << "10.77.0.010/32" << "" << "10.77.0.010";
    }

    void unreadableSenderListIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, named);
        live->stOsc.sOscAllowed = stored;
        const Record before = defaultRecord();
        CopySettingStruct(before.get(), live.get());
        Window window(live.get(), playlist.get(), node.get());
        SignalLog log(&window.widget);
        window.showActive();
        // The prepared record has OSC off, so this click switches it on. The last check below
        // relies on that.
        window.find<QCheckBox>("checkOsc")->click();
        QTest::keyClicks(window.oscAllowed(), typed);

        QVERIFY(window.oscAllowedError()->isVisible());
        // The quotation marks belong to the search. They pin the exact entry: "10.1" in quotes is
        // not found in a message that only quotes a longer list ending in 10.1.
        QVERIFY2(window.oscAllowedError()->text().contains(QLatin1Char('"') + named + QLatin1Char('"')),
                 qPrintable(window.oscAllowedError()->text()));
        // Both ways to confirm are tried in a row, and the log must still be empty afterwards. The
        // window also has to remain open for the correction that follows.
        window.button("buttonOk")->click();
        QTest::keyClick(window.oscAllowed(), Qt::Key_Return);
        QCOMPARE(log.emitted(), QStringList{});
        QVERIFY(sameRecord(*live, *before));

        // Selecting the text first makes the typed list replace the unreadable one instead of
        // extending it.
        window.oscAllowed()->selectAll();
        QTest::keyClicks(window.oscAllowed(), QStringLiteral("192.168.1.0/24"));
        QVERIFY(window.oscAllowedError()->isHidden());
        window.button("buttonOk")->click();
        QCOMPARE(log.emitted(), QStringList{"valueChanged"});
        QCOMPARE(live->stOsc.sOscAllowed, QStringLiteral("192.168.1.0/24"));
        QVERIFY(live->stOsc.bOscEnabled);
    }

    // Beside the interface: broadcast on it, or these addresses instead.
    void timeCodeTargetsAreChosenBesideTheInterface()
    {
        Window window(live.get(), playlist.get(), node.get());
        SignalLog log(&window.widget);
        window.showActive();
        auto *broadcast = window.find<QRadioButton>("radioBroadcast");
        auto *targets = window.find<QRadioButton>("radioTargets");
        auto *edit = window.find<QLineEdit>("editTargets");
        QVERIFY(broadcast->isChecked());
        QVERIFY(window.interfaces()->isEnabled());
        QVERIFY(window.find<QLabel>("labelTargetsError")->isHidden());

        // Targets are chosen while the list is still empty, which must bring up the error and hold
        // back OK until an address is entered.
        targets->click();
        QVERIFY(!window.interfaces()->isEnabled()); // the interface matters for broadcast only
        window.button("buttonOk")->click();
        QCOMPARE(log.emitted(), QStringList{}); // nowhere to send to
        QVERIFY(window.find<QLabel>("labelTargetsError")->isVisible());

        QTest::keyClicks(edit, QStringLiteral("192.168.1.20, 192.168.1.21"));
        QVERIFY(window.find<QLabel>("labelTargetsError")->isHidden());
        window.button("buttonOk")->click();
        QCOMPARE(log.emitted(), QStringList{"valueChanged"});
        QCOMPARE(live->stArtnetTargets, (ArtnetTargetSettingStruct{true, QStringLiteral("192.168.1.20, 192.168.1.21")}));
        QCOMPARE(live->sArtnetInterfaceName, QStringLiteral("10.20.0.0")); // kept for broadcast
    }

    void broadcastKeepsTheListForLater()
    {
        live->stArtnetTargets = {true, QStringLiteral("10.0.0.5")};
        Window window(live.get(), playlist.get(), node.get());
        window.showActive();
        QVERIFY(window.find<QRadioButton>("radioTargets")->isChecked());
        QVERIFY(!window.interfaces()->isEnabled());
        window.find<QRadioButton>("radioBroadcast")->click();
        QVERIFY(window.interfaces()->isEnabled());
        window.button("buttonOk")->click();
        // Going back to broadcast turns off the flag but leaves the addresses in the record, ready
        // for the next time.
        QCOMPARE(live->stArtnetTargets, (ArtnetTargetSettingStruct{false, QStringLiteral("10.0.0.5")}));

        // Typing addresses chooses them.
        Window again(live.get(), playlist.get(), node.get());
        again.showActive();
        // The record now says broadcast, so this window opens with that choice. The typing alone
        // has to move it to the targets.
        QTest::keyClicks(again.find<QLineEdit>("editTargets"), QStringLiteral(" 10.0.0.6"));
        QVERIFY(again.find<QRadioButton>("radioTargets")->isChecked());
    }

    // Validated as the OSC senders are: never stored unreadable.
    void unreadableTargetListIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("named");
        QTest::newRow("a name") << "console" << "" << "console";
        QTest::newRow("short address after a good one") << "10.0.0.1, 10.1" << "" << "10.1";
        // A well-formed IPv4 address, but one that names a group rather than a single receiver, so
        // it is refused as a target.
        QTest::newRow("multicast") << "239.0.0.1" << "" << "239.0.0.1";
        QTest::newRow("hand-edited store") << "" << "10.0.0.*" << "10.0.0.*";
        QTest::newRow("leading zero, read as octal elsewhere") << "10.77.0.020" << "" << "10.77.0.020";
    }
    void unreadableTargetListIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, named);
        // The flag is off, yet the row with a stored list and no typing still expects the error
        // and a refused OK. The list is thus checked even while broadcast is chosen.
        live->stArtnetTargets = {false, stored};
        const Record before = defaultRecord();
        CopySettingStruct(before.get(), live.get());
        Window window(live.get(), playlist.get(), node.get());
        SignalLog log(&window.widget);
        window.showActive();
        auto *edit = window.find<QLineEdit>("editTargets");
        QTest::keyClicks(edit, typed);
        auto *error = window.find<QLabel>("labelTargetsError");
        QVERIFY(error->isVisible());
        QVERIFY2(error->text().contains(QLatin1Char('"') + named + QLatin1Char('"')), qPrintable(error->text()));
        window.button("buttonOk")->click();
        QCOMPARE(log.emitted(), QStringList{});
        QVERIFY(sameRecord(*live, *before));

        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("10.0.0.5"));
        QVERIFY(error->isHidden());
        window.button("buttonOk")->click();
        QCOMPARE(log.emitted(), QStringList{"valueChanged"});
        // The flag started as false and no radio button was clicked, so true here comes from the
        // typing itself.
        QCOMPARE(live->stArtnetTargets, (ArtnetTargetSettingStruct{true, QStringLiteral("10.0.0.5")}));
    }

    // Enter is OK, but Enter on a focused button presses that button.
    void enterKey_data()
    {
        QTest::addColumn<QByteArray>("focus");
        QTest::addColumn<QString>("signal");
        QTest::newRow("universe field") << QByteArray("spinUniverse") << "valueChanged";
        QTest::newRow("DMX check box") << QByteArray("checkDmx") << "valueChanged";
        QTest::newRow("Cancel button") << QByteArray("buttonCancel") << "valueChangedCancel";
        QTest::newRow("Import button") << QByteArray("buttonImport") << "signalImportSettings";
    }

    void enterKey()
    {
        QFETCH(QByteArray, focus);
        QFETCH(QString, signal);
        Window window(live.get(), playlist.get(), node.get());
        SignalLog log(&window.widget);
        window.showActive();
        auto *target = window.widget.findChild<QWidget *>(QString::fromLatin1(focus));
        // Focus decides what Enter means, and a widget gets keyboard focus only in an active
        // window, hence showActive() before it.
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        // Retries while events are processed, so the test also passes if the signal comes a little
        // after the key press instead of during it.
        QTRY_COMPARE(log.emitted(), QStringList{signal});
    }

};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
