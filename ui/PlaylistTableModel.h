#pragma once

#include "playlist/PlaylistStruct.h"
#include "ui/PlaylistColumns.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <vector>

// The playlist editor's rows as plain records: a view shows them and opens
// an editor only for the cell being edited, so a long playlist costs a few
// bytes per entry, not a widget per cell.
class PlaylistTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The year column offers the years around iCurrentYear, the place column
    // places 1 .. iCountOfPlaces.
    PlaylistTableModel(int iCurrentYear, int iCountOfPlaces, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Display: the text of the value's choice, empty when the column does
    // not offer it. Edit: the value. Tool tip: what the column edits.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Takes the value for the edit role; also a value chosen again counts
    // as an edit.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const QList<PlaylistColumns::Choice> &choices(int iColumn) const;
    // Index of the value among the column's choices, -1 when not offered.
    int choiceIndex(int iColumn, int iValue) const;

    void setEntries(std::vector<PlaylistStructTime> stEntries);
    const std::vector<PlaylistStructTime> &entries() const { return stRows; }
    void appendEntry(const PlaylistStructTime &stTime);
    // Removes the given rows (any order, duplicates allowed), in runs of
    // adjacent rows.
    void removeEntries(QList<int> rows);
    void swapEntries(int iRow, int iOther);
    // The place column's texts again, after the places were renamed.
    void refreshPlaceChoices();

signals:
    // A cell was set by the user (through setData).
    void edited();

private:
    void takeChoices(int iColumn);

    int iCurrentYear;
    int iCountOfPlaces;
    std::vector<PlaylistStructTime> stRows;
    QList<PlaylistColumns::Choice> columnChoices[PlaylistColumns::Count];
    QHash<int, int> choiceIndexes[PlaylistColumns::Count];
};
