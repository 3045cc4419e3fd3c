/*
 * Turns a settings record into elements of the configuration file and reads such elements back.
 * WriteConfigItems appends the elements to the root; the readers are offered one element at a time
 * and first compare its tag, so a caller can try them in turn until one claims it. Places, DMX
 * input, the Art-Net switch and the start source go straight into the record, the other settings
 * into an optional that is filled once the whole element has been accepted. An element whose
 * version is not 1 is claimed but changes nothing. Writer and readers lean on the same defaults,
 * because an attribute holding its default is mostly left out.
 */
#include "showfile/ConfigItems.h"

#include "base/TimeCode.h"
#include "config/OscSenders.h"
#include "config/PlaceName.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// These names are the file format. Writer and readers share them and compare them
// case-sensitively, so after renaming one, elements in existing files would no longer be
// recognised.
const QString placeTag = QStringLiteral("place_item");
const QString dmxTag = QStringLiteral("dmx_in_item");
const QString artnetTag = QStringLiteral("protocol_artnet");
// QStringLiteral takes a literal only, so names shared through the header are converted from their
// arrays.
const QString oscTag = QString::fromLatin1(ConfigItemNames::OscItem);
const QString frameFormatTag = QString::fromLatin1(ConfigItemNames::FrameFormatItem);
const QString frameFormatAttribute = QString::fromLatin1(ConfigItemNames::FrameFormat);
const QString nameAttribute = QStringLiteral("name");
const QString oscEnabledAttribute = QStringLiteral("osc_enabled");
const QString oscPortAttribute = QStringLiteral("osc_port");
const QString oscAllowedAttribute = QStringLiteral("osc_allowed");
const QString mtcTag = QStringLiteral("mtc_item");
const QString mtcEnabledAttribute = QStringLiteral("mtc_enabled");
const QString mtcOutputAttribute = QStringLiteral("mtc_output");
const QString mtcJackConnectionsAttribute = QStringLiteral("mtc_jack_connections");
const QString mtcAlsaDestinationsAttribute = QStringLiteral("mtc_alsa_destinations");
const QString ltcTag = QStringLiteral("ltc_item");
const QString ltcEnabledAttribute = QStringLiteral("ltc_enabled");
const QString ltcJackConnectionsAttribute = QStringLiteral("ltc_jack_connections");
const QString ltcLevelAttribute = QStringLiteral("ltc_level_dbfs");
const QString ltcRiseTimeAttribute = QStringLiteral("ltc_rise_time_us");
const QString targetsTag = QStringLiteral("artnet_targets");
const QString targetsOnAttribute = QStringLiteral("enable");
const QString targetsAttribute = QStringLiteral("addresses");
const QString startTag = QStringLiteral("start_item");
const QString startSourceAttribute = QStringLiteral("start_source");
const QString versionAttribute = QStringLiteral("version");
const QString placeNumberAttribute = QStringLiteral("place_number");

// The place attributes in reading order, with the field and the highest
// value of each. The flag is a byte in the store, and any but 0 ends.
struct PlaceAttribute
{
    const char *name;
    // A pointer to the member lets one loop serve both the writer and readPlace for all the
    // fields.
    quint8 SettingStructItem::*field;
    // Inclusive, with 0 as the lowest value throughout. It must stay at 255 or below, as the field
    // is a byte.
    int iHighest;
};
// The order decides which fault is reported: with start_hour 25 and end_sec 70 in one element,
// start_hour is named, since reading stops at the first bad value.
const PlaceAttribute placeAttributes[] = {
    {"start_sec", &SettingStructItem::StartSeconds, 59}, {"start_min", &SettingStructItem::StartMinute, 59},
    {"start_hour", &SettingStructItem::StartHour, 23},   {"end_sec", &SettingStructItem::EndSeconds, 59},
    {"end_min", &SettingStructItem::EndMinute, 59},      {"end_hour", &SettingStructItem::EndHour, 23},
    {"close_at_end", &SettingStructItem::ExitsAtEnd, 255},
};

