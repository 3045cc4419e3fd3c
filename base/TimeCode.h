#pragma once

#include <QtGlobal>

// One time code value. Field order is the order of the same bytes in an
// ArtTimeCode packet; the calculator compares values as these five bytes.
struct TimeCode
{
    quint8 Frame = 0;
    quint8 Seconds = 0;
    quint8 Minute = 0;
    quint8 Hour = 0;
    quint8 Type = 0;

    bool operator==(const TimeCode &other) const
    {
        return Frame == other.Frame && Seconds == other.Seconds && Minute == other.Minute
               && Hour == other.Hour && Type == other.Type;
    }
    bool operator!=(const TimeCode &other) const { return !(*this == other); }

    // The five bytes in the low 40 bits of a word, Frame lowest: what a
    // lock-free slot holds in one atomic store.
    static constexpr int PackedBits = 40;
    constexpr quint64 packed() const
    {
        return quint64(Frame) | quint64(Seconds) << 8 | quint64(Minute) << 16 | quint64(Hour) << 24
               | quint64(Type) << 32;
    }
    static constexpr TimeCode unpacked(quint64 word)
    {
        return TimeCode{quint8(word), quint8(word >> 8), quint8(word >> 16), quint8(word >> 24), quint8(word >> 32)};
    }
};

// Frame-rate type. The values go on the wire, into "FrameFormat" and into the
// start options, so they never change. The fixed underlying type keeps a
// stray number from the network or the store a defined value that the
// receivers can check and ignore.
enum TimeCodeFormat : int {
    Fps24 = 0,
    Fps25 = 1,
    Fps30Drop = 2, // 30000/1001 fps, labelled drop-frame
    Fps30 = 3
};

constexpr int TimeCodeFormatCount = 4;

inline bool isValidTimeCodeFormat(int value)
{
    return value >= Fps24 && value <= Fps30;
}

// Labels per second: frames 0 .. framesPerSecond - 1. At drop-frame that is
// 30 labels, not the rate (30000/1001 frames a second).
constexpr int framesPerSecond(int format)
{
    switch (format) {
    case Fps24: return 24;
    case Fps25: return 25;
    default: return 30;
    }
}

// Button texts, translated in the context "QObject" by the window.
inline const char *timeCodeFormatLabel(int format)
{
    switch (format) {
    case Fps24: return QT_TRANSLATE_NOOP("QObject", "24 FPS");
    case Fps25: return QT_TRANSLATE_NOOP("QObject", "25 FPS");
    case Fps30Drop: return QT_TRANSLATE_NOOP("QObject", "30 Drop");
    case Fps30: return QT_TRANSLATE_NOOP("QObject", "30 FPS");
    default: return "";
    }
}

// The rate as log lines name it.
inline const char *timeCodeFormatName(int format)
{
    switch (format) {
    case Fps24: return "24 fps";
    case Fps25: return "25 fps";
    case Fps30Drop: return "30 drop";
    case Fps30: return "30 fps";
    default: return "unknown rate";
    }
}
