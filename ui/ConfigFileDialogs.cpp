#include "ui/ConfigFileDialogs.h"

#include "showfile/ConfigFile.h"
#include "showfile/ExportImportFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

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

} // namespace

bool ExportConfigFile(QWidget *parent, const QString &sPath, const SettingStruct &record, const Playlist *pPlaylist)
{
    QSaveFile file(sPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        warnNotWritten(parent, sPath, file.errorString());
        return false;
    }
    bool bWritten = false;
    {
        const WaitCursor waitCursor;
        const QByteArray bytes = ConfigFileBytes(CreateConfigDocument(sPath, record, pPlaylist));
        bWritten = file.write(bytes) == bytes.size() && file.commit();
    }
    if (!bWritten)
        warnNotWritten(parent, sPath, file.errorString());
    return bWritten;
}

bool ImportConfigFile(QWidget *parent, const QString &sPath, SettingStruct &record, Playlist *pPlaylist)
{
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(parent, QCoreApplication::translate("Kelvane", "ArtnetKelvane"),
                             QCoreApplication::translate("Kelvane", "The file %1 could not be read!\n%2.")
                                 .arg(sPath, file.errorString()),
                             QMessageBox::Ok);
        return false;
    }
    ConfigFileContent content;
    ConfigFileProblem problem = ConfigFileProblem::None;
    {
        const WaitCursor waitCursor;
        problem = ReadConfigFile(file, content);
    }
    if (problem != ConfigFileProblem::None) {
        QMessageBox::warning(parent, QCoreApplication::translate("Kelvane", "XML-Error"),
                             QCoreApplication::translate(
                                 "Kelvane", "Could not load file %1! It is not a valid Kelvane XML file (*.kvxml).")
                                 .arg(sPath),
                             QMessageBox::Ok);
        return false;
    }
    ApplyConfigFileContent(content, record, pPlaylist);
    return true;
}

bool SettingsExport(QWidget *parent, const SettingStruct *pSettingStruct, const Playlist *pPlaylist, QSettings &store)
{
    if (!pSettingStruct)
        return false;
    const QString sFolder = ExportImportFolder(store);
    const QString sChosen = QFileDialog::getSaveFileName(parent, QCoreApplication::translate("Kelvane", "Export File"),
                                                         sFolder + QStringLiteral("ArtnetKelvane.kvxml"), fileFilter());
    if (sChosen.isEmpty())
        return false;
    const QString sPath = WithConfigFileExtension(sChosen);
    if (!ExportConfigFile(parent, sPath, *pSettingStruct, pPlaylist))
        return false;
    SaveExportImportFolder(store, QFileInfo(sPath).path());
    return true;
}

bool SettingsImport(QWidget *parent, SettingStruct *pSettingStruct, Playlist *pPlaylist, QSettings &store)
{
    if (!pSettingStruct)
        return false;
    const QString sPath = QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("Kelvane", "Choose a File to Open for Import"), ExportImportFolder(store),
        fileFilter());
    if (sPath.isEmpty())
        return false;
    if (!ImportConfigFile(parent, sPath, *pSettingStruct, pPlaylist))
        return false;
    SaveExportImportFolder(store, QFileInfo(sPath).path());
    return true;
}
