// Feeds arbitrary datagrams through the OSC parser and the command
// interpreter, as the listener does with what an allowed sender sends.
// Byte 0 of an input picks the running frame rate and the number of places;
// the rest is the datagram. No sockets: runs anywhere.
#include "osc/OscCodec.h"
#include "osc/OscCommand.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    OscContextStruct stContext;
    stContext.iFrameFormat = data[0] & 3;
    stContext.iCountOfPlaces = 9 + (data[0] >> 2) * 7;

    // An exact copy, so a read one byte past the datagram is caught.
    const size_t iSize = size - 1;
    std::unique_ptr<char[]> datagram(new char[iSize ? iSize : 1]);
    std::memcpy(datagram.get(), data + 1, iSize);

    const Osc::OscPacketStruct packet = Osc::parsePacket(datagram.get(), qsizetype(iSize));
    if (!packet.bValid) {
        if (!packet.stMessages.isEmpty() || packet.sError.isEmpty())
            std::abort();
        return 0;
    }
    for (const Osc::OscMessageStruct &stMessage : packet.stMessages) {
        if (!stMessage.sAddress.startsWith('/') || stMessage.sAddress.size() >= qsizetype(size))
            std::abort();
        // What was read encodes back to something that reads the same.
        const Osc::OscPacketStruct again = Osc::parsePacket(Osc::encodeMessage(stMessage));
        if (!again.bValid || again.stMessages.size() != 1
            || Osc::describeMessage(again.stMessages.first()) != Osc::describeMessage(stMessage))
            std::abort();

        const QList<OscInterpretation> results = interpretMessage(stMessage, stContext);
        if (results.isEmpty())
            std::abort();
        for (const OscInterpretation &result : results) {
            const OscCommand &c = result.stCommand;
            if (c.action == OscAction::None && result.sReason.isEmpty())
                std::abort();
            if (c.action != OscAction::None && !result.sAddress.startsWith(OscAddressPrefix))
                std::abort();
            if (c.action == OscAction::SelectPlace && c.iPlace != -3
                && (c.iPlace < 0 || c.iPlace >= stContext.iCountOfPlaces))
                std::abort();
            if (c.action == OscAction::FrameFormat && !isValidTimeCodeFormat(c.iFrameFormat))
                std::abort();
            if (c.action == OscAction::Goto
                && (c.stTimeCode.Hour > 23 || c.stTimeCode.Minute > 59 || c.stTimeCode.Seconds > 59
                    || c.stTimeCode.Frame >= framesPerSecond(stContext.iFrameFormat)))
                std::abort();
        }
    }
    return 0;
}
