/*
 * Fills in the fields that the node copies into its poll replies, then turns the replies on.
 */
#include "app/core/NodeIdentity.h"

#include "base/Version.h"
#include "artnet/ArtnetNode.h"

namespace {
constexpr quint8 OemHi = 12;
constexpr quint8 OemLo = 17;
}

void applyNodeIdentity(artnet &node)
{
    // Other Art-Net programs on the same machine must keep their port too.
    node.bShareAddress = true;
    node.iVersionHi = quint8(KelvaneVersion::Major);
    node.iVersionLo = quint8(KelvaneVersion::Minor);
    node.iOemHi = OemHi;
    node.iOemLo = OemLo;
    node.setNames(QStringLiteral("Kelvane"),
                  QStringLiteral("%1 %2 by %3")
                      .arg(QString::fromLatin1(KelvaneVersion::ApplicationName), KelvaneVersion::shortText(),
                           QString::fromLatin1(KelvaneVersion::WebAddress)));
    // Comes last: in the node's own thread this call binds the port at once, and the bind reads
    // bShareAddress.
    node.setAnswerPoll(true);
}
