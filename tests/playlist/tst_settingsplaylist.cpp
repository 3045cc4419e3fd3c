/*
 * Drives the playlist settings table as a user would, through key presses, mouse clicks, wheel
 * turns and buttons, and checks what the table shows and what reaches the Playlist behind it.
 * Tests load entries into a Playlist, open an Editor on it, change cells or rows, and call
 * applyTable before they look for the change in the playlist; the on/off state is the exception
 * and takes effect at once. Other tests call the column choices and the delete target directly,
 * without a widget. The clock is a manual one installed around each test, so time moves only where
 * a test advances it.
 */
#include "ManualClock.h"
#include "PlaylistTestSupport.h"
#include "StoreFixture.h"
#include "WheelTurn.h"
#include "config/PlacesLayout.h"
#include "playlist/Playlist.h"
#include "ui/PlaylistColumns.h"
#include "ui/PlaylistDeleteTarget.h"
#include "ui/SettingsPlaylist.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// Dates stay in 2026, so the year column offers 2025 .. 2035.
const QDateTime now(QDate(2026, 12, 14), QTime(10, 29, 50));

// The editor as a user sees it: the table, its cells and its buttons.
struct Editor
{
    // The playlist has to outlive the Editor, so tests declare it first. It may be null, which
    // withoutPlaylistNothingHappens relies on.
    explicit Editor(Playlist *pPlaylist) : widget(pPlaylist)
    {
        // The table is looked up by object name, so that name is part of the contract with the
        // widget. A wrong name gives a null table, and the next line would dereference it.
        table = widget.findChild<QTableView *>(QStringLiteral("tablePlaylist"));
        model = table->model();
    }
    QModelIndex index(int row, int column) const { return model->index(row, column); }
    QString text(int row, int column) const { return index(row, column).data().toString(); }
    int value(int row, int column) const { return index(row, column).data(Qt::EditRole).toInt(); }
    // Takes the tail of the object name: "Up" finds buttonPlaylistUp. A name that matches no
    // button gives null, which callers do not check.
    QPushButton *button(const char *name) const
    {
        return widget.findChild<QPushButton *>(QLatin1String("buttonPlaylist") + QLatin1String(name));
    }
    // The combo box of the cell being edited (one that is closing does not count).
    QComboBox *editor() const { return qobject_cast<QComboBox *>(table->indexWidget(table->currentIndex())); }
    // Opens the cell's editor the way F2 does, leaving the selection alone,
    // and picks the item holding value, the way a click in the list does.
    void choose(int row, int column, int value) const
    {
        // Only the current index moves. A plain setCurrentIndex on the view would select the row
        // as well and spoil tests that check the selection afterwards.
        table->selectionModel()->setCurrentIndex(index(row, column), QItemSelectionModel::NoUpdate);
        // An editor already open on this cell is reused; otherwise F2 opens one.
        QVERIFY(table->isPersistentEditorOpen(index(row, column)) || openEditor(row, column));
        QComboBox *box = editor();
        // QVERIFY returns from this helper only. The calling test is marked as failed but carries
        // on with its next line.
        QVERIFY(box);
        // The lookup goes by the item's stored value, not by its text or position: 20 in the hour
        // column finds the item "20", which sits at index 21 after the blank one.
        const int item = box->findData(value);
        QVERIFY2(item >= 0, "no such item");
        box->setCurrentIndex(item);
        // QComboBox emits activated for user actions only, not for setCurrentIndex, so the signal
        // is sent by hand to make the choice count as a pick.
        emit box->activated(item);
        // The editor may close after control returns to the event loop. Waiting here lets the next
        // call start with no editor open.
        QTRY_VERIFY(!editor());
    }
    // F2 edits the current cell, so the index is set before the key is sent. The result is true
    // only if the cell now holds a combo box.
    bool openEditor(int row, int column) const
    {
        table->selectionModel()->setCurrentIndex(index(row, column), QItemSelectionModel::NoUpdate);
        QTest::keyClick(table, Qt::Key_F2);
        return editor() != nullptr;
    }
    // Replaces the selection with whole rows and leaves the current index where it was. An empty
    // list just clears the selection.
    void select(const QList<int> &rows) const
    {
        table->clearSelection();
        // The Rows flag widens column 0 to the full row, which selectedRows needs in order to
        // report it.
        for (int row : rows)
            table->selectionModel()->select(index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QList<int> selected() const
    {
        QList<int> rows;
        for (const QModelIndex &index : table->selectionModel()->selectedRows())
            rows.append(index.row());
        // selectedRows promises no order, so the rows are sorted to compare with a plain ascending
        // list.
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Reads the numbers behind the place column from top to bottom. As tests give their rows
    // distinct places, the list shows which entry stands where after a move or a delete; a fresh
    // row reads as -1.
    QList<int> places() const
    {
        QList<int> list;
        for (int row = 0; row < model->rowCount(); ++row)
            list.append(value(row, PlaylistColumns::Place));
        return list;
    }
    // Scrolls first, because visualRect is in viewport coordinates and a row outside the visible
    // part would give a point that a click cannot reach.
    QPoint cellCentre(int row, int column) const
    {
        table->scrollTo(index(row, column));
        return table->visualRect(index(row, column)).center();
    }
    void click(int row, int column, Qt::KeyboardModifiers modifiers = {}) const
    {
        // The cells are painted on the viewport, so mouse events have to go there and not to the
        // table itself.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, cellCentre(row, column));
    }

    // Declared before the two pointers because they point into it. They are looked up in the
    // constructor body, once the widget exists.
    SettingsPlaylist widget;
    QTableView *table = nullptr;
    QAbstractItemModel *model = nullptr;
};

// QIcon has no comparison of its own, so both icons are rendered at the same size and compared as
// images.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

} // namespace

// QtTest runs the private slots as tests in the order they are declared. A slot ending in _data
// fills the table for the slot of the same name, and init and cleanup run around each row of it.
// Tests build their own Playlist, so entries do not leak from one to the next.
class TestSettingsPlaylist : public QObject
{
    Q_OBJECT

    ManualClock clock{now};
    // Holds the installation of the clock for the length of one test. It is declared after the
    // clock, so it is destroyed first and does not refer to a dead clock.
    std::unique_ptr<ScopedClock> scoped;

private slots:
    void init()
    {
        scoped = std::make_unique<ScopedClock>(clock);
        // Puts the layout back to 12 places before each test, which also undoes the 502 places
        // that roundTripThroughTheStore sets. Many expected values rest on 12, such as the 15
        // items of the place column.
        PlacesLayout::apply(12, 5);
    }
    void cleanup() { scoped.reset(); }

    void columnChoices_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("secondText");
        QTest::addColumn<int>("secondValue");
        QTest::addColumn<QString>("lastText");
        QTest::addColumn<int>("lastValue");
        // 15 items: the blank one, system time, places 1 to 12 and Exit software. The special
        // items use negative values, so they cannot collide with a place number.
        QTest::newRow("place") << int(PlaylistColumns::Place) << 15 << "--" << "system time" << -3
                               << "Exit software" << -2;
        // The window runs from one year before the given year to nine years after it: 2026 gives
        // 2025 to 2035, which is 11 years plus the blank item.
        QTest::newRow("year") << int(PlaylistColumns::Year) << 12 << "----" << "2025" << 2025 << "2035" << 2035;
        QTest::newRow("month") << int(PlaylistColumns::Month) << 13 << "--" << "01" << 1 << "12" << 12;
        QTest::newRow("day") << int(PlaylistColumns::Day) << 32 << "--" << "01" << 1 << "31" << 31;
        // Weekdays count from 0 for Monday, while months and days count from 1. Since 0 is a real
        // weekday, hour and minute, the blank item needs -1.
        QTest::newRow("weekday") << int(PlaylistColumns::Weekday) << 8 << "---------" << "Monday" << 0 << "Sunday"
                                 << 6;
        QTest::newRow("hour") << int(PlaylistColumns::Hour) << 25 << "--" << "00" << 0 << "23" << 23;
        QTest::newRow("minute") << int(PlaylistColumns::Minute) << 61 << "--" << "00" << 0 << "59" << 59;
    }

    // Checks the size and the first, second and last items. The second one shows where the real
    // values start; the blank item is expected first with value -1 in each column.
    void columnChoices()
    {
        QFETCH(int, column);
        QFETCH(int, count);
        QFETCH(QString, firstText);
        QFETCH(QString, secondText);
        QFETCH(int, secondValue);
        QFETCH(QString, lastText);
        QFETCH(int, lastValue);
        const QList<PlaylistColumns::Choice> choices = PlaylistColumns::choices(column, 2026, 12);
        QCOMPARE(choices.size(), count);
        QCOMPARE(choices.first().sText, firstText);
        QCOMPARE(choices.first().iValue, -1);
        QCOMPARE(choices.at(1).sText, secondText);
        QCOMPARE(choices.at(1).iValue, secondValue);
        QCOMPARE(choices.last().sText, lastText);
        QCOMPARE(choices.last().iValue, lastValue);
    }

    void placeColumnOffersEveryConfiguredPlace()
    {
        const QList<PlaylistColumns::Choice> twelve = PlaylistColumns::choices(PlaylistColumns::Place, 2026, 12);
        // Blank and system time come before place 1, so a place sits at its number plus one: place
        // 12 is at index 13.
        QCOMPARE(PlaylistColumns::indexOf(twelve, 12), 13);
        QCOMPARE(twelve.at(13).sText, QStringLiteral("place 12"));

        const QList<PlaylistColumns::Choice> most = PlaylistColumns::choices(PlaylistColumns::Place, 2026, 502);
        // 502 places plus the three special items make 505. The last index, 504, belongs to Exit
        // software, so place 502 is at 503.
        QCOMPARE(most.size(), 505);
        QCOMPARE(most.at(503).sText, QStringLiteral("place 502"));
        QCOMPARE(most.at(503).iValue, 502);
    }

    // The names the settings window publishes show beside the numbers.
    void placeColumnNamesThePlaces()
    {
        // The list counts from 0 and places count from 1, so its second entry names place 2. An
        // empty name leaves the plain text.
        PlaylistColumns::setPlaceNames({QString(), QStringLiteral("Act 1"), QString(), QStringLiteral("Encore")});
        // The names are kept outside this test and would show in later ones. The guard also clears
        // them when a failing QCOMPARE returns early.
        const auto reset = qScopeGuard([] { PlaylistColumns::setPlaceNames({}); });
        const QList<PlaylistColumns::Choice> twelve = PlaylistColumns::choices(PlaylistColumns::Place, 2026, 12);
        QCOMPARE(twelve.at(2).sText, QStringLiteral("place 1"));
        QCOMPARE(twelve.at(3).sText, QStringLiteral("place 2 - Act 1"));
        QCOMPARE(twelve.at(5).sText, QStringLiteral("place 4 - Encore"));
        QCOMPARE(twelve.at(5).iValue, 4);
        // Place 12 lies beyond the four names given and falls back to its number.
        QCOMPARE(twelve.at(13).sText, QStringLiteral("place 12"));
    }

    // Values the column does not offer have no item; the cell shows empty.
    void valuesOutsideTheLists_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("value");
        QTest::newRow("year before the window") << int(PlaylistColumns::Year) << 2010;
        QTest::newRow("year after the window") << int(PlaylistColumns::Year) << 2036;
        QTest::newRow("place above the count") << int(PlaylistColumns::Place) << 13;
        // Place 0 falls in the gap between the special values -3, -2 and -1 and the first real
        // place.
        QTest::newRow("place 0") << int(PlaylistColumns::Place) << 0;
        QTest::newRow("odd negative place") << int(PlaylistColumns::Place) << -7;
        QTest::newRow("month 13") << int(PlaylistColumns::Month) << 13;
        QTest::newRow("month 0") << int(PlaylistColumns::Month) << 0;
        QTest::newRow("day 32") << int(PlaylistColumns::Day) << 32;
        QTest::newRow("weekday 7") << int(PlaylistColumns::Weekday) << 7;
        QTest::newRow("hour 24") << int(PlaylistColumns::Hour) << 24;
        // -5 and not -1, because -1 is the value of the blank item and would be found.
        QTest::newRow("minute -5") << int(PlaylistColumns::Minute) << -5;
    }