// Nothing for empty text, trailing letters or a number too large for an int. "010" is 10 and
// "0x10" is nothing. Negative numbers do come through, so callers check the range themselves.
std::optional<int> decimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A missing version counts as another version, as do "2" and "1.0": an empty optional never equals
// 1.
bool isVersionOne(const QDomElement &element)
{
    return element.hasAttribute(versionAttribute) && decimal(element.attribute(versionAttribute)) == 1;
}

// A usable value is a decimal integer of 0 or more; anything else gives the default.
int attributeOr(const QDomElement &element, const char *name, int fallback)
{
    // A missing attribute arrives as an empty string, which is no number, and so takes the
    // fallback just as "abc" or "-1" does.
    const std::optional<int> value = decimal(element.attribute(QLatin1String(name)));
    return value && *value >= 0 ? *value : fallback;
}

// Keeps the lowest eight bits: 255 stays 255, 256 becomes 0 and 257 becomes 1.
quint8 lowByte(int value)
{
    return quint8(value & 0xFF);
}

// Lets a reader note the fault and leave in one statement. pFault may be null when the caller does
// not want to know; without a reason, the attribute's name is all that is reported.
ItemResult refused(ItemFault *pFault, const QString &sAttribute, const QString &sReason = QString())
{
    if (pFault)
        *pFault = ItemFault{sAttribute, sReason};
    return ItemResult::BadValue;
}

// Picks the text by the limit, not by the name, so a new row with a limit other than 23 or 59
// would get the text about close_at_end. The text is looked up at the time of the refusal, as a
// table filled at program start would miss a translator installed later.
QString placeRuleText(const PlaceAttribute &attribute)
{
    if (attribute.iHighest == 23)
        return QCoreApplication::translate("Kelvane", "an hour is 0 to 23");
    if (attribute.iHighest == 59)
        return QCoreApplication::translate("Kelvane", "minutes and seconds are 0 to 59");
    return QCoreApplication::translate("Kelvane", "close_at_end is 0 (go on) or 1 (end the program)");
}

// A time the show runs on is taken as written or refused: read otherwise it
// would start at another time, or never.
ItemResult readPlace(const QDomElement &element, SettingStruct &record, ItemFault *pFault, PlacesLeftOut &leftOut)
{
    // No place_number at all means the element is passed over; one that is present but empty goes
    // on and is refused below.
    if (!isVersionOne(element) || !element.hasAttribute(placeNumberAttribute))
        return ItemResult::Taken;
    const std::optional<int> number = decimal(element.attribute(placeNumberAttribute));
    // Checked against the highest number the format allows, not against this installation's count.
    // With 100 places here, place 300 passes this test and is left out further down, while 503 is
    // refused.
    if (!number || *number < 1 || *number > PlacesLayout::MaxPlaces)
        return refused(pFault, placeNumberAttribute,
                       QCoreApplication::translate("Kelvane", "places are numbered from 1 to %1")
                           .arg(PlacesLayout::MaxPlaces));
    // Read into a fresh item first. A refusal halfway then leaves the record as it was, and an
    // attribute the file does not have gives the default instead of the record's earlier value.
    SettingStructItem read;
    for (const PlaceAttribute &attribute : placeAttributes) {
        const QString sName = QLatin1String(attribute.name);
        if (!element.hasAttribute(sName))
            continue;
        const std::optional<int> value = decimal(element.attribute(sName));
        if (!value || *value < 0 || *value > attribute.iHighest)
            return refused(pFault, sName, placeRuleText(attribute));
        // The cast loses nothing, as the value was just found to lie between 0 and a limit of at
        // most 255.
        read.*attribute.field = quint8(*value);
    }
    // A name never causes a refusal; whatever the file holds goes through the cleaning.
    read.sName = PlaceName::cleaned(element.attribute(nameAttribute));
    // A file of an installation with more places: the others are kept.
    const int count = std::min(iCountOfPlaces, int(record.stItems.size()));
    // Comes after the checks on purpose: hour 25 refuses the file even in a place that would be
    // left out. With 100 places here, places 101 and 300 give a count of 2 and a highest number of
    // 300.
    if (*number > count) {
        ++leftOut.iCount;
        leftOut.iHighest = std::max(leftOut.iHighest, *number);
        return ItemResult::Taken;
    }
    // Place 1 is index 0. The number is known to lie within 1 and count here, so the index is in
    // range. A second element for the same place replaces the first.
    record.stItems[size_t(*number - 1)] = read;
    return ItemResult::Taken;
}

