#include "app/Kelvane.h"

#include "app/TimecodeDisplay.h"
#include "app/TimecodeLabel.h"
#include "base/Version.h"
#include "config/PlacesLayout.h"
#include "config/SettingsKeys.h"
#include "config/SettingsStore.h"
#include "config/SettingsStoreWrite.h"
#include "config/StoredNumber.h"
#include "update/HelpMessage.h"
#include "update/UpdateCheckController.h"
#include "update/UpdateLinks.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QDebug>
#include <QPalette>
#include <QPushButton>

Kelvane::Kelvane(QWidget *parent)
    : Kelvane(std::nullopt, parent)
{
}

Kelvane::Kelvane(std::optional<NetworkSeam> network, QWidget *parent)
    : QMainWindow(parent)
{
    // Before any window has a surface, which takes it as its app id.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(KelvaneVersion::DesktopFileName));
    // May end the process with the version or help text.
    handleCommandLine(&stCommandLine);
    bVerbose = stCommandLine.bHasVerbose && stCommandLine.bVerbose;
    // An option that cannot be used leaves the stored setting in force.
    if (const QString sProblem = networkOptionsProblem(stCommandLine); !sProblem.isEmpty())
        qDebug().noquote() << tr("skip %1").arg(sProblem);

    sUpdateLink = KelvaneVersion::htmlLink(UpdateLinks::ViewPath);

    // The layout is fixed for the run before any configuration record exists.
    ReadPlacesLayout(countOfPlacesOverride(stCommandLine), placesPerLineOverride(stCommandLine));
    GeneratorCoreOptions options = GeneratorCoreOptions::fromCommandLine(stCommandLine);
    // A window on stand-in networks sends nothing on its own, not even the
    // automatic update check.
    const bool bStandInNetwork = network.has_value();
    options.network = std::move(network);
    pCore = new GeneratorCore(std::move(options), this);

    bUseLcd = storedFlag(SettingsStore(), QLatin1String(SettingsKey::UseLcd), false);
    iFrameFormat = pCore->storedFrameFormat();

    pUpdateCheck = new UpdateCheckController(this);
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
    refreshPlaylistState();
    // Queued behind the calculator's start-up reset, so a place given here
    // is in force after start.
    pCore->applyStartOptions(stCommandLine);
    // Space reaches this window before the focused widget takes it.
    qApp->installEventFilter(this);
    // In its own low-priority thread; the first request waits a while.
    pUpdateCheck->checkAtStart(stCommandLine.bNoUpdateCheck || bStandInNetwork);
}

Kelvane::~Kelvane()
{
    closeSettingsWindow();
    stAboutWindow.discard();
    // Already stopped after a close; a window never shown was not closed.
    pCore->stop();
    pUpdateCheck->stop();
    // The buttons only change this run's rate.
    pCore->writeBackFrameFormat();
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

void Kelvane::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        sTimecodeFormat.clear(); // taken anew with the next value
}

void Kelvane::closeEvent(QCloseEvent *event)
{
    // The window manager's close (the title bar, Alt+F4) is the user's quit
    // and asks as Quit does. The program's own ends come unasked: a place
    // that exits at its end, the playlist's exit, a signal, a Quit answered.
    if (event->spontaneous() && !confirmQuit()) {
        event->ignore();
        return;
    }
    closeSettingsWindow();
    stAboutWindow.discard();
    pCore->stop();
    pUpdateCheck->stop();
    event->accept();
}

void Kelvane::contextMenuEvent(QContextMenuEvent *event)
{
    if (pContextMenu)
        pContextMenu->exec(event->globalPos());
    event->accept();
}

bool Kelvane::confirmQuit()
{
    if (!pCore->isTimeCodeRunning())
        return true;
    return QMessageBox::question(this, tr("Quit - %1").arg(QString::fromLatin1(KelvaneVersion::ApplicationName)),
                                 tr("Time code is running. Quit anyway?"), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
           == QMessageBox::Yes;
}

void Kelvane::slotQuit()
{
    // An accidental Ctrl+Q in the middle of an act must not stop the show.
    if (confirmQuit())
        QCoreApplication::quit();
}

void Kelvane::slotHelp()
{
    showHelpMessage(this);
}

void Kelvane::slotAbout()
{
    stAboutWindow.show(this);
}
