#include "showfile/ConfigItems.h"

#include "base/TimeCode.h"
#include "config/OscSenders.h"
#include "config/PlaceName.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"

#include <QDomDocument>
#include <QDomElement>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString placeTag = QStringLiteral("place_item");
const QString dmxTag = QStringLiteral("dmx_in_item");
const QString artnetTag = QStringLiteral("protocol_artnet");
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

// The place attributes in reading order, with the field and default of each.
struct PlaceAttribute
{
    const char *name;
    quint8 SettingStructItem::*field;
};
const PlaceAttribute placeAttributes[] = {
    {"start_sec", &SettingStructItem::StartSeconds}, {"start_min", &SettingStructItem::StartMinute},
    {"start_hour", &SettingStructItem::StartHour},   {"end_sec", &SettingStructItem::EndSeconds},
    {"end_min", &SettingStructItem::EndMinute},      {"end_hour", &SettingStructItem::EndHour},
    {"close_at_end", &SettingStructItem::ExitsAtEnd},
};

std::optional<int> decimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool isVersionOne(const QDomElement &element)
{
    return element.hasAttribute(versionAttribute) && decimal(element.attribute(versionAttribute)) == 1;
}

// A usable value is a decimal integer of 0 or more; anything else gives the default.
int attributeOr(const QDomElement &element, const char *name, int fallback)
{
    const std::optional<int> value = decimal(element.attribute(QLatin1String(name)));
    return value && *value >= 0 ? *value : fallback;
}

quint8 lowByte(int value)
{
    return quint8(value & 0xFF);
}

bool readPlace(const QDomElement &element, SettingStruct &record)
{
    if (!isVersionOne(element) || !element.hasAttribute(placeNumberAttribute))
        return true;
    const std::optional<int> number = decimal(element.attribute(placeNumberAttribute));
    const int count = std::min(iCountOfPlaces, int(record.stItems.size()));
    if (!number || *number < 1 || *number > count)
        return false;
    SettingStructItem &item = record.stItems[size_t(*number - 1)];
    const SettingStructItem defaults;
    for (const PlaceAttribute &attribute : placeAttributes)
        item.*attribute.field = lowByte(attributeOr(element, attribute.name, defaults.*attribute.field));
    item.sName = PlaceName::cleaned(element.attribute(nameAttribute));
    return true;
}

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
    if (stLtc.dLtcLevelDbfs != defaults.dLtcLevelDbfs)
        element.setAttribute(ltcLevelAttribute, QString::number(stLtc.dLtcLevelDbfs));
    if (stLtc.dLtcRiseTimeMicros != defaults.dLtcRiseTimeMicros)
        element.setAttribute(ltcRiseTimeAttribute, QString::number(stLtc.dLtcRiseTimeMicros));
    root.appendChild(element);
}

// A number in the file; the fallback when there is none or it is no number.
double realAttributeOr(const QDomElement &element, const QString &name, double fallback)
{
    bool bOk = false;
    const double value = element.attribute(name).toDouble(&bOk);
    return bOk && std::isfinite(value) ? value : fallback;
}

void writeArtnetTargetsItem(QDomDocument &document, QDomElement &root, const ArtnetTargetSettingStruct &stTargets)
{
    const ArtnetTargetSettingStruct defaults;
    QDomElement element = document.createElement(targetsTag);
    element.setAttribute(versionAttribute, 1);
    if (stTargets.bTargetsOn != defaults.bTargetsOn)
        element.setAttribute(targetsOnAttribute, int(stTargets.bTargetsOn));
    if (stTargets.sTargets != defaults.sTargets)
        element.setAttribute(targetsAttribute, stTargets.sTargets);
    root.appendChild(element);
}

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
    if (source != StartSource::None)
        element.setAttribute(startSourceAttribute, int(source));
    root.appendChild(element);
}

void name(QString *psBadAttribute, const QString &sAttribute)
{
    if (psBadAttribute)
        *psBadAttribute = sAttribute;
}

} // namespace

void WriteConfigItems(QDomDocument &document, QDomElement &root, const SettingStruct &record)
{
    const SettingStructItem defaults;
    const int count = std::min(iCountOfPlaces, int(record.stItems.size()));
    for (int n = 0; n < count; ++n) {
        const SettingStructItem &item = record.stItems[size_t(n)];
        QDomElement element = document.createElement(placeTag);
        element.setAttribute(versionAttribute, 1);
        element.setAttribute(placeNumberAttribute, n + 1);
        for (const PlaceAttribute &attribute : placeAttributes) {
            if (item.*attribute.field != defaults.*attribute.field)
                element.setAttribute(QLatin1String(attribute.name), int(item.*attribute.field));
        }
        if (!item.sName.isEmpty())
            element.setAttribute(nameAttribute, item.sName);
        root.appendChild(element);
    }

    const SettingStruct recordDefaults;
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
        element.setAttribute(QStringLiteral("enable"), int(record.bArtnetProtocolOn));
        root.appendChild(element);
    }

    writeArtnetTargetsItem(document, root, record.stArtnetTargets);
    writeOscItem(document, root, record.stOsc);
    writeFrameFormatItem(document, root, record.iFrameFormat);
    writeMtcItem(document, root, record.stMtc);
    writeLtcItem(document, root, record.stLtc);
    writeStartItem(document, root, record.startSource);
}

