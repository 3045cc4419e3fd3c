#include "app/Kelvane.h"

#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "config/SettingsStore.h"
#include "app/Version.h"

#include "app/TimecodeDisplay.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>

Kelvane::Kelvane(QWidget *parent)
    : QMainWindow(parent)
{
    // 2. Links and the default colour start empty.
    sUpdateLink.clear();
    sHelpLink.clear();
    colorDefault = QColor();

    // 3. Command line (may end the process with version or help output).
    stCommandLine = CommandLineStruct();
    handleCommandLine(&stCommandLine);

    // 4. Verbose flag from the command line.
    bVerbose = stCommandLine.bHasVerbose && stCommandLine.bVerbose;

    // 5. Pointer members and the blink phase.
    pArtnet = nullptr;
    pCalculator = nullptr;
    pPlaylist = nullptr;
    pSettings = nullptr;
    pAboutInfo = nullptr;
    pCheckSoftwareUpdate = nullptr;
    pTimerBlink = nullptr;
    pButtonsPlace.clear();
    bBlinkState = false;

    // 6. Links to the update and help pages.
    sUpdateLink = KelvaneVersion::htmlLink("update_view.php?software=artnetkelvane&currentversion=%1.%2.%3.%4");
    sHelpLink = KelvaneVersion::htmlLink("help.php?software=artnetkelvane&currentversion=%1.%2.%3.%4");

    // 7. Place layout for the whole run.
    ReadPlacesLayout(countOfPlacesOverride(stCommandLine), placesPerLineOverride(stCommandLine));

    // 8. Live configuration: defaults, then the store.
    pSettingStruct = CreateSettingStruct();
    setDefaultsRoutine();
    ReadSettingStruct(pSettingStruct);

    // 9. The window's own keys.
    {
        const SettingsStore store;
        bUseLcd = store.value(QStringLiteral("UseLcd"), false).toBool();
        iFrameFormat = store.value(QStringLiteral("FrameFormat"), 0).toInt();
    }

    // 10. Worker and transport state.
    pArtnet = nullptr;
    iDmxLastChannel = -1;
    bFreeze = false;
    bPause = true;

    // 11. Actions and context menu, buttons, display and layouts, place tooltips.
    buildActions();
    buildButtons();
    buildDisplayAndLayouts();
    refreshPlaceButtons();

    // 12. Window icon.
    setWindowIcon(QIcon(QStringLiteral(":/images/kelvane.png")));

    // 13. Update check at start.
    // 14. Default button colour.
    colorDefault = pButtonEdit->palette().color(QPalette::Current, QPalette::Window);

    // 15. No place selected.
    highlightPlace(-1);

    // 16. Workers.
    createWorkers();

    // 17. Start options: stCommandLine's frame format, place and Art-Net.
    applyStartOptions();
}

Kelvane::~Kelvane()
{
    // 1. Settings window.
    closeSettingsWindow();

    // 2. Workers (already stopped after a normal close).
    stopWorkers();

    // 3. About window.
    // 4. Update checker.

    // 5. The frame format read at start.
    {
        SettingsStore store;
        store.setValue(QStringLiteral("FrameFormat"), iFrameFormat);
    }

    // 6. Widgets belong to the window and go with it.
    // 7. Live configuration.
    DeleteSettingStruct(pSettingStruct);
}

bool Kelvane::event(QEvent *event)
{
    return QMainWindow::event(event);
}

void Kelvane::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The LCD scales its segments itself.
    if (pLabelTimecode) {
        const QString sFamily = pLabelTimecode->font().family();
        const int iSize = TimecodeDisplay::fittedPointSize(sFamily, pLabelTimecode->text(), pLabelTimecode->size());
        pLabelTimecode->setFont(QFont(sFamily, iSize, QFont::Bold, false));
    }
}

void Kelvane::closeEvent(QCloseEvent *event)
{
    closeSettingsWindow();
    // About window: comes with the About window itself.
    stopWorkers();
    // Update checker: comes with the update check itself.
    event->accept();
}

void Kelvane::contextMenuEvent(QContextMenuEvent *event)
{
    if (pContextMenu)
        pContextMenu->exec(event->globalPos());
    event->accept();
}
