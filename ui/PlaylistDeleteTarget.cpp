/*
 * Works out from the selection, the row count and the open editor which rows the delete button
 * takes, whether it is on and what it says. It is one function without state, so it has to be
 * called again whenever one of the three changes.
 */
#include "ui/PlaylistDeleteTarget.h"

#include <QCoreApplication>

#include <algorithm>

// The editor's button shows these texts: they are in its context.
PlaylistDeleteTarget playlistDeleteTarget(QList<int> selectedRows, int iRowCount, int iEditedRow)
{
    PlaylistDeleteTarget target;
    // Sorting comes first, as unique() drops only neighbours. With 6 rows, {2, 5, 2, 9} becomes
    // {5, 2}, and the button says "Delete rows 3 and 6".
    std::sort(selectedRows.begin(), selectedRows.end(), std::greater<int>());
    selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
    selectedRows.removeIf([iRowCount](int iRow) { return iRow < 0 || iRow >= iRowCount; });

    target.sText = QCoreApplication::translate("SettingsPlaylist", "Delete");
    if (iRowCount <= 0)
        return target;
    // Tested after the filtering, so a selection of nothing but missing rows also counts as none.
    const bool bLast = selectedRows.isEmpty();
    target.rows = bLast ? QList<int>{iRowCount - 1} : selectedRows;
    // This covers the last row too: with 6 rows and no selection, editing row 5 keeps the button
    // on, editing row 2 turns it off with the plain text.
    if (iEditedRow >= 0 && !target.rows.contains(iEditedRow)) {
        target.rows.clear();
        return target;
    }
    target.bEnabled = true;
    if (bLast)
        target.sText = QCoreApplication::translate("SettingsPlaylist", "Delete last row (%1)").arg(iRowCount);
    else if (target.rows.size() == 1)
        target.sText = QCoreApplication::translate("SettingsPlaylist", "Delete row %1").arg(target.rows[0] + 1);
    else if (target.rows.size() == 2)
        target.sText = QCoreApplication::translate("SettingsPlaylist", "Delete rows %1 and %2")
                           .arg(target.rows[1] + 1)
                           .arg(target.rows[0] + 1);
    else // three or more: plural in every language shipped
        target.sText = QCoreApplication::translate("SettingsPlaylist", "Delete %1 rows").arg(target.rows.size());
    return target;
}
