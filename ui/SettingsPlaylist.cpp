/*
 * Edits a copy of the playlist's entries and hands it back only on request. loadTable copies the
 * entries into the model, the buttons and the view change them there, and applyTable replaces the
 * playlist's items with the result. The on/off switch is different: slotTableEnable writes it
 * straight to the playlist. Selection, row and editing changes lead to slotUpdateShiftButton,
 * which works out afresh which buttons may be used and what the delete button says.
 */
#include "ui/SettingsPlaylist.h"

#include "config/PlacesLayout.h"
#include "playlist/Playlist.h"
#include "timecode/Clock.h"
#include "ui/PlaylistDeleteTarget.h"
#include "ui/PlaylistTableModel.h"
#include "ui/PlaylistTableView.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

const char *const imageOn = ":/images/on.xpm";
const char *const imageOff = ":/images/off.xpm";
// Shared by the constructor and setDeleteText, which has to set the shortcut again after each new
// text.
const QKeySequence deleteShortcut(Qt::CTRL | Qt::Key_Delete);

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
    pButtonDel = iconButton(":/images/delete.xpm", deleteShortcut,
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
        // Qt calls the slots in the order they were connected, so the edit is done before the
        // table is marked as changed.
        connect(button, &QPushButton::clicked, this, slot);
        connect(button, &QPushButton::clicked, this, &SettingsPlaylist::slotTableChanged);
    }

    pModel = new PlaylistTableModel(Clock::current().currentDateTime().date().year(), iCountOfPlaces, this);
    pTable = new PlaylistTableView(pModel, this);
    pTable->setObjectName(QStringLiteral("tablePlaylist"));
    connect(pModel, &PlaylistTableModel::edited, this, &SettingsPlaylist::slotTableChanged);
    // The selection model belongs to the view's present model; giving the view another model later
    // would replace it and leave this connection behind.
    connect(pTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SettingsPlaylist::slotUpdateShiftButton);
    connect(pTable, &PlaylistTableView::editingChanged, this, &SettingsPlaylist::slotUpdateShiftButton);
    // Adding or removing rows can move the last row without any change of the selection, and a
    // model reset clears the selection without reporting it. The buttons therefore listen to the
    // model as well.
    for (auto rowsChanged : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(pModel, rowsChanged, this, &SettingsPlaylist::slotUpdateShiftButton);
    connect(pModel, &QAbstractItemModel::modelReset, this, &SettingsPlaylist::slotUpdateShiftButton);

    pButtonLayout = new QVBoxLayout;
    for (QPushButton *button : {pButtonToggle, pButtonAdd, pButtonDel, pButtonUp, pButtonDown})
        pButtonLayout->addWidget(button);
    pButtonLayout->addStretch();

    pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(pTable);
    pLayout->addLayout(pButtonLayout);

    // Must come before loadTable: measuring leaves a sample text on the delete button, and
    // loadTable replaces it through updateEnabledState.
    fixDeleteButtonWidth();
    loadTable();
    // Filling the table is not an edit by the user, so the mark is cleared last.
    bTableChanged = false;
}

SettingsPlaylist::~SettingsPlaylist()
{
    // The table and its model go after this object; what they report while
    // they go must not reach it.
    pTable->selectionModel()->disconnect(this);
    pTable->disconnect(this);
    pModel->disconnect(this);
}

bool SettingsPlaylist::applyTable()
{
    if (!pPlaylist)
        return false;
    // Replaces the whole list rather than single rows; false is returned only when there is no
    // playlist.
    pPlaylist->replaceItems(pModel->entries());
    return true;
}

void SettingsPlaylist::updateEnabledState()
{
    const bool bOn = pPlaylist && pPlaylist->bEnabled;
    // The toggle button is left out, since it must stay usable to switch the playlist on again.
    for (QWidget *widget : std::initializer_list<QWidget *>{pTable, pButtonAdd, pButtonDel, pButtonUp, pButtonDown})
        widget->setEnabled(bOn);
    pButtonToggle->setIcon(QIcon(QString::fromLatin1(bOn ? imageOn : imageOff)));
    // Has to follow the loop, which enables the buttons regardless of the selection; this call
    // then narrows that down.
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
    // Takes effect in the playlist at once, without waiting for applyTable.
    pPlaylist->bEnabled = !pPlaylist->bEnabled;
    updateEnabledState();
    emit signalEnabledChanged();
}

void SettingsPlaylist::slotItemTableAdd()
{
    if (!pPlaylist)
        return;
    pModel->appendEntry(PlaylistStructTime());
    pTable->scrollToBottom();
}