    // The -1 expected here is an index meaning no such item. It is not the value -1, which belongs
    // to the blank item.
    void valuesOutsideTheLists()
    {
        QFETCH(int, column);
        QFETCH(int, value);
        QCOMPARE(PlaylistColumns::indexOf(PlaylistColumns::choices(column, 2026, 12), value), -1);
    }

    void loadShowsTheStoredEntries()
    {
        Playlist playlist(false);
        playlist.bEnabled = true;
        // The arguments are place, year, month, day, weekday, hour and minute, with -1 for a field
        // left open. This entry reads place 3 at 10:30 with no date.
        playlist.appendItem(itemOf(entry(3, -1, -1, -1, -1, 10, 30)));
        // 24 December 2026 is a Thursday, which is weekday 3 when Monday is 0.
        playlist.appendItem(itemOf(entry(-3, 2026, 12, 24, 3, 18, 0)));
        // Year 2010 and month 13 are not offered, so their cells show nothing, whereas an open
        // field with -1 shows dashes. The expected texts below keep the two cases apart.
        playlist.appendItem(itemOf(entry(-2, 2010, 13, -1, -1, 23, 59)));
        Editor editor(&playlist);

        QCOMPARE(editor.model->rowCount(), 3);
        QCOMPARE(editor.model->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
        const QStringList expected[] = {
            {"place 3", "----", "--", "--", "---------", "10", "30"},
            {"system time", "2026", "12", "24", "Thursday", "18", "00"},
            {"Exit software", "", "", "--", "---------", "23", "59"},
        };
        for (int row = 0; row < 3; ++row) {
            QStringList texts;
            for (int column = 0; column < PlaylistColumns::Count; ++column)
                texts.append(editor.text(row, column));
            QCOMPARE(texts, expected[row]);
        }
        QCOMPARE(editor.index(0, PlaylistColumns::Place).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("select place or exit software"));
        QCOMPARE(editor.model->headerData(PlaylistColumns::Weekday, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Weekday"));
        QCOMPARE(editor.model->headerData(PlaylistColumns::Weekday, Qt::Horizontal).toString(),
                 QStringLiteral("Weekday"));
        // No cell holds a widget until it is edited.
        QVERIFY(!editor.editor());
        QVERIFY(editor.openEditor(1, PlaylistColumns::Place));
        QCOMPARE(editor.editor()->toolTip(), QStringLiteral("select place or exit software"));
        QCOMPARE(editor.editor()->currentText(), QStringLiteral("system time"));
        QCOMPARE(editor.editor()->count(), 15);
        // Opening an editor is not a change; the table counts as changed only when a value is
        // picked or rows are edited.
        QVERIFY(!editor.widget.isTableChanged());
    }

    // Store -> table -> OK -> store gives the same entries, places above 255
    // and values outside the lists included; only the edited cell changes.
    void roundTripThroughTheStore()
    {
        // Declared first so that it lives until the last playlist here is gone.
        TemporaryStore store;
        // The layout has to offer 502 places before the table is built, or the cell of the first
        // entry would show empty instead of "place 502".
        PlacesLayout::apply(502, 5);
        // Places 256, 300 and 502 do not fit in one byte: cut to eight bits they would come back
        // as 0, 44 and 246. The fifth entry has a year, month and day outside the lists, and the
        // last one is entirely open.
        const QList<PlaylistStructTime> stored = {
            entry(502, -1, -1, -1, 6, 21, 0),
            entry(256, 2027, 1, 1, -1, 0, 0),
            entry(300, -1, -1, -1, -1, -1, 15),
            entry(-3, 2026, 12, 24, 3, 18, 0),
            entry(-2, 2010, 13, 40, -1, 23, 59),
            entry(-1, -1, -1, -1, -1, -1, -1),
        };
        {
            // This playlist is gone before the next one reads, so what the table shows can only
            // have come from the store.
            Playlist original(false);
            original.bEnabled = true;
            for (const PlaylistStructTime &stTime : stored)
                original.appendItem(itemOf(stTime));
            original.writeSettings();
        }

        Playlist playlist(false);
        playlist.readSettings(false, false);
        {
            Editor editor(&playlist);
            QCOMPARE(editor.text(0, PlaylistColumns::Place), QStringLiteral("place 502"));
            // Row 2 is the entry with place 300 and minute 15 and an open hour. The final loop
            // expects hour 20 there and the stored values in the other rows.
            editor.choose(2, PlaylistColumns::Hour, 20);
            QVERIFY(editor.widget.isTableChanged());
            QVERIFY(editor.widget.applyTable());
        }
        playlist.writeSettings();

        Playlist reread(false);
        reread.readSettings(false, false);
        // Nothing in this test sets the flag on the second or third playlist, so a true value here
        // has travelled through the store twice.
        QVERIFY(reread.bEnabled);
        QCOMPARE(reread.itemCount(), stored.size());
        for (int index = 0; index < stored.size(); ++index) {
            PlaylistStructTime expected = stored[index];
            if (index == 2)
                expected.iHour = 20;
            QCOMPARE(reread.item(index).stTime, expected);
        }
    }

    // Rows go to the playlist only through applyTable (the window's OK).
    void editsStayInTheTableUntilApplied()
    {
        Playlist playlist(false);
        playlist.bEnabled = true;
        playlist.appendItem(itemOf(entry(3, -1, -1, -1, -1, 10, 30)));
        {
            // The count is checked with the editor open and again after it is destroyed, because
            // closing the widget must not write the rows either.
            Editor editor(&playlist);
            editor.choose(0, PlaylistColumns::Place, 5);
            editor.button("Add")->click();
            editor.choose(1, PlaylistColumns::Minute, 0);
            QCOMPARE(playlist.itemCount(), 1);
        }
        QCOMPARE(playlist.itemCount(), 1);
        QCOMPARE(playlist.item(0).stTime, entry(3, -1, -1, -1, -1, 10, 30));
    }

    void toggleActsAtOnceAndKeepsTheRows()
    {
        Playlist playlist(false);
        playlist.bEnabled = true;
        playlist.appendItem(itemOf(entry(3, -1, -1, -1, -1, 10, 30)));
        Editor editor(&playlist);
        // The table is changed before the toggle so that it differs from the playlist. A toggle
        // that reloaded the rows would bring back place 3 and drop the added row.
        editor.choose(0, PlaylistColumns::Place, 7);
        editor.button("Add")->click();
        editor.widget.show();
        editor.widget.activateWindow();
        // Shortcuts are delivered only in an active window, so the key press has to wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&editor.widget));

        // A button's shortcut presses it the way a click does, a moment later.
        QTest::keyClick(&editor.widget, Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(!playlist.bEnabled);
        QVERIFY(!editor.table->isEnabled());
        for (const char *name : {"Add", "Delete", "Up", "Down"})
            QVERIFY2(!editor.button(name)->isEnabled(), name);
        // Toggle stays usable while the rest is off; otherwise the playlist could not be switched
        // on again from here.
        QVERIFY(editor.button("Toggle")->isEnabled());
        QCOMPARE(iconImage(editor.button("Toggle")->icon()), iconImage(QIcon(QStringLiteral(":/images/off.xpm"))));
        // The unsaved edits are still in the table: place 7 from the cell and -1 from the added
        // row.
        QCOMPARE(editor.places(), QList<int>({7, -1}));

        editor.button("Toggle")->click();
        QVERIFY(playlist.bEnabled);
        QVERIFY(editor.table->isEnabled());
        QVERIFY(editor.button("Add")->isEnabled());
        QCOMPARE(iconImage(editor.button("Toggle")->icon()), iconImage(QIcon(QStringLiteral(":/images/on.xpm"))));
        // The table shows place 7, yet the playlist still holds 3: switching off and on did not
        // write the rows.
        QCOMPARE(playlist.item(0).stTime.iPlace, qint16(3));
    }

    void editingButtons_data()
    {
        QTest::addColumn<QString>("button");
        // Slot names are given as text and resolved at run time, so renaming a slot in the widget
        // means changing it here too; the compiler will not point it out.
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<QList<int>>("placesAfter");
        QTest::addColumn<QList<int>>("selectionAfter");
        using L = QList<int>;
        QTest::newRow("up one") << "Up" << QByteArray("slotItemTableUp") << L{2} << L{1, 3, 2, 4, 5} << L{1};
        // Rows 1 and 2 hold places 2 and 3. They move up together and place 1 drops below both, so
        // the block keeps its order and its selection.
        QTest::newRow("up a block") << "Up" << QByteArray("slotItemTableUp") << L{1, 2} << L{2, 3, 1, 4, 5} << L{0, 1};
        // Rows that do not touch move one step each: place 2 passes place 1, and place 5 passes
        // place 4.
        QTest::newRow("up two apart") << "Up" << QByteArray("slotItemTableUp") << L{1, 4} << L{2, 1, 3, 5, 4} << L{0, 3};
        // With row 0 in the selection nothing moves, not even row 2, which would have room. This
        // keeps the distance between selected rows.
        QTest::newRow("up at the top stays") << "Up" << QByteArray("slotItemTableUp") << L{0, 2} << L{1, 2, 3, 4, 5} << L{0, 2};
        QTest::newRow("up without selection") << "Up" << QByteArray("slotItemTableUp") << L{} << L{1, 2, 3, 4, 5} << L{};
        QTest::newRow("down a block") << "Down" << QByteArray("slotItemTableDown") << L{1, 2} << L{1, 4, 2, 3, 5} << L{2, 3};
        QTest::newRow("down the last stays") << "Down" << QByteArray("slotItemTableDown") << L{4} << L{1, 2, 3, 4, 5} << L{4};
        // Without a selection the last row goes, here place 5. This is the same rule the button
        // text announces in deleteTarget.
        QTest::newRow("delete without selection") << "Delete" << QByteArray("slotItemTableDel") << L{} << L{1, 2, 3, 4} << L{};
        // Rows 1 and 3 hold places 2 and 4. Deleting from the top without allowing for the shift
        // would take place 5 instead of 4.
        QTest::newRow("delete two apart") << "Delete" << QByteArray("slotItemTableDel") << L{1, 3} << L{1, 3, 5} << L{};
        QTest::newRow("delete all") << "Delete" << QByteArray("slotItemTableDel") << L{0, 1, 2, 3, 4} << L{} << L{};
        // A new row goes to the end with open fields, and it is not selected.
        QTest::newRow("add") << "Add" << QByteArray("slotItemTableAdd") << L{} << L{1, 2, 3, 4, 5, -1} << L{};
    }

    // Places 1 to 5 in rows 0 to 4; each row also carries its own minute, so
    // a move that lost a cell would show.
    void editingButtons()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, slot);
        QFETCH(QList<int>, selection);
        QFETCH(QList<int>, placesAfter);
        QFETCH(QList<int>, selectionAfter);
        Playlist playlist(false);
        playlist.bEnabled = true;
        // The fields derive from the place, so row and content can be matched after a move: place
        // 3 has weekday 2, hour 3 and minute 30.
        for (int place = 1; place <= 5; ++place)
            playlist.appendItem(itemOf(entry(place, 2026, place, place, place - 1, place, place * 10)));
        Editor editor(&playlist);
        editor.select(selection);

        // A disabled button cannot be pressed; its slot must still keep the
        // rows whole (the shortcut of a stale button state would reach it).
        QPushButton *pressed = editor.button(button.toLatin1().constData());
        // Read before the press, because the press can change it: after "delete all" the table is
        // empty and Delete is off. The changed flag is compared with this earlier state.
        const bool enabled = pressed->isEnabled();
        if (enabled)
            pressed->click();
        else
            QMetaObject::invokeMethod(&editor.widget, slot.constData());
        QCOMPARE(editor.places(), placesAfter);
        QCOMPARE(editor.selected(), selectionAfter);
        QCOMPARE(editor.widget.isTableChanged(), enabled);
        QVERIFY(editor.widget.applyTable());
        QCOMPARE(playlist.itemCount(), placesAfter.size());
        for (int row = 0; row < placesAfter.size(); ++row) {
            const int place = placesAfter[row];
            // A negative place marks the row made by Add, which has to equal a default entry in
            // each field.
            const PlaylistStructTime expected = place < 0 ? PlaylistStructTime()
                                                          : entry(place, 2026, place, place, place - 1, place, place * 10);
            QCOMPARE(playlist.item(row).stTime, expected);
        }
    }

    void shiftButtonsFollowTheSelection_data()
    {
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::newRow("first row") << QList<int>{0} << false << true;
        QTest::newRow("last row") << QList<int>{3} << true << false;
        QTest::newRow("middle rows") << QList<int>{1, 2} << true << true;
        // Without a selection both buttons stay enabled; pressing one then moves nothing, as "up
        // without selection" shows.
        QTest::newRow("nothing") << QList<int>{} << true << true;
    }

    void shiftButtonsFollowTheSelection()
    {
        QFETCH(QList<int>, selection);
        QFETCH(bool, up);
        QFETCH(bool, down);
        Playlist playlist(false);
        playlist.bEnabled = true;
        for (int place = 1; place <= 4; ++place)
            playlist.appendItem(itemOf(entry(place, -1, -1, -1, -1, 10, place)));
        Editor editor(&playlist);
        // Selects a row first so that the next call is a real change. Clearing a selection that is
        // already empty sends no signal, and the "nothing" case would then test only the initial
        // state.
        editor.select({1});
        editor.select(selection);
        QCOMPARE(editor.button("Up")->isEnabled(), up);
        QCOMPARE(editor.button("Down")->isEnabled(), down);
    }

    // After the last row is deleted the table is empty, and a row added to
    // the empty table is a fresh entry.
    void emptyTableThenAdd()
    {
        Playlist playlist(false);
        playlist.bEnabled = true;
        playlist.appendItem(itemOf(entry(3, -1, -1, -1, -1, 10, 30)));
        Editor editor(&playlist);
        // Nothing is selected, so this takes the last row, which is also the first.
        editor.button("Delete")->click();
        QCOMPARE(editor.model->rowCount(), 0);
        QVERIFY(!editor.button("Delete")->isEnabled());
        // The button is off on an empty table, so the slot is called directly; it has to cope with
        // having no row to remove.
        editor.widget.slotItemTableDel();
        QCOMPARE(editor.model->rowCount(), 0);
        editor.button("Add")->click();
        QCOMPARE(editor.model->rowCount(), 1);
        QCOMPARE(editor.text(0, PlaylistColumns::Year), QStringLiteral("----"));
        QCOMPARE(editor.text(0, PlaylistColumns::Weekday), QStringLiteral("---------"));
        QVERIFY(editor.widget.applyTable());
        QCOMPARE(playlist.itemCount(), 1);
        // A default entry shows that the new row took nothing over from the deleted one, which had
        // place 3 and 10:30.
        QCOMPARE(playlist.item(0).stTime, PlaylistStructTime());
    }

    // A stored value the column does not offer survives moves and OK; it
    // changes only when the user picks an item in that very cell.
    void valuesOutsideTheListsStayUntilEdited()
    {
        Playlist playlist(false);
        playlist.bEnabled = true;
        playlist.appendItem(itemOf(entry(3, -1, -1, -1, -1, 10, 30)));
        playlist.appendItem(itemOf(entry(40, 2010, 13, -1, -1, 10, 0))); // 40 is above the 12 places
        Editor editor(&playlist);
        editor.widget.show();
        editor.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.widget));
        QCOMPARE(editor.text(1, PlaylistColumns::Year), QString());
        QCOMPARE(editor.text(1, PlaylistColumns::Place), QString());
        // Opened and left without a choice, the cell keeps its value.
        QVERIFY(editor.openEditor(1, PlaylistColumns::Year));
        // The combo box has no item for 2010 and so starts with none chosen. Starting on the first
        // item instead would risk writing -1 over the stored year when the editor closes.
        QCOMPARE(editor.editor()->currentIndex(), -1);
        QTest::keyClick(editor.editor(), Qt::Key_Escape);
        QTRY_VERIFY(!editor.editor());
        QVERIFY(editor.openEditor(1, PlaylistColumns::Place));
        editor.table->setFocus(); // focus leaves the editor: it closes
        QTRY_VERIFY(!editor.editor());
        QCOMPARE(editor.value(1, PlaylistColumns::Year), 2010);
        QCOMPARE(editor.value(1, PlaylistColumns::Place), 40);
        QVERIFY(!editor.widget.isTableChanged());

        editor.select({1});
        // Row 1 moves to row 0, so the entry with place 40 is now on top and the hour picked next
        // lands in the entry with place 3.
        editor.button("Up")->click();
        editor.choose(1, PlaylistColumns::Hour, 11);
        QVERIFY(editor.widget.applyTable());
        QCOMPARE(playlist.item(0).stTime, entry(40, 2010, 13, -1, -1, 10, 0));
        QCOMPARE(playlist.item(1).stTime, entry(3, -1, -1, -1, -1, 11, 30));

        // Picking a year replaces 2010 alone. Month 13 and place 40 in the same row are still not
        // offered and must stay.
        editor.choose(0, PlaylistColumns::Year, 2027);
        QVERIFY(editor.widget.applyTable());
        QCOMPARE(playlist.item(0).stTime, entry(40, 2027, 13, -1, -1, 10, 0));
    }

