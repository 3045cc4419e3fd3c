/*
 * Keeps sent values in a ring of atomic words, each packing a value with the number of its copies
 * still due; noteSent() overwrites the oldest word, and takeEcho() counts a copy down in whichever
 * word matches.
 */
#include "artnet/OwnTimeCodeEchoes.h"

#include <algorithm>

namespace {
// Bits 0-39 the five bytes, bits 40-47 the copies still to come back.
constexpr int CopiesShift = TimeCode::PackedBits;
constexpr quint64 CodeMask = (quint64(1) << CopiesShift) - 1;
}

void OwnTimeCodeEchoes::noteSent(const TimeCode &value, int iCopiesComingBack)
{
    if (iCopiesComingBack <= 0)
        return;
    const quint64 iCopies = quint64(std::min(iCopiesComingBack, 255));
    const quint32 iEntry = iNext.fetch_add(1, std::memory_order_relaxed) % Capacity;
    entries[iEntry].store(value.packed() | iCopies << CopiesShift, std::memory_order_release);
}

bool OwnTimeCodeEchoes::takeEcho(const TimeCode &value)
{
    const quint64 iCode = value.packed();
    for (std::atomic<quint64> &entry : entries) {
        quint64 iEntry = entry.load(std::memory_order_acquire);
        while ((iEntry & CodeMask) == iCode && (iEntry >> CopiesShift) > 0) {
            // A failed exchange reloads iEntry, so the loop tests value and count again: no copy
            // is counted twice, and the count never drops below zero.
            if (entry.compare_exchange_weak(iEntry, iEntry - (quint64(1) << CopiesShift), std::memory_order_acq_rel))
                return true;
        }
    }
    return false;
}
