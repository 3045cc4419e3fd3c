#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CheckSoftwareUpdate;
class QProgressDialog;
class QThread;
class QWidget;

// The main window's side of the update check: decides whether to check,
// owns the checker and its low-priority thread (created by the first check,
// reused after), and shows the outcome in a message box over the window.
class UpdateCheckController : public QObject
{
    Q_OBJECT
public:
    // sWebAddress is the maker's web address ending in '/'; the update-check
    // path and query follow it.
    explicit UpdateCheckController(QWidget *pParentWindow, const QString &sWebAddress = defaultWebAddress());
    ~UpdateCheckController() override;

    static QString defaultWebAddress();
    // The address asked: the web address followed by the update-check path.
    QString updateCheckAddress() const;

    // Ends the checker and its thread, waiting a bounded time; a check
    // running then is aborted and reports nothing.
    void stop();

    // Tests point the checks at a server of their own.
    void setWebAddress(const QString &sAddress) { sWebAddress = sAddress; }

    // Tests use a short one; the product keeps the checker's default.
    void setRequestTimeout(int iMilliseconds);

    CheckSoftwareUpdate *checker() const { return pCheckSoftwareUpdate; }
    // Shown while a check from the menu runs; null otherwise.
    QProgressDialog *progress() const;

signals:
    void signalCheckForUpdate(QString WebSite, uint DelayInSeconds);

public slots:
    // At start: the automatic check, unless the start options said
    // noupdatecheck.
    void checkAtStart(bool bNoUpdateCheck);
    // The menu's check (Ctrl+U): every outcome is reported.
    void CheckForSoftwareUpdate();
    void CheckForSoftwareUpdate(bool GiveInfoForNoUpdates);
    void slotMessageUpdateCheckMessage(QString sMessageUpdateInfo);

private:
    void createChecker();
    void showProgress();
    void closeProgress();

    QPointer<QWidget> pParentWindow;
    QString sWebAddress;
    int iRequestTimeoutMs;
    CheckSoftwareUpdate *pCheckSoftwareUpdate = nullptr;
    QThread *pThreadCheckSoftwareUpdate = nullptr;
    QPointer<QProgressDialog> pProgress;
};
