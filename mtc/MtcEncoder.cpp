/*
 * Reads MIDI time code bytes back into a TimeCode, undoing quarterFrameData() and fullFrame().
 * Both decoders write *pValue only after their last check, so a failed call leaves the caller's
 * value as it was.
 */
#include "mtc/MtcEncoder.h"

namespace MtcEncoder {

bool decodeSequence(const std::uint8_t *pData, TimeCode *pValue)
{
    int nibbles[PiecesPerSequence] = {};
    for (int piece = 0; piece < PiecesPerSequence; ++piece) {
        if (pData[piece] >> 4 != piece)
            return false;
        nibbles[piece] = pData[piece] & 0x0F;
    }
    TimeCode value;
    value.Frame = std::uint8_t(nibbles[0] | (nibbles[1] & 0x01) << 4);
    value.Seconds = std::uint8_t(nibbles[2] | (nibbles[3] & 0x03) << 4);
    value.Minute = std::uint8_t(nibbles[4] | (nibbles[5] & 0x03) << 4);
    value.Hour = std::uint8_t(nibbles[6] | (nibbles[7] & 0x01) << 4);
    // Piece 7 shares its nibble: bit 0 is the hour's bit 4, bits 1 and 2 the rate.
    value.Type = std::uint8_t(nibbles[7] >> 1 & 0x03);
    *pValue = value;
    return true;
}

bool decodeFullFrame(const std::uint8_t *pBytes, int iSize, TimeCode *pValue)
{
    static constexpr std::uint8_t header[] = {0xF0, 0x7F, 0x7F, 0x01, 0x01};
    if (iSize != FullFrameSize || pBytes[FullFrameSize - 1] != 0xF7)
        return false;
    for (int i = 0; i < int(sizeof header); ++i) {
        if (pBytes[i] != header[i])
            return false;
    }
    TimeCode value;
    value.Hour = pBytes[5] & 0x1F;
    // Hour and rate share a byte: 0x2A is hour 10 at rate 1.
    value.Type = pBytes[5] >> 5 & 0x03;
    value.Minute = pBytes[6] & 0x3F;
    value.Seconds = pBytes[7] & 0x3F;
    value.Frame = pBytes[8] & 0x1F;
    *pValue = value;
    return true;
}

} // namespace MtcEncoder
