#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

// One time code value. Field order is the order of the same bytes in an
// ArtTimeCode packet; the calculator compares values as these five bytes.
struct TimeCode
{
    quint8 Frame = 0;
    quint8 Seconds = 0;
    quint8 Minute = 0;
    quint8 Hour = 0;
    quint8 Type = 0;

    constexpr bool operator==(const TimeCode &other) const
    {
        return Frame == other.Frame && Seconds == other.Seconds && Minute == other.Minute
               && Hour == other.Hour && Type == other.Type;
    }
    constexpr bool operator!=(const TimeCode &other) const { return !(*this == other); }

    // Whether this is a label at its rate: a known type, fields in range,
    // and at drop-frame none of the labels it leaves out.
    bool isValid() const;
    // "hh:mm:ss:ff", at drop-frame "hh:mm:ss;ff" (the usual notation); the
    // fields as they stand, also when the value is not valid.
    QString toString() const;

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

constexpr bool isValidTimeCodeFormat(int value)
{
    return value >= Fps24 && value <= Fps30;
}

// A frame's length in nanoseconds as a fraction, so that a rate of
// 30000/1001 frames a second keeps its exact period: 100100000/3 ns.
struct FramePeriod
{
    std::int64_t iNumerator = 1;
    std::int64_t iDenominator = 1;

    // Nanoseconds from the start of frame 0 to the start of frame n (n >= 0),
    // rounded down: every frame lasts the period to within a nanosecond.
    constexpr std::int64_t offsetOf(std::int64_t n) const
    {
        return n / iDenominator * iNumerator + n % iDenominator * iNumerator / iDenominator;
    }
    // The frame running t nanoseconds after the start of frame 0 (t >= 0):
    // the last n with offsetOf(n) <= t.
    constexpr std::int64_t frameAt(std::int64_t t) const
    {
        return t / iNumerator * iDenominator + ((t % iNumerator) * iDenominator + iDenominator - 1) / iNumerator;
    }
    // The period to the nearest nanosecond.
    constexpr std::int64_t roundedNanos() const { return (iNumerator + iDenominator / 2) / iDenominator; }
    // Frames a second.
    constexpr double perSecond() const { return 1e9 * double(iDenominator) / double(iNumerator); }
};

// What each type is: labels per second (at drop-frame that is 30, not the
// rate), the frame period, the button text (translated in the context
// "QObject" by the window) and the rate as log lines name it.
struct FrameRate
{
    int iLabelsPerSecond;
    FramePeriod period;
    const char *pButtonText;
    const char *pLogName;
};

inline constexpr FrameRate FrameRates[TimeCodeFormatCount] = {
    {24, {125000000, 3}, QT_TRANSLATE_NOOP("QObject", "24 FPS"), "24 fps"},
    {25, {40000000, 1}, QT_TRANSLATE_NOOP("QObject", "25 FPS"), "25 fps"},
    {30, {100100000, 3}, QT_TRANSLATE_NOOP("QObject", "30 Drop"), "30 drop"},
    {30, {100000000, 3}, QT_TRANSLATE_NOOP("QObject", "30 FPS"), "30 fps"},
};

// Labels per second: frames 0 .. framesPerSecond - 1; 30 for a type that
// is none.
constexpr int framesPerSecond(int format)
{
    return isValidTimeCodeFormat(format) ? FrameRates[format].iLabelsPerSecond : 30;
}

// The period of a frame; that of 30 fps for a type that is none.
constexpr FramePeriod framePeriodOf(int format)
{
    return FrameRates[isValidTimeCodeFormat(format) ? format : int(Fps30)].period;
}

inline const char *timeCodeFormatLabel(int format)
{
    return isValidTimeCodeFormat(format) ? FrameRates[format].pButtonText : "";
}

inline const char *timeCodeFormatName(int format)
{
    return isValidTimeCodeFormat(format) ? FrameRates[format].pLogName : "unknown rate";
}
