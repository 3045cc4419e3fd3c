/*
 * Asks for a file, then writes the settings and playlist to it or reads them back, and tells the
 * user what went wrong. The two functions that show file dialogs hand the chosen path to the ones
 * that do the work. An import loads behind a future while an event loop keeps the windows alive,
 * and the caller's record is passed on for change only after the load came back without a problem.
 */
#include "ui/ConfigFileDialogs.h"

#include "base/WholeFileWrite.h"
#include "config/SettingsStoreWrite.h"
#include "showfile/ConfigFile.h"
#include "showfile/ConfigFileMessage.h"
#include "showfile/ExportImportFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <chrono>

namespace {

// The main window shows these texts, so they are translated in its context.
QString fileFilter()
{
    return QCoreApplication::translate("Kelvane", "Kelvane XML Files (*.kvxml);;All Files (*)");
}

class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors, so a copy would take off one more than was put on.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

void warnNotWritten(QWidget *parent, const QString &sPath, const QString &sError)
{
    QMessageBox::warning(
        parent, QStringLiteral("ArtnetKelvane"),
        QCoreApplication::translate("Kelvane", "The file %1 could not be written!\n%2.").arg(sPath, sError),
        QMessageBox::Ok);
}

void warnNotRead(QWidget *parent, const QString &sPath, const QString &sError)
{
    QMessageBox::warning(parent, QCoreApplication::translate("Kelvane", "ArtnetKelvane"),
                         QCoreApplication::translate("Kelvane", "The file %1 could not be read!\n%2.").arg(sPath, sError),
                         QMessageBox::Ok);
}

bool isReady(const std::shared_future<ConfigFileLoad> &future)
{
    // A zero wait only asks for the state. A deferred load would never be ready here, so the
    // loader has to run on its own.
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

enum class Waited { Done, TimedOut, Quitting };

// Waits for the load with the windows still painting and the signal handler
// still able to end the program; the user's input waits meanwhile, so the
// dialog cannot be opened a second time on top.
Waited waitForLoad(const std::shared_future<ConfigFileLoad> &future, int iTimeoutMs)
{
    if (isReady(future))
        return Waited::Done;
    QEventLoop loop;
    QTimer poll;
    // A std::shared_future sends no signal, so it is asked every 10 ms.
    poll.setInterval(10);
    QElapsedTimer elapsed;
    elapsed.start();
    bool bTimedOut = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Readiness comes first, so a load that is done when the time runs out still counts.
        if (isReady(future)) {
            loop.quit();
        } else if (elapsed.hasExpired(iTimeoutMs)) {
            bTimedOut = true;
            loop.quit();
        }
    });
    poll.start();
    // Returns at once when the program is already quitting.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Asked again because the load may finish after the loop was told to end; a result then wins
    // over a timeout or a quit.
    if (isReady(future))
        return Waited::Done;
    return bTimedOut ? Waited::TimedOut : Waited::Quitting;
}

void warnIfNotStored(QWidget *parent, const StoreWriteOutcome &outcome)
{
    if (!outcome.bWritten)
        QMessageBox::warning(parent, QStringLiteral("ArtnetKelvane"), StoreWriteMessage(outcome), QMessageBox::Ok);
}

