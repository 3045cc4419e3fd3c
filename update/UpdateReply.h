#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// Four version numbers, most significant first (2, 1, 0, 0 for 2.1.0.0).
using VersionNumbers = std::array<int, 4>;

// The most a reply of the update server may hold; the rest is never read.
constexpr qint64 UpdateReplyMaximumBytes = 64 * 1024;

// Collects a reply delivered in pieces, keeping at most
// UpdateReplyMaximumBytes of it, so that a line split between two pieces is
// read whole and a runaway reply cannot fill the memory.
class UpdateReplyBuffer
{
public:
    // Keeps what fits; false once the reply has gone past the limit, and
    // then the line cut by the limit is dropped too.
    bool append(const QByteArray &piece);
    const QByteArray &data() const { return baData; }
    bool isEmpty() const { return baData.isEmpty(); }
    void clear() { baData.clear(); }

private:
    QByteArray baData;
};

// Looks through a whole reply of the update server, line by line, for a
// "version:" line (any letter case) that offers a version newer than
// aiOwnVersion, and returns the first such version. The text ends at the
// first zero byte. Dot-separated pieces that are no number are skipped, the
// first four numbers count, missing ones are 0; an all-zero line is ignored.
std::optional<VersionNumbers> findNewerVersion(const QByteArray &reply, const VersionNumbers &aiOwnVersion);

// "2.2.0.0"
QString versionText(const VersionNumbers &aiVersion);
