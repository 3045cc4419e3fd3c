#include "update/UpdateCheckController.h"

#include "base/Version.h"
#include "config/SettingsStoreWrite.h"
#include "timecode/Clock.h"
#include "update/CheckSoftwareUpdate.h"
#include "update/UpdateLinks.h"
#include "update/UpdateSchedule.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>
#include <QUrl>
#include <QWidget>

namespace {
// The automatic check waits until start-up has settled.
constexpr uint AutomaticCheckDelaySeconds = 30;
// Aborting a reply takes no time; this only bounds a stuck network stack.
constexpr unsigned long StopWaitMs = 3000;
}

UpdateCheckController::UpdateCheckController(QWidget *pParentWindow, const QString &sWebAddress)
    : QObject(pParentWindow)
    , pParentWindow(pParentWindow)
    , sWebAddress(sWebAddress)
    , iRequestTimeoutMs(CheckSoftwareUpdate::DefaultRequestTimeoutMs)
{
}

UpdateCheckController::~UpdateCheckController()
{
    stop();
}

QString UpdateCheckController::defaultWebAddress()
{
    return QString::fromLatin1(KelvaneVersion::WebAddress);
}

QString UpdateCheckController::updateCheckAddress() const
{
    return sWebAddress + QString::fromLatin1(UpdateLinks::CheckPath);
}

void UpdateCheckController::setRequestTimeout(int iMilliseconds)
{
    iRequestTimeoutMs = iMilliseconds;
    if (pCheckSoftwareUpdate)
        pCheckSoftwareUpdate->setRequestTimeout(iMilliseconds);
}

void UpdateCheckController::checkAtStart(bool bNoUpdateCheck)
{
    if (!bNoUpdateCheck)
        CheckForSoftwareUpdate(false);
}

void UpdateCheckController::CheckForSoftwareUpdate()
{
    CheckForSoftwareUpdate(true);
}

void UpdateCheckController::CheckForSoftwareUpdate(bool GiveInfoForNoUpdates)
{
    {
        const QDate today = Clock::current().currentDateTime().date();
        bool bClaimed = false;
        // A store that cannot take the date is reported, but the check runs:
        // the date only spaces out the automatic checks.
        ReportStoreWrite(WriteSettingsStore([&bClaimed, today, GiveInfoForNoUpdates](QSettings &store) {
            bClaimed = claimUpdateCheck(store, today, !GiveInfoForNoUpdates);
        }));
        if (!bClaimed)
            return;
    }

    if (!pCheckSoftwareUpdate)
        createChecker();

    if (GiveInfoForNoUpdates)
        pCheckSoftwareUpdate->setGiveInfoForNoUpdates(true);
    const QString sUpdateLink = QStringLiteral("<a href=\"%1\">%2</a>")
                                    .arg((sWebAddress + QString::fromLatin1(UpdateLinks::ViewPath)
                                                            .arg(KelvaneVersion::Major)
                                                            .arg(KelvaneVersion::Minor)
                                                            .arg(KelvaneVersion::Release)
                                                            .arg(KelvaneVersion::Build))
                                             .toHtmlEscaped(),
                                         sWebAddress.toHtmlEscaped());
    // The user sees this and the box's title as the main window's texts.
    pCheckSoftwareUpdate->setMessageTemplate(
        QCoreApplication::translate(
            "Kelvane", "<center>A new version %1 is available!</b><br>Download the update here :<br>%2</center>")
            .arg(QStringLiteral("$$$VERSION$$$"), sUpdateLink));
    pCheckSoftwareUpdate->setOwnVersion(KelvaneVersion::Major, KelvaneVersion::Minor, KelvaneVersion::Release,
                                        KelvaneVersion::Build);

    if (GiveInfoForNoUpdates)
        showProgress();
    emit signalCheckForUpdate(updateCheckAddress(), GiveInfoForNoUpdates ? 0 : AutomaticCheckDelaySeconds);
}

// A check against a network that never answers takes its whole timeout:
// the user sees that it runs and may stop it.
QProgressDialog *UpdateCheckController::progress() const
{
    return pProgress;
}

