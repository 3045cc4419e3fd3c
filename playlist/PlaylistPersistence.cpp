/*
 * Turns playlist entries into settings keys and XML elements and back. One table names the seven
 * fields for both formats, and its row number is the n that fieldValue and setFieldValue switch
 * on. The settings hold a count, a flag and every field of each entry; the XML leaves out fields
 * that are -1, and its reader puts -1 in for them. Numbers from either source pass through
 * saturation on their way into the narrow fields.
 */
#include "playlist/PlaylistPersistence.h"

#include "playlist/PlaylistText.h"

#include "config/SettingsKeys.h"
#include "config/StoredNumber.h"

#include <QDomDocument>
#include <QDomElement>
#include <QSettings>

namespace {

QString key(const char *name, int index)
{
    return QLatin1String(name) + QString::number(index);
}

// The seven fields of an entry, in store and attribute order.
struct Field
{
    const char *storeKey; // followed by the entry's index
    const char *attribute;
};
// The row order must agree with the cases in fieldValue and setFieldValue; a row moved alone would
// store one field under another's name. The place must stay in row 0, because the XML code treats
// n == 0 apart from the time fields.
const Field fields[] = {
    {SettingsKey::PlaylistPlace, "place"},     {SettingsKey::PlaylistYear, "year"},
    {SettingsKey::PlaylistMonth, "month"},     {SettingsKey::PlaylistDay, "day"},
    {SettingsKey::PlaylistWeekday, "weekday"}, {SettingsKey::PlaylistHour, "hour"},
    {SettingsKey::PlaylistMinute, "minute"},
};

int fieldValue(const PlaylistStructTime &stTime, int n)
{
    switch (n) {
    case 0: return stTime.iPlace;
    case 1: return stTime.iYear;
    case 2: return stTime.iMonth;
    case 3: return stTime.iDay;
    case 4: return stTime.iWeekday;
    case 5: return stTime.iHour;
    default: return stTime.iMinute;
    }
}

// An hour of 255 cast straight to eight bits would become -1 and match any hour. Saturated it is
// 127, which no clock shows.
void setFieldValue(PlaylistStructTime &stTime, int n, qint64 value)
{
    switch (n) {
    case 0: stTime.iPlace = saturatedField<qint16>(value); break;
    case 1: stTime.iYear = saturatedField<qint16>(value); break;
    case 2: stTime.iMonth = saturatedField<qint8>(value); break;
    case 3: stTime.iDay = saturatedField<qint8>(value); break;
    case 4: stTime.iWeekday = saturatedField<qint8>(value); break;
    case 5: stTime.iHour = saturatedField<qint8>(value); break;
    default: stTime.iMinute = saturatedField<qint8>(value); break;
    }
}

constexpr int fieldCount = int(sizeof(fields) / sizeof(fields[0]));

// Gives nothing for empty text, for text that is not a decimal number and for a number outside the
// range of int.
std::optional<int> decimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool isVersionOne(const QDomElement &element)
{
    // An unreadable version gives an empty optional, which does not equal 1, so it is treated like
    // a wrong one.
    return element.hasAttribute(QStringLiteral("version"))
        && decimal(element.attribute(QStringLiteral("version"))) == 1;
}

const QString playlistTag = QStringLiteral("playlist");
const QString itemTag = QStringLiteral("playlist_item");

} // namespace

namespace PlaylistStore {

// Numbers are read wide so that one beyond 32 bits saturates instead of
// wrapping into a real count or field; one that is not a number reads as 0.
int readCount(const QSettings &store)
{
    return storedNumberIn(store, QLatin1String(SettingsKey::PlaylistCount), 0, 0, MaxStoredItems, 0);
}

bool readEnabled(const QSettings &store)
{
    return storedFlag(store, QLatin1String(SettingsKey::PlaylistEnabled), false);
}

PlaylistStructTime readItem(const QSettings &store, int index)
{
    PlaylistStructTime stTime;
    // A field without a usable number becomes 0, not -1, so damage does not widen the pattern to
    // "any". A garbled month, for example, becomes 0, which no date has.
    for (int n = 0; n < fieldCount; ++n)
        setFieldValue(stTime, n, storedNumber(store, key(fields[n].storeKey, index), -1).value_or(0));
    return stTime;
}

void writeHeader(QSettings &store, int count, bool bEnabled)
{
    store.setValue(QLatin1String(SettingsKey::PlaylistCount), count);
    store.setValue(QLatin1String(SettingsKey::PlaylistEnabled), bEnabled ? 1 : 0);
}

// Fields that are -1 are written too, so an entry stored at a used index overwrites all seven old
// values.
void writeItem(QSettings &store, int index, const PlaylistStructTime &stTime)
{
    for (int n = 0; n < fieldCount; ++n)
        store.setValue(key(fields[n].storeKey, index), fieldValue(stTime, n));
}

} // namespace PlaylistStore