    void entryAddedInTheEditorFiresAtItsTime()
    {
        Playlist playlist(false);
        playlist.bEnabled = true;
        Editor editor(&playlist);
        editor.button("Add")->click();
        // Year, month, day and weekday stay open, so the entry is due at 10:30 whatever the date.
        editor.choose(0, PlaylistColumns::Place, 4);
        editor.choose(0, PlaylistColumns::Hour, 10);
        editor.choose(0, PlaylistColumns::Minute, 30);
        QVERIFY(editor.widget.applyTable());

        QSignalSpy spy(&playlist, &Playlist::signalActivatedItem);
        // The check before the due time has to stay silent, which shows that the signal later
        // comes from reaching 10:30 and not from the first call.
        playlist.slotSendTimecodeTimeOut(); // 10:29:50
        QCOMPARE(spy.count(), 0);
        clock.advance(30000);
        playlist.slotSendTimecodeTimeOut(); // 10:30:20
        QCOMPARE(spy.count(), 1);
        // The first argument of the signal is the place of the entry.
        QCOMPARE(spy.at(0).at(0).toInt(), 4);
        clock.advance(30000);
        playlist.slotSendTimecodeTimeOut(); // 10:30:50, same occurrence
        QCOMPARE(spy.count(), 1);

        // Writing the table again (an unrelated row added) does not fire it twice.
        editor.button("Add")->click();
        // applyTable writes the rows to the playlist again, including the entry that has just
        // fired. The playlist has to remember that this occurrence is done.
        QVERIFY(editor.widget.applyTable());
        // It is now 10:30:55, still inside the due minute, so an entry that had lost its fired
        // state would fire again here.
        clock.advance(5000);
        playlist.slotSendTimecodeTimeOut();
        QCOMPARE(spy.count(), 1);
    }

