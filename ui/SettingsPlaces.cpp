/*
 * Shows the record's places as a table of cell widgets and writes each edit back at once. The
 * constructor sets up the headers and calls RebuildTable, which fills the rows through BuildRow
 * and then has CheckRow judge them. Later edits arrive in the slots with their row number;
 * itemForRow turns that number into a record entry, the slot changes it, and the time and exit
 * slots call CheckRow again. CheckRow reads the record and not the widgets, so the record must be
 * written before it is called.
 */
#include "ui/SettingsPlaces.h"

#include "ui/IdWidgets.h"
#include "config/PlaceName.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "base/FrameMath.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace {

// The values are the table's column positions and are also kept in each header item under
// Qt::UserRole. ColumnCount must stay last, as it sets the width of the table.
enum Column { ColumnState = 0, ColumnStart = 1, ColumnEnd = 2, ColumnExit = 3, ColumnName = 4, ColumnCount = 5 };

const char *const imageInformation = ":/images/state_information.xpm";
const char *const imageCritical = ":/images/state_critical.xpm";

// Whether "30 Drop" leaves this code's label out (hh:m1:00 to hh:m9:00).
bool isLeftOutAtDropFrame(quint8 hour, quint8 minute, quint8 second)
{
    // The range check comes first because the bytes may hold something that is no time of day,
    // such as hour 25. The 0 is the frame: 00:01:00 counts as left out, 00:10:00 does not.
    return QTime::isValid(hour, minute, second) && FrameMath::isLeftOut(Fps30Drop, minute, second, 0);
}

// An out-of-range code would give an empty text. CheckRow calls this only after
// isLeftOutAtDropFrame, which has already refused such codes.
QString codeText(quint8 hour, quint8 minute, quint8 second)
{
    return QTime(hour, minute, second).toString(QStringLiteral("hh:mm:ss"));
}

// The item has no parent here; the table takes ownership when it is set as a header.
QTableWidgetItem *headerItem(const QString &text, const QString &toolTip, int column)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(toolTip);
    item->setData(Qt::UserRole, column);
    return item;
}

} // namespace

SettingsPlaces::SettingsPlaces(SettingStruct *pSettingStruct, QWidget *parent)
    : QWidget(parent), pSettingStruct(pSettingStruct)
{
    {
        // A row without error keeps the colour a plain button would have.
        QPushButton button;
        // The button is only a probe for the palette and is gone at the end of the block; the
        // colour is kept by value.
        const QPalette palette = button.palette();
        colorDefault = palette.color(palette.currentColorGroup(), QPalette::Window);
    }

    pTable = new QTableWidget(0, ColumnCount, this);
    pTable->setObjectName(QStringLiteral("tablePlaces"));
    pTable->setHorizontalHeaderItem(ColumnState, headerItem(tr("#"), tr("information about state"), ColumnState));
    pTable->setHorizontalHeaderItem(ColumnStart, headerItem(tr("time start"), tr("time code range start"), ColumnStart));
    pTable->setHorizontalHeaderItem(ColumnEnd, headerItem(tr("time end"), tr("time code range end"), ColumnEnd));
    pTable->setHorizontalHeaderItem(ColumnExit,
                                    headerItem(tr("at end"), tr("exit software at end of time code"), ColumnExit));
    pTable->setHorizontalHeaderItem(
        ColumnName, headerItem(tr("name"), tr("name of the place, such as \"Act 1\": shown on its button and in the "
                                              "playlist (at most %1 characters)")
                                               .arg(PlaceName::MaxLength),
                               ColumnName));
    pTable->horizontalHeader()->setStretchLastSection(true);
    // Connected before the rows exist, which is why RebuildTable has to block the table's signals
    // while it fills them.
    connect(pTable, &QTableWidget::itemChanged, this, &SettingsPlaces::slotNameChanged);

    pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pTable);

    RebuildTable();
}

SettingsPlaces::~SettingsPlaces() = default;

void SettingsPlaces::RebuildTable()
{
    // Keeps itemChanged from reaching slotNameChanged during the build. This silences the table
    // alone: the time edits and check boxes in its cells still emit, so BuildRow has to connect
    // them last.
    const bool wasBlocked = pTable->blockSignals(true);

    while (pTable->rowCount() > iCountOfPlaces)
        pTable->removeRow(0);
    // The loop above only shrinks the table; this line also lets it grow, as on the first call,
    // when it has no rows.
    pTable->setRowCount(iCountOfPlaces);

    for (int n = 0; n < iCountOfPlaces; ++n) {
        SettingStructItem stSettingItem;
        // Defaults go in first, so a field that GetItem leaves alone still has a defined value.
        SetDefaultItem(&stSettingItem);
        GetItem(&stSettingItem, n, pSettingStruct);
        BuildRow(n, stSettingItem);
    }
    pTable->resizeRowsToContents();
    pTable->resizeColumnsToContents();

    // CheckRow looks up the widgets of a row in the table, so it can only run once BuildRow has
    // placed them. The sizes are computed again afterwards because the check may change icons and
    // style sheets.
    for (int n = 0; n < iCountOfPlaces; ++n)
        CheckRow(n);
    pTable->resizeRowsToContents();
    pTable->resizeColumnsToContents();

    pTable->blockSignals(wasBlocked);
}

