#pragma once

#include "base/TimeCode.h"

#include <ltc.h>

// The 80 bits of an LTC frame for one time code value, and the television
// standard that goes with its frame-rate type. Plain code.
namespace LtcFrameCode {

// Which of the frame's flag bits carry the parity: 25 fps is the odd one.
LTC_TV_STANDARD standardOf(int type);

// The frame's bits: the value's digits, the drop-frame flag for "30 Drop"
// only, no user bits, and the parity that keeps every frame's sync word in
// the same phase.
LTCFrame frameOf(const TimeCode &value);

// The value a frame carries, read back at the given type (the frame itself
// says no more than drop-frame or not).
TimeCode valueOf(const LTCFrame &frame, int type);

} // namespace LtcFrameCode
