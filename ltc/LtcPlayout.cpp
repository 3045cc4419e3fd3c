#include "ltc/LtcPlayout.h"

#include "ltc/LtcFrameQueue.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double Pi = 3.14159265358979323846;
// Half of the shortest bit (30 fps): the closing edge looks like the end of
// a bit before the line rests.
constexpr double HoldSeconds = 1.0 / (30.0 * 160.0);
// Long enough to be no click, short against a frame.
constexpr double FadeSeconds = 0.005;
constexpr double ToleranceSeconds = 0.0002;
constexpr double NoStart = 1e300;
// How much of a frame must be left for it to begin late (pressed
// together by at most a seventh, well within what decoders follow).
constexpr double MinLateShare = 0.875;
} // namespace

LtcPlayout::LtcPlayout(double dSampleRate, const LtcSignal &signal)
    : dSampleRate(dSampleRate), renderer(dSampleRate, signal), frameSamples(new float[size_t(renderer.maxSamples())]),
      iHoldSamples(std::max(1, int(std::lround(dSampleRate * HoldSeconds)))),
      iFadeSamples(std::max(1, int(std::lround(dSampleRate * FadeSeconds)))), iLeadSamples(iFadeSamples + iHoldSamples),
      iTolerance(std::max(2, int(std::lround(dSampleRate * ToleranceSeconds)))), dLevelDbfs(signal.clamped().dLevelDbfs),
      dRiseTimeMicros(signal.clamped().dRiseTimeMicros)
{
}

void LtcPlayout::setSignal(const LtcSignal &signal)
{
    const LtcSignal clamped = signal.clamped();
    dLevelDbfs.store(clamped.dLevelDbfs);
    dRiseTimeMicros.store(clamped.dRiseTimeMicros);
    iSignalVersion.fetch_add(1, std::memory_order_release);
}

void LtcPlayout::process(const JackCycle &cycle, float *pOut, LtcFrameQueue &queue)
{
    const std::uint32_t n = cycle.iFrames;
    const std::uint32_t iVersion = iSignalVersion.load(std::memory_order_acquire);
    if (iVersion != iSignalApplied) {
        iSignalApplied = iVersion;
        renderer.setSignal(LtcSignal{dLevelDbfs.load(), dRiseTimeMicros.load()});
    }
    LtcCounters &counters = queue.counters();
    // Without JACK's times for this period nothing can be placed: a frame a
    // period late beats one that starts anywhere, and after a late wake the
    // frames ahead would all count as late.
    const bool bPlaceable = cycle.hasPlaceableTimes();
    std::uint32_t i = 0;
    while (i < n) {
        if (iFramePosition < iFrameLength) {
            const std::uint32_t k = std::min<std::uint32_t>(n - i, std::uint32_t(iFrameLength - iFramePosition));
            for (std::uint32_t j = 0; j < k; ++j)
                pOut[i + j] = frameSamples[size_t(iFramePosition) + j] * fPolarity;
            iFramePosition += int(k);
            i += k;
            fLevel = pOut[i - 1];
            if (iFramePosition == iFrameLength) {
                // Closed by the next frame's first edge, or by one of its own.
                iSeam = 0;
                bClosing = true;
                iHoldLeft = iHoldSamples;
                iFadeLeft = iFadeSamples;
            }
            continue;
        }
        const LtcFrameSlot *pSlot = bPlaceable ? queue.front() : nullptr;
        double start = 0;
        while (pSlot) {
            start = cycle.frameOffsetOf(pSlot->iDueNanos);
            if (start >= double(i) - iTolerance)
                break;
            // A little late (JACK's clock jumped after a stall): begun now
            // and pressed together, it still ends on the next frame's
            // instant, and the line does not break.
            const double end = cycle.frameOffsetOf(pSlot->iNextDueNanos);
            if (iSeam >= 0 && end - double(i) >= (end - start) * MinLateShare) {
                LtcCounters::add(counters.iPressed);
                start = double(i);
                break;
            }
            // Its instant has passed: played now it would put a wrong time
            // on the line, and shift every frame after it.
            LtcCounters::add(counters.iDroppedLate);
            queue.pop();
            pSlot = queue.front();
        }
        if (iSeam >= 0) {
            // Meeting the last frame's end: its last half bit takes up the
            // few samples between, without a closing edge.
            if (pSlot && start <= double(i) + double(iTolerance - iSeam)) {
                const std::uint32_t iTarget = std::min(n, std::uint32_t(std::max(double(i), std::round(start))));
                for (; i < iTarget; ++i, ++iSeam)
                    pOut[i] = fLevel;
                if (i == n)
                    break;
                begin(pSlot->value, int(std::lround(cycle.frameOffsetOf(pSlot->iNextDueNanos))) - int(i));
                queue.pop();
                LtcCounters::add(counters.iBegun);
                continue;
            }
            iSeam = -1;
            LtcCounters::add(counters.iStops);
        }
        if (!pSlot || start >= double(n)) {
            rest(pOut, i, n, pSlot ? std::round(start) : NoStart);
            break;
        }
        const std::uint32_t iStart = std::uint32_t(std::max(double(i), std::round(start)));
        rest(pOut, i, iStart, double(iStart));
        i = iStart;
        begin(pSlot->value, int(std::lround(cycle.frameOffsetOf(pSlot->iNextDueNanos))) - int(iStart));
        queue.pop();
        LtcCounters::add(counters.iBegun);
    }
}