void SettingsPlaces::BuildRow(int n, const SettingStructItem &stSettingItem)
{
    if (pTable->rowCount() < n + 1)
        pTable->setRowCount(n + 1);

    auto *header = new QTableWidgetItem(QString::number(n + 1));
    // The label counts from 1, while the stored value is the row index counting from 0.
    header->setData(Qt::UserRole, n);
    pTable->setVerticalHeaderItem(n, header);

    auto *state = new QLabel;
    state->setPixmap(QPixmap(QString::fromLatin1(imageInformation)));
    // The table owns a cell widget from here on and deletes it with its row or when another one
    // takes the cell.
    pTable->setCellWidget(n, ColumnState, state);

    // Values first, connections after: building a row writes nothing.
    auto *start = new TimeEditId(n);
    start->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    // A stored hour of 24 makes an invalid QTime, which a Qt time edit does not take. The record
    // keeps its 24 until the user edits the field, and CheckRow marks the row because it looks at
    // the record.
    start->setTime(QTime(stSettingItem.StartHour, stSettingItem.StartMinute, stSettingItem.StartSeconds, 0));
    connect(start, &TimeEditId::timeChangedId, this, &SettingsPlaces::slotTimeStartChanged);
    pTable->setCellWidget(n, ColumnStart, start);

    auto *end = new TimeEditId(n);
    end->setDisplayFormat(QStringLiteral("hh:mm:ss"));
    end->setTime(QTime(stSettingItem.EndHour, stSettingItem.EndMinute, stSettingItem.EndSeconds, 0));
    connect(end, &TimeEditId::timeChangedId, this, &SettingsPlaces::slotTimeStopChanged);
    pTable->setCellWidget(n, ColumnEnd, end);

    auto *exit = new CheckBoxId(tr("Exit"), n);
    exit->setToolTip(tr("exit software at end of time code"));
    // Any value other than 0 shows as checked; slotExitClicked writes back only 1 or 0.
    exit->setChecked(stSettingItem.ExitsAtEnd != 0);
    connect(exit, &CheckBoxId::clickedId, this, &SettingsPlaces::slotExitClicked);
    pTable->setCellWidget(n, ColumnExit, exit);

    // A plain item: edited in place, no widget per row.
    auto *name = new QTableWidgetItem(stSettingItem.sName);
    name->setToolTip(tr("Double-click or F2 to name place %1").arg(n + 1));
    pTable->setItem(n, ColumnName, name);
}

void SettingsPlaces::slotNameChanged(QTableWidgetItem *item)
{
    if (!item || item->column() != ColumnName)
        return;
    // Null when the record has no entry for the row; the typed text then stays in the table and is
    // stored nowhere.
    SettingStructItem *place = itemForRow(unsigned(item->row()));
    if (!place)
        return;
    const QString sName = PlaceName::cleaned(item->text());
    // Shown as it is kept: one line, not too long.
    if (sName != item->text()) {
        // setText would emit itemChanged and enter this slot again for the same item.
        const bool wasBlocked = pTable->blockSignals(true);
        item->setText(sName);
        pTable->blockSignals(wasBlocked);
    }
    // Compared after cleaning, so an edit that cleaning undoes stores nothing and sends no signal.
    if (sName == place->sName)
        return;
    place->sName = sName;
    emit signalNamesChanged();
}

SettingStructItem *SettingsPlaces::itemForRow(unsigned int iRow)
{
    // The row must lie within both the configured count and the stored entries, as the two can
    // differ. A negative row cast to unsigned becomes a huge number and fails here too. The
    // returned pointer goes into the container, so use it at once and do not keep it across a
    // resize.
    if (!pSettingStruct || iRow >= static_cast<unsigned int>(iCountOfPlaces) || iRow >= pSettingStruct->stItems.size())
        return nullptr;
    return &pSettingStruct->stItems[iRow];
}

void SettingsPlaces::slotTimeStartChanged(QTime Time, unsigned int iRow)
{
    SettingStructItem *item = itemForRow(iRow);
    if (!item || !Time.isValid())
        return;
    // Hours, minutes and seconds of a valid QTime are at most 23, 59 and 59, so they fit the
    // eight-bit fields.
    item->StartHour = quint8(Time.hour());
    item->StartMinute = quint8(Time.minute());
    item->StartSeconds = quint8(Time.second());
    CheckRow(int(iRow));
}

