#pragma once

#include "jack/JackPortUser.h"
#include "ltc/LtcRenderer.h"

#include <atomic>
#include <cstdint>
#include <memory>

class LtcFrameQueue;

// The audio of the LTC port, one period at a time: each frame from the
// queue begins on the sample its instant maps to through JACK's frame time
// and lasts to the next frame's instant; frames that follow each other go
// out without a seam. A frame once begun is played to its end. When no
// frame follows, the last bit gets its closing edge, the line holds for a
// moment and fades to silence, so a pause neither cuts a frame nor clicks;
// before a frame from silence the line comes up the same way.
// Made (with its buffers) outside the process cycle; process() allocates
// nothing, takes no lock and calls nothing of the system.
class LtcPlayout
{
public:
    LtcPlayout(double dSampleRate, const LtcSignal &signal);

    // Between this period's samples and the frame instants.
    void process(const JackCycle &cycle, float *pOut, LtcFrameQueue &queue);

    // Another level or rise time, from the next frame on; any thread.
    void setSignal(const LtcSignal &signal);

    // How far off its instant a frame may begin, to meet the last one's end
    // without a seam (JACK's frame-time mapping moves by fractions of a
    // sample from period to period).
    int toleranceSamples() const { return iTolerance; }

private:
    // Between frames; nextStart: where the next frame begins (offset in
    // this period, beyond it too), if one is known.
    void rest(float *pOut, std::uint32_t iFrom, std::uint32_t iTo, double nextStart);
    void begin(const TimeCode &value, int iSamples);

    double dSampleRate;
    LtcRenderer renderer;
    std::unique_ptr<float[]> frameSamples;
    int iFrameLength = 0;
    int iFramePosition = 0;
    // The line's last sample, and the sign the rendered wave is turned to.
    float fLevel = 0;
    float fPolarity = 1;
    // Samples the line has held since a frame ended; -1 when none ended.
    int iSeam = -1;
    // After a frame without a next: closing edge held, then the fade.
    bool bClosing = false;
    int iHoldLeft = 0;
    int iFadeLeft = 0;
    float fFadeFrom = 0;
    // Before a frame from rest: up to the level its first edge leaves.
    bool bLeading = false;
    float fLeadFrom = 0;
    float fLeadTo = 0;
    double dLeadLength = 0;
    const int iHoldSamples;
    const int iFadeSamples;
    const int iLeadSamples;
    const int iTolerance;
    std::atomic<double> dLevelDbfs;
    std::atomic<double> dRiseTimeMicros;
    std::atomic<std::uint32_t> iSignalVersion{0};
    std::uint32_t iSignalApplied = 0;
};
