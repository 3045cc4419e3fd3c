// The settings window and the configuration file, as the main window runs them.
#include "app/Kelvane.h"

#include "app/core/JackSession.h"
#include "app/core/LinearTimeCode.h"
#include "base/PlaceCode.h"
#include "config/SettingStruct.h"
#include "config/SettingsStore.h"
#include "ui/ConfigFileDialogs.h"
#include "ui/ConfirmDefaults.h"
#include "ui/Settings.h"
#include "ui/SettingsPlaylist.h"

#include "playlist/Playlist.h"
#include "showfile/ExportImportFolder.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QMessageBox>
#include <QDebug>
#include <QIcon>
#include <QPushButton>

namespace {
// The name first: a line too long for the window loses the folder's end,
// never the name.
QString withFileAndFolder(const QString &sText, const QString &sPath)
{
    const QFileInfo file(sPath);
    return sText.arg(file.fileName(), QDir::toNativeSeparators(file.path()));
}
}

void Kelvane::connectSettings()
{
    connect(pActionEditConfiguration, &QAction::triggered, this, &Kelvane::slotSettingsEdit);
    connect(pButtonEdit, &QPushButton::clicked, this, &Kelvane::slotSettingsEdit);
    connect(pActionNewSettings, &QAction::triggered, this, &Kelvane::slotSettingsNew);
    connect(pActionExportSettings, &QAction::triggered, this, &Kelvane::slotSettingsExport);
    connect(pActionImportSettings, &QAction::triggered, this, &Kelvane::slotSettingsImport);
}

void Kelvane::slotSettingsEdit()
{
    if (!pSettings) {
        pSettings = new Settings(pCore->playlist(), pCore->settingStruct(), pCore->node());
        connect(pSettings, &Settings::valueChanged, this, &Kelvane::slotSettingsChanged);
        connect(pSettings, &Settings::valueChangedToDefault, this, &Kelvane::slotSettingsChangedToDefaultExtern);
        connect(pSettings, &Settings::valueChangedCancel, this, &Kelvane::slotSettingsChangedCancel);
        connect(pSettings, &Settings::valueChangedCancelByClose, this, &Kelvane::slotSettingsChangedCancel);
        connect(pSettings, &Settings::signalExportSettings, this, &Kelvane::slotSettingsExport);
        connect(pSettings, &Settings::signalImportSettings, this, &Kelvane::slotSettingsImport);
        connect(pSettings->playlistEditor(), &SettingsPlaylist::signalEnabledChanged, this,
                &Kelvane::refreshPlaylistState);
        if (pCore->jackSession())
            connect(pCore->jackSession(), &JackSession::signalStatusChanged, pSettings, [this] { showLtcConnections(); });
        showLtcConnections();
    }
    pSettings->show();
    pSettings->raise();
    pSettings->activateWindow();
}

void Kelvane::showLtcConnections()
{
    const LinearTimeCode *pLtc = pCore->linearTimeCode();
    if (pSettings && pLtc)
        pSettings->showLtcConnections(pLtc->jackOutput() != nullptr, JackSession::portList(pLtc->connectedTo()));
}

void Kelvane::closeSettingsWindow()
{
    if (!pSettings)
        return;
    Settings *pWindow = pSettings;
    pSettings = nullptr;
    // Our own close() must not come back as a cancel.
    disconnect(pWindow, nullptr, this, nullptr);
    disconnect(pWindow->playlistEditor(), nullptr, this, nullptr);
    pWindow->close();
    // Often called from inside one of the window's own signals.
    pWindow->deleteLater();
    if (bVerbose)
        qDebug() << "close settings";
}

void Kelvane::slotSettingsNew()
{
    // Wipes the whole show: one stray key press must not do it.
    if (!confirmRestoreDefaults(this, *pCore->settingStruct()))
        return;
    slotSettingsChangedToDefaultExtern();
}

void Kelvane::refreshPlaylistEditor()
{
    if (pSettings)
        pSettings->playlistEditor()->updateEnabledState();
    refreshPlaylistState();
}

void Kelvane::refreshPlaylistState()
{
    const Playlist *pPlaylist = pCore->playlist();
    const bool bOn = pPlaylist && pPlaylist->bEnabled;
    pActionPlaylistOnOff->setChecked(bOn);
    pButtonPlaylist->setChecked(bOn);
    pButtonPlaylist->setText(bOn ? tr("Playlist on") : tr("Playlist off"));
    pButtonPlaylist->setIcon(QIcon(bOn ? QStringLiteral(":/images/on.xpm") : QStringLiteral(":/images/off.xpm")));
    pButtonPlaylist->setEnabled(pPlaylist != nullptr);
}

QWidget *Kelvane::fileDialogParent()
{
    // Over the window the user works in, so the dialog is not hidden behind it.
    if (pSettings && pSettings->isVisible())
        return pSettings;
    return this;
}

void Kelvane::slotSettingsExport()
{
    std::optional<QString> written;
    {
        const SettingsStore store;
        written = SettingsExport(fileDialogParent(), pCore->settingStruct(), pCore->playlist(), store);
    }
    if (written)
        showStatus(withFileAndFolder(tr("Exported %1 to %2", "file name, folder"), *written));
}

void Kelvane::slotSettingsImport()
{
    std::optional<QString> file;
    {
        const SettingsStore store;
        file = SettingsImport(fileDialogParent(), pCore->settingStruct(), pCore->playlist(), store);
    }
    if (!file)
        return;
    // The open window shows the old configuration: its edits are lost.
    const bool bReopen = pSettings != nullptr;
    applyAndStore([sFolder = QFileInfo(*file).path()](QSettings &store) { SaveExportImportFolder(store, sFolder); });
    if (bReopen)
        slotSettingsEdit();
    showStatus(withFileAndFolder(tr("Imported %1 from %2", "file name, folder"), *file));
}

void Kelvane::showStatus(const QString &sText)
{
    statusBar()->showMessage(sText, StatusMessageMs);
    // Export and Import are also the settings window's buttons: the answer
    // shows where the question was asked.
    if (pSettings)
        pSettings->showStatus(sText);
}

void Kelvane::slotSettingsPlaylistOnOff()
{
    pCore->togglePlaylist();
    refreshPlaylistEditor();
}

void Kelvane::slotSettingsChanged()
{
    applyAndStore({});
}

void Kelvane::applyAndStore(const StoreChange &first)
{
    const StoreWriteOutcome outcome = pCore->applyConfiguration(first);
    refreshPlaceButtons();
    // The running place or system time goes on running: it stays green.
    highlightPlace(pCore->selectedPlace());
    closeSettingsWindow();
    refreshPlaylistState();
    // The show runs on what it was given either way; the user must know
    // that the next start will not have it.
    if (!outcome.bWritten)
        QMessageBox::warning(this, QStringLiteral("ArtnetKelvane"), StoreWriteMessage(outcome), QMessageBox::Ok);
}

void Kelvane::slotSettingsChangedCancel()
{
    closeSettingsWindow();
    // The editor's switch acts on the live playlist at once.
    refreshPlaylistState();
}

void Kelvane::slotSettingsChangedToDefaultExtern()
{
    pCore->restoreDefaults();
    // Emptied and written again in one step: a store left empty would start
    // the next run without even the default places.
    applyAndStore([](QSettings &store) { RemoveAllSettings(store); });
    stAboutWindow.discard();
}