void LtcPlayout::begin(const TimeCode &value, int iSamples)
{
    iFrameLength = renderer.render(value, iSamples, frameSamples.get());
    iFramePosition = 0;
    bClosing = false;
    iSeam = -1;
    bLeading = false;
    if (iFrameLength <= 0)
        return;
    // LTC reads the same either way up: the first edge goes away from where
    // the line is, whatever phase the encoder is in.
    const float fFirst = frameSamples[0] * fPolarity;
    if ((fFirst > 0 && fLevel > 0) || (fFirst < 0 && fLevel < 0))
        fPolarity = -fPolarity;
}

void LtcPlayout::rest(float *pOut, std::uint32_t iFrom, std::uint32_t iTo, double nextStart)
{
    const float fAmplitude = float(renderer.amplitude());
    for (std::uint32_t i = iFrom; i < iTo; ++i) {
        const double toNext = nextStart - double(i);
        if (bClosing && iHoldLeft > 0) {
            // The last bit's closing edge, then level for half a bit.
            if (iHoldLeft == iHoldSamples)
                fLevel = fLevel > 0 ? -fAmplitude : fAmplitude;
            if (--iHoldLeft == 0)
                fFadeFrom = fLevel;
        } else if (toNext <= double(iLeadSamples)) {
            // Up from where the line is to the level the next frame's first
            // edge leaves from: a full swing, which a decoder reads as the
            // frame's start.
            if (!bLeading) {
                bLeading = true;
                bClosing = false;
                fLeadFrom = fLevel;
                fLeadTo = fLevel > 0 ? fAmplitude : -fAmplitude;
                dLeadLength = std::max(toNext, 1.0);
            }
            const double ramp = dLeadLength - iHoldSamples;
            if (toNext <= iHoldSamples || ramp <= 0) {
                fLevel = fLeadTo;
            } else {
                const double x = (toNext - iHoldSamples) / ramp;
                fLevel = float(double(fLeadTo) + double(fLeadFrom - fLeadTo) * 0.5 * (1.0 - std::cos(Pi * x)));
            }
        } else if (bClosing && iFadeLeft > 0) {
            --iFadeLeft;
            const double x = double(iFadeLeft) / double(iFadeSamples);
            fLevel = float(double(fFadeFrom) * 0.5 * (1.0 - std::cos(Pi * x)));
            if (iFadeLeft == 0) {
                fLevel = 0;
                bClosing = false;
            }
        }
        pOut[i] = fLevel;
    }
}