// No is the default button, so a hasty Enter keeps the existing file.
bool confirmReplace(QWidget *parent, const QString &sPath)
{
    return QMessageBox::warning(parent, QCoreApplication::translate("Kelvane", "Export File"),
                                QCoreApplication::translate("Kelvane", "%1 already exists.\nDo you want to replace it?")
                                    .arg(QFileInfo(sPath).fileName()),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

bool ExportConfigFile(QWidget *parent, const QString &sPath, const SettingStruct &record, const Playlist *pPlaylist)
{
    FileWriteOutcome written;
    {
        // The inner block takes the cursor away before a warning can open; the import below does
        // the same.
        const WaitCursor waitCursor;
        written = WriteWholeFile(sPath, ConfigFileBytes(CreateConfigDocument(sPath, record, pPlaylist)));
    }
    if (!written.bWritten)
        warnNotWritten(parent, sPath, written.sError);
    return written.bWritten;
}

bool ImportConfigFile(QWidget *parent, const QString &sPath, SettingStruct &record, Playlist *pPlaylist)
{
    // The path is copied into the loader, which could still be running after a timeout has ended
    // this call.
    return ImportConfigFile(
        parent, sPath, record, pPlaylist, [sPath] { return LoadConfigFile(sPath); }, ConfigFileLoadTimeoutMs);
}

bool ImportConfigFile(QWidget *parent, const QString &sPath, SettingStruct &record, Playlist *pPlaylist,
                      const ConfigFileLoader &loader, int iTimeoutMs)
{
    Waited waited = Waited::Done;
    // Declared outside the block because load below refers into it.
    std::shared_future<ConfigFileLoad> future;
    {
        const WaitCursor waitCursor;
        future = StartLoadingConfigFile(loader);
        waited = waitForLoad(future, iTimeoutMs);
    }
    // No message here, as a box would hold up the end of the program.
    if (waited == Waited::Quitting)
        return false;
    if (waited == Waited::TimedOut) {
        warnNotRead(parent, sPath, ConfigFileNoAnswerText(iTimeoutMs));
        return false;
    }
    const ConfigFileLoad &load = future.get();
    // A file that could not be read is told apart from one that was read but refused, which gets
    // its own message.
    if (!load.sReadError.isEmpty()) {
        warnNotRead(parent, sPath, load.sReadError);
        return false;
    }
    if (load.problem != ConfigFileProblem::None) {
        QMessageBox::warning(parent, QCoreApplication::translate("Kelvane", "XML-Error"),
                             ConfigFileRefusedMessage(sPath, load.refusal), QMessageBox::Ok);
        return false;
    }
    // Every failed return is above this line, so a failed import leaves record and playlist as
    // they were.
    ApplyConfigFileContent(load.content, record, pPlaylist);
    if (const QString sNotes = ConfigFileNotes(load.content); !sNotes.isEmpty())
        QMessageBox::information(parent, QStringLiteral("ArtnetKelvane"), sNotes, QMessageBox::Ok);
    return true;
}

std::optional<QString> SettingsExport(QWidget *parent, const SettingStruct *pSettingStruct,
                                      const Playlist *pPlaylist, const QSettings &store)
{
    // No settings, a cancelled dialog and a failed write all give the same empty result.
    if (!pSettingStruct)
        return std::nullopt;
    QString sProposed = ExportImportFolder(store) + QStringLiteral("ArtnetKelvane.kvxml");
    QString sPath;
    for (;;) {
        const QString sChosen = QFileDialog::getSaveFileName(
            parent, QCoreApplication::translate("Kelvane", "Export File"), sProposed, fileFilter());
        if (sChosen.isEmpty())
            return std::nullopt;
        sPath = WithConfigFileExtension(sChosen);
        // The dialog asked about the name as typed; the file that gets
        // written is another one when the extension was added.
        if (sPath == sChosen || !QFileInfo::exists(sPath) || confirmReplace(parent, sPath))
            break;
        // Refusing goes back to the dialog with the full name proposed: typing show when
        // show.kvxml exists asks, and No offers show.kvxml for editing.
        sProposed = sPath;
    }
    if (!ExportConfigFile(parent, sPath, *pSettingStruct, pPlaylist))
        return std::nullopt;
    // Remembered only after a successful write. If the folder cannot be stored the user is warned,
    // but the export still succeeds.
    const QString sWrittenFolder = QFileInfo(sPath).path();
    warnIfNotStored(parent, WriteSettingsStore([&sWrittenFolder](QSettings &written) {
                        SaveExportImportFolder(written, sWrittenFolder);
                    }));
    return sPath;
}

std::optional<QString> SettingsImport(QWidget *parent, SettingStruct *pSettingStruct, Playlist *pPlaylist,
                                      const QSettings &store)
{
    if (!pSettingStruct)
        return std::nullopt;
    const QString sPath = QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("Kelvane", "Choose a File to Open for Import"), ExportImportFolder(store),
        fileFilter());
    if (sPath.isEmpty())
        return std::nullopt;
    // On a failure the user has been told already, except when the program is quitting.
    if (!ImportConfigFile(parent, sPath, *pSettingStruct, pPlaylist))
        return std::nullopt;
    return sPath;
}