// With everything at its default the element still carries its version. ReadOscItem makes a
// default struct of that, which is not the same as finding no element and leaving the optional
// empty.
void writeOscItem(QDomDocument &document, QDomElement &root, const OscSettingStruct &stOsc)
{
    const OscSettingStruct defaults;
    QDomElement element = document.createElement(oscTag);
    element.setAttribute(versionAttribute, 1);
    if (stOsc.bOscEnabled != defaults.bOscEnabled)
        element.setAttribute(oscEnabledAttribute, int(stOsc.bOscEnabled));
    if (stOsc.iOscPort != defaults.iOscPort)
        element.setAttribute(oscPortAttribute, stOsc.iOscPort);
    if (stOsc.sOscAllowed != defaults.sOscAllowed)
        element.setAttribute(oscAllowedAttribute, stOsc.sOscAllowed);
    root.appendChild(element);
}

void writeMtcItem(QDomDocument &document, QDomElement &root, const MtcSettingStruct &stMtc)
{
    const MtcSettingStruct defaults;
    QDomElement element = document.createElement(mtcTag);
    element.setAttribute(versionAttribute, 1);
    if (stMtc.bMtcEnabled != defaults.bMtcEnabled)
        element.setAttribute(mtcEnabledAttribute, int(stMtc.bMtcEnabled));
    // The enumerator goes into the file as its number, so renumbering MtcOutputKind would change
    // what existing files mean.
    if (stMtc.output != defaults.output)
        element.setAttribute(mtcOutputAttribute, int(stMtc.output));
    if (stMtc.sMtcJackConnections != defaults.sMtcJackConnections)
        element.setAttribute(mtcJackConnectionsAttribute, stMtc.sMtcJackConnections);
    if (stMtc.sMtcAlsaDestinations != defaults.sMtcAlsaDestinations)
        element.setAttribute(mtcAlsaDestinationsAttribute, stMtc.sMtcAlsaDestinations);
    root.appendChild(element);
}

void writeLtcItem(QDomDocument &document, QDomElement &root, const LtcSettingStruct &stLtc)
{
    const LtcSettingStruct defaults;
    QDomElement element = document.createElement(ltcTag);
    element.setAttribute(versionAttribute, 1);
    if (stLtc.bLtcEnabled != defaults.bLtcEnabled)
        element.setAttribute(ltcEnabledAttribute, int(stLtc.bLtcEnabled));
    if (stLtc.sLtcJackConnections != defaults.sLtcJackConnections)
        element.setAttribute(ltcJackConnectionsAttribute, stLtc.sLtcJackConnections);
    // QString::number writes a decimal point whatever the locale, as realIn needs it, and keeps
    // six significant digits: -18.1234567 is written as -18.1235.
    if (stLtc.dLtcLevelDbfs != defaults.dLtcLevelDbfs)
        element.setAttribute(ltcLevelAttribute, QString::number(stLtc.dLtcLevelDbfs));
    if (stLtc.dLtcRiseTimeMicros != defaults.dLtcRiseTimeMicros)
        element.setAttribute(ltcRiseTimeAttribute, QString::number(stLtc.dLtcRiseTimeMicros));
    root.appendChild(element);
}

// A number with a decimal point, within [dLowest, dHighest]; nothing else.
std::optional<double> realIn(const QString &sText, double dLowest, double dHighest)
{
    bool bOk = false;
    const double value = sText.toDouble(&bOk);
    if (!bOk || !std::isfinite(value) || value < dLowest || value > dHighest)
        return std::nullopt;
    return value;
}

void writeArtnetTargetsItem(QDomDocument &document, QDomElement &root, const ArtnetTargetSettingStruct &stTargets)
{
    const ArtnetTargetSettingStruct defaults;
    QDomElement element = document.createElement(targetsTag);
    element.setAttribute(versionAttribute, 1);
    if (stTargets.bTargetsOn != defaults.bTargetsOn)
        element.setAttribute(targetsOnAttribute, int(stTargets.bTargetsOn));
    // Compared apart from the switch, so a list kept while the targets are off is exported too.
    if (stTargets.sTargets != defaults.sTargets)
        element.setAttribute(targetsAttribute, stTargets.sTargets);
    root.appendChild(element);
}

