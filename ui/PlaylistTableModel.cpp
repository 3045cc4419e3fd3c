/*
 * Holds the playlist entries being edited and presents them to a table view, one row per entry and
 * one column per field. For each column it keeps the list of choices and a lookup from stored
 * value to list position, which data() uses for the cell texts and the cell delegate for its combo
 * boxes. Edits come in through setData(), which alone emits edited(); the functions that load,
 * add, remove or swap whole entries tell only the views, so their callers must note the change
 * themselves.
 */
#include "ui/PlaylistTableModel.h"

#include <algorithm>

PlaylistTableModel::PlaylistTableModel(int iCurrentYear, int iCountOfPlaces, QObject *parent)
    : QAbstractTableModel(parent), iCurrentYear(iCurrentYear), iCountOfPlaces(iCountOfPlaces)
{
    for (int iColumn = 0; iColumn < PlaylistColumns::Count; ++iColumn)
        takeChoices(iColumn);
}

// List and lookup are always rebuilt together, since a position is valid only for the list it was
// taken from.
void PlaylistTableModel::takeChoices(int iColumn)
{
    columnChoices[iColumn] = PlaylistColumns::choices(iColumn, iCurrentYear, iCountOfPlaces);
    // Without this, a value no longer offered would keep a position from the old list.
    choiceIndexes[iColumn].clear();
    for (int index = 0; index < columnChoices[iColumn].size(); ++index)
        choiceIndexes[iColumn].insert(columnChoices[iColumn][index].iValue, index);
}

// To be called after PlaylistColumns::setPlaceNames; the stored place numbers stay as they are,
// only their texts change.
void PlaylistTableModel::refreshPlaceChoices()
{
    takeChoices(PlaylistColumns::Place);
    if (!stRows.empty())
        emit dataChanged(index(0, PlaylistColumns::Place), index(int(stRows.size()) - 1, PlaylistColumns::Place));
}

int PlaylistTableModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(stRows.size());
}

int PlaylistTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PlaylistColumns::Count;
}

const QList<PlaylistColumns::Choice> &PlaylistTableModel::choices(int iColumn) const
{
    // A reference must refer to some list, so a column outside the range gets the nearest one: -1
    // gives Place, 7 gives Minute.
    return columnChoices[std::clamp(iColumn, 0, PlaylistColumns::Count - 1)];
}

int PlaylistTableModel::choiceIndex(int iColumn, int iValue) const
{
    if (iColumn < 0 || iColumn >= PlaylistColumns::Count)
        return -1;
    return choiceIndexes[iColumn].value(iValue, -1);
}

QVariant PlaylistTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const int iValue = PlaylistColumns::field(stRows[size_t(index.row())], index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const int iChoice = choiceIndex(index.column(), iValue);
        // A value the column does not offer shows as an empty cell, while EditRole still returns
        // the number itself.
        return iChoice < 0 ? QString() : columnChoices[index.column()][iChoice].sText;
    }
    case Qt::EditRole:
        return iValue;
    case Qt::ToolTipRole:
        return PlaylistColumns::toolTip(index.column());
    }
    return QVariant();
}

bool PlaylistTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    bool bNumber = false;
    const int iValue = value.toInt(&bNumber);
    // A failed conversion yields 0, which would otherwise be stored as a real value, such as hour
    // 0.
    if (!bNumber)
        return false;
    PlaylistColumns::setField(stRows[size_t(index.row())], index.column(), iValue);
    // The field may have saturated, so the views read the cell again instead of relying on the
    // value passed in.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit edited();
    return true;
}

QVariant PlaylistTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return PlaylistColumns::title(section);
        return QVariant();
    }
    if (role == Qt::DisplayRole)
        return section + 1;
    return QVariant();
}

Qt::ItemFlags PlaylistTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void PlaylistTableModel::setEntries(std::vector<PlaylistStructTime> stEntries)
{
    // The reset makes views drop their selection and indexes, which would refer to the old
    // entries; the exchange must happen between the two calls.
    beginResetModel();
    stRows = std::move(stEntries);
    endResetModel();
}

void PlaylistTableModel::appendEntry(const PlaylistStructTime &stTime)
{
    // The new row's number is the size before the insertion, and views must be told of it before
    // the vector grows.
    const int iRow = int(stRows.size());
    beginInsertRows(QModelIndex(), iRow, iRow);
    stRows.push_back(stTime);
    endInsertRows();
}

// Takes rows in any order; duplicates and rows that do not exist are dropped before anything is
// removed.
void PlaylistTableModel::removeEntries(QList<int> rows)
{
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int iRow) { return iRow < 0 || iRow >= int(stRows.size()); }),
               rows.end());
    // Highest run first, so the rows below keep their numbers until removed.
    for (int index = 0; index < rows.size();) {
        // Neighbouring rows are removed as one run: {1, 4, 3} is sorted to 4, 3, 1 and removes
        // rows 3 to 4, then row 1. The inner loop leaves index at the start of the next run.
        const int iLast = rows[index];
        int iFirst = iLast;
        while (++index < rows.size() && rows[index] == iFirst - 1)
            iFirst = rows[index];
        beginRemoveRows(QModelIndex(), iFirst, iLast);
        // beginRemoveRows counts the last row in, erase stops before its end, hence the + 1.
        stRows.erase(stRows.begin() + iFirst, stRows.begin() + iLast + 1);
        endRemoveRows();
    }
}

void PlaylistTableModel::swapEntries(int iRow, int iOther)
{
    const int iCount = int(stRows.size());
    if (iRow < 0 || iOther < 0 || iRow >= iCount || iOther >= iCount || iRow == iOther)
        return;
    std::swap(stRows[size_t(iRow)], stRows[size_t(iOther)]);
    // Reported as changed contents, not as a move, so a selection stays on its row number and does
    // not follow the entry.
    for (int iChanged : {iRow, iOther})
        emit dataChanged(index(iChanged, 0), index(iChanged, PlaylistColumns::Count - 1));
}
