#pragma once

#include "config/PlaceCode.h"
#include "config/SettingStruct.h"
#include "timecode/TimeCode.h"
#include "timecode/TimecodeTimer.h"

#include <QTime>

// The clock of the system. Every millisecond it works out the time code of
// its mode (system time, a place, or the free counter) and emits it only
// when it differs from the last value. It owns pause, freeze, the active
// place with its end code, and the frame-rate type.
//
// Lives in a thread of its own; every slot runs there. Before that thread
// starts, the creator may call slotChangedFrames, setPause and
// slotChangedTimeReset directly.
class TimecodeCalculator : public TimecodeTimer
{
    Q_OBJECT
public:
    // System time, as place numbers travel through the program.
    static constexpr int SystemTimePlace = PlaceCode::SystemTime;

    TimecodeCalculator();
    ~TimecodeCalculator() override;

    // Emits signalChangedPlayPause only when the state changes. On resume the
    // place or free-counter time code continues from where it stopped.
    void setPause(bool bPauseOn);
    // Ends any pause and makes the time code read t now.
    void startFromTime(const QTime &t);

    bool isPaused() const { return bPause; }
    bool isFrozen() const { return bFreeze; }
    bool isSystemTime() const { return bSystemTime; }
    int frameType() const { return iFrameType; }
    int fileNumber() const { return iFileNumber; }
    TimeCode lastTimeCode() const { return stLastTimeCode; }
    const SettingStructItem &settingItem() const { return *stSettingItem; }
    // The moment that reads 00:00:00.000 in place and free-counter modes.
    QTime startMoment() const { return timeStart; }

public slots:
    // Takes ownership of stSettingItem and deletes it, whatever the number.
    void slotChangedFile(SettingStructItem *stSettingItem, int iFileNumber);
    void slotChangedTimeReset();
    void slotSendTimecodeTimeOut() override;
    void slotChangedFreeze();
    void slotChangedPlayPause();
    void slotChangedFrames(TimeCodeFormat FrameType);
    void slotChangedFrame24();
    void slotChangedFrame25();
    void slotChangedFrame30();
    void slotChangedFrame30Drop();

signals:
    void signalChangedPlayPause(bool bPause, bool bFreeze);
    void signalChangedFreeze(bool bPause, bool bFreeze);
    void signalChangedFile(int iFileNumber);
    void signalChangedTimeReset();
    void signalSendTimecodeTimeOut(quint8 Hour, quint8 Minute, quint8 Sec, quint8 Frame, quint8 Type);
    void signalArtnetCheckDmxIn();
    void signalClose();

private:
    // Both take the time already read, so a tick reads the clock only once.
    void setPauseAt(bool bPauseOn, int now);
    void startFromTimeAt(int t, int now);

    int iFrameType = Fps24;
    bool bSystemTime = false;
    bool bFreeze = false;
    bool bPause = false;
    TimeCode stLastTimeCode;
    QTime timeStart;
    QTime timePause;
    int iFileNumber = -1;
    SettingStructItem *stSettingItem = nullptr;
};