// ReadFrameFormatItem takes a missing attribute as 24 fps, so that rate needs none. A stored 7
// gives the same bare element.
void writeFrameFormatItem(QDomDocument &document, QDomElement &root, int iFrameFormat)
{
    QDomElement element = document.createElement(frameFormatTag);
    element.setAttribute(versionAttribute, 1);
    // A stored value outside the four types runs at 24 fps: so does the file.
    if (isValidTimeCodeFormat(iFrameFormat) && iFrameFormat != Fps24)
        element.setAttribute(frameFormatAttribute, iFrameFormat);
    root.appendChild(element);
}

void writeStartItem(QDomDocument &document, QDomElement &root, StartSource source)
{
    QDomElement element = document.createElement(startTag);
    element.setAttribute(versionAttribute, 1);
    // Written as a number like the MIDI output kind, so the values of StartSource belong to the
    // file format.
    if (source != StartSource::None)
        element.setAttribute(startSourceAttribute, int(source));
    root.appendChild(element);
}

} // namespace

void WriteConfigItems(QDomDocument &document, QDomElement &root, const SettingStruct &record)
{
    const SettingStructItem defaults;
    // The smaller of the two, so that the loop neither runs past the stored items nor exports
    // places beyond the installation's count.
    const int count = std::min(iCountOfPlaces, int(record.stItems.size()));
    for (int n = 0; n < count; ++n) {
        const SettingStructItem &item = record.stItems[size_t(n)];
        QDomElement element = document.createElement(placeTag);
        element.setAttribute(versionAttribute, 1);
        element.setAttribute(placeNumberAttribute, n + 1);
        for (const PlaceAttribute &attribute : placeAttributes) {
            // readPlace starts from the same default item, so a field left out here comes back
            // with the value it had.
            if (item.*attribute.field != defaults.*attribute.field)
                element.setAttribute(QLatin1String(attribute.name), int(item.*attribute.field));
        }
        if (!item.sName.isEmpty())
            element.setAttribute(nameAttribute, item.sName);
        root.appendChild(element);
    }

    const SettingStruct recordDefaults;
    // One changed value is enough for the element. The other attribute is then left out and comes
    // back as the fallback in ReadConfigItem.
    if (record.bDmxInEnabled != recordDefaults.bDmxInEnabled || record.iDmxInUniverse != recordDefaults.iDmxInUniverse) {
        QDomElement element = document.createElement(dmxTag);
        element.setAttribute(versionAttribute, 1);
        if (record.bDmxInEnabled != recordDefaults.bDmxInEnabled)
            element.setAttribute(QStringLiteral("dmx_in_enabled"), int(record.bDmxInEnabled));
        if (record.iDmxInUniverse != recordDefaults.iDmxInUniverse)
            element.setAttribute(QStringLiteral("dmx_in_universe"), record.iDmxInUniverse);
        root.appendChild(element);
    }

    if (record.bArtnetProtocolOn != recordDefaults.bArtnetProtocolOn) {
        QDomElement element = document.createElement(artnetTag);
        element.setAttribute(versionAttribute, 1);
        // Written without a comparison, as the element exists only when the value differs from the
        // default.
        element.setAttribute(QStringLiteral("enable"), int(record.bArtnetProtocolOn));
        root.appendChild(element);
    }

    // The readers here go by the tag and keep nothing between elements, so they do not depend on
    // this order.
    writeArtnetTargetsItem(document, root, record.stArtnetTargets);
    writeOscItem(document, root, record.stOsc);
    writeFrameFormatItem(document, root, record.iFrameFormat);
    writeMtcItem(document, root, record.stMtc);
    writeLtcItem(document, root, record.stLtc);
    writeStartItem(document, root, record.startSource);
}

ItemResult ReadPlaceItem(const QDomElement &element, SettingStruct &record, PlacesLeftOut &leftOut, ItemFault *pFault)
{
    if (element.tagName() != placeTag)
        return ItemResult::Other;
    return readPlace(element, record, pFault, leftOut);
}

