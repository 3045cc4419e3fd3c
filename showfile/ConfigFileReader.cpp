/*
 * Turns the bytes of a configuration file into a ConfigFileContent, or into a refusal that says
 * what was wrong. The size is checked first, then the bytes are decoded to text, a hand-written
 * scan counts the attributes of each tag, and only then does QXmlStreamReader walk the document.
 * Each direct child of the root is copied into a DOM element and offered to the item readers until
 * one takes it. The caller's content is replaced only once the whole document has passed.
 */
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
    // A file without the attribute is accepted. With one, the text has to be a whole number equal
    // to 1, so "2" and "1.0" are both refused.
    if (!attributes.hasAttribute(QLatin1String("version")))
        return true;
    bool ok = false;
    return attributes.value(QLatin1String("version")).toInt(&ok, 10) == 1 && ok;
}

std::optional<QString> decodedStrictly(const QByteArray &bytes, QStringConverter::Encoding encoding)
{
    // Stateless makes a sequence cut off at the end of the data count as an error, instead of
    // being held back for a next call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // The decoding happens in the conversion to QString. With auto here, hasError() would be asked
    // before a single byte had been decoded.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QStringConverter::Encoding> declaredEncoding(const QByteArray &bytes)
{
    // The XML declaration stands at the very start, so a short prefix is enough, and the cut
    // document is never read past its first token. No encoding named, or one Qt does not know,
    // gives no value and the caller assumes UTF-8.
    QXmlStreamReader reader(bytes.left(256));
    if (reader.readNext() != QXmlStreamReader::StartDocument || reader.documentEncoding().isEmpty())
        return std::nullopt;
    return QStringConverter::encodingForName(reader.documentEncoding().toLatin1().constData());
}

// Counts the line ends in text[from, to) onto iLine; returns to.
qsizetype advance(QStringView text, qsizetype from, qsizetype to, qint64 &iLine)
{
    // Needs 0 <= from <= to <= text.size(), as sliced() demands. Every jump over text goes through
    // here, or later line numbers would be too low.
    iLine += text.sliced(from, to - from).count(QLatin1Char('\n'));
    return to;
}

// Past the first sEnd at or after from, or the end of the text.
qsizetype skipPast(QStringView text, qsizetype from, QLatin1StringView sEnd, qint64 &iLine)
{
    const qsizetype found = text.indexOf(sEnd, from);
    // A missing end marker moves to the end of the text, so the calling loops finish and the
    // parser gets to report the unclosed construct.
    return advance(text, from, found < 0 ? text.size() : found + sEnd.size(), iLine);
}

// Past the '>' that ends a document type declaration; its internal subset
// holds quoted literals, comments and instructions that may hold '>' too.
qsizetype skipDeclaration(QStringView text, qsizetype from, qint64 &iLine)
{
    // A '>' ends the declaration only outside the square brackets. In <!DOCTYPE a [<!ENTITY b
    // "c>d">]> the first '>' is jumped over with its quotes, the second is met at depth 1, and the
    // third, after ']' brought the depth back to 0, is the end.
    int iBrackets = 0;
    qsizetype i = from;
    while (i < text.size()) {
        const QStringView rest = text.sliced(i);
        if (rest.startsWith(QLatin1StringView("<!--"))) {
            i = skipPast(text, i + 4, QLatin1StringView("-->"), iLine);
            continue;
        }
        if (rest.startsWith(QLatin1StringView("<?"))) {
            i = skipPast(text, i + 2, QLatin1StringView("?>"), iLine);
            continue;
        }
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Searches for the same quote character, so an apostrophe inside double quotes does
            // not close the literal.
            const qsizetype close = text.indexOf(c, i + 1);
            i = advance(text, i, close < 0 ? text.size() : close + 1, iLine);
            continue;
        }
        if (c == QLatin1Char('\n'))
            ++iLine;
        else if (c == QLatin1Char('['))
            ++iBrackets;
        else if (c == QLatin1Char(']'))
            --iBrackets;
        else if (c == QLatin1Char('>') && iBrackets <= 0)
            return i + 1;
        ++i;
    }
    return i;
}

