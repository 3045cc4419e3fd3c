/*
 * Drives the real main window with keys, clicks, core signals and direct slot calls, and reads the
 * outcome from its widgets. Settings take effect while the window is built, so tests write them to
 * the store first and call open afterwards. Selections, pause and freeze go through the core to a
 * worker and show only once confirmed, so they are awaited with the QTRY macros; signals that a
 * test emits on the core itself show at once. Each test has its own store, which must outlive the
 * window and its workers.
 */
#include "app/Kelvane.h"
#include "app/NodeStatusLine.h"
#include "app/TimecodeLabel.h"
#include "base/PlaceCode.h"
#include "config/PlacesLayout.h"
#include "ui/IdWidgets.h"
#include "config/SettingsStore.h"
#include "StoreFixture.h"
#include "TestNetwork.h"
#include "ManualClock.h"
#include "app/core/WorkerThreads.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLCDNumber>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include <QtTest>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <memory>

// The main window on the offscreen platform, with its real workers: a
// selection shows only once the calculator has confirmed it.
class TestWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;
    // Declared below the store because members are destroyed in reverse order: the window's
    // destructor still writes settings.
    std::unique_ptr<Kelvane> window;

    // Stores the layout and frame format, then builds and shows the window that reads them. Any
    // other setting a test depends on must be stored before this call. The fixture keeps ownership
    // of the returned pointer.
    Kelvane *open(int iPlaces = 9, int iPerLine = 5, int iFrameFormat = 0)
    {
        {
            SettingsStore settings;
            settings.setValue("places_count", iPlaces);
            settings.setValue("places_per_line", iPerLine);
            settings.setValue("FrameFormat", iFrameFormat);
        }
        window = std::make_unique<Kelvane>(silentTestNetwork());
        window->show();
        // Keyboard shortcuts reach only the active window, so key clicks sent earlier could be
        // lost. A window that stays inactive is just logged, since tests without keys do not
        // depend on it.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("window not active");
        return window.get();
    }

    template <typename T = QWidget> T *child(const QString &name) const
    {
        // A missing child yields null; the warning puts its name in the log before a caller uses
        // the pointer.
        T *found = window->findChild<T *>(name);
        if (!found)
            qWarning("no child %s", qPrintable(name));
        return found;
    }
    // Counts from 0, as the settings keys do: place(2) is the button labelled 3, with the shortcut
    // Ctrl+3 and keys such as start_hour_2.
    PushButtonId *place(int i) const { return child<PushButtonId>(QStringLiteral("buttonPlace%1").arg(i)); }
    QColor colour(QWidget *button) const { return button->palette().color(QPalette::Button); }
    // The reference for a place without a state of its own, taken from the palette so that no
    // fixed colour is tied to the platform's style.
    QColor defaultColour() const { return child<QWidget>("buttonEdit")->palette().color(QPalette::Window); }

    // Lists the button texts of one row in layout order. The system time button has an empty text,
    // so it is recognised by its pointer and listed as "clock". A row that does not exist gives
    // the single entry "no row", which makes a readable mismatch instead of a null access.
    QStringList rowTexts(int iRow) const
    {
        auto *row = window->findChild<QHBoxLayout *>(QStringLiteral("layoutPlaces%1").arg(iRow));
        if (!row)
            return {QStringLiteral("no row")};
        QStringList texts;
        for (int i = 0; i < row->count(); ++i) {
            auto *button = qobject_cast<QPushButton *>(row->itemAt(i)->widget());
            texts << (button == child<QWidget>("buttonSystemTime") ? QStringLiteral("clock") : button->text());
        }
        return texts;
    }