void SettingsPlaces::slotTimeStopChanged(QTime Time, unsigned int iRow)
{
    SettingStructItem *item = itemForRow(iRow);
    if (!item || !Time.isValid())
        return;
    item->EndHour = quint8(Time.hour());
    item->EndMinute = quint8(Time.minute());
    item->EndSeconds = quint8(Time.second());
    CheckRow(int(iRow));
}

void SettingsPlaces::slotExitClicked(bool Checked, unsigned int iRow)
{
    SettingStructItem *item = itemForRow(iRow);
    if (!item)
        return;
    item->ExitsAtEnd = Checked ? 1 : 0;
    CheckRow(int(iRow));
}

// Collects errors in message and drop-frame hints in separate notes: only an error changes the
// colour and the icon, while hints just extend the tool tips. Everything is computed afresh on
// each call, so a corrected row loses its old marks.
void SettingsPlaces::CheckRow(int n)
{
    if (n < 0)
        return;
    const SettingStructItem *item = itemForRow(unsigned(n));
    if (!item || n >= pTable->rowCount())
        return;

    QColor color = colorDefault;
    QString message;
    // Store and XML values come unchecked; an hour of 24 or more cannot be shown
    // by the time edit, so such a row must not pass as "ok".
    const bool startValid = QTime::isValid(item->StartHour, item->StartMinute, item->StartSeconds);
    const bool endValid = QTime::isValid(item->EndHour, item->EndMinute, item->EndSeconds);
    if (!startValid) {
        color = QColor(255, 0, 0, 255);
        message += tr("start time code out of range\n");
    }
    if (!endValid) {
        color = QColor(255, 0, 0, 255);
        message += tr("end time code out of range\n");
    }
    // Order is only compared between two real times. Equal codes fail as well: 01:00:00 to
    // 01:00:00 is an error, 00:59:59 to 01:00:00 is not.
    if (startValid && endValid) {
        const QTime start(item->StartHour, item->StartMinute, item->StartSeconds);
        const QTime end(item->EndHour, item->EndMinute, item->EndSeconds);
        if (start >= end) {
            color = QColor(255, 0, 0, 255);
            message += tr("start time code greater then end time code\n");
        }
    }

    for (int column : {ColumnStart, ColumnEnd, ColumnExit})
        SetRowColour(pTable->cellWidget(n, column), color);

    // Not a fault: the count takes the next label that exists.
    QString startNote;
    QString endNote;
    // For 00:01:00 the note names 00:01:00;02 as the first label; for 00:10:00 it stays empty.
    if (isLeftOutAtDropFrame(item->StartHour, item->StartMinute, item->StartSeconds))
        startNote = tr("at 30 Drop the start code runs from %1;02: drop-frame has no %1;00")
                        .arg(codeText(item->StartHour, item->StartMinute, item->StartSeconds));
    if (isLeftOutAtDropFrame(item->EndHour, item->EndMinute, item->EndSeconds))
        endNote = tr("at 30 Drop the end code is %1;02: drop-frame has no %1;00")
                      .arg(codeText(item->EndHour, item->EndMinute, item->EndSeconds));
    // Set even when the note is empty, which removes the hint left by an earlier code.
    if (QWidget *start = pTable->cellWidget(n, ColumnStart))
        start->setToolTip(startNote);
    if (QWidget *end = pTable->cellWidget(n, ColumnEnd))
        end->setToolTip(endNote);
    QString notes;
    for (const QString &note : {startNote, endNote})
        if (!note.isEmpty())
            notes += QLatin1Char('\n') + note;

    auto *state = qobject_cast<QLabel *>(pTable->cellWidget(n, ColumnState));
    if (!state)
        return;
    if (!message.isEmpty()) {
        state->setPixmap(QPixmap(QString::fromLatin1(imageCritical)));
        // Each error ends in a line break and each note begins with one, so the last break is cut
        // to avoid a blank line between them.
        message.chop(1);
        state->setToolTip(message + notes);
    } else {
        state->setPixmap(QPixmap(QString::fromLatin1(imageInformation)));
        state->setToolTip(tr("ok") + notes);
    }
}

void SettingsPlaces::SetRowColour(QWidget *pWidget, const QColor &color)
{
    if (!pWidget)
        return;
    // The default colour stands for no style sheet at all, which gives the widget its normal look
    // back. Otherwise each channel is written as two hex digits padded with 0, so 255, 0, 0
    // becomes #ff0000.
    if (color != colorDefault)
        pWidget->setStyleSheet(QStringLiteral("background-color:#%1%2%3;")
                                   .arg(color.red(), 2, 16, QLatin1Char('0'))
                                   .arg(color.green(), 2, 16, QLatin1Char('0'))
                                   .arg(color.blue(), 2, 16, QLatin1Char('0')));
    else
        pWidget->setStyleSheet(QString());
}
