#include "timecode/TimecodeTimer.h"

#include <QTimer>

TimecodeTimer::TimecodeTimer(int interval)
    : QObject(nullptr), iInterval(interval)
{
    pTimer = new QTimer(this);
    // A millisecond tick must not be coalesced by the event dispatcher.
    pTimer->setTimerType(Qt::PreciseTimer);
    pTimer->setSingleShot(false);
    connect(pTimer, &QTimer::timeout, this, &TimecodeTimer::slotSendTimecodeTimeOut, Qt::DirectConnection);
}

TimecodeTimer::~TimecodeTimer()
{
    delete pTimer;
    pTimer = nullptr;
}

bool TimecodeTimer::isTicking() const
{
    return pTimer && pTimer->isActive();
}

void TimecodeTimer::slotStart()
{
    if (pTimer)
        pTimer->start(iInterval);
}

void TimecodeTimer::slotStop()
{
    if (pTimer)
        pTimer->stop();
    emit stoped();
}

void TimecodeTimer::slotSendTimecodeTimeOut()
{
}
