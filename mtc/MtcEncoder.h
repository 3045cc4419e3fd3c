#pragma once

#include "base/TimeCode.h"

#include <array>
#include <cstdint>

// MIDI time code bytes for one time code value. Plain arithmetic: the sinks
// decide when each message goes out.
namespace MtcEncoder {

constexpr std::uint8_t QuarterFrameStatus = 0xF1;
constexpr int PiecesPerSequence = 8;
constexpr int FullFrameSize = 10;

// The rate code of the last quarter frame and the full frame's hour byte:
// 0 = 24, 1 = 25, 2 = 29.97 drop-frame, 3 = 30. The program's frame-rate
// types have the same numbers; a type out of range keeps its low two bits.
constexpr int rateCode(int iType)
{
    return iType & 0x03;
}

// Data byte of quarter-frame piece 0 .. 7 (the byte after 0xF1): the piece
// number in the high nibble, a nibble of the value in the low one. Fields
// keep only the bits MIDI time code has for them.
constexpr std::uint8_t quarterFrameData(const TimeCode &value, int iPiece)
{
    int nibble = 0;
    switch (iPiece & 0x07) {
    case 0: nibble = value.Frame & 0x0F; break;
    case 1: nibble = (value.Frame >> 4) & 0x01; break;
    case 2: nibble = value.Seconds & 0x0F; break;
    case 3: nibble = (value.Seconds >> 4) & 0x03; break;
    case 4: nibble = value.Minute & 0x0F; break;
    case 5: nibble = (value.Minute >> 4) & 0x03; break;
    case 6: nibble = value.Hour & 0x0F; break;
    case 7: nibble = rateCode(value.Type) << 1 | ((value.Hour >> 4) & 0x01); break;
    }
    return std::uint8_t((iPiece & 0x07) << 4 | nibble);
}

// The universal real-time full-frame message F0 7F 7F 01 01 hh mm ss ff F7,
// the rate in bits 5 and 6 of hh, to every device.
constexpr std::array<std::uint8_t, FullFrameSize> fullFrame(const TimeCode &value)
{
    return {0xF0,
            0x7F,
            0x7F,
            0x01,
            0x01,
            std::uint8_t(rateCode(value.Type) << 5 | (value.Hour & 0x1F)),
            std::uint8_t(value.Minute & 0x3F),
            std::uint8_t(value.Seconds & 0x3F),
            std::uint8_t(value.Frame & 0x1F),
            0xF7};
}

// Reassembles a sequence of eight data bytes (pieces 0 .. 7 in order) into
// the value it carries, as a receiver does; false when a piece is missing or
// out of order.
bool decodeSequence(const std::uint8_t *pData, TimeCode *pValue);

// The value of a full-frame message; false for any other bytes.
bool decodeFullFrame(const std::uint8_t *pBytes, int iSize, TimeCode *pValue);

} // namespace MtcEncoder
