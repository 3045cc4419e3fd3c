#include "ui/SettingsPlaylist.h"

#include "config/PlacesLayout.h"
#include "playlist/Playlist.h"
#include "ui/PlaylistColumns.h"
#include "timecode/Clock.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// A cell: shows the choices of its column and holds the cell's value. A
// stored value the column does not offer shows as an empty cell and stays
// as it is until the user picks an item here.
class PlaylistCell : public QComboBox
{
public:
    PlaylistCell(int iColumn, int iValue, int iCurrentYear) : iValue(iValue)
    {
        const QList<PlaylistColumns::Choice> choices
            = PlaylistColumns::choices(iColumn, iCurrentYear, iCountOfPlaces);
        for (const PlaylistColumns::Choice &choice : choices)
            addItem(choice.sText, choice.iValue);
        setCurrentIndex(PlaylistColumns::indexOf(choices, iValue));
        setToolTip(PlaylistColumns::toolTip(iColumn));
        setSizeAdjustPolicy(QComboBox::AdjustToContents);
        connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0)
                this->iValue = itemData(index, Qt::UserRole).toInt();
        });
    }

    int value() const { return iValue; }

private:
    int iValue;
};

const char *const imageOn = ":/images/on.xpm";
const char *const imageOff = ":/images/off.xpm";

QPushButton *iconButton(const char *sIcon, const QKeySequence &shortcut, const QString &sToolTip,
                        const QString &sObjectName, QWidget *parent)
{
    auto *button = new QPushButton(QIcon(QString::fromLatin1(sIcon)), QString(), parent);
    button->setShortcut(shortcut);
    button->setToolTip(sToolTip);
    button->setObjectName(sObjectName);
    return button;
}

} // namespace

SettingsPlaylist::SettingsPlaylist(Playlist *pPlaylist, QWidget *parent)
    : QWidget(parent), pPlaylist(pPlaylist)
{
    pButtonToggle = iconButton(imageOn, QKeySequence(Qt::CTRL | Qt::Key_O),
                               tr("Ctrl+O - enable/disable play list triggering"),
                               QStringLiteral("buttonPlaylistToggle"), this);
    pButtonAdd = iconButton(":/images/add.xpm", QKeySequence(Qt::CTRL | Qt::Key_Insert),
                            tr("Ctrl+Ins - add a new line at end"), QStringLiteral("buttonPlaylistAdd"), this);
    pButtonDel = iconButton(":/images/delete.xpm", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                            tr("Ctrl+Del - delete last or selected line"), QStringLiteral("buttonPlaylistDelete"),
                            this);
    pButtonUp = iconButton(":/images/shiftup.xpm", QKeySequence(Qt::CTRL | Qt::Key_U),
                           tr("Ctrl+U - shift selected line up"), QStringLiteral("buttonPlaylistUp"), this);
    pButtonDown = iconButton(":/images/shiftdown.xpm", QKeySequence(Qt::CTRL | Qt::Key_D),
                             tr("Ctrl+D - shift selected line down"), QStringLiteral("buttonPlaylistDown"), this);
    pButtonUp->setEnabled(false);
    pButtonDown->setEnabled(false);

    connect(pButtonToggle, &QPushButton::clicked, this, &SettingsPlaylist::slotTableEnable);
    const std::pair<QPushButton *, void (SettingsPlaylist::*)()> edits[] = {
        {pButtonAdd, &SettingsPlaylist::slotItemTableAdd},
        {pButtonDel, &SettingsPlaylist::slotItemTableDel},
        {pButtonUp, &SettingsPlaylist::slotItemTableUp},
        {pButtonDown, &SettingsPlaylist::slotItemTableDown},
    };
    for (const auto &[button, slot] : edits) {
        connect(button, &QPushButton::clicked, this, slot);
        connect(button, &QPushButton::clicked, this, &SettingsPlaylist::slotTableChanged);
    }

    pTable = new QTableWidget(0, PlaylistColumns::Count, this);
    pTable->setObjectName(QStringLiteral("tablePlaylist"));
    for (int iColumn = 0; iColumn < PlaylistColumns::Count; ++iColumn) {
        auto *header = new QTableWidgetItem(PlaylistColumns::title(iColumn));
        header->setToolTip(PlaylistColumns::title(iColumn));
        pTable->setHorizontalHeaderItem(iColumn, header);
    }
    pTable->setSelectionMode(QAbstractItemView::MultiSelection);
    pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(pTable, &QTableWidget::itemSelectionChanged, this, &SettingsPlaylist::slotUpdateShiftButton);

    pButtonLayout = new QVBoxLayout;
    for (QPushButton *button : {pButtonToggle, pButtonAdd, pButtonDel, pButtonUp, pButtonDown})
        pButtonLayout->addWidget(button);
    pButtonLayout->addStretch();

    pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pTable);
    pLayout->addLayout(pButtonLayout);

    loadTable();
    bTableChanged = false;
}

bool SettingsPlaylist::applyTable()
{
    if (!pPlaylist)
        return false;
    std::vector<PlaylistStructTime> stTimes;
    stTimes.reserve(size_t(pTable->rowCount()));
    for (int iRow = 0; iRow < pTable->rowCount(); ++iRow)
        stTimes.push_back(readRow(iRow));
    pPlaylist->replaceItems(stTimes);
    return true;
}

