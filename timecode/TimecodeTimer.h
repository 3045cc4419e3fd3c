#pragma once

#include <QObject>

class QTimer;

// Worker base. Created in the main thread, moved into a thread of its own,
// started there by the thread's started() and stopped by a queued
// slotStop(), whose stoped() the creator connects to deleteLater(). With an
// interval it ticks on a periodic timer (the playlist); without one it has
// no timer and wakes itself (the calculator, on its wake timer).
class TimecodeTimer : public QObject
{
    Q_OBJECT
public:
    // interval: milliseconds between ticks; 0 for none.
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

protected:
    QTimer *pTimer = nullptr;
    const int iInterval;
};