    void deleteTarget_data()
    {
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("editedRow");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("text");
        using L = QList<int>;
        // An edited row of -1 means that no editor is open. Row numbers count from 0 and the text
        // counts from 1, so row 6 reads as 7.
        QTest::newRow("nothing selected: the last row") << L{} << 7 << -1 << L{6} << "Delete last row (7)";
        QTest::newRow("one row") << L{2} << 7 << -1 << L{2} << "Delete row 3";
        // The rows come back from highest to lowest, so removing them in that order does not shift
        // those still to go. The text names them in ascending order.
        QTest::newRow("two rows, any order") << L{4, 0} << 7 << -1 << L{4, 0} << "Delete rows 1 and 5";
        QTest::newRow("three rows") << L{1, 5, 3} << 7 << -1 << L{5, 3, 1} << "Delete 3 rows";
        QTest::newRow("duplicates count once") << L{3, 3} << 7 << -1 << L{3} << "Delete row 4";
        // Row 9 does not exist in a table of 7 rows and is dropped before the text is made, so the
        // text speaks of one row.
        QTest::newRow("rows that are gone are dropped") << L{9, 1} << 7 << -1 << L{1} << "Delete row 2";
        QTest::newRow("empty table") << L{} << 0 << -1 << L{} << "Delete";
        QTest::newRow("editing a selected row") << L{2} << 7 << 2 << L{2} << "Delete row 3";
        QTest::newRow("editing the last row, none selected") << L{} << 7 << 6 << L{6} << "Delete last row (7)";
        // While a cell is edited, deleting is offered only if the edited row is among the rows
        // that would go. Here row 2 would go while row 4 is being edited, so there is no target
        // and the text names no row.
        QTest::newRow("editing another row than the selected") << L{2} << 7 << 4 << L{} << "Delete";
        QTest::newRow("editing a row while the last would go") << L{} << 7 << 1 << L{} << "Delete";
    }

