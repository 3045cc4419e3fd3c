#include "update/AboutWindowKeeper.h"

#include "update/AboutInfo.h"

#include <QCoreApplication>

AboutWindowKeeper::~AboutWindowKeeper()
{
    // After the event loop a later deletion would never come.
    delete pAboutInfo.data();
}

AboutInfo *AboutWindowKeeper::window() const
{
    return pAboutInfo;
}

void AboutWindowKeeper::show()
{
    if (!pAboutInfo) {
        pAboutInfo = new AboutInfo(QStringLiteral(":/images/kelvane.png"),
                                   QCoreApplication::translate("Kelvane", "Art-Net Version : ")
                                       + QStringLiteral("2016/07/10"),
                                   QString(), nullptr);
    }
    pAboutInfo->setVisible(true);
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
