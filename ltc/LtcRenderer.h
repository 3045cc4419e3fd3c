#pragma once

#include "base/TimeCode.h"
#include "base/LtcSignal.h"

typedef struct LTCEncoder LTCEncoder;

// Turns one LTC frame into audio samples with libltc, stretched or squeezed
// to the exact number of samples between its frame's instant and the next:
// a frame's instants fall between samples, so its length in samples may be
// one more or less than the rate's, and a frame begun late is pressed
// together. Creating it allocates; render() does not, nor locks, nor calls
// the system, so JACK's process cycle may call it.
class LtcRenderer
{
public:
    // How far a frame may be drawn out or pressed together at most.
    static constexpr double MaxStretch = 1.25;

    LtcRenderer(double dSampleRate, const LtcSignal &signal);
    ~LtcRenderer();
    LtcRenderer(const LtcRenderer &) = delete;
    LtcRenderer &operator=(const LtcRenderer &) = delete;

    double sampleRate() const { return dSampleRate; }
    // The wave's peak (1.0 is full scale).
    double amplitude() const { return signal.amplitude(); }
    // Samples of a frame at its nominal length.
    double nominalSamples(int type) const;
    // The most samples render() writes: the slowest rate, drawn out.
    int maxSamples() const;

    // The frame of value in exactly iSamples samples (within what
    // MaxStretch allows, and at most maxSamples()), the first bit's edge on
    // the first sample, at the signal's level. Each frame's first edge goes
    // the other way from the last frame's end, as the encoder keeps its
    // phase. Returns the count written.
    int render(const TimeCode &value, int iSamples, float *pOut);

    // Another level or rise time for the frames rendered next. Allocates
    // nothing.
    void setSignal(const LtcSignal &signal);

private:
    void prepare(int type);

    const double dSampleRate;
    LtcSignal signal;
    float fScale;
    LTCEncoder *pEncoder = nullptr;
    int iType = -1;
};