    void deleteTarget()
    {
        QFETCH(QList<int>, selection);
        QFETCH(int, rowCount);
        QFETCH(int, editedRow);
        QFETCH(QList<int>, rows);
        QFETCH(QString, text);
        const PlaylistDeleteTarget target = playlistDeleteTarget(selection, rowCount, editedRow);
        QCOMPARE(target.rows, rows);
        // An empty row list and a disabled button always go together, for the empty table as well
        // as for an edit in another row.
        QCOMPARE(target.bEnabled, !rows.isEmpty());
        QCOMPARE(target.sText, text);
    }

    // Clicks as a mouse gives them, anywhere in a row; what stays selected
    // and what the delete button then offers.
    void clicksSelectRows_data()
    {
        // Rows, columns and modifiers are parallel lists with one entry per click. Modifiers
        // travel as plain integers and are turned back into flags when the click is made.
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<int>>("modifiers");
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<QString>("deleteText");
        using L = QList<int>;
        const int ctrl = int(Qt::ControlModifier);
        const int shift = int(Qt::ShiftModifier);
        QTest::newRow("a cell selects its row") << L{3} << L{PlaylistColumns::Hour} << L{0} << L{3} << "Delete row 4";
        QTest::newRow("a second click selects that row alone")
            << L{0, 1} << L{PlaylistColumns::Place, PlaylistColumns::Minute} << L{0, 0} << L{1} << "Delete row 2";
        QTest::newRow("ctrl adds a row") << L{0, 2} << L{PlaylistColumns::Year, PlaylistColumns::Day} << L{0, ctrl}
                                         << L{0, 2} << "Delete rows 1 and 3";
        // The second ctrl click lands in another column of row 2 and still removes the whole row
        // from the selection.
        QTest::newRow("ctrl again takes it away")
            << L{0, 2, 2} << L{1, 1, 4} << L{0, ctrl, ctrl} << L{0} << "Delete row 1";
        QTest::newRow("a plain click on one of several selected rows")
            << L{0, 2, 2} << L{1, 1, PlaylistColumns::Hour} << L{0, ctrl, 0} << L{2} << "Delete row 3";
        // The plain click on row 1 sets the anchor, and the shift click on row 4 takes rows 1 to
        // 4, which is 4 rows.
        QTest::newRow("shift takes the rows between")
            << L{1, 4} << L{PlaylistColumns::Weekday, PlaylistColumns::Place} << L{0, shift} << L{1, 2, 3, 4}
            << "Delete 4 rows";
    }

