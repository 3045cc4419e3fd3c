#include "update/CheckSoftwareUpdate.h"

#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {
const QString VersionPlaceholder = QStringLiteral("$$$VERSION$$$");
}

CheckSoftwareUpdate::CheckSoftwareUpdate(QObject *parent)
    : QObject(parent)
    , networkManager(new QNetworkAccessManager(this))
    , pTimerStart(new QTimer(this))
    , pTimerTimeout(new QTimer(this))
{
    // One timer each, so a new check replaces a pending one instead of
    // running twice.
    pTimerStart->setSingleShot(true);
    pTimerTimeout->setSingleShot(true);
    connect(pTimerStart, &QTimer::timeout, this, &CheckSoftwareUpdate::slotCheckForUpdateIntern);
    connect(pTimerTimeout, &QTimer::timeout, this, &CheckSoftwareUpdate::slotRequestTimedOut);
}

CheckSoftwareUpdate::~CheckSoftwareUpdate()
{
    dropReply();
}

void CheckSoftwareUpdate::setGiveInfoForNoUpdates(bool GiveInfoForNoUpdates)
{
    QMutexLocker locker(&mutex);
    bGiveInfoForNoUpdates = GiveInfoForNoUpdates;
}

void CheckSoftwareUpdate::setMessageTemplate(const QString &MessageTemplate)
{
    QMutexLocker locker(&mutex);
    sMessageTemplate = MessageTemplate;
}

void CheckSoftwareUpdate::setOwnVersion(int iMajor, int iMinor, int iRelease, int iBuild)
{
    QMutexLocker locker(&mutex);
    aiOwnVersion = {iMajor, iMinor, iRelease, iBuild};
}

void CheckSoftwareUpdate::setRequestTimeout(int iMilliseconds)
{
    QMutexLocker locker(&mutex);
    iRequestTimeoutMs = iMilliseconds;
}

void CheckSoftwareUpdate::slotCheckForUpdate(QString WebSite, uint StartDelayInSeconds)
{
    sWebSite = WebSite;
    pTimerStart->start(int(StartDelayInSeconds * 1000u));
}

void CheckSoftwareUpdate::slotCheckForUpdateIntern()
{
    dropReply();
    bDataReceived = false;
    bTimedOut = false;
    stReplyData.clear();

    // The scheme of the address decides: https verifies the certificate and
    // a failed verification ends the reply without data.
    pReply = networkManager->get(QNetworkRequest(QUrl(sWebSite)));
    // Qt stops reading the socket once this much is waiting.
    pReply->setReadBufferSize(UpdateReplyMaximumBytes);
    connect(pReply, &QNetworkReply::finished, this, &CheckSoftwareUpdate::slotHttpFinished);
    connect(pReply, &QIODevice::readyRead, this, &CheckSoftwareUpdate::slotHttpReadyRead);

    int iTimeoutMs = 0;
    {
        QMutexLocker locker(&mutex);
        iTimeoutMs = iRequestTimeoutMs;
    }
    pTimerTimeout->start(iTimeoutMs);
}

void CheckSoftwareUpdate::slotHttpReadyRead()
{
    if (!pReply || sender() != pReply)
        return;
    bDataReceived = true;
    if (!stReplyData.append(pReply->readAll())) {
        // More than any version reply needs: stop the transfer and look at
        // what came.
        pReply->disconnect(this);
        pReply->abort();
        slotHttpFinished();
    }
}

void CheckSoftwareUpdate::slotCancel()
{
    const bool bPending = pTimerStart->isActive() || pReply;
    pTimerStart->stop();
    dropReply();
    bDataReceived = false;
    stReplyData.clear();
    if (bPending)
        emit signalCheckEnded();
}

void CheckSoftwareUpdate::slotHttpFinished()
{
    pTimerTimeout->stop();
    if (!pReply)
        return;
    pReply->disconnect(this);
    reportOutcome(int(pReply->error()), pReply->errorString());
    bDataReceived = false;
    stReplyData.clear();
    emit signalCheckEnded();
}

void CheckSoftwareUpdate::slotRequestTimedOut()
{
    if (!pReply)
        return;
    bTimedOut = true;
    pReply->disconnect(this);
    pReply->abort();
    slotHttpFinished();
}

void CheckSoftwareUpdate::reportOutcome(int iNetworkError, const QString &sErrorString)
{
    // Each of these looks like no connection to the user but wants another
    // remedy: a clock, a proxy or the server's setup.
    if (!bTimedOut) {
        switch (QNetworkReply::NetworkError(iNetworkError)) {
        case QNetworkReply::SslHandshakeFailedError:
            report(tr("No secure connection to the update server could be made, so nothing was asked:\n%1")
                       .arg(sErrorString));
            return;
        case QNetworkReply::TooManyRedirectsError:
            report(tr("The update server redirects the request in a loop; the check was stopped."));
            return;
        case QNetworkReply::InsecureRedirectError:
            report(tr("The update server redirected the request from https to an unencrypted http address; "
                      "the check was stopped."));
            return;
        default:
            break;
        }
    }
    if (bTimedOut || !bDataReceived) {
        report(tr("There is no internet connection available to check for updates!"));
        return;
    }

    VersionNumbers aiOwn;
    QString sTemplate;
    {
        QMutexLocker locker(&mutex);
        aiOwn = aiOwnVersion;
        sTemplate = sMessageTemplate;
    }
    if (const std::optional<VersionNumbers> newer = findNewerVersion(stReplyData.data(), aiOwn)) {
        emit signalViewUpdateRequest(sTemplate.replace(VersionPlaceholder, versionText(*newer)));
        return;
    }
    report(tr("There is no update available!"));
}

// The outcomes other than a newer version reach the user only after a check
// from the menu.
void CheckSoftwareUpdate::report(const QString &sMessage)
{
    bool bReport = false;
    {
        QMutexLocker locker(&mutex);
        bReport = bGiveInfoForNoUpdates;
    }
    if (bReport)
        emit signalViewUpdateRequest(sMessage);
}

void CheckSoftwareUpdate::dropReply()
{
    pTimerTimeout->stop();
    if (!pReply)
        return;
    QNetworkReply *reply = pReply;
    pReply = nullptr;
    // Disconnected first: an aborted earlier check must not report.
    reply->disconnect(this);
    reply->abort();
    delete reply;
}
