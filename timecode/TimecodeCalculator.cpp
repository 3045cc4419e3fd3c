#include "timecode/TimecodeCalculator.h"

#include "base/FrameMath.h"
#include "base/StandardOutput.h"
#include "config/PlacesLayout.h"
#include "timecode/Clock.h"
#include "timecode/PlaceTimes.h"
#include "timecode/RealtimeScheduling.h"

#include <QMetaMethod>

namespace {
qint64 monotonicNow()
{
    return Clock::current().monotonicNanos();
}

// Differs from every value the calculator works out.
TimeCode noTimeCode()
{
    TimeCode value;
    value.Type = 0xFF;
    return value;
}
}

// No periodic timer: the wake timer drives it.
TimecodeCalculator::TimecodeCalculator(bool bVerbose)
    : TimecodeTimer(0), bVerbose(bVerbose)
{
    // Places and frame types arrive through queued connections.
    qRegisterMetaType<SettingStructItem *>("SettingStructItem*");
    qRegisterMetaType<TimeCodeFormat>("TimeCodeFormat");

    iMonotonicStart = iMonotonicPause = monotonicNow();
    stLastTimeCode = noTimeCode();
    stSettingItem = new SettingStructItem;
    SetDefaultItem(stSettingItem);
}

TimecodeCalculator::~TimecodeCalculator()
{
    delete stSettingItem;
    stSettingItem = nullptr;
}

void TimecodeCalculator::slotStart()
{
    if (bRealtimeScheduling) {
        const RealtimeScheduling::Outcome outcome = RealtimeScheduling::requestForCurrentThread();
        if (bVerbose)
            queueVerboseLine(RealtimeScheduling::describe("calculator", outcome)); // never waits on stdout
    }
    pWakeTimer = Clock::current().createWakeTimer();
    pWakeTimer->setCallback([this] { slotSendTimecodeTimeOut(); });
    slotSendTimecodeTimeOut();
}

void TimecodeCalculator::slotStop()
{
    pWakeTimer.reset();
    TimecodeTimer::slotStop();
}

void TimecodeCalculator::setPause(bool bPauseOn)
{
    setPauseAt(bPauseOn, monotonicNow());
    wakeNow();
}

void TimecodeCalculator::setPauseAt(bool bPauseOn, qint64 current)
{
    if (bPause == bPauseOn)
        return;
    bPause = bPauseOn;
    if (bPause) {
        iMonotonicPause = current;
    } else {
        // Shift the start by the length of the pause, so the count goes on
        // from the value it stopped at, and send that value again: one
        // worked out in the pause never went out.
        iMonotonicStart += current - iMonotonicPause;
        stLastTimeCode = noTimeCode();
    }
    emit signalChangedPlayPause(bPause, bFreeze);
}

void TimecodeCalculator::startFromTime(const QTime &t)
{
    startFromTimeAt(t.isValid() ? t.msecsSinceStartOfDay() * FrameMath::NanosPerMSec : 0, monotonicNow());
    wakeNow();
}

void TimecodeCalculator::startFromTimeAt(qint64 t, qint64 current)
{
    sinks.locate();
    setPauseAt(false, current);
    iMonotonicStart = current - t;
    // The first frame goes out even when it equals the last value.
    stLastTimeCode = noTimeCode();
}

void TimecodeCalculator::slotChangedFile(SettingStructItem *record, int number)
{
    if (number == SystemTimePlace) {
        // The place number stays: no end code applies to system time.
        bSystemTime = true;
        sinks.locate();
        stLastTimeCode = noTimeCode();
        emit signalChangedFile(SystemTimePlace);
        setPauseAt(false, monotonicNow());
        wakeNow();
    } else if (record && number >= 0 && number < iCountOfPlaces) {
        // Without a record the mode stays as it is: leaving system time
        // unannounced would leave the window showing the wrong mode.
        bSystemTime = false;
        CopyItem(stSettingItem, record);
        emit signalChangedFile(number);
        iFileNumber = number;
        startFromTimeAt(PlaceTimes::startOf(*stSettingItem, iFrameType), monotonicNow());
        wakeNow();
    }
    // Ownership came with the call; an ignored number frees the copy too.
    delete record;
}

void TimecodeCalculator::slotChangedTimeReset()
{
    const qint64 current = monotonicNow();
    iMonotonicStart = current;
    // A resume after a reset made in pause starts at 00:00:00:00.
    if (bPause)
        iMonotonicPause = current;
    // System time goes on as it was.
    if (!bSystemTime)
        sinks.locate();
    stLastTimeCode = noTimeCode();
    emit signalChangedTimeReset();
    wakeNow();
}

void TimecodeCalculator::slotGotoTimeCode(quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame)
{
    // At drop-frame a label that is left out goes to the next that exists.
    const qint64 start = FrameMath::timeOfLabel(iFrameType, Hour, Minute, Seconds, Frame);
    if (start < 0)
        return;
    bSystemTime = false;
    iFileNumber = -1;
    emit signalChangedFile(PlaceCode::None);
    startFromTimeAt(start, monotonicNow());
    wakeNow();
}