namespace PlaylistXml {

// The special codes are tested before the number, since -3 and -2 would fail the range check and
// end as NotSet. With 200 places, "07" gives 7, while "0", "201" and "abc" give NotSet.
qint16 placeFromText(const QString &sText, int iCountOfPlaces)
{
    const auto is = [&sText](const char *text) {
        return sText.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
    };
    if (is("ST") || is("-3"))
        return PlaylistPlace::SystemTime;
    if (is("EX") || is("-2"))
        return PlaylistPlace::Exit;
    const std::optional<int> number = decimal(sText);
    if (number && *number >= 1 && *number <= iCountOfPlaces)
        return saturatedField<qint16>(*number);
    return PlaylistPlace::NotSet;
}

void writePlaylistElement(QDomDocument &document, QDomNode &parent)
{
    QDomElement element = document.createElement(playlistTag);
    element.setAttribute(QStringLiteral("version"), 1);
    element.setAttribute(QStringLiteral("enabled"), 1);
    parent.appendChild(element);
}

bool isPlaylistElement(const QDomElement &element)
{
    return element.tagName() == playlistTag;
}

std::optional<bool> enabledFromPlaylistElement(const QDomElement &element)
{
    if (!isPlaylistElement(element) || !isVersionOne(element))
        return std::nullopt;
    // A missing attribute counts as "0" and gives off, while text that is no number gives nothing
    // and leaves the reader's flag alone. Any number other than 0 means on.
    const std::optional<int> enabled = decimal(element.attribute(QStringLiteral("enabled"), QStringLiteral("0")));
    if (!enabled)
        return std::nullopt;
    return *enabled != 0;
}

void writeItemXml(const PlaylistStructItem &stItem, QDomDocument &document, QDomNode &parent)
{
    QDomElement element = document.createElement(itemTag);
    element.setAttribute(QStringLiteral("version"), 1);
    for (int n = 0; n < fieldCount; ++n) {
        const int value = fieldValue(stItem.stTime, n);
        if (value == -1)
            continue;
        // The place goes out as text, such as "ST" or "07", which placeFromText reads back; the
        // other fields are plain numbers.
        element.setAttribute(QLatin1String(fields[n].attribute), n == 0 ? placeText(value) : QString::number(value));
    }
    parent.appendChild(element);
}

bool readItemXml(const QDomElement &element, PlaylistStructItem &stItem, int iCountOfPlaces)
{
    if (element.tagName() != itemTag)
        return false;
    // True says the element was recognised, not that it was read. readElement therefore still adds
    // an entry, all -1, which isActivated never lets fire.
    if (!isVersionOne(element))
        return true;
    const qint16 place = placeFromText(element.attribute(QStringLiteral("place"), QStringLiteral("-1")), iCountOfPlaces);
    if (place != PlaylistPlace::NotSet)
        stItem.stTime.iPlace = place;
    for (int n = 1; n < fieldCount; ++n) {
        const std::optional<int> value =
            decimal(element.attribute(QLatin1String(fields[n].attribute), QStringLiteral("-1")));
        // A missing, negative or unreadable value leaves the field as the caller passed it, which
        // is "any" for a fresh entry.
        if (value && *value >= 0)
            setFieldValue(stItem.stTime, n, *value);
    }
    return true;
}

bool readElement(const QDomElement &element, Content &content, int iCountOfPlaces)
{
    if (isPlaylistElement(element)) {
        // A later element with a usable flag replaces an earlier one; an unusable flag changes
        // nothing, yet the element still counts as taken.
        if (const std::optional<bool> enabled = enabledFromPlaylistElement(element))
            content.bEnabled = *enabled;
        return true;
    }
    PlaylistStructItem stItem;
    if (!readItemXml(element, stItem, iCountOfPlaces))
        return false;
    content.stItems.push_back(stItem);
    return true;
}

} // namespace PlaylistXml
