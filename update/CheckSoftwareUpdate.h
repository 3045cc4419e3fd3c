#pragma once

#include "update/UpdateReply.h"

#include <QMutex>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Asks the maker's web site for the newest version. Lives in a low-priority
// thread of its own; the owner hands it the message template, its own
// version and the report flag through the setters (any thread) and starts a
// check with slotCheckForUpdate (queued).
//
// A reply is read up to UpdateReplyMaximumBytes and looked at once, when it
// has finished. A request that has not finished within the request timeout
// is aborted and counts as no connection. A failed TLS check, a redirect
// loop and a redirect from https to http are reported as what they are.
class CheckSoftwareUpdate : public QObject
{
    Q_OBJECT
public:
    explicit CheckSoftwareUpdate(QObject *parent = nullptr);
    ~CheckSoftwareUpdate() override;

    static constexpr int DefaultRequestTimeoutMs = 20000;

    void setGiveInfoForNoUpdates(bool GiveInfoForNoUpdates);
    void setMessageTemplate(const QString &MessageTemplate);
    void setOwnVersion(int iMajor, int iMinor, int iRelease, int iBuild);
    void setRequestTimeout(int iMilliseconds);

signals:
    // A finished message for the user.
    void signalViewUpdateRequest(QString MessageUpdateCheckInfo);
    // A check ended, reported or not (also when cancelled), after its message.
    void signalCheckEnded();

public slots:
    void slotCheckForUpdate(QString WebSite, uint StartDelayInSeconds);
    // Drops a pending or running check; nothing is reported.
    void slotCancel();

private slots:
    void slotCheckForUpdateIntern();
    void slotHttpFinished();
    void slotHttpReadyRead();
    void slotRequestTimedOut();

private:
    void dropReply();
    void report(const QString &sMessage);
    void reportOutcome(int iNetworkError, const QString &sErrorString);

    // Guards the three values the owner sets from its thread.
    mutable QMutex mutex;
    bool bGiveInfoForNoUpdates = false;
    bool bDataReceived = false;
    QNetworkAccessManager *networkManager = nullptr;
    QNetworkReply *pReply = nullptr;
    QString sMessageTemplate;
    QString sWebSite;
    VersionNumbers aiOwnVersion{0, 0, 0, 0};

    UpdateReplyBuffer stReplyData;
    bool bTimedOut = false;
    int iRequestTimeoutMs = DefaultRequestTimeoutMs;
    QTimer *pTimerStart = nullptr;
    QTimer *pTimerTimeout = nullptr;
};