void TimecodeCalculator::slotSendTimecodeTimeOut()
{
    // One clock read, integer arithmetic, one compare.
    const Clock &clock = Clock::current();
    ClockBase base = ClockBase::Monotonic;
    qint64 readAt = 0;
    qint64 nanosOfDay = 0;
    qint64 dayNanos = FrameMath::NanosPerDay;
    qint64 endNanos = -1;
    if (bSystemTime) {
        const WallTime wall = clock.wallTime();
        base = ClockBase::Wall;
        readAt = wall.iEpochNanos;
        nanosOfDay = wall.iLocalNanosOfDay;
    } else {
        // A count wraps after the day's last label, at drop-frame 86.4 ms
        // before the clock's day is over.
        readAt = clock.monotonicNanos();
        dayNanos = FrameMath::countedDayNanos(iFrameType);
        nanosOfDay = FrameMath::elapsedNanosSince(iMonotonicStart, readAt, dayNanos);
        if (iFileNumber >= 0 && !bPause) {
            if (PlaceTimes::isPastEnd(nanosOfDay, *stSettingItem, iFrameType)) {
                emit signalEndCodeReached(iFileNumber);
                setPauseAt(true, readAt);
                iFileNumber = -1;
                if (stSettingItem->ExitsAtEnd)
                    emit signalClose();
            } else {
                endNanos = PlaceTimes::endOf(*stSettingItem, iFrameType);
            }
        }
    }

    const quint64 commandsBefore = iCommands;
    const int frame = FrameMath::frameShownAt(iFrameType, nanosOfDay);
    const TimeCode value = FrameMath::labelOf(iFrameType, frame);
    const bool bChanged = value != stLastTimeCode;
    // The outputs first: the signal wakes nobody on the way to the wire.
    feedSinks(value, frame, base, readAt, nanosOfDay);
    if (bChanged) {
        stLastTimeCode = value;
        if (bDmxCheckHeard.load(std::memory_order_relaxed))
            emit signalArtnetCheckDmxIn();
    }
    // A command from a directly connected receiver has aimed the timer anew.
    if (iCommands == commandsBefore)
        armWakeUp(base, readAt, FrameMath::nanosToNextChange(iFrameType, nanosOfDay, endNanos, dayNanos));
}

void TimecodeCalculator::feedSinks(const TimeCode &value, int frame, ClockBase base, qint64 readAt,
                                   qint64 nanosOfDay)
{
    if (sinks.isEmpty())
        return;
    // Sinks count on the monotonic clock, whatever the mode reads.
    const auto monotonicRead = [&] { return base == ClockBase::Monotonic ? readAt : monotonicNow(); };
    if (bFreeze || bPause) {
        if (!sinks.isHeld())
            sinks.hold(monotonicRead());
        return;
    }
    // Running again, the value it runs from goes out at once; a reset of
    // system time sends nothing twice.
    // At drop-frame the day's last label is held past its frame: it began
    // longer than a frame ago.
    if (sinks.wants(value)) {
        const qint64 sinceStart = nanosOfDay - FrameMath::frameStart(iFrameType, frame);
        sinks.frame(FrameTick{value, frame, monotonicRead() - sinceStart, framePeriodOf(iFrameType)});
    }
}

void TimecodeCalculator::armWakeUp(ClockBase base, qint64 readAt, qint64 nanosToChange)
{
    if (!pWakeTimer)
        return;
    pWakeTimer->armAt(base, readAt + nanosToChange);
    // The wall clock set back between the read and the arming would hold the
    // timer too long, and only a setting after the arming cancels it.
    if (base == ClockBase::Wall) {
        const qint64 now = Clock::current().wallTime().iEpochNanos;
        if (now < readAt)
            pWakeTimer->armAt(base, now);
    }
}

void TimecodeCalculator::wakeNow()
{
    ++iCommands;
    if (!pWakeTimer)
        return;
    const Clock &clock = Clock::current();
    if (bSystemTime)
        pWakeTimer->armAt(ClockBase::Wall, clock.wallTime().iEpochNanos);
    else
        pWakeTimer->armAt(ClockBase::Monotonic, clock.monotonicNanos());
}

void TimecodeCalculator::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&TimecodeCalculator::signalArtnetCheckDmxIn))
        bDmxCheckHeard.store(true, std::memory_order_relaxed);
}

void TimecodeCalculator::slotChangedFreeze()
{
    bFreeze = !bFreeze;
    emit signalChangedFreeze(bPause, bFreeze);
    // The sinks hold, or go on from the value now, at once.
    wakeNow();
}

void TimecodeCalculator::slotChangedPlayPause()
{
    setPause(!bPause);
}

void TimecodeCalculator::slotChangedFrames(TimeCodeFormat FrameType)
{
    if (isValidTimeCodeFormat(FrameType)) {
        iFrameType = FrameType;
        wakeNow();
    }
}

void TimecodeCalculator::slotChangedFrame24()
{
    slotChangedFrames(Fps24);
}

void TimecodeCalculator::slotChangedFrame25()
{
    slotChangedFrames(Fps25);
}

void TimecodeCalculator::slotChangedFrame30()
{
    slotChangedFrames(Fps30);
}

void TimecodeCalculator::slotChangedFrame30Drop()
{
    slotChangedFrames(Fps30Drop);
}