void SettingsPlaylist::updateEnabledState()
{
    const bool bOn = pPlaylist && pPlaylist->bEnabled;
    for (QWidget *widget : std::initializer_list<QWidget *>{pTable, pButtonAdd, pButtonDel, pButtonUp, pButtonDown})
        widget->setEnabled(bOn);
    pButtonToggle->setIcon(QIcon(QString::fromLatin1(bOn ? imageOn : imageOff)));
    if (bOn)
        slotUpdateShiftButton();
}

void SettingsPlaylist::slotTableChanged()
{
    bTableChanged = true;
}

// Switching keeps the rows as they are: unapplied edits survive a toggle.
void SettingsPlaylist::slotTableEnable()
{
    if (!pPlaylist)
        return;
    pPlaylist->bEnabled = !pPlaylist->bEnabled;
    updateEnabledState();
}

void SettingsPlaylist::slotItemTableAdd()
{
    if (!pPlaylist)
        return;
    {
        const QSignalBlocker blocker(pTable);
        setRow(pTable->rowCount(), PlaylistStructTime());
        slotUpdateShiftButton();
    }
    resizeTable();
    pTable->scrollToBottom();
}

void SettingsPlaylist::slotItemTableDel()
{
    if (!pPlaylist)
        return;
    {
        const QSignalBlocker blocker(pTable);
        if (pTable->rowCount() > 0) {
            const QList<int> rows = selectedRows(false);
            if (rows.isEmpty())
                pTable->removeRow(pTable->rowCount() - 1);
            for (int iRow : rows)
                pTable->removeRow(iRow);
            slotUpdateShiftButton();
        }
    }
    resizeTable();
}

void SettingsPlaylist::slotItemTableUp()
{
    moveSelectedRows(-1);
}

void SettingsPlaylist::slotItemTableDown()
{
    moveSelectedRows(+1);
}

void SettingsPlaylist::slotUpdateShiftButton()
{
    const QList<int> rows = selectedRows(true);
    const int iLast = pTable->rowCount() - 1;
    pButtonUp->setEnabled(!rows.contains(0));
    pButtonDown->setEnabled(!rows.contains(iLast));
}

void SettingsPlaylist::loadTable()
{
    {
        const QSignalBlocker blocker(pTable);
        pTable->clearSelection();
        const int iCount = pPlaylist ? pPlaylist->itemCount() : 0;
        pTable->setRowCount(iCount);
        for (int index = 0; index < iCount; ++index)
            setRow(index, pPlaylist->item(index).stTime);
    }
    resizeTable();
    updateEnabledState();
}

void SettingsPlaylist::setRow(int iRow, const PlaylistStructTime &stTime)
{
    if (iRow >= pTable->rowCount())
        pTable->setRowCount(iRow + 1);
    const int iCurrentYear = Clock::current().currentDateTime().date().year();
    for (int iColumn = 0; iColumn < PlaylistColumns::Count; ++iColumn) {
        auto *cell = new PlaylistCell(iColumn, PlaylistColumns::field(stTime, iColumn), iCurrentYear);
        connect(cell, &QComboBox::activated, this, &SettingsPlaylist::slotTableChanged);
        pTable->setCellWidget(iRow, iColumn, cell);
    }
}

PlaylistStructTime SettingsPlaylist::readRow(int iRow) const
{
    PlaylistStructTime stTime;
    for (int iColumn = 0; iColumn < PlaylistColumns::Count; ++iColumn) {
        if (const auto *cell = dynamic_cast<const PlaylistCell *>(pTable->cellWidget(iRow, iColumn)))
            PlaylistColumns::setField(stTime, iColumn, cell->value());
    }
    return stTime;
}

QList<int> SettingsPlaylist::selectedRows(bool bAscending) const
{
    QList<int> rows;
    for (const QModelIndex &index : pTable->selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    if (bAscending)
        std::sort(rows.begin(), rows.end());
    else
        std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

void SettingsPlaylist::moveSelectedRows(int iStep)
{
    // Moving up walks from the top, moving down from the bottom, so a block
    // of adjacent rows moves as a whole.
    const QList<int> rows = selectedRows(iStep < 0);
    if (rows.isEmpty())
        return;
    // A selection touching the edge stays as it is rather than break apart.
    for (int iRow : rows) {
        if (iRow + iStep < 0 || iRow + iStep >= pTable->rowCount())
            return;
    }
    {
        const QSignalBlocker blocker(pTable);
        QList<int> moved;
        for (int iRow : rows) {
            const int iOther = iRow + iStep;
            const PlaylistStructTime stThis = readRow(iRow);
            const PlaylistStructTime stOther = readRow(iOther);
            setRow(iRow, stOther);
            setRow(iOther, stThis);
            moved.append(iOther);
        }
        pTable->clearSelection();
        QItemSelectionModel *selection = pTable->selectionModel();
        for (int iRow : moved)
            selection->select(pTable->model()->index(iRow, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        slotUpdateShiftButton();
    }
    resizeTable();
}

void SettingsPlaylist::resizeTable()
{
    pTable->resizeRowsToContents();
    pTable->resizeColumnsToContents();
}
