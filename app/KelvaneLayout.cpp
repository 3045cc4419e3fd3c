// Building the main window: actions, buttons, display and rows.
#include "app/Kelvane.h"

#include "app/MainWindowLayout.h"
#include "app/TimecodeLabel.h"
#include "app/NodeStatusLine.h"
#include "base/PlaceCode.h"
#include "config/PlacesLayout.h"
#include "ui/IdWidgets.h"
#include "base/TimeCode.h"
#include "base/Version.h"
#include "update/UpdateCheckController.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLCDNumber>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace MainWindowLayout;

// Runs after pUpdateCheck exists, since the update action is connected to it, and before
// buildButtons(), which attaches pActionEditConfiguration to the edit button. The new, import,
// export and edit actions get their slots later in connectSettings(), once that button is there
// too.
void Kelvane::buildActions()
{
    pActionNewSettings = createAction(this, NewSettings);
    pActionImportSettings = createAction(this, ImportSettings);
    pActionExportSettings = createAction(this, ExportSettings);
    pActionPlaylistOnOff = createAction(this, PlaylistOnOff);
    pActionEditConfiguration = createAction(this, EditConfiguration);
    pActionCheckForUpdates = createAction(this, CheckForUpdates);
    pActionHelp = createAction(this, Help);
    pActionAbout = createAction(this, About);
    pActionAboutQt = createAction(this, AboutQt);
    pActionQuit = createAction(this, Quit);

    // Checked while the playlist is on, so the menu shows its state.
    pActionPlaylistOnOff->setCheckable(true);
    // triggered comes from a user's choice and not from setChecked(), so refreshPlaylistState()
    // can set the check mark without switching the playlist again.
    connect(pActionPlaylistOnOff, &QAction::triggered, this, &Kelvane::slotSettingsPlaylistOnOff);
    connect(pActionAboutQt, &QAction::triggered, qApp, &QApplication::aboutQt);
    connect(pActionQuit, &QAction::triggered, this, &Kelvane::slotQuit);
    // qOverload<>() picks the version without parameters, so the checked flag that triggered
    // carries is dropped.
    connect(pActionCheckForUpdates, &QAction::triggered, pUpdateCheck,
            qOverload<>(&UpdateCheckController::CheckForSoftwareUpdate));
    connect(pActionHelp, &QAction::triggered, this, &Kelvane::slotHelp);
    connect(pActionAbout, &QAction::triggered, this, &Kelvane::slotAbout);
    // Import, export and edit wait for their windows.

    pContextMenu = new QMenu(this);
    // The order here is the order in the menu. Each action is also added to the window itself,
    // because a shortcut on an action that sits only in a closed context menu would not fire.
    for (QAction *action : {pActionNewSettings, pActionImportSettings, pActionExportSettings, pActionPlaylistOnOff,
                            pActionEditConfiguration, pActionCheckForUpdates, pActionHelp, pActionAbout,
                            pActionAboutQt, pActionQuit}) {
        addAction(action);
        pContextMenu->addAction(action);
    }
}

