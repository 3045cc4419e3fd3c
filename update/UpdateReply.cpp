/*
 * Finds a higher version number in the raw bytes of a server reply. Pieces are first joined in the
 * buffer. The search then takes the joined text line by line through parsing and comparison, and
 * stops at the first line that passes.
 */
#include "update/UpdateReply.h"

#include <QStringList>

namespace {
// The numbers after the first "version:" of a line, or nothing without one.
std::optional<VersionNumbers> offeredVersion(const QString &sLine)
{
    static const QString marker = QStringLiteral("version:");
    const qsizetype iMarker = sLine.indexOf(marker, 0, Qt::CaseInsensitive);
    if (iMarker < 0)
        return std::nullopt;

    VersionNumbers aiVersion{0, 0, 0, 0};
    size_t iCount = 0;
    const QStringList pieces = sLine.mid(iMarker + marker.size()).split(QLatin1Char('.'));
    for (const QString &sPiece : pieces) {
        if (iCount == aiVersion.size())
            break;
        bool bNumber = false;
        const int iValue = sPiece.toInt(&bNumber, 10);
        // The index moves on only after a number, so "version: 2.x.5" gives 2, 5, 0, 0.
        if (bNumber)
            aiVersion[iCount++] = iValue;
    }
    return aiVersion;
}

bool isNewer(const VersionNumbers &aiOffered, const VersionNumbers &aiOwn)
{
    for (size_t i = 0; i < aiOffered.size(); ++i) {
        if (aiOffered[i] != aiOwn[i])
            return aiOffered[i] > aiOwn[i];
    }
    return false;
}
}

bool UpdateReplyBuffer::append(const QByteArray &piece)
{
    const qsizetype iRoom = qsizetype(UpdateReplyMaximumBytes) - baData.size();
    if (piece.size() <= iRoom) {
        baData.append(piece);
        return true;
    }
    // The line cut at the limit is not whole: a version in it could read
    // 2.2 where the server said 2.25.
    baData.append(piece.left(iRoom));
    // Without a line break lastIndexOf gives -1 and the buffer empties. The cut frees room again,
    // so a caller must stop at the first false, or later pieces would join on after a gap.
    baData.truncate(baData.lastIndexOf('\n') + 1);
    return false;
}

std::optional<VersionNumbers> findNewerVersion(const QByteArray &reply, const VersionNumbers &aiOwnVersion)
{
    const qsizetype iEnd = reply.indexOf('\0');
    const QString sText = QString::fromLatin1(reply.constData(), iEnd < 0 ? reply.size() : iEnd);

    for (const QString &sLine : sText.split(QLatin1Char('\n'))) {
        if (sLine.isEmpty())
            continue;
        const std::optional<VersionNumbers> offered = offeredVersion(sLine);
        if (!offered)
            continue;
        const VersionNumbers &aiOffered = *offered;
        const bool bAnyAboveZero = aiOffered[0] > 0 || aiOffered[1] > 0 || aiOffered[2] > 0 || aiOffered[3] > 0;
        // An older or equal version does not end the search; a later line may still win.
        if (bAnyAboveZero && isNewer(aiOffered, aiOwnVersion))
            return aiOffered;
    }
    return std::nullopt;
}

QString versionText(const VersionNumbers &aiVersion)
{
    return QStringLiteral("%1.%2.%3.%4").arg(aiVersion[0]).arg(aiVersion[1]).arg(aiVersion[2]).arg(aiVersion[3]);
}
