/*
 * Shows the playlist rows in a table whose editors exist only on demand, and steers when they
 * open. A mouse press first settles the selection, then edit() decides whether the click opens an
 * editor and whether its list drops down, and closeEditor() carries Tab on to the next cell. The
 * two click flags link these steps, because Qt starts a click's edit only after the double-click
 * interval.
 */
#include "ui/PlaylistTableView.h"

#include "ui/PlaylistCellDelegate.h"
#include "ui/PlaylistTableModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>
#include <memory>

PlaylistTableView::PlaylistTableView(PlaylistTableModel *pModel, QWidget *parent)
    : QTableView(parent), pModel(pModel), pDelegate(new PlaylistCellDelegate(pModel, this))
{
    // The model goes in first: the header sections and the selection model exist only once it is
    // set, and fitColumnsToEditors() sizes those sections.
    setModel(pModel);
    setItemDelegate(pDelegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);

    // The rows to be deleted must not fade when the focus goes to a button.
    QPalette shades = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        shades.setColor(QPalette::Inactive, role, shades.color(QPalette::Active, role));
    setPalette(shades);

    fitColumnsToEditors();
}

void PlaylistTableView::fitColumnsToEditors()
{
    int iHeight = 0;
    for (int iColumn = 0; iColumn < model()->columnCount(); ++iColumn) {
        // Made without a parent, only to be measured; the unique_ptr deletes it at the end of each
        // pass. The tallest hint sets the row height: 24, 26 and 24 give 26.
        const std::unique_ptr<QWidget> editor(pDelegate->makeEditor(iColumn, nullptr));
        const QSize size = editor->sizeHint();
        iHeight = std::max(iHeight, size.height());
        horizontalHeader()->resizeSection(iColumn,
                                          std::max(size.width(), horizontalHeader()->sectionSizeHint(iColumn)));
    }
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(iHeight);
}

int PlaylistTableView::editedRow() const
{
    return state() == QAbstractItemView::EditingState ? currentIndex().row() : -1;
}

bool PlaylistTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // An edit begun with the mouse shows the choices at once; one typed
    // into searches them.
    const bool bMouse = trigger == DoubleClicked || trigger == SelectedClicked
        || (trigger == AllEditTriggers && !event && bClickPending);
    // With rows 2 to 4 selected, a press on 3 leaves 3 alone selected. Qt takes the release for a
    // click on a selected row, and that one edit is swallowed here; the next click may edit.
    if (trigger == SelectedClicked && bNarrowedByClick) {
        bNarrowedByClick = false;
        return false;
    }
    // NoEditTriggers merely hands an event to the delegate and must not clear a waiting click. The
    // delayed edit comes back as AllEditTriggers without an event, just like a direct call to
    // edit(index), and bClickPending tells the two apart.
    if (trigger != NoEditTriggers)
        bClickPending = trigger == SelectedClicked;
    pDelegate->setOpenListOnEdit(bMouse);
    const bool bEditing = QTableView::edit(index, trigger, event);
    pDelegate->setOpenListOnEdit(false);
    if (bEditing)
        emit editingChanged();
    return bEditing;
}

void PlaylistTableView::mousePressEvent(QMouseEvent *event)
{
    // A plain click on one of several selected rows leaves that row alone
    // selected (Qt keeps them all, for a drag).
    bNarrowedByClick = false;
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool bPlain = event->button() == Qt::LeftButton
        && !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
    if (bPlain && index.isValid() && selectionModel()->isRowSelected(index.row())
        && selectionModel()->selectedRows().size() > 1) {
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        bNarrowedByClick = true;
    }
    QTableView::mousePressEvent(event);
}

void PlaylistTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab goes on to the next cell's editor without selecting its row: an
    // edit leaves the selection as it was.
    const bool bNext = hint == QAbstractItemDelegate::EditNextItem;
    const bool bPrevious = hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, bNext || bPrevious ? QAbstractItemDelegate::NoHint : hint);
    if (bNext || bPrevious) {
        const QModelIndex next = moveCursor(bNext ? MoveNext : MovePrevious, Qt::NoModifier);
        if (next.isValid()) {
            selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
            edit(next, EditKeyPressed, nullptr);
        }
    }
    emit editingChanged();
}
