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
                                    "Every stored setting of %1 is removed: the places with their names, the "
                                    "playlist, the Art-Net, DMX and OSC settings, the frame rate at start, the count "
                                    "of places and places per line (from the next start), the display choice and the "
                                    "folder of the last export or import. This cannot be undone.")
            .arg(sProgram),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}