// The parser checks a tag's attribute names against each other before this
// program sees the tag, so the attributes are counted first: the '=' signs
// outside quotes in each tag. Comments, character data, instructions and
// declarations are no tags and may hold any number of them.
std::optional<ConfigFileRefusal> tagWithTooManyAttributes(QStringView text)
{
    qint64 iLine = 1;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), i);
        if (open < 0)
            break;
        i = advance(text, i, open, iLine);
        const QStringView rest = text.sliced(i);
        // The comment and CDATA tests have to come before the "<!" test, which would match both of
        // them as well.
        if (rest.startsWith(QLatin1StringView("<!--"))) {
            i = skipPast(text, i + 4, QLatin1StringView("-->"), iLine);
        } else if (rest.startsWith(QLatin1StringView("<![CDATA["))) {
            i = skipPast(text, i + 9, QLatin1StringView("]]>"), iLine);
        } else if (rest.startsWith(QLatin1StringView("<?"))) {
            i = skipPast(text, i + 2, QLatin1StringView("?>"), iLine);
        } else if (rest.startsWith(QLatin1StringView("<!"))) {
            i = skipDeclaration(text, i + 2, iLine);
        } else {
            // Kept apart from iLine, which moves on when the tag spans several lines; the refusal
            // names the line where the tag opens.
            const qint64 iTagLine = iLine;
            qsizetype j = i + 1;
            // For a closing tag this stops at once on the '/', leaving an empty name; the loop
            // below then simply runs to its '>'.
            while (j < text.size() && !text[j].isSpace() && text[j] != QLatin1Char('>') && text[j] != QLatin1Char('/'))
                ++j;
            const QString sName = text.sliced(i + 1, j - i - 1).toString();
            int iEqualSigns = 0;
            QChar quote;
            for (; j < text.size(); ++j) {
                const QChar c = text[j];
                if (c == QLatin1Char('\n'))
                    ++iLine;
                // Inside quotes only the matching quote matters, so the value in a="x=1>0" adds no
                // equal signs and does not end the tag: it counts as one attribute.
                if (!quote.isNull()) {
                    if (c == quote)
                        quote = QChar();
                } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                    quote = c;
                } else if (c == QLatin1Char('=')) {
                    // A tag with exactly MaxAttributesPerTag passes; the next equal sign refuses
                    // it without scanning the rest.
                    if (++iEqualSigns > ConfigFileLimits::MaxAttributesPerTag) {
                        ConfigFileRefusal refusal;
                        refusal.problem = ConfigFileProblem::TooManyAttributes;
                        refusal.iLine = iTagLine;
                        refusal.sElement = sName;
                        return refusal;
                    }
                } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
                    break;
                }
            }
            // A '<' ends a broken tag; the parser will say what is wrong.
            i = j < text.size() && text[j] == QLatin1Char('>') ? j + 1 : j;
        }
    }
    return std::nullopt;
}

// Carries over the tag name and attributes only. Text and nested elements are not copied, so the
// item readers cannot see them.
QDomElement elementOf(QDomDocument &scratch, const QXmlStreamReader &reader)
{
    QDomElement element = scratch.createElement(reader.qualifiedName().toString());
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute &attribute : attributes)
        element.setAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    return element;
}

// Where the reader stands.
ConfigFileRefusal refusalAt(const QXmlStreamReader &reader, ConfigFileProblem problem)
{
    ConfigFileRefusal refusal;
    refusal.problem = problem;
    refusal.iLine = reader.lineNumber();
    refusal.iColumn = reader.columnNumber();
    return refusal;
}

ConfigFileRefusal badValue(const QXmlStreamReader &reader, ConfigFileProblem problem, const QDomElement &element,
                           const ItemFault &fault)
{
    ConfigFileRefusal refusal = refusalAt(reader, problem);
    refusal.sElement = element.tagName();
    refusal.sAttribute = fault.sAttribute;
    // Taken from the element under the name the item reader reported; empty when the element lacks
    // that attribute.
    refusal.sValue = element.attribute(fault.sAttribute);
    refusal.sDetail = fault.sReason;
    return refusal;
}