void UpdateCheckController::showProgress()
{
    if (!pProgress) {
        pProgress = new QProgressDialog(pParentWindow);
        pProgress->setObjectName(QStringLiteral("updateCheckProgress"));
        pProgress->setWindowTitle(QCoreApplication::translate("Kelvane", "Check for Updates"));
        pProgress->setCancelButtonText(QCoreApplication::translate("Kelvane", "Cancel"));
        pProgress->setRange(0, 0); // no steps to count: a busy bar
        pProgress->setMinimumDuration(0);
        pProgress->setAutoClose(false);
        pProgress->setAutoReset(false);
        // The show goes on meanwhile: the main window stays usable.
        pProgress->setWindowModality(Qt::NonModal);
        connect(pProgress, &QProgressDialog::canceled, this, [this] {
            if (pCheckSoftwareUpdate)
                QMetaObject::invokeMethod(pCheckSoftwareUpdate, &CheckSoftwareUpdate::slotCancel, Qt::QueuedConnection);
            closeProgress();
        });
    }
    pProgress->setLabelText(QCoreApplication::translate("Kelvane", "Checking for updates at %1 ...")
                                .arg(QUrl(sWebAddress).host()));
    pProgress->show();
    pProgress->raise();
}

void UpdateCheckController::closeProgress()
{
    if (!pProgress)
        return;
    QProgressDialog *progress = pProgress;
    pProgress = nullptr;
    progress->disconnect(this);
    progress->hide();
    progress->deleteLater();
}

void UpdateCheckController::createChecker()
{
    pCheckSoftwareUpdate = new CheckSoftwareUpdate;
    pCheckSoftwareUpdate->setRequestTimeout(iRequestTimeoutMs);
    pThreadCheckSoftwareUpdate = new QThread;
    pThreadCheckSoftwareUpdate->setObjectName(QStringLiteral("CheckSoftwareUpdate"));
    pCheckSoftwareUpdate->moveToThread(pThreadCheckSoftwareUpdate);

    connect(pCheckSoftwareUpdate, &CheckSoftwareUpdate::signalViewUpdateRequest, this,
            &UpdateCheckController::slotMessageUpdateCheckMessage);
    connect(pCheckSoftwareUpdate, &CheckSoftwareUpdate::signalCheckEnded, this, &UpdateCheckController::closeProgress);
    // Direct: the window may be waiting for the thread's end, so the quit
    // must not queue behind it.
    connect(pCheckSoftwareUpdate, &QObject::destroyed, pThreadCheckSoftwareUpdate, &QThread::quit,
            Qt::DirectConnection);
    connect(this, &UpdateCheckController::signalCheckForUpdate, pCheckSoftwareUpdate,
            &CheckSoftwareUpdate::slotCheckForUpdate);
    pThreadCheckSoftwareUpdate->start(QThread::LowPriority);
}

void UpdateCheckController::stop()
{
    closeProgress();
    if (!pCheckSoftwareUpdate)
        return;
    CheckSoftwareUpdate *checker = pCheckSoftwareUpdate;
    QThread *thread = pThreadCheckSoftwareUpdate;
    pCheckSoftwareUpdate = nullptr;
    pThreadCheckSoftwareUpdate = nullptr;

    // Nothing reaches the user after this, even from a reply in flight.
    disconnect(checker, nullptr, this, nullptr);
    disconnect(this, nullptr, checker, nullptr);
    // Deleted in its own thread, which aborts a running reply; its end
    // quits the thread.
    checker->deleteLater();
    if (thread->wait(StopWaitMs)) {
        delete thread;
    } else {
        // Never block the window's close on the network: the thread ends
        // and deletes itself whenever the network stack lets go.
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        if (thread->isFinished())
            thread->deleteLater();
    }
}

void UpdateCheckController::slotMessageUpdateCheckMessage(QString sMessageUpdateInfo)
{
    // A message already on its way from a checker that was stopped since.
    if (sender() && sender() != pCheckSoftwareUpdate)
        return;
    closeProgress();
    QMessageBox::information(pParentWindow, QCoreApplication::translate("Kelvane", "Check for Updates"),
                             sMessageUpdateInfo, QMessageBox::Ok);
}
