#pragma once

#include "base/PlaceCode.h"
#include "config/SettingStruct.h"
#include "base/TimeCode.h"
#include "timecode/TimeCodeSinks.h"
#include "timecode/TimecodeTimer.h"
#include "timecode/WakeTimer.h"

#include <atomic>
#include <memory>

// The clock of the system and the one owner of the frame grid. It works out
// the time code of its mode (system time, a place, or the free counter) on a
// grid in exact time: frame n of a rate begins n periods after the start of
// 00:00:00:00, to the nanosecond (FrameMath). Once started it sleeps until
// the value next changes (the next frame, or the end code) and wakes there
// on an absolute timer; every command re-aims that timer. It owns pause,
// freeze, the active place with its end code, and the frame-rate type.
//
// "30 Drop" counts 30000/1001 frames a second in every mode and labels them
// drop-frame; system time labels the frames since midnight so.
//
// System time follows the computer's clock; a place and the free counter
// count on the monotonic clock, so setting the computer's clock or a
// daylight-saving change does not move them.
//
// Every new frame goes to its sinks (the outputs: Art-Net, the display's
// hand-over, MIDI time code, LTC) in its thread, the moment the frame
// begins, as a tick that carries the frame's place on the grid and its
// instant, in the order they were added, with the transport events before
// it (TimeCodeSinks). The signals tell the front ends the state.
//
// Lives in a thread of its own; every slot runs there. Before that thread
// starts, the creator may call addSink, slotChangedFrames, setPause and
// slotChangedTimeReset directly.
class TimecodeCalculator : public TimecodeTimer
{
    Q_OBJECT
public:
    // System time, as place numbers travel through the program.
    static constexpr int SystemTimePlace = PlaceCode::SystemTime;

    explicit TimecodeCalculator(bool bVerbose = false);
    ~TimecodeCalculator() override;

    // Emits signalChangedPlayPause only when the state changes. On resume the
    // place or free-counter time code continues from where it stopped.
    void setPause(bool bPauseOn);
    // Ends any pause and makes the count stand at the time t now: the time
    // code reads t, at drop-frame the label of the frame at t.
    void startFromTime(const QTime &t);
    // Before the thread starts, or in it.
    void addSink(std::shared_ptr<TimeCodeSink> sink) { sinks.add(std::move(sink)); }
    void removeSink(const std::shared_ptr<TimeCodeSink> &sink) { sinks.remove(sink); }
    // Whether slotStart asks for real-time scheduling of the calling thread
    // (on by default).
    void setRealtimeScheduling(bool bOn) { bRealtimeScheduling = bOn; }

    bool isPaused() const { return bPause; }
    bool isFrozen() const { return bFreeze; }
    bool isSystemTime() const { return bSystemTime; }
    int frameType() const { return iFrameType; }
    int fileNumber() const { return iFileNumber; }
    TimeCode lastTimeCode() const { return stLastTimeCode; }
    const SettingStructItem &settingItem() const { return *stSettingItem; }
    // The monotonic instant that reads 00:00:00.000 in place and
    // free-counter modes.
    qint64 monotonicStart() const { return iMonotonicStart; }
    bool isTicking() const override { return pWakeTimer != nullptr; }

public slots:
    // Takes ownership of stSettingItem and deletes it, whatever the number.
    void slotChangedFile(SettingStructItem *stSettingItem, int iFileNumber);
    void slotChangedTimeReset();
    // Leaves system time and the place (no end code applies) and counts on
    // from this code, frames at the current rate, as a place start does.
    // Fields out of range (a frame 25 at 25 fps) do nothing; a label that
    // drop-frame leaves out starts at the next one that exists.
    void slotGotoTimeCode(quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame);
    // Works out the value now and aims the wake-up at its next change.
    void slotSendTimecodeTimeOut() override;
    void slotChangedFreeze();
    void slotChangedPlayPause();
    void slotChangedFrames(TimeCodeFormat FrameType);
    void slotChangedFrame24();
    void slotChangedFrame25();
    void slotChangedFrame30();
    void slotChangedFrame30Drop();
    // In the calculator's thread: real-time scheduling, the wake timer and
    // the first value.
    void slotStart() override;
    void slotStop() override;

signals:
    void signalChangedPlayPause(bool bPause, bool bFreeze);
    void signalChangedFreeze(bool bPause, bool bFreeze);
    void signalChangedFile(int iFileNumber);
    void signalChangedTimeReset();
    // The running place passed its end code; the pause follows.
    void signalEndCodeReached(int iFileNumber);
    // A new value was worked out (held or not): about once a frame.
    void signalArtnetCheckDmxIn();
    void signalClose();

protected:
    // The per-frame signal goes out only once something has listened; an
    // emit nobody hears, every frame, walks cold meta-object data.
    void connectNotify(const QMetaMethod &signal) override;

private:
    // Take the monotonic time already read, so a tick reads the clock once.
    void setPauseAt(bool bPauseOn, qint64 now);
    // t: nanoseconds of the count.
    void startFromTimeAt(qint64 t, qint64 now);
    // The state changed under the wake-up: work the value out again at once.
    void wakeNow();
    void armWakeUp(ClockBase base, qint64 readAt, qint64 nanosToChange);
    // Frames to the sinks while the output runs, Paused once when it holds.
    void feedSinks(const TimeCode &value, int frame, ClockBase base, qint64 readAt, qint64 nanosOfDay);

    const bool bVerbose;
    bool bRealtimeScheduling = true;
    int iFrameType = Fps24;
    bool bSystemTime = false;
    bool bFreeze = false;
    bool bPause = false;
    // The last value worked out, sent or not; after a start none, so that
    // the start's own frame goes out.
    TimeCode stLastTimeCode;
    qint64 iMonotonicStart = 0; // nanoseconds on the monotonic clock
    qint64 iMonotonicPause = 0;
    int iFileNumber = -1;
    SettingStructItem *stSettingItem = nullptr;
    std::unique_ptr<WakeTimer> pWakeTimer;
    TimeCodeSinks sinks;
    quint64 iCommands = 0; // counts the commands that re-aim the wake-up
    // Set from the connecting thread, never cleared.
    std::atomic<bool> bDmxCheckHeard{false};
};
