#pragma once

#include "jack/JackPortUser.h"
#include "ltc/LtcFrameQueue.h"
#include "base/LtcSignal.h"

#include <atomic>
#include <memory>
#include <mutex>

class LtcPlayout;

// The JACK audio output port "ltc" (mono): the sink hands frames in through
// the queue, the process cycle plays them (see LtcPlayout). Silence while
// no frame plays.
class LtcJackOutput : public JackPortUser
{
public:
    static constexpr const char *PortName = "ltc";

    explicit LtcJackOutput(const LtcSignal &signal = LtcSignal{});
    ~LtcJackOutput() override;

    // The sink's side.
    LtcFrameQueue &queue() { return frameQueue; }
    const LtcCounters &counters() const { return frameQueue.counters(); }

    // Level and rise time, from the next frame on; any thread but JACK's.
    void setSignal(const LtcSignal &signal);

    // JackPortUser.
    std::vector<std::string> attach(jack_client_t *pClient) override;
    void detach() override;
    void process(const JackCycle &cycle) override;

private:
    LtcFrameQueue frameQueue;
    std::mutex signalMutex; // setSignal against attach; never the process cycle
    LtcSignal signal;
    // Set while the client is inactive, read by the process cycle.
    jack_port_t *pPort = nullptr;
    std::unique_ptr<LtcPlayout> pPlayout;
};