private slots:
    void init()
    {
        store = std::make_unique<TemporaryStore>();
    }
    void cleanup()
    {
        // The window goes first and the store last, because the window's destructor writes to the
        // store and the workers must have ended in between.
        window.reset();
        // Every worker stops in its own thread; none may outlive its test.
        QVERIFY(WorkerThreads::waitForAll(10000));
        // Objects given to deleteLater wait for an event loop; without this they would be deleted
        // in the middle of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        store.reset();
    }

    void nodeTroubleIsShownUnderTheTimeCode()
    {
        open();
        auto *line = child<QLabel>("labelNodeStatus");
        QVERIFY(line);
        QVERIFY(!line->isVisible());
        // The test plays the workers' part by emitting the core's signals itself. The line is
        // checked directly after each emit, so these connections must deliver without passing
        // through the event loop.
        GeneratorCore &core = window->core();
        emit core.signalArtnetPortOpen(false);
        QVERIFY(line->isVisible());
        // 6454 is the UDP port of Art-Net; the message has to name the port that could not be
        // opened.
        QVERIFY(line->text().contains(QStringLiteral("6454")));
        // TimeCode is filled from the smallest unit up: frames, seconds, minutes, hours, then the
        // format. This one is 10:00:00:00 at 25 frames.
        emit core.signalForeignTimeCode(QStringLiteral("192.168.1.99"), TimeCode{0, 0, 0, 10, Fps25});
        QVERIFY(line->text().contains(QStringLiteral("192.168.1.99")));
        emit core.signalArtnetPortOpen(true);
        QVERIFY(!line->text().contains(QStringLiteral("6454")));
        // Clearing one trouble removes only its own text; the foreign source is still reported, so
        // the line stays.
        QVERIFY(line->isVisible());
        // Two at once, each on a line of its own, until each has gone.
        emit core.signalForeignTimeCode(QStringLiteral("192.168.1.98"), TimeCode{0, 0, 0, 10, Fps25});
        QCOMPARE(line->text().count(QStringLiteral("Another Art-Net time code source: ")), 2);
        // A further report from a known address replaces its entry: the count stays at two while
        // the hour moves from 10 to 11. The rate is part of the text because this window was
        // opened with format 0, which is 24 FPS.
        emit core.signalForeignTimeCode(QStringLiteral("192.168.1.99"), TimeCode{0, 0, 0, 11, Fps25});
        QCOMPARE(line->text().count(QStringLiteral("Another Art-Net time code source: ")), 2);
        QVERIFY(line->text().contains(QStringLiteral("192.168.1.99, 25 FPS, 11:00:00:00")));
        emit core.signalForeignTimeCodeGone(QStringLiteral("192.168.1.99"));
        QVERIFY(!line->text().contains(QStringLiteral("192.168.1.99")));
        QVERIFY(line->isVisible());
        // The line hides only when the last entry has gone; each source is taken out by its
        // address.
        emit core.signalForeignTimeCodeGone(QStringLiteral("192.168.1.98"));
        QVERIFY(!line->isVisible());

        // Targets that do not answer: one line that names them all, while any is left.
        emit core.signalArtnetTargetsNotAnswering({QStringLiteral("10.77.0.14"), QStringLiteral("10.77.0.15")});
        QCOMPARE(line->text(),
                 QStringLiteral("Time code targets that do not answer on the network: 10.77.0.14, 10.77.0.15"));
        // Each report carries the whole list and replaces the former one, so an empty list means
        // that every target answers again.
        emit core.signalArtnetTargetsNotAnswering({});
        QVERIFY(!line->isVisible());

        // The chosen network while it is gone.
        emit core.signalArtnetNetworkGone(true, QStringLiteral("192.168.1.0 (eth1)"));
        QCOMPARE(line->text(), QStringLiteral("The Art-Net network 192.168.1.0 (eth1) is gone: no time code goes out "
                                              "until it is back."));
        emit core.signalArtnetNetworkGone(false, QStringLiteral("192.168.1.0 (eth1)"));
        QVERIFY(!line->isVisible());
    }

    // The source's address always; its rate and time code only where they
    // differ from what this generator sends.
    void otherSourceIsDescribedByWhatDiffers_data()
    {
        // With bOurs false the column "ours" is ignored and the description is made as if this
        // generator showed no time code.
        QTest::addColumn<TimeCode>("theirs");
        QTest::addColumn<bool>("bOurs");
        QTest::addColumn<TimeCode>("ours");
        QTest::addColumn<int>("ourFormat");
        QTest::addColumn<QString>("text");
        const TimeCode ten{0, 0, 0, 10, Fps25};
        // The two codes are one frame apart, 40 ms at 25 frames, which counts as the same time.
        QTest::newRow("same clock, same rate") << ten << true << TimeCode{1, 0, 0, 10, Fps25} << int(Fps25) << "10.0.0.9";
        QTest::newRow("another rate") << TimeCode{0, 0, 0, 10, Fps30} << true << ten << int(Fps25)
                                      << "10.0.0.9, 30 FPS";
        QTest::newRow("another time code") << TimeCode{0, 0, 0, 9, Fps25} << true << ten << int(Fps25)
                                           << "10.0.0.9, 09:00:00:00";
        QTest::newRow("both") << TimeCode{5, 4, 3, 2, Fps30Drop} << true << ten << int(Fps25)
                              << "10.0.0.9, 30 Drop, 02:03:04:05";
        // 12 frames of 25 are 0.48 s, just inside the tolerance of half a second; 13 frames in the
        // next row are 0.52 s and bring the time code into the text.
        QTest::newRow("half a second apart") << TimeCode{12, 0, 0, 10, Fps25} << true << ten << int(Fps25)
                                             << "10.0.0.9";
        QTest::newRow("more than half a second") << TimeCode{13, 0, 0, 10, Fps25} << true << ten << int(Fps25)
                                                 << "10.0.0.9, 10:00:00:13";
        // 23:59:59:24 and 00:00:00:00 are one frame apart. A plain subtraction would make it
        // almost 24 hours, so the distance has to be taken around midnight.
        QTest::newRow("across midnight") << TimeCode{24, 59, 59, 23, Fps25} << true << TimeCode{0, 0, 0, 0, Fps25}
                                         << int(Fps25) << "10.0.0.9";
        // With nothing to compare against, their time code is given even though the rates agree.
        QTest::newRow("we show none") << ten << false << TimeCode{} << int(Fps25) << "10.0.0.9, 10:00:00:00";
        QTest::newRow("another generator here") << ten << true << ten << int(Fps25) << "this computer";
        // A format number without a name is shown as the bare number instead of being dropped or
        // taken for a known rate.
        QTest::newRow("unknown type") << TimeCode{0, 0, 0, 10, 9} << true << ten << int(Fps25)
                                      << "10.0.0.9, type 9";
    }
    void otherSourceIsDescribedByWhatDiffers()
    {
        QFETCH(TimeCode, theirs);
        QFETCH(bool, bOurs);
        QFETCH(TimeCode, ours);
        QFETCH(int, ourFormat);
        QFETCH(QString, text);
        // The sender depends on the row's name, not on a column: the row "another generator here"
        // comes from the loopback address, which is described as "this computer". Renaming that
        // row would silently give it the other address.
        const QString sSender = QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("another generator here")
                                    ? QStringLiteral("127.0.0.1")
                                    : QStringLiteral("10.0.0.9");
        QCOMPARE(NodeStatusLine::describeSource(sSender, theirs,
                                                bOurs ? std::optional(ours) : std::nullopt, ourFormat),
                 text);
    }

    void placeRows_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<int>("perLine");
        QTest::addColumn<QList<QStringList>>("rows");
        // The clock takes the first slot and counts towards the row length. Nine places and the
        // clock are ten buttons and fill two rows of five exactly; the next row's tenth place
        // makes eleven and opens a third.
        QTest::newRow("9 at 5") << 9 << 5
                                << QList<QStringList>{{"clock", "1", "2", "3", "4"}, {"5", "6", "7", "8", "9"}};
        QTest::newRow("10 at 5") << 10 << 5
                                 << QList<QStringList>{{"clock", "1", "2", "3", "4"}, {"5", "6", "7", "8", "9"}, {"10"}};
        // Fewer than 5 per line are raised to 5.
        QTest::newRow("12 at 4") << 12 << 4
                                 << QList<QStringList>{{"clock", "1", "2", "3", "4"},
                                                       {"5", "6", "7", "8", "9"},
                                                       {"10", "11", "12"}};
        // Twelve places and the clock are 13 buttons: two full rows of six and one left over.
        QTest::newRow("12 at 6") << 12 << 6
                                 << QList<QStringList>{{"clock", "1", "2", "3", "4", "5"},
                                                       {"6", "7", "8", "9", "10", "11"},
                                                       {"12"}};
    }
    void placeRows()
    {
        QFETCH(int, places);
        QFETCH(int, perLine);
        QFETCH(QList<QStringList>, rows);
        open(places, perLine);
        QCOMPARE(window->findChildren<PushButtonId *>().size(), places + 1);
        // iCountOfLines is not reached through the window, yet it has to agree with the rows
        // actually built for the layout just opened.
        QCOMPARE(iCountOfLines, rows.size());
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rowTexts(i), rows[i]);
        // 45 wide, as high as a new child widget.
        QCOMPARE(child<QWidget>("buttonSystemTime")->maximumSize(), QSize(45, 30));
        QCOMPARE(place(0)->maximumSize(), QSize(45, 30));
    }

    void frameFormatChecksItsButton_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("checked");
        QTest::newRow("0") << 0 << "24 FPS";
        QTest::newRow("2") << 2 << "30 Drop";
        QTest::newRow("3") << 3 << "30 FPS";
        // 7 belongs to none of the four buttons. None may be checked then, so the joined text is
        // empty.
        QTest::newRow("7") << 7 << "";
    }
    void frameFormatChecksItsButton()
    {
        QFETCH(int, format);
        QFETCH(QString, checked);
        open(9, 5, format);
        QStringList checkedTexts;
        // All checked buttons are gathered, not just the first, so two checked at once would give
        // a text joined by a comma and fail.
        for (QRadioButton *button : window->findChildren<QRadioButton *>())
            if (button->isChecked())
                checkedTexts << button->text();
        QCOMPARE(checkedTexts.join(','), checked);
    }

    void contextMenuHoldsTheTenActionsInOrder()
    {
        open();
        auto *menu = window->findChild<QMenu *>();
        QVERIFY(menu);
        QStringList texts;
        QStringList shortcuts;
        // actions() also returns separators, so the comparison with exactly ten texts fails if one
        // is added.
        for (QAction *action : menu->actions()) {
            texts << action->text();
            shortcuts << action->shortcut().toString();
        }
        QCOMPARE(texts, (QStringList{"New Settings", "Import Settings", "Export Settings", "Playlist On/Off",
                                     "Edit Configuration", "Check for Updates", "Help...", "About ArtnetKelvane...",
                                     "About Qt...", "Quit"}));
        QCOMPARE(shortcuts, (QStringList{"Ctrl+N", "Ctrl+L", "Ctrl+S", "Ctrl+O", "Ctrl+E", "Ctrl+U", "F1", "", "",
                                         "Ctrl+Q"}));
        // The window must hold the same actions as the menu: an action that sits only in a closed
        // context menu would not answer to its shortcut.
        QCOMPARE(window->actions(), menu->actions());
        QStringList statusTips;
        QList<bool> icons;
        for (QAction *action : menu->actions()) {
            statusTips << action->statusTip();
            icons << !action->icon().isNull();
        }
        QCOMPARE(statusTips, (QStringList{"Ctrl+N New Configuration", "Ctrl+L Import Configuration",
                                          "Ctrl+S Export Configuration",
                                          "Ctrl+O - enable/disable play list triggering", "Ctrl+E Edit Configuration",
                                          "checks if a newer software version is available online", "opens the Help",
                                          "opens the About window", "opens the About Qt window", ""}));
        QCOMPARE(icons, (QList<bool>{true, true, true, true, true, true, true, false, false, true}));
        // Quit has an empty status tip in the list above; its explanation is in the tool tip
        // instead.
        QCOMPARE(menu->actions().at(9)->toolTip(), QStringLiteral("exits this software"));
    }

    // The keyboard map and the texts a technician reads on the buttons.
    void buttonsCarryTheirTipsAndShortcuts()
    {
        struct Expected
        {
            const char *name;
            const char *text;
            const char *toolTip;
            const char *shortcut;
            bool bIcon;
            bool bCheckable;
        };
        // One row per widget, found by object name. A tip that names a key has to be changed
        // together with the shortcut beside it, except for buttonEdit, whose key belongs to an
        // action.
        const Expected expected[] = {
            {"radioFrameFormat0", "24 FPS", "Ctrl+Alt+1 - sending with 24 frames", "Ctrl+Alt+1", false, true},
            {"radioFrameFormat1", "25 FPS", "Ctrl+Alt+2 - sending with 25 frames", "Ctrl+Alt+2", false, true},
            {"radioFrameFormat2", "30 Drop", "Ctrl+Alt+3 - sending 29.97 fps drop-frame", "Ctrl+Alt+3", false, true},
            {"radioFrameFormat3", "30 FPS", "Ctrl+Alt+4 - sending with 30 frames", "Ctrl+Alt+4", false, true},
            {"buttonReset", "", "Ctrl+R - resets the Start Code", "Ctrl+R", true, false},
            {"buttonFreeze", "", "Ctrl+F - freezes the System Time or Start Code", "Ctrl+F", true, true},
            {"buttonPlayPause", "", "Space Key - starts/pauses the Start Code", "Space", true, true},
            {"buttonSystemTime", "", "Ctrl+0 - initializes Systemtime", "Ctrl+0", true, false},
            {"buttonEdit", "", "Ctrl+E - opens the settings window", "", true, false},
        };
        open();
        for (const Expected &button : expected) {
            auto *found = child<QAbstractButton>(QLatin1String(button.name));
            QVERIFY2(found, button.name);
            QCOMPARE(found->text(), QLatin1String(button.text));
            QCOMPARE(found->toolTip(), QLatin1String(button.toolTip));
            // toString gives the portable form of the keys, so the comparison does not depend on
            // the language of the machine.
            QCOMPARE(found->shortcut().toString(), QLatin1String(button.shortcut));
            QCOMPARE(!found->icon().isNull(), button.bIcon);
            QCOMPARE(found->isCheckable(), button.bCheckable);
        }
        // The button's own shortcut is empty and Ctrl+E sits on its first action. If both claimed
        // the key, Qt would treat it as ambiguous and the key would trigger neither.
        QCOMPARE(child<QAbstractButton>("buttonEdit")->actions().value(0)->shortcut().toString(),
                 QStringLiteral("Ctrl+E"));

        auto *version = child<QLabel>("labelVersion");
        QCOMPARE(version->text(), QStringLiteral("ArtnetKelvane v2.1"));
        auto *link = child<QLabel>("labelLink");
        QVERIFY2(link->text().contains(
                     "update_view.php?software=artnetkelvane&amp;currentversion=2.1.0.0\">"),
                 qPrintable(link->text()));
        // With this set, the label hands a clicked link to the desktop by itself and no slot is
        // involved.
        QVERIFY(link->openExternalLinks());
        QCOMPARE(link->toolTip(), QStringLiteral("Visit the homepage to access software updates and the help."));
    }

    void placeShortcutsSelectAndTheCalculatorConfirms()
    {
        // Twelve places, so that one beyond the ninth exists: only the first nine have a
        // Ctrl+digit shortcut, and Ctrl+0 belongs to the system time.
        open(12, 5);
        const QColor green(0, 255, 0);
        QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
        // The click only asks for the place; green appears after the calculator's answer, so the
        // check keeps the event loop running until then.
        QTRY_COMPARE(colour(place(0)), green);
        QTest::keyClick(window.get(), Qt::Key_9, Qt::ControlModifier);
        QTRY_COMPARE(colour(place(8)), green);
        // No wait is needed here: when the new place turns green, the old one must already have
        // lost its colour, so that two never look selected.
        QCOMPARE(colour(place(0)), defaultColour());
        QVERIFY(place(9)->shortcut().isEmpty());
        QCOMPARE(place(8)->shortcut(), QKeySequence(QStringLiteral("Ctrl+9")));

        // Selecting a place ends the start-up pause.
        QTRY_VERIFY(!child<QPushButton>("buttonPlayPause")->isChecked());
        // The place starts at 00:00:00 and is now running, so only the hours and minutes can be
        // compared; seconds and frames have moved on by an unknown amount.
        QTRY_VERIFY(child<TimecodeLabel>("labelTimecode")->text().startsWith(QStringLiteral("00:00:")));
    }

    void coloursFollowSystemTimePlacesAndReset()
    {
        {
            SettingsStore settings;
            // Stored before open, because the buttons take their first colours from the settings
            // while the window is built.
            settings.setValue("start_hour_2", 1); // place 3: start only
            settings.setValue("end_hour_3", 5);   // place 4: end only
        }
        open();
        const QColor green(0, 255, 0);
        auto *clock = child<QWidget>("buttonSystemTime");
        // An unselected place shows by its colour which codes it has: this one for a start code
        // alone, the darker one below for an end code alone.
        QCOMPARE(colour(place(2)), QColor(255, 172, 0));
        QCOMPARE(colour(place(3)), QColor(205, 128, 0));
        QCOMPARE(colour(place(0)), defaultColour());

        QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
        QTRY_COMPARE(colour(clock), green);
        // Selecting the system time must not disturb the colour of a place that was not selected
        // before.
        QCOMPARE(colour(place(2)), QColor(255, 172, 0));

        QTest::mouseClick(place(2), Qt::LeftButton);
        QTRY_COMPARE(colour(place(2)), green);
        // The clock and the places form one group: selecting a place takes the green away from the
        // clock too.
        QCOMPARE(colour(clock), defaultColour());

        QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
        // Reset ends the selection. The place returns to its start-only colour, not to the
        // default, and the clock does not take over.
        QTRY_COMPARE(colour(place(2)), QColor(255, 172, 0));
        QCOMPARE(colour(clock), defaultColour());
    }

    // A place whose codes cannot run shows it on its button; selected, it
    // leaves the running code alone and says why under the time code.
    void placeThatCannotRunIsRefusedWithItsReason()
    {
        {
            SettingsStore settings;
            settings.setValue("start_hour_2", 10); // place 3: 10:00:00 to 09:00:00
            settings.setValue("end_hour_2", 9);
            settings.setValue("end_minute_2", 0);
            settings.setValue("end_seconds_2", 0);
            settings.setValue("place_name_2", "Encore");
        }
        open();
        // The red is there directly after opening: the codes are checked while the buttons are set
        // up, not only when the place is selected.
        QCOMPARE(colour(place(2)), QColor(255, 0, 0));
        QVERIFY(!place(2)->icon().isNull());
        QCOMPARE(place(2)->toolTip(), QStringLiteral("Ctrl+3 - Encore - Start Code 10:00:00 - Stop Code 09:00:00\n"
                                                     "Cannot be started: its start code 10:00:00 is not before its "
                                                     "end code 09:00:00."));
        auto *line = child<QLabel>("labelNodeStatus");
        QVERIFY(!line->isVisible());

        // Something has to be running before the refusal, or there would be no proof that a
        // refused place leaves it alone.
        QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
        auto *clock = child<QWidget>("buttonSystemTime");
        QTRY_COMPARE(colour(clock), QColor(0, 255, 0));
        // Listens to the request on its way to the calculator. It has to stay empty: the window
        // refuses the place itself and does not ask.
        QSignalSpy asked(&window->core(), &GeneratorCore::signalClickedFile);
        QTest::mouseClick(place(2), Qt::LeftButton);
        QVERIFY(asked.isEmpty());
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("Place 3 (Encore) was not started: its start code 10:00:00 is not "
                                              "before its end code 09:00:00. Correct it in the settings (Ctrl+E)."));
        // That nothing happens cannot be awaited with a QTRY macro; the pause gives a wrong
        // confirmation time to arrive before the selection is checked.
        QTest::qWait(100);
        QCOMPARE(window->core().selectedPlace(), int(PlaceCode::SystemTime));
        QCOMPARE(colour(clock), QColor(0, 255, 0));
        QCOMPARE(colour(place(2)), QColor(255, 0, 0));

        // The next place that starts takes the line away.
        QTest::mouseClick(place(0), Qt::LeftButton);
        // The message goes with the next successful start, so this has to wait for the calculator.
        QTRY_VERIFY(!line->isVisible());
    }

    void toolTipsAndIcons()
    {
        {
            SettingsStore settings;
            // Index 11 is place 12: its codes run from 10:00:00 to 10:30:00 and it ends the
            // program afterwards.
            settings.setValue("start_hour_11", 10);
            settings.setValue("end_hour_11", 10);
            settings.setValue("end_minute_11", 30);
            settings.setValue("end_seconds_11", 0);
            settings.setValue("exits_at_end_11", 1);
        }
        open(12, 5);
        // A tip is put together from the parts that apply: the key for the first nine places, the
        // start code, the stop code if one is set, and the exit note. Place 1 has the first two,
        // place 10 only the start code.
        QCOMPARE(place(0)->toolTip(), QStringLiteral("Ctrl+1 - Start Code 00:00:00"));
        QCOMPARE(place(9)->toolTip(), QStringLiteral("Start Code 00:00:00"));
        QCOMPARE(place(11)->toolTip(),
                 QStringLiteral("Start Code 10:00:00 - Stop Code 10:30:00 - and exit software"));
        QVERIFY(place(0)->icon().isNull());
        // The icon marks the place that exits the software; a plain place has none.
        QVERIFY(!place(11)->icon().isNull());
        QCOMPARE(child<QWidget>("buttonSystemTime")->toolTip(), QStringLiteral("Ctrl+0 - initializes Systemtime"));
    }

    // The window keeps the time code's form between values and takes it
    // anew when the language changes.
    void timeCodeTakesTheFormOfALanguageInstalledLater()
    {
        open();
        auto *label = child<TimecodeLabel>("labelTimecode");
        const auto show = [this] {
            // invokeMethod finds the slot by name and fails if the argument types do not match it.
            // The first four values run from hours down to frames, the reverse of TimeCode's
            // order, and give 01:02:03:04.
            QVERIFY(QMetaObject::invokeMethod(window.get(), "slotSendTimecodeTimeOut", Q_ARG(quint8, 1),
                                              Q_ARG(quint8, 2), Q_ARG(quint8, 3), Q_ARG(quint8, 4), Q_ARG(quint8, 3)));
        };
        show();
        QCOMPARE(label->text(), QStringLiteral("01:02:03:04"));
        struct Dots : QTranslator {
            QString translate(const char *, const char *sourceText, const char *, int) const override
            {
                // Only the pattern of the time code is translated, with one placeholder for each
                // of its eight digits. A null string means "no translation here", so every other
                // text stays as it was.
                return QLatin1String(sourceText) == QLatin1String("%1%2:%3%4:%5%6:%7%8")
                           ? QStringLiteral("%1%2.%3%4.%5%6.%7%8")
                           : QString();
            }
            // A translator without a loaded file counts as empty, and for an empty one
            // installTranslator returns false and announces no language change.
            bool isEmpty() const override { return false; }
        } dots;
        QVERIFY(QCoreApplication::installTranslator(&dots));
        QCoreApplication::sendPostedEvents(); // the change reaches windows posted
        show();
        QCOMPARE(label->text(), QStringLiteral("01.02.03.04"));
        // Removed while the object still exists. Removal announces a language change as well,
        // which brings the colons back.
        QCoreApplication::removeTranslator(&dots);
        QCoreApplication::sendPostedEvents();
        show();
        QCOMPARE(label->text(), QStringLiteral("01:02:03:04"));
    }

    void blinkFollowsPauseAndFreeze()
    {
        open();
        auto *label = child<TimecodeLabel>("labelTimecode");
        // The calculator starts paused: blinking at 400 ms.
        QTRY_VERIFY(window->findChild<QTimer *>("timerBlink"));
        auto *timer = window->findChild<QTimer *>("timerBlink");
        QTRY_VERIFY(timer->isActive());
        // 400 ms is the pace of a pause, 200 ms that of a freeze.
        QCOMPARE(timer->interval(), 400);
        QVERIFY(child<QPushButton>("buttonPlayPause")->isChecked());

        // The first argument is the pause, the second the freeze. When both are set the freeze
        // wins, so (true, true) and (false, true) both give 200 ms and only a pause alone gives
        // 400.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotBlinkTimecode", Q_ARG(bool, true), Q_ARG(bool, true)));
        QCOMPARE(timer->interval(), 200);
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotBlinkTimecode", Q_ARG(bool, false), Q_ARG(bool, true)));
        QCOMPARE(timer->interval(), 200);
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotBlinkTimecode", Q_ARG(bool, true), Q_ARG(bool, false)));
        QCOMPARE(timer->interval(), 400);
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotBlinkTimecode", Q_ARG(bool, false), Q_ARG(bool, false)));
        QVERIFY(!timer->isActive());
        // Stopping has to leave the display enabled, or it would stay grey if the last blink step
        // had just switched it off.
        QVERIFY(label->isEnabled());

        // A blink step greys the display out and back, it never hides it.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotBlinkingTimecode", Q_ARG(bool, false)));
        QVERIFY(!label->isEnabled());
        QVERIFY(label->isVisible());
        // The same call again: with false, each step flips the present state, so the second one
        // brings the display back.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotBlinkingTimecode", Q_ARG(bool, false)));
        QVERIFY(label->isEnabled());
    }

    void spaceAndCtrlFDriveTheCalculator()
    {
        open();
        auto *playPause = child<QPushButton>("buttonPlayPause");
        const auto shows = [playPause](const char *path) {
            // An icon does not tell which file it came from, so both are rendered at the same size
            // and their pixels compared.
            return playPause->icon().pixmap(32).toImage() == QIcon(QLatin1String(path)).pixmap(32).toImage();
        };
        QTRY_VERIFY(playPause->isChecked()); // paused at start
        // The icon shows what a press will do, not the present state: play while paused, pause
        // while running.
        QVERIFY(shows(":/images/play.xpm"));
        QTest::keyClick(window.get(), Qt::Key_Space);
        QTRY_VERIFY(!playPause->isChecked());
        QVERIFY(shows(":/images/pause.xpm"));
        auto *timer = window->findChild<QTimer *>("timerBlink");
        // The blinking ends only when the calculator's answer has come back, so it is awaited
        // separately from the button.
        QTRY_VERIFY(!timer->isActive());
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(timer->isActive());
        // Running but frozen: the timer starts again, now at the freeze's pace.
        QCOMPARE(timer->interval(), 200);
        QTRY_VERIFY(child<QPushButton>("buttonFreeze")->isChecked());
        // A shortcut presses its button for a moment, then clicks it.
        QTest::keyClick(window.get(), Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
        QTRY_VERIFY(child<QRadioButton>("radioFrameFormat2")->isChecked());
    }

    void fontFitNeverGoesBelow22()
    {
        open();
        auto *label = child<TimecodeLabel>("labelTimecode");
        window->resize(900, 700);
        QTRY_VERIFY(label->font().pointSize() > 22);
        QVERIFY(label->font().bold());
        // Far too small for the text at 22 points, so a fit to the size alone would go lower; the
        // lower limit has to hold instead.
        window->resize(120, 120);
        QTRY_COMPARE(label->font().pointSize(), 22);
    }

    void lcdFormBlinksAndKeepsItsFont()
    {
        // The form of the display is chosen while the window is built, so this has to be stored
        // before open.
        SettingsStore().setValue("UseLcd", true);
        open();
        // The two forms exclude each other. findChild is used directly because child would log a
        // warning for the absence that is wanted here.
        QVERIFY(!window->findChild<TimecodeLabel *>("labelTimecode"));
        auto *lcd = window->findChild<QLCDNumber *>("lcdTimecode");
        QVERIFY(lcd);
        // Eleven characters: eight digits and the three colons between them.
        QCOMPARE(lcd->digitCount(), 11);
        QCOMPARE(lcd->segmentStyle(), QLCDNumber::Flat);
        // With true the step switches the display on whatever its state; with false it flips it,
        // which here greys it out.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotBlinkingTimecode", Q_ARG(bool, true)));
        QVERIFY(lcd->isEnabled());
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotBlinkingTimecode", Q_ARG(bool, false)));
        QVERIFY(!lcd->isEnabled());
    }

    void newSettingsRestoresTheDefaults()
    {
        {
            SettingsStore settings;
            settings.setValue("start_hour_1", 10); // place 2
            settings.setValue("UseLcd", false);
            settings.setValue("playlist_count", 0);
        }
        open();
        QCOMPARE(colour(place(1)), QColor(255, 172, 0));

        // New Settings asks first; only Yes wipes.
        QTimer::singleShot(0, [] {
            // The key click below opens the box and returns only after it is answered. The answer
            // is therefore queued beforehand and runs in the box's own event loop, when the box is
            // the active modal widget.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
        const SettingsStore settings;
        // toInt gives 0 for a missing key as well, so this shows only that the stored 10 is gone;
        // the next check needs a value that was really written.
        QCOMPARE(settings.value("start_hour_1").toInt(), 0);
        QCOMPARE(settings.value("artnet_protocol_on").toInt(), 1); // the defaults are saved
        // Both keys had been stored, places_count by open itself. They are removed outright, not
        // written again with a default value.
        QVERIFY(!settings.contains("UseLcd"));
        QVERIFY(!settings.contains("places_count"));
        // The same window has to show the defaults at once, without being reopened.
        QCOMPARE(colour(place(1)), defaultColour());
        QCOMPARE(place(1)->toolTip(), QStringLiteral("Ctrl+2 - Start Code 00:00:00"));
    }

    void closingStopsEveryWorker_data()
    {
        QTest::addColumn<bool>("byPlaylist");
        QTest::newRow("close") << false;
        QTest::newRow("playlist item -2") << true;
    }
    void closingStopsEveryWorker()
    {
        QFETCH(bool, byPlaylist);
        open();
        // Item -2 of a playlist must have the same effect as closing the window by hand.
        if (byPlaylist)
            QVERIFY(QMetaObject::invokeMethod(window.get(), "slotActivatedPlaylistItem", Q_ARG(int, -2)));
        else
            window->close();
        QVERIFY(!window->isVisible());
        // The window object still exists here; closing alone has to end the workers, not only the
        // destructor.
        QVERIFY(WorkerThreads::waitForAll(10000));
    }

    void playlistItemsSelectOrIgnore()
    {
        open();
        const QColor green(0, 255, 0);
        // Attached after open and before the first item, so it counts just the confirmations that
        // these items cause.
        QSignalSpy confirmed(&window->core(), &GeneratorCore::signalChangedFile);
        // 0, -1 and numbers past the places do nothing; 3 is the first that counts.
        for (int iPlace : {0, -1, 10, 3})
            QVERIFY(QMetaObject::invokeMethod(window.get(), "slotActivatedPlaylistItem", Q_ARG(int, iPlace)));
        QTRY_COMPARE(colour(place(2)), green);
        // Items count from 1 and places from 0, so item 3 is confirmed as place 2. A single
        // confirmation shows that 0, -1 and 10, one past the nine places, selected nothing.
        QCOMPARE(confirmed.size(), 1);
        QCOMPARE(confirmed.first().at(0).toInt(), 2);
        QCOMPARE(colour(child<QWidget>("buttonSystemTime")), defaultColour());
        // Item -3 selects the system time and so takes the selection away from the place.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "slotActivatedPlaylistItem", Q_ARG(int, -3)));
        QTRY_COMPARE(colour(child<QWidget>("buttonSystemTime")), green);
        QCOMPARE(colour(place(2)), defaultColour());
    }

    void placeThatExitsAtItsEndClosesTheWindow()
    {
        ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(20, 0)));
        // Installed before open, so that the workers started there already run on this clock.
        const ScopedClock installed(clock);
        {
            SettingsStore settings;
            // The stop code is 00:00:01, one second after the start code of 00:00:00.
            settings.setValue("end_hour_0", 0);
            settings.setValue("end_minute_0", 0);
            settings.setValue("end_seconds_0", 1);
            settings.setValue("exits_at_end_0", 1);
        }
        open();
        QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
        QTRY_COMPARE(colour(place(0)), QColor(0, 255, 0));
        // The place has to be running before the clock moves; a paused code would not reach its
        // end.
        QTRY_VERIFY(!child<QPushButton>("buttonPlayPause")->isChecked());
        // Two seconds, so the clock is past the stop code instead of exactly on it.
        clock.advance(2000);
        clock.wakeDue();
        QTRY_VERIFY(!window->isVisible());
        window.reset(); // before the clock goes
        // The wait in cleanup would come too late: the clock and its installation are locals and
        // end with this function, while a worker might still use them.
        QVERIFY(WorkerThreads::waitForAll(10000));
    }

    // Remote control and other front ends act through the core; the buttons follow.
    void buttonsMirrorCommandsFromElsewhere()
    {
        open();
        // Called on the core directly, not through the button, which has to follow all the same.
        window->core().toggleFreeze();
        QTRY_VERIFY(child<QPushButton>("buttonFreeze")->isChecked());
        window->core().setFrameFormat(1);
        // The frame format shows at once and is checked without waiting; freeze and pause are
        // confirmed by the calculator and have to be awaited.
        QVERIFY(child<QRadioButton>("radioFrameFormat1")->isChecked());
        window->core().togglePlayPause();
        // The calculator starts paused, so the first toggle sets it running and releases the
        // button.
        QTRY_VERIFY(!child<QPushButton>("buttonPlayPause")->isChecked());
    }
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
