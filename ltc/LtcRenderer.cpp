#include "ltc/LtcRenderer.h"

#include "ltc/LtcFrameCode.h"

#include <ltc.h>

#include <algorithm>
#include <cmath>

namespace {
constexpr double SampleCenter = 128.0;
constexpr double FullScale = 127.0;
} // namespace

LtcRenderer::LtcRenderer(double dSampleRate, const LtcSignal &signal)
    : dSampleRate(dSampleRate > 0 ? dSampleRate : 48000.0), signal(signal.clamped()),
      fScale(float(this->signal.amplitude() / FullScale))
{
    pEncoder = ltc_encoder_create(this->dSampleRate, framePeriodOf(Fps25).perSecond(), LtcFrameCode::standardOf(Fps25), 0);
    // Room for a whole frame at the slowest rate, drawn out, though each
    // byte is taken out as soon as it is made.
    if (pEncoder)
        ltc_encoder_set_buffersize(pEncoder, this->dSampleRate, framePeriodOf(Fps24).perSecond() / MaxStretch);
    prepare(Fps25);
}

LtcRenderer::~LtcRenderer()
{
    if (pEncoder)
        ltc_encoder_free(pEncoder);
}

double LtcRenderer::nominalSamples(int type) const
{
    return dSampleRate / framePeriodOf(type).perSecond();
}

int LtcRenderer::maxSamples() const
{
    return int(std::ceil(nominalSamples(Fps24) * MaxStretch)) + 2;
}

void LtcRenderer::prepare(int type)
{
    if (!pEncoder || type == iType)
        return;
    iType = type;
    // Keeps the buffer; sets the filter back to its default, so after it.
    ltc_encoder_reinit(pEncoder, dSampleRate, framePeriodOf(type).perSecond(), LtcFrameCode::standardOf(type), 0);
    // The wave at full scale in libltc's eight bits, so its steps are as
    // fine as they can be; the level is applied in floating point.
    ltc_encoder_set_volume(pEncoder, 0.0);
    ltc_encoder_set_filter(pEncoder, signal.dRiseTimeMicros);
}

int LtcRenderer::render(const TimeCode &value, int iSamples, float *pOut)
{
    if (!pEncoder || !pOut || iSamples <= 0)
        return 0;
    const int type = isValidTimeCodeFormat(value.Type) ? int(value.Type) : int(Fps25);
    prepare(type);
    const double nominal = nominalSamples(type);
    const int iWanted = std::min(maxSamples(), std::clamp(iSamples, int(std::ceil(nominal / MaxStretch)),
                                                          int(std::floor(nominal * MaxStretch))));
    LTCFrame frame = LtcFrameCode::frameOf(value);
    ltc_encoder_set_frame(pEncoder, &frame);
    const double speed = double(iWanted) / nominal;
    int iCount = 0;
    for (int byte = 0; byte < 10; ++byte) {
        ltc_encoder_encode_byte(pEncoder, byte, speed);
        ltcsnd_sample_t *pSamples = nullptr;
        const int n = ltc_encoder_get_bufferptr(pEncoder, &pSamples, 1);
        for (int i = 0; i < n && iCount < iWanted; ++i)
            pOut[iCount++] = float((double(pSamples[i]) - SampleCenter)) * fScale;
    }
    // The encoder carries a fraction of a sample from frame to frame: the
    // last half bit takes up the difference.
    const float fLast = iCount > 0 ? pOut[iCount - 1] : 0.0f;
    while (iCount < iWanted)
        pOut[iCount++] = fLast;
    return iCount;
}

void LtcRenderer::setSignal(const LtcSignal &newSignal)
{
    signal = newSignal.clamped();
    fScale = float(signal.amplitude() / FullScale);
    if (pEncoder)
        ltc_encoder_set_filter(pEncoder, signal.dRiseTimeMicros);
}
