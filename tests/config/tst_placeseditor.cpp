/*
 * Drives the places editor and its id-carrying widgets the way a user would, and checks what ends
 * up in the settings record and what the row shows. A typical test builds a default record,
 * changes some entries, creates the editor on it, then works the cell widgets or calls the slots
 * and compares record, icon, tool tip and colours. The editor works on the caller's record, so the
 * record has to outlive it. The number of places is global state in PlacesLayout: it is reset
 * before each test and must be set before the record and editor that depend on it.
 */
#include "ui/IdWidgets.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "ui/SettingsPlaces.h"
#include "WheelTurn.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

const QString red = QStringLiteral("background-color:#ff0000;");
// Compared character by character with the tool tip, so the wording here has to follow the
// editor's text exactly.
const QString notBefore = QStringLiteral("start time code greater then end time code");

// Lets unique_ptr release a record through the function that belongs to CreateSettingStruct
// instead of plain delete, also when a failed check leaves the test early.
struct RecordDeleter
{
    void operator()(SettingStruct *record) const { DeleteSettingStruct(record); }
};
using Record = std::unique_ptr<SettingStruct, RecordDeleter>;

// The number of entries follows the layout in force at this call. A later PlacesLayout::apply does
// not resize the record, which missingEntriesAreSafe uses to get one that is too short.
Record defaultRecord()
{
    Record record(CreateSettingStruct());
    SetDefaultSettingStruct(record.get());
    return record;
}

// Writes straight into the record, past the editor and its signals, so call it before the Editor
// is built or the widgets will not show the new codes. n counts from 0 and must be below the size
// of stItems, as it is not checked. Milliseconds in the times are lost.
void setPlace(SettingStruct *record, int n, QTime start, QTime end, bool exits = false)
{
    SettingStructItem &item = record->stItems[size_t(n)];
    item.StartHour = quint8(start.hour());
    item.StartMinute = quint8(start.minute());
    item.StartSeconds = quint8(start.second());
    item.EndHour = quint8(end.hour());
    item.EndMinute = quint8(end.minute());
    item.EndSeconds = quint8(end.second());
    item.ExitsAtEnd = exits ? 1 : 0;
}

// The editor as a test sees it: its table and the cell widgets of a row.
struct Editor
{
    // The table is looked up as a child of the widget and stays null if there is none. The record
    // is kept by pointer, so tests declare it before the Editor; locals go in reverse order and
    // the editor is then destroyed first.
    explicit Editor(SettingStruct *record) : widget(record)
    {
        table = widget.findChild<QTableWidget *>();
    }
    // The cast gives null when the cell holds another kind of widget or none, so a wrong column
    // shows up as a failed check. Column 4, the name, is a table item and has no accessor here.
    QLabel *state(int row) const { return qobject_cast<QLabel *>(table->cellWidget(row, 0)); }
    TimeEditId *start(int row) const { return qobject_cast<TimeEditId *>(table->cellWidget(row, 1)); }
    TimeEditId *end(int row) const { return qobject_cast<TimeEditId *>(table->cellWidget(row, 2)); }
    CheckBoxId *exit(int row) const { return qobject_cast<CheckBoxId *>(table->cellWidget(row, 3)); }

    SettingsPlaces widget;
    QTableWidget *table = nullptr;
};

// Compares pixels, because QPixmap has no equality operator and two loads of one file are separate
// objects. A null label counts as not showing the image.
bool showsImage(const QLabel *label, const char *path)
{
    return label && label->pixmap().toImage() == QPixmap(QString::fromLatin1(path)).toImage();
}

// Checks one row's state: icon, tool tip and the style sheets of columns 1 to 3.
void verifyRow(const Editor &editor, int row, bool faulty, const QString &toolTip)
{
    // A failed check in this helper returns from the helper only. The test is marked as failed,
    // but the calling function goes on with its next line.
    QVERIFY(editor.state(row));
    QVERIFY(showsImage(editor.state(row),
                       faulty ? ":/images/state_critical.xpm" : ":/images/state_information.xpm"));
    QCOMPARE(editor.state(row)->toolTip(), toolTip);
    // A good row must have no style sheet left at all; a null QString equals an empty one in the
    // comparison.
    const QString sheet = faulty ? red : QString();
    QCOMPARE(editor.start(row)->styleSheet(), sheet);
    QCOMPARE(editor.end(row)->styleSheet(), sheet);
    QCOMPARE(editor.exit(row)->styleSheet(), sheet);
}

} // namespace

class TestPlacesEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The two state images must load and differ, or every icon check below
        // would pass on two empty pixmaps.
        const QImage information = QPixmap(":/images/state_information.xpm").toImage();
        const QImage critical = QPixmap(":/images/state_critical.xpm").toImage();
        QVERIFY(!information.isNull());
        QVERIFY(!critical.isNull());
        QVERIFY(information != critical);
    }

    // Qt Test runs this before each test function and again before each data row, so a test that
    // sets 12 or 40 places does not pass its layout on to the next.
    void init() { PlacesLayout::apply(9, 5); }

    // ---- id widgets ----

    void pushButtonIdEmitsItsId_data()
    {
        QTest::addColumn<int>("constructor");
        QTest::addColumn<int>("givenId");
        QTest::addColumn<uint>("expectedId");
        // Crosses the three constructors with four ids, which makes twelve rows; the number picks
        // the constructor in the test below.
        for (int constructor : {0, 1, 2}) {
            const QByteArray kind = QByteArray::number(constructor);
            // Ids are given as int but kept as unsigned, so negative ones wrap around: -3 becomes
            // 4294967296 - 3 = 4294967293.
            QTest::newRow(kind + " system time -3") << constructor << -3 << 4294967293u;
            QTest::newRow(kind + " place 0") << constructor << 0 << 0u;
            QTest::newRow(kind + " place 501") << constructor << 501 << 501u;
            QTest::newRow(kind + " -1") << constructor << -1 << 4294967295u;
        }
    }
    void pushButtonIdEmitsItsId()
    {
        QFETCH(int, constructor);
        QFETCH(int, givenId);
        QFETCH(uint, expectedId);
        std::unique_ptr<PushButtonId> button;
        if (constructor == 0)
            button = std::make_unique<PushButtonId>(QIcon(":/images/clock.xpm"), QStringLiteral("0"), givenId);
        else if (constructor == 1)
            button = std::make_unique<PushButtonId>(QStringLiteral("1"), givenId);
        else
            button = std::make_unique<PushButtonId>(givenId);
        QCOMPARE(button->id(), expectedId);

        // The spy records the arguments of each emission, so it must be attached before the clicks
        // it is to count.
        QSignalSpy spy(button.get(), &PushButtonId::clickedId);
        button->click();
        button->click();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toUInt(), expectedId);
        QCOMPARE(spy.at(1).at(0).toUInt(), expectedId);
    }

    // This id lies above the range of int. It has to arrive unchanged when passed as unsigned, and
    // here the click comes as mouse events rather than through click().
    void pushButtonIdKeepsAnUnsignedId()
    {
        PushButtonId button(QStringLiteral("x"), 4294967293u);
        QSignalSpy spy(&button, &PushButtonId::clickedId);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toUInt(), 4294967293u);
    }

    void timeEditIdAddsItsIdToEveryChange()
    {
        TimeEditId edit(QTime(1, 2, 3), 7);
        TimeEditId negative(-3);
        QCOMPARE(edit.id(), 7u);
        QCOMPARE(negative.id(), 4294967293u);
        QCOMPARE(edit.time(), QTime(1, 2, 3));

        // The signal carries the time first and the id second, which is the order the spy is read
        // in. Three calls give two entries because the repeated time is skipped.
        QSignalSpy spy(&edit, &TimeEditId::timeChangedId);
        edit.setTime(QTime(4, 5, 6));
        edit.setTime(QTime(4, 5, 6)); // unchanged: no signal
        edit.setTime(QTime(7, 8, 9));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toTime(), QTime(4, 5, 6));
        QCOMPARE(spy.at(0).at(1).toUInt(), 7u);
        QCOMPARE(spy.at(1).at(0).toTime(), QTime(7, 8, 9));
        QCOMPARE(spy.at(1).at(1).toUInt(), 7u);
    }

    void checkBoxIdReportsClicksWithItsId()
    {
        CheckBoxId box(QStringLiteral("Exit"), 8);
        CheckBoxId negative(-3);
        QCOMPARE(box.id(), 8u);
        QCOMPARE(negative.id(), 4294967293u);

        QSignalSpy spy(&box, &CheckBoxId::clickedId);
        box.setChecked(true); // not a click: silent
        QCOMPARE(spy.count(), 0);
        // The box was checked above, so the first click unchecks it and reports false and the
        // second reports true.
        box.click();
        box.click();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
        QCOMPARE(spy.at(0).at(1).toUInt(), 8u);
        QCOMPARE(spy.at(1).at(1).toUInt(), 8u);
    }

    // ---- places editor ----

    void tableHasARowPerPlace_data()
    {
        QTest::addColumn<int>("places");
        QTest::newRow("9") << 9;
        QTest::newRow("12") << 12;
    }
    void tableHasARowPerPlace()
    {
        QFETCH(int, places);
        // This replaces the 9 places set by init and has to come first: both the record's size and
        // the table's row count are taken from the layout.
        PlacesLayout::apply(places, 5);
        Record record = defaultRecord();
        Editor editor(record.get());
        QVERIFY(editor.table);
        QCOMPARE(editor.table->columnCount(), 5);
        QCOMPARE(editor.table->rowCount(), places);

        const QStringList texts{"#", "time start", "time end", "at end", "name"};
        const QStringList tips{"information about state", "time code range start", "time code range end",
                               "exit software at end of time code",
                               "name of the place, such as \"Act 1\": shown on its button and in the playlist (at "
                               "most 40 characters)"};
        for (int column = 0; column < 5; ++column) {
            const QTableWidgetItem *header = editor.table->horizontalHeaderItem(column);
            QVERIFY(header);
            QCOMPARE(header->text(), texts[column]);
            QCOMPARE(header->toolTip(), tips[column]);
            // The headers carry their own zero-based index in the user role, apart from the text
            // that is shown.
            QCOMPARE(header->data(Qt::UserRole).toInt(), column);
        }

        for (int row = 0; row < places; ++row) {
            const QTableWidgetItem *header = editor.table->verticalHeaderItem(row);
            QVERIFY(header);
            // People count places from 1, the code from 0: the row headed "12" has index 11, and
            // its three edit widgets carry id 11.
            QCOMPARE(header->text(), QString::number(row + 1));
            QCOMPARE(header->data(Qt::UserRole).toInt(), row);
            QVERIFY(editor.start(row) && editor.end(row) && editor.exit(row));
            QCOMPARE(editor.start(row)->id(), uint(row));
            QCOMPARE(editor.end(row)->id(), uint(row));
            QCOMPARE(editor.exit(row)->id(), uint(row));
            // Default places: 00:00:00 to 23:59:59, no exit, no error.
            QCOMPARE(editor.start(row)->time(), QTime(0, 0, 0));
            QCOMPARE(editor.end(row)->time(), QTime(23, 59, 59));
            QCOMPARE(editor.start(row)->displayFormat(), QStringLiteral("hh:mm:ss"));
            QCOMPARE(editor.end(row)->displayFormat(), QStringLiteral("hh:mm:ss"));
            QCOMPARE(editor.exit(row)->text(), QStringLiteral("Exit"));
            QCOMPARE(editor.exit(row)->toolTip(), QStringLiteral("exit software at end of time code"));
            QVERIFY(!editor.exit(row)->isChecked());
            verifyRow(editor, row, false, QStringLiteral("ok"));
        }
    }

    // The name column edits the record's name as the store and the buttons
    // keep it: one line, at most 40 characters.
    void nameColumnEditsTheName()
    {
        Record record = defaultRecord();
        record->stItems[1].sName = QStringLiteral("Encore");
        Editor editor(record.get());
        QTableWidgetItem *name = editor.table->item(1, 4);
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("Encore"));
        QVERIFY(name->flags() & Qt::ItemIsEditable);
        // Attached after the editor is built, so the count covers the edits below and not the
        // filling of the table.
        QSignalSpy renamed(&editor.widget, &SettingsPlaces::signalNamesChanged);

        // Setting the item's text raises the table's change signal just as typing does. The
        // leading space goes, the line end becomes a space, and "Act 1 " with 34 of the 50 x makes
        // up the 40 characters.
        editor.table->item(4, 4)->setText(QStringLiteral(" Act\n1 ") + QString(50, QLatin1Char('x')));
        const QString sKept = (QStringLiteral("Act 1 ") + QString(50, QLatin1Char('x'))).left(40);
        QCOMPARE(record->stItems[4].sName, sKept);
        QCOMPARE(editor.table->item(4, 4)->text(), sKept);
        // The shortened name is put back into the cell, yet the edit must be announced once, not
        // again for that correction.
        QCOMPARE(renamed.size(), 1);
        // Clearing a name is a valid edit: it is stored as empty and announced like any other.
        name->setText(QString());
        QCOMPARE(record->stItems[1].sName, QString());
        QCOMPARE(renamed.size(), 2);
        // Naming is no error: the row stays as it was.
        verifyRow(editor, 4, false, QStringLiteral("ok"));
    }

    void rowsShowTheRecordWithoutWritingIt()
    {
        Record record = defaultRecord();
        setPlace(record.get(), 3, QTime(1, 2, 3), QTime(4, 5, 6), true);
        setPlace(record.get(), 8, QTime(22, 58, 57), QTime(23, 0, 1));
        // A copy of all entries from before the editor exists. Comparing with it at the end
        // catches an editor that writes back while it fills its widgets.
        const std::vector<SettingStructItem> before = record->stItems;

        Editor editor(record.get());
        QCOMPARE(editor.start(3)->time(), QTime(1, 2, 3));
        QCOMPARE(editor.end(3)->time(), QTime(4, 5, 6));
        QVERIFY(editor.exit(3)->isChecked());
        QCOMPARE(editor.start(8)->time(), QTime(22, 58, 57));
        QCOMPARE(editor.end(8)->time(), QTime(23, 0, 1));
        QVERIFY(!editor.exit(8)->isChecked());
        for (size_t n = 0; n < before.size(); ++n)
            QVERIFY2(record->stItems[n] == before[n], qPrintable(QString::number(n)));
    }

    void rowIsCheckedWhenBuilt_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<bool>("faulty");
        // The start has to be strictly before the end, so equal codes are a fault already.
        QTest::newRow("equal codes") << QTime(10, 0, 0) << QTime(10, 0, 0) << true;
        QTest::newRow("start after end") << QTime(10, 0, 1) << QTime(10, 0, 0) << true;
        // 23:59:59 is the last code of a day, so no end can follow it and a place starting there
        // is faulty whatever its end.
        QTest::newRow("start at the end of the day") << QTime(23, 59, 59) << QTime(23, 59, 59) << true;
        QTest::newRow("one second apart") << QTime(9, 59, 59) << QTime(10, 0, 0) << false;
        QTest::newRow("whole day") << QTime(0, 0, 0) << QTime(23, 59, 59) << false;
    }
    void rowIsCheckedWhenBuilt()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(bool, faulty);
        Record record = defaultRecord();
        // Only row 4 is changed; rows 3 and 5 are checked as well, to catch a fault coloured into
        // its neighbours.
        setPlace(record.get(), 4, start, end);
        Editor editor(record.get());
        verifyRow(editor, 4, faulty, faulty ? notBefore : QStringLiteral("ok"));
        verifyRow(editor, 3, false, QStringLiteral("ok"));
        verifyRow(editor, 5, false, QStringLiteral("ok"));
    }

    // Codes drop-frame leaves out are noted where they are edited and in the
    // row's state; they are no fault.
    void dropFrameNotes_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<QString>("startTip");
        QTest::addColumn<QString>("endTip");
        // Drop-frame skips frames 00 and 01 at the start of each minute, except minutes divisible
        // by ten. A code with second 0 in such a minute therefore really begins at frame 02. One
        // arg() call fills both places marked %1.
        const QString noStart = QStringLiteral("at 30 Drop the start code runs from %1;02: drop-frame has no %1;00");
        const QString noEnd = QStringLiteral("at 30 Drop the end code is %1;02: drop-frame has no %1;00");
        // These are the default codes, so setTime changes nothing and sends no signal; this row
        // checks the tips as they stand after building.
        QTest::newRow("whole day") << QTime(0, 0) << QTime(23, 59, 59) << QString() << QString();
        QTest::newRow("tenth minutes exist") << QTime(1, 10) << QTime(1, 20) << QString() << QString();
        QTest::newRow("second 1 exists") << QTime(1, 1, 1) << QTime(1, 2, 1) << QString() << QString();
        QTest::newRow("start left out") << QTime(0, 1) << QTime(0, 10) << noStart.arg("00:01:00") << QString();
        // 01:00:00 exists because minute 0 is divisible by ten, while 59 is not, so only the end
        // gets a note.
        QTest::newRow("end left out") << QTime(1, 0) << QTime(23, 59) << QString() << noEnd.arg("23:59:00");
        QTest::newRow("both left out") << QTime(5, 5) << QTime(5, 9) << noStart.arg("05:05:00") << noEnd.arg("05:09:00");
        QTest::newRow("faulty row too") << QTime(5, 9) << QTime(5, 1) << noStart.arg("05:09:00") << noEnd.arg("05:01:00");
    }
    void dropFrameNotes()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(QString, startTip);
        QFETCH(QString, endTip);
        Record record = defaultRecord();
        Editor editor(record.get());
        editor.start(2)->setTime(start);
        editor.end(2)->setTime(end);
        QCOMPARE(editor.start(2)->toolTip(), startTip);
        QCOMPARE(editor.end(2)->toolTip(), endTip);
        const bool faulty = start >= end;
        QString state = faulty ? notBefore : QStringLiteral("ok");
        // The row's tool tip starts with the verdict, followed by one line per note, start before
        // end. For 05:05 to 05:09 that is "ok" and two notes; the notes do not make the row
        // faulty.
        for (const QString &tip : {startTip, endTip})
            if (!tip.isEmpty())
                state += QLatin1Char('\n') + tip;
        verifyRow(editor, 2, faulty, state);
        // Back to codes that exist: the notes go.
        editor.start(2)->setTime(QTime(0, 0));
        editor.end(2)->setTime(QTime(23, 59, 59));
        QCOMPARE(editor.start(2)->toolTip(), QString());
        QCOMPARE(editor.end(2)->toolTip(), QString());
        verifyRow(editor, 2, false, QStringLiteral("ok"));
    }

    void equalCodesTurnTheRowRedAndBack()
    {
        Record record = defaultRecord();
        Editor editor(record.get());
        // A reference into the vector, so it follows later edits; it would dangle if stItems were
        // resized.
        const SettingStructItem &item = record->stItems[2];

        // The end is still 23:59:59 here, so the row stays good until the end is moved to the same
        // code.
        editor.start(2)->setTime(QTime(10, 0, 0));
        verifyRow(editor, 2, false, QStringLiteral("ok"));
        editor.end(2)->setTime(QTime(10, 0, 0));
        QCOMPARE(item.EndHour, quint8(10));
        verifyRow(editor, 2, true, notBefore);
        // Without notes to add, the verdict must stand alone, with no line break left behind it.
        QVERIFY(!editor.state(2)->toolTip().endsWith('\n'));

        // The exit box re-checks the row; only the times decide its colour.
        editor.exit(2)->click();
        QCOMPARE(item.ExitsAtEnd, quint8(1));
        verifyRow(editor, 2, true, notBefore);

        // One second of distance is enough to clear the fault, and the colour must go as well as
        // the text.
        editor.end(2)->setTime(QTime(10, 0, 1));
        verifyRow(editor, 2, false, QStringLiteral("ok"));
        editor.exit(2)->click();
        QCOMPARE(item.ExitsAtEnd, quint8(0));
        verifyRow(editor, 2, false, QStringLiteral("ok"));

        // Moving the start past the end is caught from that side too.
        editor.start(2)->setTime(QTime(11, 0, 0));
        verifyRow(editor, 2, true, notBefore);
        for (int row : {1, 3})
            verifyRow(editor, row, false, QStringLiteral("ok"));
    }

    void everyKeystrokeWritesTheRecord()
    {
        Record record = defaultRecord();
        Editor editor(record.get());
        // Key presses and focus need a window that is really on screen, so wait for it before
        // sending any.
        editor.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor.widget));
        const SettingStructItem &item = record->stItems[8]; // row 9 edits entry 8

        TimeEditId *start = editor.start(8);
        start->setFocus();
        // The arrow keys step the current section only, so it is chosen before each press. From
        // 00:00:00 the two presses give second 1 and then hour 1.
        start->setCurrentSection(QDateTimeEdit::SecondSection);
        QTest::keyClick(start, Qt::Key_Up);
        QCOMPARE(item.StartSeconds, quint8(1));
        start->setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keyClick(start, Qt::Key_Up);
        QCOMPARE(item.StartHour, quint8(1));
        QVERIFY(start->hasFocus()); // written while the edit still has focus

        TimeEditId *end = editor.end(8);
        end->setFocus();
        end->setCurrentSection(QDateTimeEdit::MinuteSection);
        // Down takes the minute from 59 to 58. Hour and second must keep their values, and the
        // start of the same row must not move with the end.
        QTest::keyClick(end, Qt::Key_Down);
        QCOMPARE(item.EndMinute, quint8(58));
        QCOMPARE(item.EndHour, quint8(23));
        QCOMPARE(item.EndSeconds, quint8(59));
        QCOMPARE(item.StartMinute, quint8(0));

        // Typed digits count as soon as they form a time, not when the edit is
        // left: "1" alone is still incomplete for "hh", "12" is a time.
        end->setCurrentSection(QDateTimeEdit::HourSection);
        // With the section selected, typed digits replace the old hour instead of being inserted
        // beside it.
        end->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(end, QStringLiteral("12"));
        QCOMPARE(item.EndHour, quint8(12));
        // No section is chosen in between: two digits fill the hour and the edit moves on to the
        // minutes by itself, so "07" lands there.
        QTest::keyClicks(end, QStringLiteral("07"));
        QCOMPARE(item.EndMinute, quint8(7));
        QVERIFY(end->hasFocus());

        QTest::mouseClick(editor.exit(8), Qt::LeftButton);
        QCOMPARE(item.ExitsAtEnd, quint8(1));
        // Nothing else moved.
        for (int n = 0; n < 8; ++n)
            QVERIFY(record->stItems[size_t(n)] == SettingStructItem());
    }

    // Turning the wheel over a time field or the exit box scrolls the table
    // and changes no place, whether or not the field has the focus.
    void wheelScrollsAndChangesNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("focused");
        QTest::newRow("end code") << 2 << false;
        QTest::newRow("end code with the focus") << 2 << true;
        QTest::newRow("start code") << 1 << false;
        QTest::newRow("exit box") << 3 << false;
        QTest::newRow("state icon") << 0 << false;
    }
    void wheelScrollsAndChangesNothing()
    {
        QFETCH(int, column);
        QFETCH(bool, focused);
        // Forty rows do not fit into the 250 pixels of height set below, so the table has
        // something to scroll.
        PlacesLayout::apply(40, 5);
        Record record = defaultRecord();
        // From 10:00:00 the start could step either way, so a wheel turn that reached the field
        // would show in the record.
        setPlace(record.get(), 3, QTime(10, 0, 0), QTime(23, 59, 59));
        const std::vector<SettingStructItem> before = record->stItems;
        Editor editor(record.get());
        editor.widget.resize(400, 250);
        editor.widget.show();
        editor.widget.activateWindow();
        // A widget can only have the focus in an active window, so being visible is not enough for
        // the focused row.
        QVERIFY(QTest::qWaitForWindowActive(&editor.widget));
        QWidget *cell = editor.table->cellWidget(3, column);
        QVERIFY(cell);
        if (focused) {
            // The click near the left edge gives the field the focus as a user would, before the
            // wheel is turned.
            QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(4, cell->height() / 2));
            QVERIFY(cell->hasFocus());
        }
        QScrollBar *bar = editor.table->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        for (int turn = 0; turn < 2; ++turn)
            turnWheel(cell, cell->rect().center());
        QVERIFY(bar->value() > 0);
        for (size_t n = 0; n < before.size(); ++n)
            QVERIFY2(record->stItems[n] == before[n], qPrintable(QString::number(n)));
        // The record could stay the same while the field shows something else, so the widget is
        // checked too.
        QCOMPARE(editor.end(3)->time(), QTime(23, 59, 59));
        // Nothing took the focus from the wheel.
        QCOMPARE(cell->hasFocus(), focused);
    }

    // A click anywhere in a section of a time field, then digits: they go
    // into that section.
    void clickThenDigitsEditTheSection_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QTime>("expected");
        // Positions index the characters of "10:20:30": 0 and 1 are the hours, 3 and 4 the
        // minutes, 6 and 7 the seconds; 2 and 5 are the colons.
        QTest::newRow("hours, first digit") << 0 << "07" << QTime(7, 20, 30);
        QTest::newRow("hours, second digit") << 1 << "21" << QTime(21, 20, 30);
        QTest::newRow("minutes") << 4 << "45" << QTime(10, 45, 30);
        QTest::newRow("seconds") << 6 << "59" << QTime(10, 20, 59);
        // The first two digits fill the minutes and the edit moves on to the seconds for the other
        // two, giving 10:05:09.
        QTest::newRow("minutes then seconds") << 3 << "0509" << QTime(10, 5, 9);
    }
    void clickThenDigitsEditTheSection()
    {
        QFETCH(int, position);
        QFETCH(QString, digits);
        QFETCH(QTime, expected);
        Record record = defaultRecord();
        setPlace(record.get(), 1, QTime(10, 20, 30), QTime(23, 0, 0));
        Editor editor(record.get());
        editor.widget.show();
        editor.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.widget));
        TimeEditId *start = editor.start(1);
        // The time edit draws its text in an inner line edit; the click goes there, since the
        // positions are measured in its coordinates.
        auto *line = start->findChild<QLineEdit *>();
        QVERIFY(line);
        const QString text = line->text();
        QCOMPARE(text, QStringLiteral("10:20:30"));
        // The middle of the character at position, measured from where the
        // text cursor stands now.
        const QFontMetrics metrics(line->font());
        // Takes the width of the text before the cursor off the cursor's x, which leaves the x
        // where the text begins, whatever margins the style adds.
        const int left = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().left()
            - metrics.horizontalAdvance(text.left(line->cursorPosition()));
        // For position 4 this is the width of "10:2" plus half of the next "0", so the click falls
        // inside the character and not on the border between two sections.
        const QPoint at(left + metrics.horizontalAdvance(text.left(position))
                            + metrics.horizontalAdvance(text.at(position)) / 2,
                        line->height() / 2);
        QTest::mouseClick(line, Qt::LeftButton, {}, at);
        QVERIFY(start->hasFocus());
        QTest::keyClicks(start, digits);
        QCOMPARE(start->time(), expected);
        const SettingStructItem &item = record->stItems[1];
        QCOMPARE(QTime(item.StartHour, item.StartMinute, item.StartSeconds), expected);
    }

    void millisecondsAreDropped()
    {
        Record record = defaultRecord();
        Editor editor(record.get());
        // The slots are called directly because they can be given milliseconds. The two times
        // differ only in those, so once dropped both are 12:34:56 and the row must be faulty;
        // comparing the full times would have passed it.
        editor.widget.slotTimeStartChanged(QTime(12, 34, 56, 789), 0);
        editor.widget.slotTimeStopChanged(QTime(12, 34, 56, 999), 0);
        const SettingStructItem &item = record->stItems[0];
        QCOMPARE(item.StartHour, quint8(12));
        QCOMPARE(item.StartSeconds, quint8(56));
        QCOMPARE(item.EndSeconds, quint8(56));
        verifyRow(editor, 0, true, notBefore);
    }

    void rowsBeyondThePlacesWriteNothing()
    {
        Record record = defaultRecord();
        Editor editor(record.get());
        const std::vector<SettingStructItem> before = record->stItems;
        // With 9 places the last row is 8, so 9 is the first one outside. The largest number is
        // what an id of -3 becomes as unsigned.
        for (uint row : {9u, 502u, 4294967293u}) {
            editor.widget.slotTimeStartChanged(QTime(5, 0, 0), row);
            editor.widget.slotTimeStopChanged(QTime(1, 0, 0), row);
            editor.widget.slotExitClicked(true, row);
        }
        // The vector must not have grown to make room for such a row either.
        QCOMPARE(record->stItems.size(), before.size());
        for (size_t n = 0; n < before.size(); ++n)
            QVERIFY(record->stItems[n] == before[n]);
    }

    // Store and XML values arrive unchecked; the time edit cannot show them,
    // so the row must not claim "ok".
    void outOfRangeCodesAreFlagged_data()
    {
        // An index into the array of pointers in the test: 0 to 2 are the start's hour, minute and
        // second, 3 to 5 the end's.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("start hour 24") << 0 << 24 << "start time code out of range";
        QTest::newRow("start minute 60") << 1 << 60 << "start time code out of range";
        QTest::newRow("end seconds 255") << 5 << 255 << "end time code out of range";
    }
    void outOfRangeCodesAreFlagged()
    {
        QFETCH(int, field);
        QFETCH(int, value);
        QFETCH(QString, toolTip);
        Record record = defaultRecord();
        SettingStructItem &item = record->stItems[1];
        // Pointers let a data row name the field by number. The bad value is written before the
        // editor is built, so it meets the check made at building.
        quint8 *fields[] = {&item.StartHour, &item.StartMinute, &item.StartSeconds,
                            &item.EndHour, &item.EndMinute, &item.EndSeconds};
        *fields[field] = quint8(value);
        Editor editor(record.get());
        verifyRow(editor, 1, true, toolTip);
        QCOMPARE(*fields[field], quint8(value)); // shown, not silently repaired

        // Setting a valid code in the edit repairs the row.
        if (field < 3)
            editor.start(1)->setTime(QTime(1, 0, 0));
        else
            editor.end(1)->setTime(QTime(2, 0, 0));
        // 01:00:00 is before the default end and 02:00:00 after the default start, and minute 0
        // exists in drop-frame, so the tool tip is a bare "ok".
        verifyRow(editor, 1, false, QStringLiteral("ok"));
    }

    void missingEntriesAreSafe()
    {
        // A record smaller than the table (or none at all) must not be read or
        // written past its end.
        Record small = defaultRecord();
        // Applied after the record was made: the table gets 12 rows while the record keeps 9
        // entries, so rows 9 to 11 have nothing behind them.
        PlacesLayout::apply(12, 5);
        Editor editor(small.get());
        QCOMPARE(editor.table->rowCount(), 12);
        // A row without an entry shows the default end code, and editing it below must leave the
        // record's size alone.
        QCOMPARE(editor.end(11)->time(), QTime(23, 59, 59));
        editor.end(11)->setTime(QTime(0, 0, 0));
        editor.exit(11)->click();
        // Row 8 is the last with an entry, so this edit must still be written; the limit may not
        // cut off one row too many.
        editor.start(8)->setTime(QTime(23, 0, 0));
        QCOMPARE(small->stItems.size(), size_t(9));
        QCOMPARE(small->stItems[8].StartHour, quint8(23));

        // With no record the table is still built from the layout, and edits and clicks have
        // nowhere to go; getting through them without a crash is the check.
        Editor none(nullptr);
        QCOMPARE(none.table->rowCount(), 12);
        none.start(0)->setTime(QTime(5, 0, 0));
        none.exit(0)->click();
    }
};

// Widgets and pixmaps need a full QApplication, so this test uses QTEST_MAIN and not the guiless
// variant.
QTEST_MAIN(TestPlacesEditor)
#include "tst_placeseditor.moc"
