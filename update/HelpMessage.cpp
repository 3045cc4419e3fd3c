/*
 * Supplies the online help link and the message box around it; the link is expected as finished
 * HTML, so it goes into the translated text without escaping.
 */
#include "update/HelpMessage.h"

#include "base/Version.h"
#include "update/UpdateLinks.h"

#include <QCoreApplication>
#include <QMessageBox>

QString helpLink()
{
    return KelvaneVersion::htmlLink(UpdateLinks::HelpPath);
}

void showHelpMessage(QWidget *pParent, const QString &sHelpLink)
{
    // Texts of the main window, which shows the message.
    QMessageBox::information(
        pParent, QCoreApplication::translate("Kelvane", "Help"),
        QCoreApplication::translate("Kelvane", "<b>Help</b><br>Please use the online help on the website:<br>%1")
            .arg(sHelpLink),
        QMessageBox::Ok);
}
