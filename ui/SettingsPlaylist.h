#pragma once

#include <QList>
#include <QWidget>

class Playlist;
class PlaylistTableModel;
class PlaylistTableView;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The playlist table of the settings window: one row per entry, a combo box
// only in the cell being edited. Row edits stay here until the window's OK
// calls applyTable(); the on/off toggle acts on the live playlist (not
// owned) at once.
class SettingsPlaylist : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPlaylist(Playlist *pPlaylist, QWidget *parent = nullptr);
    ~SettingsPlaylist() override;

    bool isTableChanged() const { return bTableChanged; }
    // Writes every row into the playlist in one step; false without a
    // playlist.
    bool applyTable();
    // Follows the playlist's on/off flag, also when someone else switched it.
    void updateEnabledState();
    // The place column after the places were renamed.
    void refreshPlaceNames();

signals:
    // The switch turned the live playlist on or off.
    void signalEnabledChanged();

public slots:
    void slotTableChanged();
    void slotTableEnable();
    void slotItemTableAdd();
    void slotItemTableDel();
    void slotItemTableUp();
    void slotItemTableDown();
    // Also tells the delete button what it removes now.
    void slotUpdateShiftButton();

private:
    void loadTable();
    QList<int> selectedRows(bool bAscending) const;
    // Swaps each selected row with its neighbour iStep away; the selection
    // follows the rows.
    void moveSelectedRows(int iStep);
    void selectRows(const QList<int> &rows);
    // The delete button as wide as its longest text, so the table keeps its
    // width while the selection changes.
    void fixDeleteButtonWidth();
    void setDeleteText(const QString &sText);

    Playlist *pPlaylist;
    QPushButton *pButtonToggle;
    QPushButton *pButtonAdd;
    QPushButton *pButtonDel;
    QPushButton *pButtonUp;
    QPushButton *pButtonDown;
    PlaylistTableModel *pModel;
    PlaylistTableView *pTable;
    QVBoxLayout *pButtonLayout;
    QHBoxLayout *pLayout;
    bool bTableChanged = false;
};
