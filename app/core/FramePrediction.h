#pragma once

#include "base/TimeCode.h"

#include <cstdint>

// The frame the calculator shows after value, and the nanoseconds from the
// start of value's frame to its start, by the calculator's own arithmetic:
// the MIDI time code output places the next frame's first quarter frame
// ahead with it. A value that is no time of day gives the nominal rate.
TimeCode nextFrameOfCalculator(const TimeCode &value, std::int64_t *pNanosToNext);
