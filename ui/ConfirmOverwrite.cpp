/*
 * Shows one modal Yes/No question and returns the answer; it neither detects the change nor stores
 * anything, so the caller decides when to ask.
 */
#include "ui/ConfirmOverwrite.h"

#include <QCoreApplication>
#include <QMessageBox>

bool confirmOverwriteStoredChanges(QWidget *parent)
{
    const QString sProgram = QStringLiteral("ArtnetKelvane");
    const QMessageBox::StandardButton answer = QMessageBox::question(
        parent, QCoreApplication::translate("Settings", "Settings changed elsewhere - %1").arg(sProgram),
        QCoreApplication::translate("Settings",
                                    "The stored settings were changed since this window opened, by another "
                                    "window or program of %1.\n"
                                    "Replace them with the settings of this window?")
            .arg(sProgram),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Escape or closing the box counts as No, the only button with a rejecting role.
    return answer == QMessageBox::Yes;
}