// Creates the buttons only; buildDisplayAndLayouts() places them. iFrameFormat, iCountOfPlaces and
// the actions must be set before. Clicks on the frame rate, reset, freeze and play buttons are
// wired in connectCore().
void Kelvane::buildButtons()
{
    setWindowTitle(tr("ArtnetKelvane"));

    pButtonGroupFps = new QButtonGroup(this);
    pButtonGroupFps->setExclusive(true);
    pRadioButton24Fps = createFrameButton(this, Fps24);
    pRadioButton25Fps = createFrameButton(this, Fps25);
    pRadioButton30DropFps = createFrameButton(this, Fps30Drop);
    pRadioButton30Fps = createFrameButton(this, Fps30);
    // The position in this array is the frame format number: 0 is 24, 1 is 25, 2 is 30 drop and 3
    // is 30 fps. The loop below runs to TimeCodeFormatCount, so a new format needs its button
    // here, in the same order as the format numbers.
    QRadioButton *const buttonsByFormat[] = {pRadioButton24Fps, pRadioButton25Fps, pRadioButton30DropFps,
                                             pRadioButton30Fps};
    for (int iFormat = 0; iFormat < TimeCodeFormatCount; ++iFormat) {
        QRadioButton *button = buttonsByFormat[iFormat];
        button->setObjectName(QStringLiteral("radioFrameFormat%1").arg(iFormat));
        // The group id equals the format number. idClicked hands it straight to
        // GeneratorCore::setFrameFormat(), and showFrameFormat() finds the button by it.
        pButtonGroupFps->addButton(button, iFormat);
        // Checking a button from code emits no idClicked, so showing the stored format sends no
        // command to the core.
        button->setChecked(iFormat == iFrameFormat);
    }

    pButtonReset = new QPushButton(QIcon(QStringLiteral(":/images/reset.xpm")), QString(), this);
    pButtonReset->setObjectName(QStringLiteral("buttonReset"));
    pButtonReset->setToolTip(tr("Ctrl+R - resets the Start Code"));
    pButtonReset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));

    pButtonFreeze = new QPushButton(QIcon(QStringLiteral(":/images/freeze.xpm")), QString(), this);
    pButtonFreeze->setObjectName(QStringLiteral("buttonFreeze"));
    pButtonFreeze->setToolTip(tr("Ctrl+F - freezes the System Time or Start Code"));
    pButtonFreeze->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    pButtonFreeze->setCheckable(true);

    // bPause still has its initial true here, so the button starts with the play icon;
    // slotChangedPlayPause() swaps it when the core reports a change.
    pButtonPlayPause = new QPushButton(
        QIcon(bPause ? QStringLiteral(":/images/play.xpm") : QStringLiteral(":/images/pause.xpm")), QString(), this);
    pButtonPlayPause->setObjectName(QStringLiteral("buttonPlayPause"));
    pButtonPlayPause->setToolTip(tr("Space Key - starts/pauses the Start Code"));
    // Once the constructor has installed the event filter, a plain Space in this window is claimed
    // by eventFilter() ahead of this shortcut, and playback is toggled there.
    pButtonPlayPause->setShortcut(QKeySequence(Qt::Key_Space));
    pButtonPlayPause->setCheckable(true);

    // The button carries its id unsigned; slotClickedFile(uint) casts it back before the core
    // compares it with place codes.
    pButtonSystemTime = new PushButtonId(QIcon(QStringLiteral(":/images/clock.xpm")), QString(), uint(PlaceCode::SystemTime), this);
    pButtonSystemTime->setObjectName(QStringLiteral("buttonSystemTime"));
    pButtonSystemTime->setToolTip(tr("Ctrl+0 - initializes Systemtime"));
    pButtonSystemTime->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    // As high as a new child widget, before any layout touched it.
    const int iPlaceButtonHeight = pButtonSystemTime->height();
    pButtonSystemTime->setMaximumSize(PlaceButtonMaximumWidth, iPlaceButtonHeight);
    connect(pButtonSystemTime, &PushButtonId::clickedId, this, qOverload<uint>(&Kelvane::slotClickedFile));

    // The index in pButtonsPlace is the place number from 0, which highlightPlace() and
    // refreshPlaceButtons() rely on.
    pButtonsPlace.assign(size_t(iCountOfPlaces), nullptr);
    for (int i = 0; i < iCountOfPlaces; ++i) {
        // The label counts from 1 and the id from 0: the button marked 1 sends id 0.
        // refreshPlaceButtons() later adds the place's name to the label.
        auto *button = new PushButtonId(QString::number(i + 1), i, this);
        button->setObjectName(QStringLiteral("buttonPlace%1").arg(i));
        button->setMaximumSize(PlaceButtonMaximumWidth, iPlaceButtonHeight);
        // Indexes 0 to 8, the buttons marked 1 to 9, get a shortcut. From the tenth place on there
        // is none, and Ctrl+0 is already taken by the clock button.
        if (i <= 8)
            button->setShortcut(placeShortcut(i));
        connect(button, &PushButtonId::clickedId, this, qOverload<uint>(&Kelvane::slotClickedFile));
        pButtonsPlace[size_t(i)] = button;
    }

    pButtonEdit = new QPushButton(QIcon(QStringLiteral(":/images/edit.xpm")), QString(), this);
    pButtonEdit->setObjectName(QStringLiteral("buttonEdit"));
    pButtonEdit->setToolTip(tr("Ctrl+E - opens the settings window"));
    // Adding the action to a push button does not make a click trigger it, so connectSettings()
    // connects clicked() to the same slot separately.
    pButtonEdit->addAction(pActionEditConfiguration);
    // clicked() opens the settings window once it exists.

    // The playlist starts places by itself: whether it may must show.
    pButtonPlaylist = new QPushButton(this);
    pButtonPlaylist->setObjectName(QStringLiteral("buttonPlaylist"));
    pButtonPlaylist->setCheckable(true);
    pButtonPlaylist->setToolTip(tr("Ctrl+O - switches the playlist on or off"));
    // clicked is used and not toggled: refreshPlaylistState() calls setChecked() on this button,
    // which would emit toggled and switch the playlist back. That method also supplies the text
    // and icon, which are still empty here.
    connect(pButtonPlaylist, &QPushButton::clicked, this, &Kelvane::slotSettingsPlaylistOnOff);
}