void SettingsPlaylist::slotItemTableDel()
{
    if (!pPlaylist)
        return;
    // Uses the same rule as slotUpdateShiftButton, so the rows removed are chosen the way the
    // button's text was. The edited row counts too, not just the selection.
    const PlaylistDeleteTarget target = playlistDeleteTarget(selectedRows(false), pModel->rowCount(),
                                                             pTable->editedRow());
    if (!target.bEnabled)
        return;
    pModel->removeEntries(target.rows);
    pTable->clearSelection();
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
    const bool bOn = pPlaylist && pPlaylist->bEnabled;
    const QList<int> rows = selectedRows(true);
    const int iLast = pModel->rowCount() - 1;
    // A selection that touches an edge cannot move past it, the same limit moveSelectedRows keeps.
    // With five rows and rows 3 and 4 selected, iLast is 4, so Down is off and Up stays on.
    pButtonUp->setEnabled(bOn && !rows.contains(0));
    pButtonDown->setEnabled(bOn && !rows.contains(iLast));

    const PlaylistDeleteTarget target = playlistDeleteTarget(rows, pModel->rowCount(), pTable->editedRow());
    setDeleteText(target.sText);
    pButtonDel->setEnabled(bOn && target.bEnabled);
}

void SettingsPlaylist::loadTable()
{
    std::vector<PlaylistStructTime> stEntries;
    // Without a playlist the count is 0 and the table is simply empty.
    const int iCount = pPlaylist ? pPlaylist->itemCount() : 0;
    stEntries.reserve(size_t(iCount));
    for (int index = 0; index < iCount; ++index)
        stEntries.push_back(pPlaylist->item(index).stTime);
    pModel->setEntries(std::move(stEntries));
    updateEnabledState();
}

QList<int> SettingsPlaylist::selectedRows(bool bAscending) const
{
    // Qt lists only rows selected across all columns and promises no order, so they are sorted
    // here for the callers that depend on it.
    QList<int> rows;
    for (const QModelIndex &index : pTable->selectionModel()->selectedRows())
        rows.append(index.row());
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
        // All rows are checked before the first swap, so a move happens completely or not at all.
        if (iRow + iStep < 0 || iRow + iStep >= pModel->rowCount())
            return;
    }
    QList<int> moved;
    // With A, B, C and rows 1 and 2 moving up, swapping 1 with 0 gives B, A, C and then 2 with 1
    // gives B, C, A. The other way round would end in C, A, B and tear the block apart.
    for (int iRow : rows) {
        pModel->swapEntries(iRow, iRow + iStep);
        moved.append(iRow + iStep);
    }
    // A swap exchanges the contents, while the selection is tied to row numbers; without this a
    // second press would move other entries.
    selectRows(moved);
}

void SettingsPlaylist::selectRows(const QList<int> &rows)
{
    QItemSelection selection;
    // Covers the full width of the row, as selectedRows only finds rows that are selected
    // completely.
    for (int iRow : rows)
        selection.select(pModel->index(iRow, 0), pModel->index(iRow, pModel->columnCount() - 1));
    QItemSelectionModel *model = pTable->selectionModel();
    if (!rows.isEmpty()) {
        // Keeps the user's column; without a current index the column is -1 and becomes 0.
        const int iColumn = std::max(0, model->currentIndex().column());
        // NoUpdate moves the current cell without touching the selection, which is set in one step
        // below. The first row is the leading one of a move: the top row going up, the bottom row
        // going down.
        model->setCurrentIndex(pModel->index(rows.first(), iColumn), QItemSelectionModel::NoUpdate);
        pTable->scrollTo(pModel->index(rows.first(), iColumn));
    }
    model->select(selection, QItemSelectionModel::ClearAndSelect);
}

void SettingsPlaylist::setDeleteText(const QString &sText)
{
    // A button's new text takes its shortcut away (for the text's mnemonic).
    pButtonDel->setText(sText);
    pButtonDel->setShortcut(deleteShortcut);
}

// Tries sample texts for no row, one row, two rows and eleven rows and keeps the widest as the
// minimum, so the button column does not change its width with the selection.
void SettingsPlaylist::fixDeleteButtonWidth()
{
    // Row numbers of five digits: a playlist never holds more entries.
    constexpr int iWidest = 99999;
    int iWidth = 0;
    for (const QList<int> &rows : {QList<int>{}, QList<int>{iWidest - 1}, QList<int>{iWidest - 2, iWidest - 1},
                                   QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}) {
        // The -1 means that no row is being edited.
        setDeleteText(playlistDeleteTarget(rows, iWidest, -1).sText);
        iWidth = std::max(iWidth, pButtonDel->sizeHint().width());
    }
    pButtonDel->setMinimumWidth(iWidth);
}

void SettingsPlaylist::refreshPlaceNames()
{
    // This class does not listen for renamed places itself, so its owner has to call this after a
    // name has changed.
    pModel->refreshPlaceChoices();
}
