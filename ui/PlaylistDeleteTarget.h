#pragma once

#include <QList>
#include <QString>

// What the playlist editor's delete button removes, and what it says:
// the selected rows, or the last row when none is selected. While a cell
// of another row is being edited the button is off, so an edit never
// passes for the rows a delete will take.
struct PlaylistDeleteTarget
{
    QList<int> rows; // descending
    bool bEnabled = false;
    QString sText;
};

// iEditedRow is the row of an open cell editor, -1 for none. Rows are
// counted from 0; the text counts them from 1, as the table does.
PlaylistDeleteTarget playlistDeleteTarget(QList<int> selectedRows, int iRowCount, int iEditedRow);
