/*
 * Composes OSC bytes from pieces joined with +: numbers go out big-endian, floats by their bit
 * pattern, text padded to 4 bytes. Arguments, tags and sizes are taken as given, so tests can also
 * build malformed datagrams.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstring>

// Builds OSC datagrams byte by byte, independent of the codec under test.
namespace OscBytes {

inline QByteArray str(const QByteArray &text)
{
    QByteArray out = text;
    // The nul comes before the padding and always counts: "abc" fills 4 bytes, "abcd" becomes 5
    // and is padded to 8.
    out.append('\0');
    while (out.size() % 4)
        out.append('\0');
    return out;
}

inline QByteArray u32(quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 4);
}

inline QByteArray u64(quint64 value)
{
    char bytes[8];
    qToBigEndian(value, bytes);
    return QByteArray(bytes, 8);
}

inline QByteArray f32(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    return u32(bits);
}

inline QByteArray f64(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    return u64(bits);
}

inline QByteArray message(const QByteArray &address, const QByteArray &tags, const QByteArray &arguments = {})
{
    return str(address) + str(tags) + arguments;
}

inline QByteArray element(const QByteArray &content)
{
    return u32(quint32(content.size())) + content;
}

inline QByteArray bundle(const QByteArray &elements, quint64 timeTag = 1)
{
    return str("#bundle") + u64(timeTag) + elements;
}

} // namespace OscBytes
