#pragma once

#include "base/TimeCode.h"

#include <QObject>

class QTimer;

// Timer-driven worker base. Created in the main thread, moved into a thread
// of its own, started there by the thread's started() and stopped by a
// queued slotStop(), whose stoped() the creator connects to deleteLater().
class TimecodeTimer : public QObject
{
    Q_OBJECT
public:
    explicit TimecodeTimer(int interval);
    ~TimecodeTimer() override;

    int interval() const { return iInterval; }
    virtual bool isTicking() const;

public slots:
    virtual void slotStart();
    virtual void slotStop();
    virtual void slotSendTimecodeTimeOut();

signals:
    void stoped();
    void signalUpdateGui(TimeCode *stTimeCode);

protected:
    QTimer *pTimer = nullptr;
    const int iInterval;
};
