#pragma once

#include "mtc/MidiOutput.h"

#include <atomic>
#include <thread>

// Lets the sink keep one output while the settings change which one that is
// (JACK, ALSA, none). The calculator's thread sends through it; the thread
// that changes the target waits until no send is under way, so the old
// output may go right after.
class SwitchedMidiOutput : public MidiOutput
{
public:
    bool send(const MidiEvent &event) override
    {
        const InUse inUse(iInFlight);
        MidiOutput *pTarget = target.load();
        return pTarget && pTarget->send(event);
    }

    void cancelPending() override
    {
        const InUse inUse(iInFlight);
        if (MidiOutput *pTarget = target.load())
            pTarget->cancelPending();
    }

    // Null sends nowhere. When it returns, the old target is unused.
    void retarget(MidiOutput *pTarget)
    {
        target.store(pTarget);
        while (iInFlight.load() != 0)
            std::this_thread::yield();
    }

    MidiOutput *current() const { return target.load(); }
    bool isOpen() const override { return target.load(std::memory_order_relaxed) != nullptr; }

private:
    struct InUse
    {
        explicit InUse(std::atomic<int> &count) : count(count) { count.fetch_add(1); }
        ~InUse() { count.fetch_sub(1); }
        std::atomic<int> &count;
    };

    std::atomic<MidiOutput *> target{nullptr};
    std::atomic<int> iInFlight{0};
};
