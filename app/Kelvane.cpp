#include "app/Kelvane.h"

#include "app/TimecodeDisplay.h"
#include "app/Version.h"
#include "config/PlacesLayout.h"
#include "config/SettingsStore.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>

Kelvane::Kelvane(QWidget *parent)
    : Kelvane(std::nullopt, parent)
{
}

Kelvane::Kelvane(std::optional<NetworkSeam> network, QWidget *parent)
    : QMainWindow(parent)
{
    // May end the process with the version or help text.
    handleCommandLine(&stCommandLine);
    bVerbose = stCommandLine.bHasVerbose && stCommandLine.bVerbose;

    sUpdateLink = KelvaneVersion::htmlLink("update_view.php?software=artnetkelvane&currentversion=%1.%2.%3.%4");
    sHelpLink = KelvaneVersion::htmlLink("help.php?software=artnetkelvane&currentversion=%1.%2.%3.%4");

    // The layout is fixed for the run before any configuration record exists.
    ReadPlacesLayout(countOfPlacesOverride(stCommandLine), placesPerLineOverride(stCommandLine));
    GeneratorCoreOptions options = GeneratorCoreOptions::fromCommandLine(stCommandLine);
    options.network = std::move(network);
    pCore = new GeneratorCore(std::move(options), this);

    bUseLcd = SettingsStore().value(QStringLiteral("UseLcd"), false).toBool();
    iFrameFormat = pCore->storedFrameFormat();

    buildActions();
    buildButtons();
    buildDisplayAndLayouts();
    connectSettings();
    refreshPlaceButtons();
    setWindowIcon(QIcon(QStringLiteral(":/images/kelvane.png")));
    colorDefault = pButtonEdit->palette().color(QPalette::Current, QPalette::Window);
    highlightPlace(-1);

    connectCore();
    pCore->start();
    // Queued behind the calculator's start-up reset, so a place given here
    // is in force after start.
    pCore->applyStartOptions(stCommandLine);
}

Kelvane::~Kelvane()
{
    closeSettingsWindow();
    // Already stopped after a normal close; the Quit action skips closeEvent.
    pCore->stop();
    SettingsStore().setValue(QStringLiteral("FrameFormat"), iFrameFormat);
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
    pCore->stop();
    event->accept();
}

void Kelvane::contextMenuEvent(QContextMenuEvent *event)
{
    if (pContextMenu)
        pContextMenu->exec(event->globalPos());
    event->accept();
}
