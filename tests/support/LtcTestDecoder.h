#pragma once

#include "base/TimeCode.h"

#include <ltc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// libltc's own decoder, as a desk's time code input would read the signal:
// every frame it finds, with the sample its first bit starts at. It knows
// nothing of how the signal was made.
class LtcTestDecoder
{
public:
    struct Frame
    {
        TimeCode value;         // Type as given to the decoder
        bool bDropFrame = false;
        std::int64_t iStart = 0; // sample of the first edge, counted from the first sample written
        std::int64_t iEnd = 0;
        double dVolumeDbfs = 0;
    };

    // samplesPerFrame: a guess for the decoder's start (it follows the signal).
    LtcTestDecoder(double samplesPerFrame, int type) : type(type)
    {
        pDecoder = ltc_decoder_create(int(samplesPerFrame), 64);
    }
    ~LtcTestDecoder() { ltc_decoder_free(pDecoder); }
    LtcTestDecoder(const LtcTestDecoder &) = delete;
    LtcTestDecoder &operator=(const LtcTestDecoder &) = delete;

    // Gain as a desk's input trim: the decoder reads eight bits, so a quiet
    // signal is brought up before it (1 leaves it as it is).
    void setGain(float fGain) { this->fGain = fGain; }

    void write(const float *pSamples, size_t n)
    {
        // In pieces: the decoder's queue holds few frames.
        constexpr size_t Piece = 1024;
        for (size_t done = 0; done < n; done += Piece)
            writePiece(pSamples + done, std::min(Piece, n - done));
    }
    void write(const std::vector<float> &samples) { write(samples.data(), samples.size()); }

    std::vector<Frame> frames;

private:
    void writePiece(const float *pSamples, size_t n)
    {
        std::vector<float> scaled(pSamples, pSamples + n);
        for (float &sample : scaled)
            sample *= fGain;
        ltc_decoder_write_float(pDecoder, scaled.data(), scaled.size(), iWritten);
        iWritten += std::int64_t(n);
        LTCFrameExt frame;
        while (ltc_decoder_read(pDecoder, &frame)) {
            SMPTETimecode time{};
            ltc_frame_to_time(&time, &frame.ltc, 0);
            Frame decoded;
            decoded.value = TimeCode{time.frame, time.secs, time.mins, time.hours, quint8(type)};
            decoded.bDropFrame = frame.ltc.dfbit != 0;
            decoded.iStart = frame.off_start;
            decoded.iEnd = frame.off_end;
            decoded.dVolumeDbfs = frame.volume;
            frames.push_back(decoded);
        }
    }

    LTCDecoder *pDecoder = nullptr;
    std::int64_t iWritten = 0;
    int type = 0;
    float fGain = 1.0f;
};
