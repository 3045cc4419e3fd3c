#pragma once

#include <QTableView>

class PlaylistCellDelegate;
class PlaylistTableModel;

// The playlist table: a click anywhere on a row selects that row alone
// (Ctrl and Shift extend), the selection is painted across the whole row
// whether or not the table has the focus, and a cell opens its editor when
// clicked in a selected row, double-clicked, or typed into (F2 or a key).
// The wheel scrolls.
class PlaylistTableView : public QTableView
{
    Q_OBJECT
public:
    explicit PlaylistTableView(PlaylistTableModel *pModel, QWidget *parent = nullptr);

    PlaylistTableModel *playlistModel() const { return pModel; }
    // The row whose cell is being edited, or -1.
    int editedRow() const;

signals:
    // An editor opened or closed.
    void editingChanged();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Every cell of a column is as wide as the editor of that column, so
    // nothing has to measure the rows.
    void fitColumnsToEditors();

    PlaylistTableModel *pModel;
    PlaylistCellDelegate *pDelegate;
    // A click in a selected row opens its editor a moment later, so a
    // double click can still be told apart.
    bool bClickPending = false;
    // A click that narrowed the selection to its row selects, nothing more.
    bool bNarrowedByClick = false;
};
