/*
 * attach() pairs a JACK port with a playout at the server's rate, process() has that playout fill
 * each period from the queue, and the signal settings outlive it for the next attach().
 */
#include "ltc/LtcJackOutput.h"

#include "ltc/LtcPlayout.h"

#include <jack/jack.h>

#include <cstring>

LtcJackOutput::LtcJackOutput(const LtcSignal &signal) : signal(signal.clamped()) {}

// Defined here, where LtcPlayout is complete, as unique_ptr needs to delete it.
LtcJackOutput::~LtcJackOutput() = default;

void LtcJackOutput::setSignal(const LtcSignal &newSignal)
{
    std::lock_guard<std::mutex> lock(signalMutex);
    signal = newSignal.clamped();
    if (pPlayout)
        pPlayout->setSignal(signal);
}

std::vector<std::string> LtcJackOutput::attach(jack_client_t *pClient)
{
    pPort = jack_port_register(pClient, PortName, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    if (!pPort)
        return {};
    // The server's rate, which may be another after a restart.
    std::lock_guard<std::mutex> lock(signalMutex);
    pPlayout = std::make_unique<LtcPlayout>(double(jack_get_sample_rate(pClient)), signal);
    return {PortName};
}

void LtcJackOutput::detach()
{
    pPort = nullptr;
    std::lock_guard<std::mutex> lock(signalMutex);
    pPlayout.reset();
}

void LtcJackOutput::process(const JackCycle &cycle)
{
    // A set port implies a playout: attach() makes both while the client is inactive, so pPlayout
    // needs no check.
    if (!pPort)
        return;
    auto *pBuffer = static_cast<float *>(jack_port_get_buffer(pPort, cycle.iFrames));
    if (!pBuffer)
        return;
    pPlayout->process(cycle, pBuffer, frameQueue);
}