// True means that the tag was recognised, not that something was stored: an element of another
// version also gives true and leaves the record alone.
bool ReadConfigItem(const QDomElement &element, SettingStruct &record)
{
    const QString tag = element.tagName();
    if (tag == dmxTag) {
        // A value the writer left out reads as the fallback given here, so these fallbacks have to
        // match the defaults of SettingStruct.
        if (isVersionOne(element)) {
            record.bDmxInEnabled = lowByte(attributeOr(element, "dmx_in_enabled", 0));
            // Clamped as the store clamps it: the node is given this minus 1.
            record.iDmxInUniverse = std::clamp(attributeOr(element, "dmx_in_universe", MaxDmxInUniverse),
                                               MinDmxInUniverse, MaxDmxInUniverse);
        }
        return true;
    }
    if (tag == artnetTag) {
        if (isVersionOne(element))
            record.bArtnetProtocolOn = lowByte(attributeOr(element, "enable", 1));
        return true;
    }
    if (tag == startTag) {
        // Anything unknown starts nothing: a show must not go on air by
        // itself unless the file says so plainly.
        const int iSource = attributeOr(element, "start_source", int(StartSource::None));
        // The number is tested before the cast, so one that is no StartSource never gets into the
        // record.
        if (isVersionOne(element))
            record.startSource = isStartSource(iSource) ? StartSource(iSource) : StartSource::None;
        return true;
    }
    return false;
}

ItemResult ReadOscItem(const QDomElement &element, std::optional<OscSettingStruct> &stOsc, ItemFault *pFault)
{
    if (element.tagName() != oscTag)
        return ItemResult::Other;
    if (!isVersionOne(element))
        return ItemResult::Taken;
    OscSettingStruct stRead;
    if (element.hasAttribute(oscEnabledAttribute)) {
        const std::optional<int> enabled = decimal(element.attribute(oscEnabledAttribute));
        // An empty optional differs from both 0 and 1, so "yes" and "2" alike end here, and the
        // dereference below has a value.
        if (enabled != 0 && enabled != 1)
            return refused(pFault, oscEnabledAttribute);
        stRead.bOscEnabled = *enabled == 1;
    }
    if (element.hasAttribute(oscPortAttribute)) {
        const std::optional<int> port = decimal(element.attribute(oscPortAttribute));
        if (!port || !isOscPort(*port))
            return refused(pFault, oscPortAttribute);
        stRead.iOscPort = *port;
    }
    stRead.sOscAllowed = element.attribute(oscAllowedAttribute);
    // Parsed just to validate it; the setting keeps the text as the file has it. A missing
    // attribute is checked as an empty list.
    const OscSenderListStruct stSenders = parseAllowedSenders(stRead.sOscAllowed);
    if (!stSenders.bValid)
        return refused(pFault, oscAllowedAttribute, stSenders.sBadEntryReason);
    // Reached when every value has passed. A refusal above leaves stOsc as the caller handed it
    // in.
    stOsc = stRead;
    return ItemResult::Taken;
}

ItemResult ReadFrameFormatItem(const QDomElement &element, std::optional<int> &iFrameFormat, ItemFault *pFault)
{
    if (element.tagName() != frameFormatTag)
        return ItemResult::Other;
    if (!isVersionOne(element))
        return ItemResult::Taken;
    // A show at the wrong rate is worse than a refused file.
    const std::optional<int> format =
        element.hasAttribute(frameFormatAttribute) ? decimal(element.attribute(frameFormatAttribute))
                                                   : std::optional<int>(Fps24);
    // A missing attribute has become 24 fps above, but one that is present and unreadable, such as
    // "25fps", is nothing and refuses the file.
    if (!format || !isValidTimeCodeFormat(*format))
        return refused(pFault, frameFormatAttribute);
    iFrameFormat = *format;
    return ItemResult::Taken;
}

