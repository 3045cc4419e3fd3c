#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <random>

// The datagram kinds of the load tool and the order in which a weighted mix
// sends them; plain code, so the mix is the same on every run with one seed.
namespace ArtnetLoad {

enum Kind { Poll, Dmx, DmxWrong, DmxShort, Sync, TimeCode, Junk, KindCount };

const char *kindName(int iKind);

struct Mix
{
    std::array<int, KindCount> weights{};
    // Parses "poll=1,dmx=4,..."; kinds not named get weight 0. On failure
    // returns false and sets *psError.
    bool parse(const QString &sText, QString *psError);
    int total() const;
};

// Smooth weighted round robin: every kind gets its share spread evenly.
class Scheduler
{
public:
    explicit Scheduler(const Mix &mix) : mix(mix) {}
    int next();

private:
    Mix mix;
    std::array<int, KindCount> current{};
};

class Generator
{
public:
    Generator(quint16 iUniverse, quint8 iDmxValue, quint32 iSeed)
        : iUniverse(iUniverse), iDmxValue(iDmxValue), random(iSeed)
    {
    }
    QByteArray make(int iKind);

private:
    quint16 iUniverse;
    quint8 iDmxValue;
    std::mt19937 random;
    quint8 iSequence = 0;
    int iFrame = 0;
};

} // namespace ArtnetLoad
