/*
 * Turns a text of weights into a repeatable stream of datagrams. A caller parses the mix, builds
 * the scheduler from it, then for each send asks the scheduler for a kind and the generator for a
 * datagram of that kind. Both carry state between calls: the scheduler its running credits, the
 * generator its random engine, sequence number and frame count. With one seed, the same order of
 * calls gives the same bytes.
 */
#include "tools/ArtnetLoadMix.h"

#include "artnet/ArtnetPacket.h"
#include "tools/ArtnetDatagrams.h"

#include <cstring>

namespace ArtnetLoad {

const char *kindName(int iKind)
{
    static const char *const names[KindCount] = {"poll", "dmx", "dmx-wrong", "dmx-short", "sync", "timecode", "junk"};
    return iKind >= 0 && iKind < KindCount ? names[iKind] : "";
}

bool Mix::parse(const QString &sText, QString *psError)
{
    weights.fill(0);
    const QStringList parts = sText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QStringList pair = part.split(QLatin1Char('='));
        int iKind = -1;
        for (int i = 0; i < KindCount; ++i) {
            if (pair.first().trimmed() == QLatin1String(kindName(i)))
                iKind = i;
        }
        bool bNumber = pair.size() == 2;
        const int iWeight = bNumber ? pair.at(1).trimmed().toInt(&bNumber) : 0;
        if (iKind < 0 || !bNumber || iWeight < 0 || iWeight > 1000) {
            *psError = QStringLiteral("bad mix entry '%1' (kinds: poll, dmx, dmx-wrong, dmx-short, sync, "
                                      "timecode, junk; weights 0..1000)")
                           .arg(part);
            return false;
        }
        // A kind named twice keeps its last weight. Entries before a bad one stay stored, so a
        // failed parse leaves a half-filled mix.
        weights[iKind] = iWeight;
    }
    if (total() == 0) {
        *psError = QStringLiteral("the mix sends nothing");
        return false;
    }
    return true;
}

int Mix::total() const
{
    int iTotal = 0;
    for (int iWeight : weights)
        iTotal += iWeight;
    return iTotal;
}

// Each call adds every weight to its credit, picks the highest and charges it the total, so the
// credits sum to 0 again. Weights 1 and 2 give credits 1, 2 (second, left 1, -1), then 2, 1
// (first, left -1, 1), then 0, 3 (second, left 0, 0). Ties go to the lower kind.
int Scheduler::next()
{
    int iBest = 0;
    for (int i = 0; i < KindCount; ++i) {
        current[i] += mix.weights[i];
        if (current[i] > current[iBest])
            iBest = i;
    }
    current[iBest] -= mix.total();
    return iBest;
}

QByteArray Generator::make(int iKind)
{
    switch (iKind) {
    case Poll:
        return ArtnetDatagrams::artPoll(0x02); // TalkToMe: replies on change
    case Dmx:
    case DmxWrong: {
        // The offset is 1 or 257, so it never lands on the right universe, even when 16 bits wrap:
        // 255 gives 256 or 512, 65535 gives 0 or 256.
        const quint16 iTarget = iKind == Dmx ? iUniverse : quint16(iUniverse + 1 + (random() & 0x100));
        QByteArray datagram = ArtnetDatagrams::artDmxSized(iTarget, ArtnetPacket::DmxMaxChannels,
                                                           ArtnetPacket::DmxHeaderSize + ArtnetPacket::DmxMaxChannels);
        datagram[12] = char(++iSequence);
        for (int i = 0; i < ArtnetPacket::DmxMaxChannels; ++i)
            datagram[ArtnetPacket::DmxHeaderSize + i] = char(iKind == Dmx ? iDmxValue : uchar(random()));
        return datagram;
    }
    case DmxShort: {
        // Alternately cut inside the header, or declaring more data than it carries.
        const bool bInHeader = random() & 1;
        const int iSize = bInHeader ? ArtnetPacket::MinimumSize + int(random() % 5)
                                    : ArtnetPacket::DmxHeaderSize + int(random() % 100);
        QByteArray datagram = ArtnetDatagrams::artDmxSized(iUniverse, ArtnetPacket::DmxMaxChannels, iSize);
        for (int i = ArtnetPacket::DmxHeaderSize; i < iSize; ++i)
            datagram[i] = char(iDmxValue);
        return datagram;
    }
    case Sync:
        return ArtnetDatagrams::artSync();
    case TimeCode: {
        // Frame 91526 is 90000 + 1500 + 25 + 1, which becomes 01:01:01 and frame 1.
        const int iFrame25 = iFrame++;
        return ArtnetDatagrams::artTimeCode(iFrame25 / 90000 % 24, iFrame25 / 1500 % 60, iFrame25 / 25 % 60,
                                            iFrame25 % 25, 1 /* 25 fps */);
    }
    default: {
        // The size runs from 0 to 599, so empty datagrams occur too and the write to byte 9 below
        // needs its size test.
        QByteArray datagram(int(random() % 600), '\0');
        for (char &c : datagram)
            c = char(random());
        // Half of it looks like Art-Net with an OpCode nobody handles.
        if ((random() & 1) && datagram.size() >= 10) {
            std::memcpy(datagram.data(), ArtnetPacket::Id, ArtnetPacket::IdSize);
            datagram[9] = char(0x60 + random() % 0x30);
        }
        return datagram;
    }
    }
}

} // namespace ArtnetLoad
