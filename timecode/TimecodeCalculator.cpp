#include "timecode/TimecodeCalculator.h"

#include "timecode/Clock.h"
#include "timecode/FrameMath.h"
#include "config/PlacesLayout.h"

namespace {
int now()
{
    return Clock::current().currentTime().msecsSinceStartOfDay();
}
}

TimecodeCalculator::TimecodeCalculator()
    : TimecodeTimer(1)
{
    // Places and frame types arrive through queued connections.
    qRegisterMetaType<SettingStructItem *>("SettingStructItem*");
    qRegisterMetaType<TimeCodeFormat>("TimeCodeFormat");

    const QTime current = Clock::current().currentTime();
    timeStart = current;
    timePause = current;
    stSettingItem = new SettingStructItem;
    SetDefaultItem(stSettingItem);
}

TimecodeCalculator::~TimecodeCalculator()
{
    delete stSettingItem;
    stSettingItem = nullptr;
}

void TimecodeCalculator::setPause(bool bPauseOn)
{
    setPauseAt(bPauseOn, now());
}

void TimecodeCalculator::setPauseAt(bool bPauseOn, int current)
{
    if (bPause == bPauseOn)
        return;
    bPause = bPauseOn;
    if (bPause) {
        timePause = QTime::fromMSecsSinceStartOfDay(current);
    } else {
        // Shift the start by the length of the pause, so the count goes on
        // from the value it stopped at.
        const int paused = FrameMath::msecsTo(timePause.msecsSinceStartOfDay(), current);
        timeStart = QTime::fromMSecsSinceStartOfDay(FrameMath::addMSecs(timeStart.msecsSinceStartOfDay(), paused));
    }
    emit signalChangedPlayPause(bPause, bFreeze);
}

void TimecodeCalculator::startFromTime(const QTime &t)
{
    startFromTimeAt(t.isValid() ? t.msecsSinceStartOfDay() : 0, now());
}

void TimecodeCalculator::startFromTimeAt(int t, int current)
{
    setPauseAt(false, current);
    timeStart = QTime::fromMSecsSinceStartOfDay(FrameMath::addMSecs(current, FrameMath::msecsTo(t, 0)));
}

void TimecodeCalculator::slotChangedFile(SettingStructItem *record, int number)
{
    if (number == SystemTimePlace) {
        // The place number stays: no end code applies to system time.
        bSystemTime = true;
        emit signalChangedFile(SystemTimePlace);
        setPause(false);
    } else if (record && number >= 0 && number < iCountOfPlaces) {
        // Without a record the mode stays as it is: leaving system time
        // unannounced would leave the window showing the wrong mode.
        bSystemTime = false;
        CopyItem(stSettingItem, record);
        emit signalChangedFile(number);
        iFileNumber = number;
        startFromTimeAt(FrameMath::startCodeOf(*stSettingItem), now());
    }
    // Ownership came with the call; an ignored number frees the copy too.
    delete record;
}

void TimecodeCalculator::slotChangedTimeReset()
{
    const QTime current = Clock::current().currentTime();
    timeStart = current;
    // A resume after a reset made in pause starts at 00:00:00:00.
    if (bPause)
        timePause = current;
    emit signalChangedTimeReset();
}

void TimecodeCalculator::slotSendTimecodeTimeOut()
{
    // Runs every millisecond: one clock read, integer arithmetic, one compare.
    const int current = now();
    int t = current;
    if (!bSystemTime) {
        t = FrameMath::elapsedSince(timeStart.msecsSinceStartOfDay(), current);
        if (iFileNumber >= 0 && !bPause && FrameMath::isPastEndCode(t, *stSettingItem)) {
            setPauseAt(true, current);
            iFileNumber = -1;
            if (stSettingItem->ExitsAtEnd)
                emit signalClose();
        }
    }

    const TimeCode value = FrameMath::timeCodeAt(t, iFrameType);
    if (value == stLastTimeCode)
        return;
    stLastTimeCode = value;
    if (!bFreeze && !bPause)
        emit signalSendTimecodeTimeOut(value.Hour, value.Minute, value.Seconds, value.Frame, value.Type);
    emit signalArtnetCheckDmxIn();
}

void TimecodeCalculator::slotChangedFreeze()
{
    bFreeze = !bFreeze;
    emit signalChangedFreeze(bPause, bFreeze);
}

void TimecodeCalculator::slotChangedPlayPause()
{
    setPause(!bPause);
}

void TimecodeCalculator::slotChangedFrames(TimeCodeFormat FrameType)
{
    if (isValidTimeCodeFormat(FrameType))
        iFrameType = FrameType;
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
