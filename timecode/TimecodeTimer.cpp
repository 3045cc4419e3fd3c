/*
 * Ticks a worker through an optional QTimer whose timeout calls a virtual slot that does nothing
 * here.
 */
#include "timecode/TimecodeTimer.h"

#include <QTimer>

TimecodeTimer::TimecodeTimer(int interval)
    : QObject(nullptr), iInterval(interval)
{
    if (interval <= 0)
        return;
    // As a child, the timer moves along with this object to its thread.
    pTimer = new QTimer(this);
    // On time: a coarse timer may tick 5 % of its interval late.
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
    // Emitted even without a timer, so a subclass that wakes itself also reports its stop.
    emit stoped();
}

void TimecodeTimer::slotSendTimecodeTimeOut()
{
}