bool ReadConfigItem(const QDomElement &element, SettingStruct &record)
{
    const QString tag = element.tagName();
    if (tag == placeTag)
        return readPlace(element, record);
    if (tag == dmxTag) {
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
        if (isVersionOne(element))
            record.startSource = isStartSource(iSource) ? StartSource(iSource) : StartSource::None;
        return true;
    }
    return false;
}

ItemResult ReadOscItem(const QDomElement &element, std::optional<OscSettingStruct> &stOsc, QString *psBadAttribute)
{
    if (element.tagName() != oscTag)
        return ItemResult::Other;
    if (!isVersionOne(element))
        return ItemResult::Taken;
    OscSettingStruct stRead;
    if (element.hasAttribute(oscEnabledAttribute)) {
        const std::optional<int> enabled = decimal(element.attribute(oscEnabledAttribute));
        if (enabled != 0 && enabled != 1) {
            name(psBadAttribute, oscEnabledAttribute);
            return ItemResult::BadValue;
        }
        stRead.bOscEnabled = *enabled == 1;
    }
    if (element.hasAttribute(oscPortAttribute)) {
        const std::optional<int> port = decimal(element.attribute(oscPortAttribute));
        if (!port || !isOscPort(*port)) {
            name(psBadAttribute, oscPortAttribute);
            return ItemResult::BadValue;
        }
        stRead.iOscPort = *port;
    }
    stRead.sOscAllowed = element.attribute(oscAllowedAttribute);
    if (!parseAllowedSenders(stRead.sOscAllowed).bValid) {
        name(psBadAttribute, oscAllowedAttribute);
        return ItemResult::BadValue;
    }
    stOsc = stRead;
    return ItemResult::Taken;
}

ItemResult ReadFrameFormatItem(const QDomElement &element, std::optional<int> &iFrameFormat, QString *psBadAttribute)
{
    if (element.tagName() != frameFormatTag)
        return ItemResult::Other;
    if (!isVersionOne(element))
        return ItemResult::Taken;
    // A show at the wrong rate is worse than a refused file.
    const std::optional<int> format =
        element.hasAttribute(frameFormatAttribute) ? decimal(element.attribute(frameFormatAttribute))
                                                   : std::optional<int>(Fps24);
    if (!format || !isValidTimeCodeFormat(*format)) {
        name(psBadAttribute, frameFormatAttribute);
        return ItemResult::BadValue;
    }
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
    stRead.bMtcEnabled = attributeOr(element, "mtc_enabled", int(defaults.bMtcEnabled)) == 1;
    const int iOutput = attributeOr(element, "mtc_output", int(defaults.output));
    stRead.output = isMtcOutputKind(iOutput) ? MtcOutputKind(iOutput) : defaults.output;
    stRead.sMtcJackConnections = element.attribute(mtcJackConnectionsAttribute);
    stRead.sMtcAlsaDestinations = element.attribute(mtcAlsaDestinationsAttribute);
    stMtc = stRead;
    return true;
}

ArtnetTargetsItemResult ReadArtnetTargetsItem(const QDomElement &element,
                                              std::optional<ArtnetTargetSettingStruct> &stTargets)
{
    if (element.tagName() != targetsTag)
        return ArtnetTargetsItemResult::NotTargetsItem;
    if (!isVersionOne(element))
        return ArtnetTargetsItemResult::Taken;
    ArtnetTargetSettingStruct stRead;
    if (element.hasAttribute(targetsOnAttribute)) {
        const std::optional<int> enabled = decimal(element.attribute(targetsOnAttribute));
        if (enabled != 0 && enabled != 1)
            return ArtnetTargetsItemResult::BadValue;
        stRead.bTargetsOn = *enabled == 1;
    }
    stRead.sTargets = element.attribute(targetsAttribute);
    // A list kept while switched off must be readable as well: switching on
    // would bring it back.
    if (!parseArtnetTargets(stRead.sTargets).isValid() || !effectiveArtnetTargets(stRead).isValid())
        return ArtnetTargetsItemResult::BadValue;
    stTargets = stRead;
    return ArtnetTargetsItemResult::Taken;
}

bool ReadLtcItem(const QDomElement &element, std::optional<LtcSettingStruct> &stLtc)
{
    if (element.tagName() != ltcTag)
        return false;
    if (!isVersionOne(element))
        return true;
    const LtcSettingStruct defaults;
    LtcSettingStruct stRead;
    stRead.bLtcEnabled = attributeOr(element, "ltc_enabled", int(defaults.bLtcEnabled)) == 1;
    stRead.sLtcJackConnections = element.attribute(ltcJackConnectionsAttribute);
    // Outside its range a value reads as the range's end, as in the store.
    const LtcSignal signal = LtcSignal{realAttributeOr(element, ltcLevelAttribute, defaults.dLtcLevelDbfs),
                                       realAttributeOr(element, ltcRiseTimeAttribute, defaults.dLtcRiseTimeMicros)}
                                 .clamped();
    stRead.dLtcLevelDbfs = signal.dLevelDbfs;
    stRead.dLtcRiseTimeMicros = signal.dRiseTimeMicros;
    stLtc = stRead;
    return true;
}
