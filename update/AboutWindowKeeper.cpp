#include "update/AboutWindowKeeper.h"

#include "update/AboutInfo.h"

#include <QCoreApplication>
#include <QWidget>

AboutWindowKeeper::~AboutWindowKeeper()
{
    // After the event loop a later deletion would never come.
    delete pAboutInfo.data();
}

AboutInfo *AboutWindowKeeper::window() const
{
    return pAboutInfo;
}

void AboutWindowKeeper::show(QWidget *pAnchor)
{
    if (!pAboutInfo) {
        pAboutInfo = new AboutInfo(QStringLiteral(":/images/kelvane.png"),
                                   QCoreApplication::translate("Kelvane", "Art-Net Version : ")
                                       + QStringLiteral("2016/07/10"),
                                   QString(), nullptr);
    }
    // Over the window it was asked from, not in a corner of the screen; a
    // window already shown stays where the user put it.
    if (pAnchor && !pAboutInfo->isVisible()) {
        pAboutInfo->adjustSize();
        const QRect frame = pAnchor->frameGeometry();
        pAboutInfo->move(frame.center() - QPoint(pAboutInfo->width() / 2, pAboutInfo->height() / 2));
    }
    pAboutInfo->setVisible(true);
    pAboutInfo->raise();
    pAboutInfo->activateWindow();
}

void AboutWindowKeeper::discard()
{
    if (!pAboutInfo)
        return;
    AboutInfo *window = pAboutInfo;
    pAboutInfo = nullptr;
    window->hide();
    window->deleteLater();
}
