#include "ui/ConfirmDefaults.h"

#include <QCoreApplication>
#include <QMessageBox>

bool confirmRestoreDefaults(QWidget *parent)
{
    const QString sProgram = QStringLiteral("ArtnetKelvane");
    const QMessageBox::StandardButton answer = QMessageBox::question(
        parent, QCoreApplication::translate("Settings", "Restore defaults - %1").arg(sProgram),
        QCoreApplication::translate("Settings",
                                    "Restore the default settings?\n"
                                    "Every stored setting of %1 is removed: places, playlist, "
                                    "Art-Net and DMX settings. This cannot be undone.")
            .arg(sProgram),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}
