#pragma once

#include "base/TimeCodeSink.h"
#include "timecode/FrameFollowingWake.h"
#include "timecode/TimeCodeRing.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

class DescriptorWatch;

// Carries the calculator's values and its once-a-frame remote-control check
// to the thread that shows them, in order. Waking another thread costs the
// thread that does it more than computing and sending a frame, so the
// calculator does not: handing a value over is a few atomic operations.
//
// While frames flow, the receiving thread wakes itself a little after each
// frame's instant, on a periodic kernel timer that follows the frames' due
// instants and is armed anew only when they move (a new rate, a jump, the
// wall clock slewed); it stops after two wakes that find nothing (a pause).
// Where that wake does not come soon enough after a value (none is set, the
// calculator woke late, or the value came with no due instant), handing the
// value over arms a second kernel timer that wakes the receiving thread a
// moment later, when the calculator is asleep again. Where there are no
// such timers, the hand-over posts to the receiving thread at once.
//
// Its writing side is one of the calculator's sinks.
class TimeCodeHandOver : public QObject
{
    Q_OBJECT
public:
    enum class Wake {
        Timer, // a timerfd where there is one, else Queued
        Queued // a queued call, at once
    };

    // The writing side; any one thread at a time. It may outlive the
    // hand-over: what it hands over then goes nowhere.
    class Channel : public TimeCodeSink
    {
    public:
        ~Channel() override;
        void publish(const TimeCode &value);
        void requestCheck();

        // Every frame goes over; the receiving side follows the transport
        // from the calculator's reports.
        void frame(const FrameTick &tick) override;

        // Wakes this side has armed or posted for the receiver.
        quint64 wakesSent() const { return iWakesSent.load(std::memory_order_relaxed); }

    private:
        friend class TimeCodeHandOver;
        void wakeReceiver();

        TimeCodeRing ring;
        std::atomic<bool> checkDue{false};
        std::atomic<bool> wakePending{false};
        // The newest frame's due instant, 0 for none (monotonic nanoseconds),
        // and its grid's period to the nearest nanosecond.
        std::atomic<std::int64_t> lastDueNanos{0};
        std::atomic<std::int64_t> lastPeriodNanos{0};
        // The receiver's own next wake, 0 for none: published before the
        // receiver reads the ring, so a value handed over once it reads
        // another is not left waiting for it.
        std::atomic<std::int64_t> receiverWakeAt{0};
        std::atomic<quint64> iWakesSent{0};
        int timerFd = -1;
        long delayNanos = 0;
        std::mutex receiverMutex; // taken by the queued wake only
        TimeCodeHandOver *receiver = nullptr;
    };

    using ValueReceiver = std::function<void(const TimeCode &)>;
    using CheckReceiver = std::function<void()>;

    // Made in the receiving thread; onValue and onCheck run there, from its
    // event loop.
    TimeCodeHandOver(ValueReceiver onValue, CheckReceiver onCheck,
                     std::chrono::microseconds delay = std::chrono::milliseconds(1), Wake wake = Wake::Timer,
                     QObject *parent = nullptr);
    ~TimeCodeHandOver() override;

    std::shared_ptr<Channel> channel() const { return pChannel; }
    bool wakesByTimer() const { return pChannel->timerFd >= 0; }
    // Whether the receiving thread now wakes itself with the frames.
    bool followsFrames() const { return followingWake.isSet(); }
    // Values lost because this thread fell a whole ring behind.
    quint64 lostValues() const { return iLost; }

    // Everything handed over so far, now.
    void deliver();

    // Runs in deliver() just before it reads the wake timer, where a wake
    // the writer arms could be lost: a test holds the thread there.
    void setBeforeWakeRead(std::function<void()> hold) { beforeWakeRead = std::move(hold); }

private:
    void readWakeTimer();
    // Delivers what is in the ring and the check; whether a value came.
    bool drain();
    void ownWakeExpired();
    // Keeps the own wake on the frames of the newest value.
    void followFrames();
    void stopOwnWake();

    std::function<void()> beforeWakeRead;
    ValueReceiver onValue;
    CheckReceiver onCheck;
    std::shared_ptr<Channel> pChannel;
    std::unique_ptr<DescriptorWatch> pWakeWatch;
    int ownTimerFd = -1;
    std::unique_ptr<DescriptorWatch> pOwnWakeWatch;
    FrameFollowingWake followingWake;
    int iIdleOwnWakes = 0;
    quint64 iLost = 0;
};
