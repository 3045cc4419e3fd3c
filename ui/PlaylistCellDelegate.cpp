#include "ui/PlaylistCellDelegate.h"

#include "ui/PlaylistTableModel.h"

#include <QComboBox>
#include <QTimer>
#include <QWheelEvent>

namespace {

class PlaylistCellEditor : public QComboBox
{
public:
    using QComboBox::QComboBox;

    int iShownIndex = -1;
    bool bPicked = false;

    // Written back only when the user chose something here: an untouched
    // cell keeps a value its column does not offer.
    bool chosen() const { return currentIndex() >= 0 && (bPicked || currentIndex() != iShownIndex); }

protected:
    // A turn of the wheel over a cell is left to the table, which scrolls.
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
};

} // namespace

PlaylistCellDelegate::PlaylistCellDelegate(const PlaylistTableModel *pModel, QObject *parent)
    : QStyledItemDelegate(parent), pModel(pModel)
{
}

QWidget *PlaylistCellDelegate::makeEditor(int iColumn, QWidget *parent) const
{
    auto *editor = new PlaylistCellEditor(parent);
    for (const PlaylistColumns::Choice &choice : pModel->choices(iColumn))
        editor->addItem(choice.sText, choice.iValue);
    editor->setToolTip(PlaylistColumns::toolTip(iColumn));
    editor->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    editor->setFocusPolicy(Qt::StrongFocus);
    return editor;
}

QWidget *PlaylistCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &index) const
{
    auto *editor = static_cast<PlaylistCellEditor *>(makeEditor(index.column(), parent));
    auto *self = const_cast<PlaylistCellDelegate *>(this);
    // Choosing an item is the whole edit: it is written and the editor goes.
    connect(editor, &QComboBox::activated, self, [self, editor] {
        editor->bPicked = true;
        emit self->commitData(editor);
        emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
    });
    if (bOpenList)
        QTimer::singleShot(0, editor, &QComboBox::showPopup);
    bOpenList = false;
    return editor;
}

void PlaylistCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *cell = static_cast<PlaylistCellEditor *>(editor);
    cell->iShownIndex = pModel->choiceIndex(index.column(), index.data(Qt::EditRole).toInt());
    cell->setCurrentIndex(cell->iShownIndex);
}

void PlaylistCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *cell = static_cast<PlaylistCellEditor *>(editor);
    if (!cell->chosen())
        return;
    model->setData(index, cell->currentData(), Qt::EditRole);
    cell->iShownIndex = cell->currentIndex();
    cell->bPicked = false;
}
