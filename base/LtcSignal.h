#pragma once

#include <cmath>

// What the LTC signal sounds like: its level and the rise time of its edges.
struct LtcSignal
{
    static constexpr double MinLevelDbfs = -36.0;
    static constexpr double MaxLevelDbfs = 0.0;
    // 0 dBu on a desk's input in EBU-aligned systems.
    static constexpr double DefaultLevelDbfs = -18.0;
    // SMPTE asks for 40 +/- 10 us; 0 gives a square wave.
    static constexpr double MinRiseTimeMicros = 0.0;
    static constexpr double MaxRiseTimeMicros = 200.0;
    static constexpr double DefaultRiseTimeMicros = 40.0;

    double dLevelDbfs = DefaultLevelDbfs;
    double dRiseTimeMicros = DefaultRiseTimeMicros;

    // Within the ranges; something that is no number gives the default.
    LtcSignal clamped() const
    {
        LtcSignal result;
        if (std::isfinite(dLevelDbfs))
            result.dLevelDbfs = dLevelDbfs < MinLevelDbfs ? MinLevelDbfs : dLevelDbfs > MaxLevelDbfs ? MaxLevelDbfs : dLevelDbfs;
        if (std::isfinite(dRiseTimeMicros))
            result.dRiseTimeMicros = dRiseTimeMicros < MinRiseTimeMicros   ? MinRiseTimeMicros
                                     : dRiseTimeMicros > MaxRiseTimeMicros ? MaxRiseTimeMicros
                                                                           : dRiseTimeMicros;
        return result;
    }

    // The peak of the wave as a sample value (1.0 is full scale).
    double amplitude() const { return std::pow(10.0, clamped().dLevelDbfs / 20.0); }

    bool operator==(const LtcSignal &other) const
    {
        return dLevelDbfs == other.dLevelDbfs && dRiseTimeMicros == other.dRiseTimeMicros;
    }
    bool operator!=(const LtcSignal &other) const { return !(*this == other); }
};
