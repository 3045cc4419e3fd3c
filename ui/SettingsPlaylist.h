#pragma once

#include "playlist/PlaylistStruct.h"

#include <QList>
#include <QWidget>

class Playlist;
class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

// The playlist table of the settings window: one row per entry, one combo
// box per cell. Row edits stay here until the window's OK calls applyTable();
// the on/off toggle acts on the live playlist (not owned) at once.
class SettingsPlaylist : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPlaylist(Playlist *pPlaylist, QWidget *parent = nullptr);

    bool isTableChanged() const { return bTableChanged; }
    // Writes every row into the playlist in one step; false without a
    // playlist.
    bool applyTable();
    // Follows the playlist's on/off flag, also when someone else switched it.
    void updateEnabledState();

public slots:
    void slotTableChanged();
    void slotTableEnable();
    void slotItemTableAdd();
    void slotItemTableDel();
    void slotItemTableUp();
    void slotItemTableDown();
    void slotUpdateShiftButton();

private:
    void loadTable();
    void setRow(int iRow, const PlaylistStructTime &stTime);
    PlaylistStructTime readRow(int iRow) const;
    QList<int> selectedRows(bool bAscending) const;
    // Swaps each selected row with its neighbour iStep away; the selection
    // follows the rows.
    void moveSelectedRows(int iStep);
    void resizeTable();

    Playlist *pPlaylist;
    QPushButton *pButtonToggle;
    QPushButton *pButtonAdd;
    QPushButton *pButtonDel;
    QPushButton *pButtonUp;
    QPushButton *pButtonDown;
    QTableWidget *pTable;
    QVBoxLayout *pButtonLayout;
    QHBoxLayout *pLayout;
    bool bTableChanged = false;
};
