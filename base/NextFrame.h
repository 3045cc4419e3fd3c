#pragma once

#include "base/TimeCode.h"

#include <cstdint>

// What the next frame will be and when it begins, from the value shown now.
// Outputs that must be ahead of time (MIDI time code's first quarter frame,
// LTC's audio) prepare the next frame with it, so it can go out at the
// frame's own instant rather than one audio period later.
using NextFrameFunction = TimeCode (*)(const TimeCode &value, std::int64_t *pNanosToNext);

// The next frame at the nominal rate of the value's type (24, 25, 29.97 for
// "30 Drop" counted without dropping, 30), as a stand-in where the
// calculator's own arithmetic is not at hand.
TimeCode nominalNextFrame(const TimeCode &value, std::int64_t *pNanosToNext);

// Nanoseconds of a frame at the nominal rate of the type.
std::int64_t nominalFrameNanos(int type);