// Needs the buttons from buildButtons(). The row layouts are created without a parent and pass
// into the ownership of pLayoutMain when they are added to it.
void Kelvane::buildDisplayAndLayouts()
{
    pCentralWidget = new QWidget(this);
    pLayoutMain = new QVBoxLayout;
    pLayoutFps = new QHBoxLayout;
    pLayoutTransport = new QHBoxLayout;
    pLayoutsPlaces.assign(size_t(iCountOfLines), nullptr);
    for (int iLine = 0; iLine < iCountOfLines; ++iLine) {
        pLayoutsPlaces[size_t(iLine)] = new QHBoxLayout;
        pLayoutsPlaces[size_t(iLine)]->setObjectName(QStringLiteral("layoutPlaces%1").arg(iLine));
    }

    pLayoutFps->addWidget(pRadioButton24Fps);
    pLayoutFps->addWidget(pRadioButton25Fps);
    pLayoutFps->addWidget(pRadioButton30DropFps);
    pLayoutFps->addWidget(pRadioButton30Fps);

    QWidget *pDisplay = nullptr;
    // Just one of the two displays is created and the other pointer stays null. resizeEvent() and
    // slotSendTimecodeTimeOut() test the pointers for this reason.
    if (bUseLcd) {
        pLcdTimecode = new QLCDNumber(this);
        pLcdTimecode->setObjectName(QStringLiteral("lcdTimecode"));
        pLcdTimecode->setSegmentStyle(QLCDNumber::Flat);
        // Four pairs of digits and three separators: 4 * 2 + 3 = 11 positions.
        pLcdTimecode->setDigitCount(11);
        pLcdTimecode->display(tr("--:--:--:--"));
        pLcdTimecode->setFrameStyle(0);
        pDisplay = pLcdTimecode;
    } else {
        pLabelTimecode = new TimecodeLabel(tr("--:--:--:--"), this);
        pLabelTimecode->setObjectName(QStringLiteral("labelTimecode"));
        // The font is set before minimumSizeHint() is read below, so the pinned minimum belongs to
        // 22 points. From then on resizeEvent() chooses the point size that fits the label.
        pLabelTimecode->setFont(QFont(pLabelTimecode->font().family(), 22, QFont::Bold, false));
        // Pinned at the starting size: a label grown with a large window
        // would otherwise keep the window from ever shrinking again.
        pLabelTimecode->setMinimumSize(pLabelTimecode->minimumSizeHint());
        pDisplay = pLabelTimecode;
    }

    pLayoutTransport->addWidget(pButtonReset);
    pLayoutTransport->addWidget(pButtonFreeze);
    pLayoutTransport->addWidget(pButtonPlayPause);
    pLayoutTransport->addWidget(pButtonEdit);
    pLayoutTransport->addWidget(pButtonPlaylist);

    // The clock button goes in first, so it stands left of the first place in the top row. front()
    // on an empty vector is undefined, hence the test.
    if (!pLayoutsPlaces.empty())
        pLayoutsPlaces.front()->addWidget(pButtonSystemTime);
    for (int i = 0; i < iCountOfPlaces; ++i) {
        // The row comes from the place index and the places per line. A place whose row lies past
        // the last layout is not added to one, which keeps the index inside pLayoutsPlaces.
        const int iRow = placeRow(i, iPlacesPerLine);
        if (iRow < int(pLayoutsPlaces.size()))
            pLayoutsPlaces[size_t(iRow)]->addWidget(pButtonsPlace[size_t(i)]);
    }

    pLabelVersion = new QLabel(tr("%1 %2").arg(QString::fromLatin1(KelvaneVersion::ApplicationName),
                                               KelvaneVersion::shortText()),
                               this);
    pLabelVersion->setObjectName(QStringLiteral("labelVersion"));
    pLabelVersion->setAlignment(Qt::AlignCenter);

    pLabelLink = new QLabel(sUpdateLink, this);
    pLabelLink->setObjectName(QStringLiteral("labelLink"));
    pLabelLink->setAlignment(Qt::AlignCenter);
    // The label opens the link in the desktop's browser by itself, so no slot is connected for it.
    pLabelLink->setOpenExternalLinks(true);
    pLabelLink->setToolTip(tr("Visit the homepage to access software updates and the help."));

    // The display is the one item with a stretch factor, so it takes the extra height of a growing
    // window, and resizeEvent() then enlarges the time code.
    pLayoutMain->addWidget(pDisplay, 2);
    pNodeStatusLine = new NodeStatusLine(this);
    pLayoutMain->addWidget(pNodeStatusLine);
    pLayoutMain->addLayout(pLayoutFps);
    pLayoutMain->addLayout(pLayoutTransport);
    for (QHBoxLayout *row : pLayoutsPlaces)
        pLayoutMain->addLayout(row);
    pLayoutMain->addWidget(pLabelVersion);
    pLayoutMain->addWidget(pLabelLink);
    // Setting the layout moves the widgets of all nested rows from the window to pCentralWidget.
    // The raise() at the end has to follow this, because a change of parent alters the stacking
    // order among siblings.
    pCentralWidget->setLayout(pLayoutMain);
    setCentralWidget(pCentralWidget);
    // Topmost among its siblings (none of which it overlaps), so that each
    // frame's repaint has no sibling above it to clip against.
    pDisplay->raise();
}