    void clicksSelectRows()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, columns);
        QFETCH(QList<int>, modifiers);
        QFETCH(QList<int>, selection);
        QFETCH(QString, deleteText);
        Playlist playlist(false);
        playlist.bEnabled = true;
        for (int place = 1; place <= 6; ++place)
            playlist.appendItem(itemOf(entry(place, -1, -1, -1, -1, 10, place)));
        Editor editor(&playlist);
        editor.widget.show();
        editor.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.widget));
        QCOMPARE(editor.button("Delete")->text(), QStringLiteral("Delete last row (6)"));
        for (int click = 0; click < rows.size(); ++click) {
            editor.click(rows[click], columns[click], Qt::KeyboardModifiers(modifiers[click]));
            // Far apart, so no two clicks make a double click.
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        }
        QCOMPARE(editor.selected(), selection);
        QCOMPARE(editor.button("Delete")->text(), deleteText);
        // Setting the text of a Qt button clears a shortcut that the text does not define itself.
        // The label changes with the selection, so the shortcut has to be set again after the
        // text.
        QCOMPARE(editor.button("Delete")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QTest::keyClick(&editor.widget, Qt::Key_Delete, Qt::ControlModifier);
        QList<int> expected{1, 2, 3, 4, 5, 6};
        // Goes from the highest row down so that the lower indexes still fit: for rows 0 and 2,
        // place 3 is removed first and then place 1, which leaves 2, 4, 5 and 6.
        for (int row = selection.size() - 1; row >= 0; --row)
            expected.removeAt(selection[row]);
        // A shortcut presses the button with a short delay, so the result is polled.
        QTRY_COMPARE(editor.places(), expected);
    }

    // What went wrong in an evening of editing, step by step as the user did it.
    void deleteTakesWhatTheButtonSays()
    {
        Playlist playlist(false);
        playlist.bEnabled = true;
        for (int place = 1; place <= 5; ++place)
            playlist.appendItem(itemOf(entry(place, -1, -1, -1, -1, 10, place)));
        Editor editor(&playlist);
        editor.widget.show();
        editor.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.widget));
        const int pause = QApplication::doubleClickInterval() + 50;

        // A moved entry keeps its selection, but a click on another row
        // moves the selection there: delete takes the clicked row.
        editor.click(1, PlaylistColumns::Place);
        // Place 2 moves from row 1 to row 2 and stays selected, hence "Delete row 3".
        editor.button("Down")->click();
        QCOMPARE(editor.places(), QList<int>({1, 3, 2, 4, 5}));
        QCOMPARE(editor.button("Delete")->text(), QStringLiteral("Delete row 3"));
        QTest::qWait(pause);
        // Row 3 holds place 4, the one gone from the list after the delete. Afterwards nothing is
        // selected and the text falls back to the last of four rows.
        editor.click(3, PlaylistColumns::Minute);
        QCOMPARE(editor.button("Delete")->text(), QStringLiteral("Delete row 4"));
        editor.button("Delete")->click();
        QCOMPARE(editor.places(), QList<int>({1, 3, 2, 5}));
        QCOMPARE(editor.button("Delete")->text(), QStringLiteral("Delete last row (4)"));

        // Editing a cell with the keyboard in a row outside the selection:
        // delete is off while the editor is open, and the selection stays.
        QTest::qWait(pause);
        editor.click(0, PlaylistColumns::Place);
        editor.click(2, PlaylistColumns::Place, Qt::ControlModifier);
        QCOMPARE(editor.selected(), QList<int>({0, 2}));
        // The selection is rows 0 and 2 and the editor opens in row 1, so the edited row is not
        // among those that would be deleted.
        QVERIFY(editor.openEditor(1, PlaylistColumns::Hour));
        QVERIFY(!editor.button("Delete")->isEnabled());
        QCOMPARE(editor.button("Delete")->text(), QStringLiteral("Delete"));
        QComboBox *box = editor.editor();
        // One step down from hour 10 is 11, and Return commits it and closes the editor.
        QTest::keyClick(box, Qt::Key_Down);
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!editor.editor());
        QCOMPARE(editor.value(1, PlaylistColumns::Hour), 11);
        QCOMPARE(editor.selected(), QList<int>({0, 2}));
        // Tab takes the editor to the next cell, still without selecting.
        QVERIFY(editor.openEditor(1, PlaylistColumns::Hour));
        QTest::keyClick(editor.editor(), Qt::Key_Tab);
        // Compares the current index and not the selection: Tab moves the first and must leave the
        // second alone.
        QTRY_COMPARE(editor.table->currentIndex(), editor.index(1, PlaylistColumns::Minute));
        QVERIFY(editor.editor());
        QCOMPARE(editor.selected(), QList<int>({0, 2}));
        QTest::keyClick(editor.editor(), Qt::Key_Escape);
        QTRY_VERIFY(!editor.editor());
        QCOMPARE(editor.value(1, PlaylistColumns::Hour), 11);
        QVERIFY(editor.button("Delete")->isEnabled());
        // Closing the editor brings the offer back for the same two rows, without a new click.
        QCOMPARE(editor.button("Delete")->text(), QStringLiteral("Delete rows 1 and 3"));

        // With nothing selected, a cell edited and left: Ctrl+Del takes the
        // last row, not the edited one.
        editor.select({});
        editor.choose(0, PlaylistColumns::Minute, 45);
        QCOMPARE(editor.selected(), QList<int>());
        QTest::keyClick(&editor.widget, Qt::Key_Delete, Qt::ControlModifier);
        // The order before was 1, 3, 2, 5. Place 5 in the last row goes, and the edited row 0
        // stays with its new minute 45.
        QTRY_COMPARE(editor.places(), QList<int>({1, 3, 2}));
        QCOMPARE(editor.value(0, PlaylistColumns::Minute), 45);
    }

    // A click in a selected row opens the cell's list at once; picking an
    // item writes it and keeps the selection.
    void clickInASelectedRowEditsTheCell()
    {
        Playlist playlist(false);
        playlist.bEnabled = true;
        for (int place = 1; place <= 3; ++place)
            playlist.appendItem(itemOf(entry(place, -1, -1, -1, -1, 10, place)));
        Editor editor(&playlist);
        editor.widget.show();
        editor.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.widget));
        editor.click(1, PlaylistColumns::Place);
        // Waits out the double click interval, so the next click counts as a separate single
        // click. The first click only selects the row, so no editor may be open yet.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QVERIFY(!editor.editor());
        editor.click(1, PlaylistColumns::Hour);
        QTRY_VERIFY(editor.editor());
        QComboBox *box = editor.editor();
        // The click has to open the list as well as the editor, and the list may appear a moment
        // later.
        QTRY_VERIFY(box->view()->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("10"));
        const int item = box->findData(21);
        // Picks through the open list with Return, the way a user does. This covers the real path
        // that choose shortens by sending the signal itself.
        box->view()->setCurrentIndex(box->model()->index(item, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_VERIFY(!editor.editor());
        QCOMPARE(editor.value(1, PlaylistColumns::Hour), 21);
        QCOMPARE(editor.text(1, PlaylistColumns::Hour), QStringLiteral("21"));
        QCOMPARE(editor.selected(), QList<int>({1}));
        QVERIFY(editor.widget.isTableChanged());
    }

    // The wheel scrolls the table, over an open editor too, and changes no value.
    void wheelScrollsAndChangesNothing()
    {
        Playlist playlist(false);
        playlist.bEnabled = true;
        // Minutes run from 0 to 59 with the row, so a single changed cell would show. Places
        // repeat from 1 to 12 to stay within the layout.
        for (int row = 0; row < 60; ++row)
            playlist.appendItem(itemOf(entry(1 + row % 12, -1, -1, -1, -1, 10, row)));
        Editor editor(&playlist);
        // A height of 300 is too small for 60 rows, so the scroll bar has room to move.
        editor.widget.resize(600, 300);
        editor.widget.show();
        editor.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.widget));
        // The editor opens before the first turn of the wheel, because a combo box with focus
        // would by default take the wheel as a change of its value.
        QVERIFY(editor.openEditor(2, PlaylistColumns::Hour));
        QWidget *box = editor.editor();
        QScrollBar *bar = editor.table->verticalScrollBar();
        QCOMPARE(bar->value(), 0);

        for (QWidget *target : {editor.table->viewport(), box}) {
            // Taken anew for each target, since the first round leaves the table scrolled.
            const int before = bar->value();
            const QPoint at = target == box ? box->rect().center() : editor.cellCentre(1, PlaylistColumns::Minute);
            for (int turn = 0; turn < 3; ++turn)
                turnWheel(target, at);
            // The class name in the message tells whether the viewport or the combo box failed to
            // scroll.
            QVERIFY2(bar->value() > before, target->metaObject()->className());
        }
        QCOMPARE(editor.places().size(), 60);
        for (int row = 0; row < 60; ++row) {
            QCOMPARE(editor.value(row, PlaylistColumns::Hour), 10);
            QCOMPARE(editor.value(row, PlaylistColumns::Minute), row);
        }
        QVERIFY(!editor.widget.isTableChanged());
    }

    // With no playlist the widget still has to open and accept its actions: Add creates no row,
    // Toggle and Delete do nothing harmful to the table, and applyTable reports false because
    // there is nothing to write to.
    void withoutPlaylistNothingHappens()
    {
        Editor editor(nullptr);
        QCOMPARE(editor.model->rowCount(), 0);
        // Add and Delete are called as slots, so the code runs whatever state their buttons are
        // in.
        editor.widget.slotItemTableAdd();
        editor.button("Toggle")->click();
        editor.widget.slotItemTableDel();
        QCOMPARE(editor.model->rowCount(), 0);
        QVERIFY(!editor.widget.applyTable());
    }
};

// Creates the QApplication that widgets need and runs the tests. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSettingsPlaylist)
#include "tst_settingsplaylist.moc"