// Offers one child of the root to every reader in turn.
ConfigFileRefusal readChild(const QXmlStreamReader &reader, QDomDocument &scratch, ConfigFileContent &content)
{
    const QDomElement element = elementOf(scratch, reader);
    ItemFault fault;
    // The reader's answer steers the rest: Other passes the element on to the next reader, Taken
    // ends the search, and BadValue refuses the whole file.
    switch (ReadOscItem(element, content.stOsc, &fault)) {
    case ItemResult::BadValue: return badValue(reader, ConfigFileProblem::BadOscValue, element, fault);
    case ItemResult::Taken: return {};
    case ItemResult::Other: break;
    }
    switch (ReadArtnetTargetsItem(element, content.stArtnetTargets, &fault)) {
    case ItemResult::BadValue: return badValue(reader, ConfigFileProblem::BadArtnetTargets, element, fault);
    case ItemResult::Taken: return {};
    case ItemResult::Other: break;
    }
    switch (ReadFrameFormatItem(element, content.iFrameFormat, &fault)) {
    case ItemResult::BadValue: return badValue(reader, ConfigFileProblem::BadFrameFormat, element, fault);
    case ItemResult::Taken: return {};
    case ItemResult::Other: break;
    }
    switch (ReadPlaceItem(element, content.stSettings, content.placesLeftOut, &fault)) {
    case ItemResult::BadValue: return badValue(reader, ConfigFileProblem::BadPlace, element, fault);
    case ItemResult::Taken: return {};
    case ItemResult::Other: break;
    }
    switch (ReadLtcItem(element, content.stLtc, &fault)) {
    case ItemResult::BadValue: return badValue(reader, ConfigFileProblem::BadLtcValue, element, fault);
    case ItemResult::Taken: return {};
    case ItemResult::Other: break;
    }
    // Short-circuit evaluation keeps the order: the playlist reader is asked only when the two
    // before it declined. The count is checked after the element was read, so the refusal comes
    // with the first entry beyond MaxStoredItems and no more pile up.
    if (!ReadMtcItem(element, content.stMtc) && !ReadConfigItem(element, content.stSettings)
        && PlaylistXml::readElement(element, content.stPlaylist, iCountOfPlaces)
        && content.stPlaylist.stItems.size() > size_t(PlaylistStore::MaxStoredItems)) {
        ConfigFileRefusal refusal = refusalAt(reader, ConfigFileProblem::TooManyEntries);
        refusal.sElement = element.tagName();
        return refusal;
    }
    // An element that no reader recognises also ends here and is passed over without a refusal.
    return {};
}

// Reads the root's children one at a time, in document order; nothing below
// them is kept, so memory stays small whatever the file holds.
ConfigFileRefusal parse(QXmlStreamReader &reader, ConfigFileContent &content)
{
    // Serves to create elements, which are never inserted into it, so each one is freed once its
    // child has been handled.
    QDomDocument scratch;
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // A document type declaration alone is accepted; declaring even one entity is not.
            if (!reader.entityDeclarations().isEmpty()) {
                ConfigFileRefusal refusal = refusalAt(reader, ConfigFileProblem::Entities);
                refusal.sValue = reader.entityDeclarations().constFirst().name().toString();
                return refusal;
            }
            break;
        // The reader reports this token for a reference it could not resolve. Predefined ones such
        // as &amp; arrive as ordinary text.
        case QXmlStreamReader::EntityReference: {
            ConfigFileRefusal refusal = refusalAt(reader, ConfigFileProblem::Entities);
            refusal.sValue = reader.name().toString();
            return refusal;
        }
        case QXmlStreamReader::StartElement:
            // Counted before the checks, so the root is at depth 1 and its children at depth 2.
            if (++depth > ConfigFileLimits::MaxDepth) {
                ConfigFileRefusal refusal = refusalAt(reader, ConfigFileProblem::TooDeep);
                refusal.sElement = reader.qualifiedName().toString();
                return refusal;
            }
            if (depth == 1 && reader.qualifiedName() != rootTag) {
                ConfigFileRefusal refusal = refusalAt(reader, ConfigFileProblem::WrongRoot);
                refusal.sElement = reader.qualifiedName().toString();
                return refusal;
            }
            if (depth == 1 && !isKnownVersion(reader.attributes())) {
                ConfigFileRefusal refusal = refusalAt(reader, ConfigFileProblem::WrongVersion);
                refusal.sElement = reader.qualifiedName().toString();
                refusal.sAttribute = QStringLiteral("version");
                refusal.sValue = reader.attributes().value(QLatin1String("version")).toString();
                return refusal;
            }
            // Deeper elements are not offered to the item readers, but they still count towards
            // the depth limit and have to be well-formed.
            if (depth == 2) {
                ConfigFileRefusal refusal = readChild(reader, scratch, content);
                if (refusal.problem != ConfigFileProblem::None)
                    return refusal;
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // atEnd() is also true after a parse error, so only this test separates a complete document
    // from a broken one. By then earlier children may already have been stored in content, which
    // is why parseConfigFile() passes in an object of its own.
    if (!reader.hasError())
        return {};
    ConfigFileRefusal refusal = refusalAt(reader, ConfigFileProblem::NotWellFormed);
    refusal.sDetail = reader.errorString();
    return refusal;
}

} // namespace

