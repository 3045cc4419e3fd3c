#pragma once

#include <QStyledItemDelegate>

class PlaylistTableModel;

// The editor of one playlist cell: a combo box with the column's choices,
// made when the cell is edited and gone when it is left. Choosing an item
// writes it at once; a stored value the column does not offer stays as it
// is until the user picks an item. The wheel never changes a cell: it
// scrolls the table.
class PlaylistCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PlaylistCellDelegate(const PlaylistTableModel *pModel, QObject *parent = nullptr);

    // The next editor opens its list at once (an edit begun with the mouse).
    void setOpenListOnEdit(bool bOpen) { bOpenList = bOpen; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // A combo box for iColumn as the editor makes it, for sizing the columns.
    QWidget *makeEditor(int iColumn, QWidget *parent) const;

private:
    const PlaylistTableModel *pModel;
    mutable bool bOpenList = false;
};