bool ReadMtcItem(const QDomElement &element, std::optional<MtcSettingStruct> &stMtc)
{
    if (element.tagName() != mtcTag)
        return false;
    if (!isVersionOne(element))
        return true;
    const MtcSettingStruct defaults;
    MtcSettingStruct stRead;
    // Exactly 1 switches it on: "2" reads as off, while "yes" or a missing attribute gives the
    // default.
    stRead.bMtcEnabled = attributeOr(element, "mtc_enabled", int(defaults.bMtcEnabled)) == 1;
    const int iOutput = attributeOr(element, "mtc_output", int(defaults.output));
    stRead.output = isMtcOutputKind(iOutput) ? MtcOutputKind(iOutput) : defaults.output;
    // Both connection lists are taken as plain text without a check; a missing one becomes empty.
    stRead.sMtcJackConnections = element.attribute(mtcJackConnectionsAttribute);
    stRead.sMtcAlsaDestinations = element.attribute(mtcAlsaDestinationsAttribute);
    stMtc = stRead;
    return true;
}

ItemResult ReadArtnetTargetsItem(const QDomElement &element, std::optional<ArtnetTargetSettingStruct> &stTargets,
                                 ItemFault *pFault)
{
    if (element.tagName() != targetsTag)
        return ItemResult::Other;
    if (!isVersionOne(element))
        return ItemResult::Taken;
    ArtnetTargetSettingStruct stRead;
    if (element.hasAttribute(targetsOnAttribute)) {
        const std::optional<int> enabled = decimal(element.attribute(targetsOnAttribute));
        if (enabled != 0 && enabled != 1)
            return refused(pFault, targetsOnAttribute);
        stRead.bTargetsOn = *enabled == 1;
    }
    stRead.sTargets = element.attribute(targetsAttribute);
    // A list kept while switched off must be readable as well: switching on
    // would bring it back.
    const ArtnetTargetListStruct stList = parseArtnetTargets(stRead.sTargets);
    // The first test takes the list by itself, the second the whole setting with its switch. The
    // reason comes from the first, so it may be empty when only the second fails.
    if (!stList.isValid() || !effectiveArtnetTargets(stRead).isValid())
        return refused(pFault, targetsAttribute, stList.sBadEntryReason);
    stTargets = stRead;
    return ItemResult::Taken;
}

ItemResult ReadLtcItem(const QDomElement &element, std::optional<LtcSettingStruct> &stLtc, ItemFault *pFault)
{
    if (element.tagName() != ltcTag)
        return ItemResult::Other;
    if (!isVersionOne(element))
        return ItemResult::Taken;
    const LtcSettingStruct defaults;
    LtcSettingStruct stRead;
    // The switch is read leniently, as for MIDI time code, whereas the level and the rise time
    // below can refuse the element.
    stRead.bLtcEnabled = attributeOr(element, "ltc_enabled", int(defaults.bLtcEnabled)) == 1;
    stRead.sLtcJackConnections = element.attribute(ltcJackConnectionsAttribute);
    // The signal a desk gets: as written or refused ("-20,5" is no level).
    if (element.hasAttribute(ltcLevelAttribute)) {
        const std::optional<double> level =
            realIn(element.attribute(ltcLevelAttribute), LtcSignal::MinLevelDbfs, LtcSignal::MaxLevelDbfs);
        if (!level)
            return refused(pFault, ltcLevelAttribute,
                           QCoreApplication::translate("Kelvane", "the level is a number from %1 to %2 dBFS, "
                                                                  "with a decimal point")
                               .arg(LtcSignal::MinLevelDbfs)
                               .arg(LtcSignal::MaxLevelDbfs));
        stRead.dLtcLevelDbfs = *level;
    }
    // As with the level, a missing attribute keeps the default that stRead was made with.
    if (element.hasAttribute(ltcRiseTimeAttribute)) {
        const std::optional<double> riseTime = realIn(element.attribute(ltcRiseTimeAttribute),
                                                      LtcSignal::MinRiseTimeMicros, LtcSignal::MaxRiseTimeMicros);
        if (!riseTime)
            return refused(pFault, ltcRiseTimeAttribute,
                           QCoreApplication::translate("Kelvane", "the rise time is a number from %1 to %2 "
                                                                  "microseconds, with a decimal point")
                               .arg(LtcSignal::MinRiseTimeMicros)
                               .arg(LtcSignal::MaxRiseTimeMicros));
        stRead.dLtcRiseTimeMicros = *riseTime;
    }
    // Handed over in one piece, so a bad rise time does not leave a new level behind.
    stLtc = stRead;
    return ItemResult::Taken;
}
