#pragma once

#include <QKeySequence>
#include <QString>

#include <array>

class QAction;
class QObject;
class QRadioButton;
class QWidget;

// The fixed tables of the main window: actions, frame-rate buttons, shortcuts
// and the rows of place buttons. Texts are translated in the window's context.
namespace MainWindowLayout {

struct ActionEntry
{
    const char *text;
    const char *shortcut; // portable text, empty for none
    const char *tip;
    bool bTipIsToolTip; // Quit carries a tooltip, the others a status tip
    const char *icon;   // empty for none
};

enum ActionIndex {
    NewSettings,
    ImportSettings,
    ExportSettings,
    PlaylistOnOff,
    EditConfiguration,
    CheckForUpdates,
    Help,
    About,
    AboutQt,
    Quit,
    ActionCount
};

const std::array<ActionEntry, ActionCount> &actionEntries();
QAction *createAction(QObject *parent, ActionIndex index);

struct FrameButtonEntry
{
    const char *toolTip;
    QKeySequence shortcut;
};
// Indexed by TimeCodeFormat.
FrameButtonEntry frameButtonEntry(int iFormat);
QRadioButton *createFrameButton(QWidget *parent, int iFormat);

// Ctrl+1 .. Ctrl+9 for places 0 .. 8, none beyond.
QKeySequence placeShortcut(int iPlace);
// Row of place iPlace (0-based); the clock button takes the first cell.
int placeRow(int iPlace, int iPlacesPerLine);
// Place and clock buttons stay narrow; a named place's button widens to
// show its name as far as it fits.
constexpr int PlaceButtonMaximumWidth = 45;
constexpr int NamedPlaceButtonMaximumWidth = 150;

} // namespace MainWindowLayout
