#include "showfile/ConfigFileReader.h"

#include "config/PlacesLayout.h"
#include "showfile/ConfigItems.h"

#include <QDomDocument>
#include <QDomElement>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

const QLatin1String rootTag("ArtnetKelvaneConfig");

// The one format version this program writes and reads.
bool isKnownVersion(const QXmlStreamAttributes &attributes)
{
    if (!attributes.hasAttribute(QLatin1String("version")))
        return true;
    bool ok = false;
    return attributes.value(QLatin1String("version")).toInt(&ok, 10) == 1 && ok;
}

std::optional<QString> decodedStrictly(const QByteArray &bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QStringConverter::Encoding> declaredEncoding(const QByteArray &bytes)
{
    QXmlStreamReader reader(bytes.left(256));
    if (reader.readNext() != QXmlStreamReader::StartDocument || reader.documentEncoding().isEmpty())
        return std::nullopt;
    return QStringConverter::encodingForName(reader.documentEncoding().toLatin1().constData());
}

// Attribute values cannot hold '<', so every tag lies between two of them and
// its attributes are bounded by the '=' signs in that stretch.
bool hasTagWithTooManyAttributes(const QString &text)
{
    int equalSigns = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('<'))
            equalSigns = 0;
        else if (c == QLatin1Char('=') && ++equalSigns > ConfigFileLimits::MaxAttributesPerTag)
            return true;
    }
    return false;
}

QDomElement elementOf(QDomDocument &scratch, const QXmlStreamReader &reader)
{
    QDomElement element = scratch.createElement(reader.qualifiedName().toString());
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes)
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    return element;
}

// Reads the root's children one at a time, in document order; nothing below
// them is kept, so memory stays small whatever the file holds.
ConfigFileProblem parse(QXmlStreamReader &reader, ConfigFileContent &content)
{
    QDomDocument scratch;
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            if (!reader.entityDeclarations().isEmpty())
                return ConfigFileProblem::Entities;
            break;
        case QXmlStreamReader::EntityReference:
            return ConfigFileProblem::Entities;
        case QXmlStreamReader::StartElement:
            if (++depth > ConfigFileLimits::MaxDepth)
                return ConfigFileProblem::TooDeep;
            if (depth == 1 && reader.qualifiedName() != rootTag)
                return ConfigFileProblem::WrongRoot;
            if (depth == 1 && !isKnownVersion(reader.attributes()))
                return ConfigFileProblem::WrongVersion;
            if (depth == 2) {
                const QDomElement element = elementOf(scratch, reader);
                const OscItemResult osc = ReadOscItem(element, content.stOsc);
                if (osc == OscItemResult::BadValue)
                    return ConfigFileProblem::BadOscValue;
                const ArtnetTargetsItemResult targets = ReadArtnetTargetsItem(element, content.stArtnetTargets);
                if (targets == ArtnetTargetsItemResult::BadValue)
                    return ConfigFileProblem::BadArtnetTargets;
                if (osc == OscItemResult::NotOscItem && targets == ArtnetTargetsItemResult::NotTargetsItem
                    && !ReadMtcItem(element, content.stMtc)
                    && !ReadConfigItem(element, content.stSettings)
                    && PlaylistXml::readElement(element, content.stPlaylist, iCountOfPlaces)
                    && content.stPlaylist.stItems.size() > size_t(PlaylistStore::MaxStoredItems))
                    return ConfigFileProblem::TooManyEntries;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return reader.hasError() ? ConfigFileProblem::NotWellFormed : ConfigFileProblem::None;
}

} // namespace

const char *ConfigFileProblemText(ConfigFileProblem problem)
{
    switch (problem) {
    case ConfigFileProblem::None: return "none";
    case ConfigFileProblem::TooLarge: return "too large";
    case ConfigFileProblem::NotWellFormed: return "not well-formed";
    case ConfigFileProblem::Entities: return "entities";
    case ConfigFileProblem::TooDeep: return "too deep";
    case ConfigFileProblem::TooManyAttributes: return "too many attributes";
    case ConfigFileProblem::WrongRoot: return "wrong root";
    case ConfigFileProblem::WrongVersion: return "wrong version";
    case ConfigFileProblem::TooManyEntries: return "too many entries";
    case ConfigFileProblem::BadOscValue: return "bad OSC value";
    case ConfigFileProblem::BadArtnetTargets: return "bad Art-Net targets";
    }
    return "?";
}

QString DecodeConfigFileText(const QByteArray &bytes)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes, u'<');
    if (marked) {
        QStringDecoder decoder(*marked, QStringConverter::Flag::Stateless);
        return decoder.decode(bytes);
    }
    const QStringConverter::Encoding declared = declaredEncoding(bytes).value_or(QStringConverter::Utf8);
    for (const QStringConverter::Encoding encoding : {declared, QStringConverter::Utf8, QStringConverter::System}) {
        if (const std::optional<QString> text = decodedStrictly(bytes, encoding))
            return *text;
    }
    return QString::fromLatin1(bytes);
}

ConfigFileProblem ParseConfigFile(const QByteArray &bytes, ConfigFileContent &content)
{
    if (bytes.size() > ConfigFileLimits::MaxFileBytes)
        return ConfigFileProblem::TooLarge;
    const QString text = DecodeConfigFileText(bytes);
    if (hasTagWithTooManyAttributes(text))
        return ConfigFileProblem::TooManyAttributes;

    ConfigFileContent parsed;
    parsed.stSettings.stItems.resize(size_t(iCountOfPlaces));
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    const ConfigFileProblem problem = parse(reader, parsed);
    if (problem == ConfigFileProblem::None)
        content = std::move(parsed);
    return problem;
}
