// Feeds arbitrary bytes to the configuration file reader. Byte 0 picks the
// count of places of the run; the rest is the file. A file that is taken
// must hold only values the program can write, and must read back the same
// after being written out again.
#include "base/TimeCode.h"
#include "config/OscSenders.h"
#include "config/PlaceName.h"
#include "config/PlacesLayout.h"
#include "showfile/ConfigFileReader.h"
#include "showfile/ConfigItems.h"
#include "playlist/PlaylistPersistence.h"

#include <QDomDocument>

#include <cstdint>
#include <cstdlib>

namespace {

const int PlaceCounts[] = {9, 20, 300, 502};

// Covers only what the settings record itself carries; OSC, MTC, Art-Net targets and frame format
// are optional in the content, so checkTaken compares them separately.
bool samePlaces(const SettingStruct &a, const SettingStruct &b)
{
    return a.stItems == b.stItems && a.bDmxInEnabled == b.bDmxInEnabled && a.iDmxInUniverse == b.iDmxInUniverse
        && a.bArtnetProtocolOn == b.bArtnetProtocolOn;
}

bool samePlaylist(const PlaylistXml::Content &a, const PlaylistXml::Content &b)
{
    if (a.bEnabled != b.bEnabled || a.stItems.size() != b.stItems.size())
        return false;
    // The sizes are equal by now, so n is valid in both lists. Order counts, and stTime is the
    // only part of an item compared.
    for (size_t n = 0; n < a.stItems.size(); ++n) {
        if (a.stItems[n].stTime != b.stItems[n].stTime)
            return false;
    }
    return true;
}

// Builds a complete file from what was read, using the program's own writers for the elements
// below the root.
QByteArray writtenAgain(const ConfigFileContent &content)
{
    QDomDocument document(QStringLiteral("kelvane"));
    QDomElement root = document.createElement(QStringLiteral("ArtnetKelvaneConfig"));
    root.setAttribute(QStringLiteral("version"), 1);
    document.appendChild(root);
    SettingStruct record = content.stSettings;
    // The record has no notion of an absent section, so one the file lacked is written from its
    // defaults.
    record.stOsc = content.stOsc.value_or(OscSettingStruct());
    record.stMtc = content.stMtc.value_or(MtcSettingStruct());
    record.stArtnetTargets = content.stArtnetTargets.value_or(ArtnetTargetSettingStruct());
    record.iFrameFormat = content.iFrameFormat.value_or(0);
    WriteConfigItems(document, root, record);
    // The element is left out for a disabled playlist, so reading the result must give disabled
    // again for samePlaylist to hold.
    if (content.stPlaylist.bEnabled)
        PlaylistXml::writePlaylistElement(document, root);
    for (const PlaylistStructItem &stItem : content.stPlaylist.stItems)
        PlaylistXml::writeItemXml(stItem, document, root);
    return document.toString(1).toUtf8();
}

// Stops the run with abort() at the first broken rule, which the fuzzer records as a crash for
// that input.
void checkTaken(const ConfigFileContent &content)
{
    if (content.stSettings.stItems.size() != size_t(iCountOfPlaces)
        || content.stPlaylist.stItems.size() > size_t(PlaylistStore::MaxStoredItems))
        std::abort();
    for (const PlaylistStructItem &stItem : content.stPlaylist.stItems) {
        // Places count from 1 here: with 9 places, 9 passes while 0 and 10 abort.
        const int place = stItem.stTime.iPlace;
        if (place < PlaylistPlace::SystemTime || place == 0 || place > iCountOfPlaces)
            std::abort();
    }
    // Optional sections are judged only when the file held them.
    if (content.stOsc
        && (!isOscPort(content.stOsc->iOscPort) || !parseAllowedSenders(content.stOsc->sOscAllowed).bValid))
        std::abort();
    if (content.stMtc && !isMtcOutputKind(int(content.stMtc->output)))
        std::abort();
    if (content.stArtnetTargets && !effectiveArtnetTargets(*content.stArtnetTargets).isValid())
        std::abort();
    if (content.iFrameFormat && !isValidTimeCodeFormat(*content.iFrameFormat))
        std::abort();
    for (const SettingStructItem &item : content.stSettings.stItems) {
        // A name must already be in its cleaned form, so cleaning it once more may change nothing.
        if (item.sName.size() > PlaceName::MaxLength || item.sName != PlaceName::cleaned(item.sName))
            std::abort();
    }
    // Sections absent from the first reading are not compared, since writing may have filled in
    // defaults. A missing frame format counts as 0, the value writtenAgain gives it.
    ConfigFileContent again;
    if (ParseConfigFile(writtenAgain(content), again) != ConfigFileProblem::None
        || !samePlaces(content.stSettings, again.stSettings) || !samePlaylist(content.stPlaylist, again.stPlaylist)
        || (content.stOsc && again.stOsc != content.stOsc) || (content.stMtc && again.stMtc != content.stMtc)
        || (content.stArtnetTargets && again.stArtnetTargets != content.stArtnetTargets)
        || again.iFrameFormat.value_or(0) != content.iFrameFormat.value_or(0))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int count = PlaceCounts[data[0] % 4];
    // Applied before parsing, because the result is checked against the place count of this run.
    PlacesLayout::apply(count, PlacesLayout::DefaultPerLine);
    // An input of one byte gives an empty file.
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    ConfigFileContent content;
    // A refused file is a normal outcome and ends the run quietly.
    if (ParseConfigFile(bytes, content) == ConfigFileProblem::None)
        checkTaken(content);
    return 0;
}