// Returns short, untranslated string literals that the caller must not free. The sentences for the
// user come from ConfigFileRefusalReason().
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
    case ConfigFileProblem::BadFrameFormat: return "bad frame format";
    case ConfigFileProblem::BadPlace: return "bad place";
    case ConfigFileProblem::BadLtcValue: return "bad LTC value";
    }
    return "?";
}

QString DecodeConfigFileText(const QByteArray &bytes)
{
    // Recognises a byte order mark, or the byte pattern that '<' as first character makes in
    // UTF-16 or UTF-32. Such a match is final: invalid sequences are replaced in the text and no
    // other encoding is tried.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes, u'<');
    if (marked) {
        QStringDecoder decoder(*marked, QStringConverter::Flag::Stateless);
        return decoder.decode(bytes);
    }
    const QStringConverter::Encoding declared = declaredEncoding(bytes).value_or(QStringConverter::Utf8);
    // The first encoding that decodes every byte without error wins. A lone byte E9 before a
    // quote, in a file that declares nothing, fails as UTF-8 and so moves on to the system's
    // encoding.
    for (const QStringConverter::Encoding encoding : {declared, QStringConverter::Utf8, QStringConverter::System}) {
        if (const std::optional<QString> text = decodedStrictly(bytes, encoding))
            return *text;
    }
    // Latin-1 maps each byte to one character and cannot fail, so there is text for the parser in
    // every case.
    return QString::fromLatin1(bytes);
}

namespace {
ConfigFileRefusal parseConfigFile(const QByteArray &bytes, ConfigFileContent &content)
{
    // Checked before decoding, so an oversized file costs no further work.
    if (bytes.size() > ConfigFileLimits::MaxFileBytes) {
        ConfigFileRefusal refusal;
        refusal.problem = ConfigFileProblem::TooLarge;
        return refusal;
    }
    const QString text = DecodeConfigFileText(bytes);
    if (std::optional<ConfigFileRefusal> refusal = tagWithTooManyAttributes(text))
        return *refusal;

    // Filled in place of the caller's object, which a refusal halfway through would otherwise
    // leave half overwritten.
    ConfigFileContent parsed;
    // There is an item for each place of this installation before parsing starts, even if the file
    // names fewer.
    parsed.stSettings.stItems.resize(size_t(iCountOfPlaces));
    // Reads the decoded text, so the encoding named in the XML declaration is not applied a second
    // time.
    QXmlStreamReader reader(text);
    // Tag names are compared as written, and a prefix without a namespace declaration is no error.
    reader.setNamespaceProcessing(false);
    ConfigFileRefusal refusal = parse(reader, parsed);
    if (refusal.problem == ConfigFileProblem::None)
        content = std::move(parsed);
    return refusal;
}
} // namespace

ConfigFileProblem ParseConfigFile(const QByteArray &bytes, ConfigFileContent &content, ConfigFileRefusal *pRefusal)
{
    ConfigFileRefusal refusal = parseConfigFile(bytes, content);
    // Saved first, because the refusal may be moved from below. When given, pRefusal is written on
    // success as well, which clears an earlier refusal.
    const ConfigFileProblem problem = refusal.problem;
    if (pRefusal)
        *pRefusal = std::move(refusal);
    return problem;
}
