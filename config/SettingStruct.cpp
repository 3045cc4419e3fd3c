/*
 * Creates, resets, copies, loads and saves the configuration record. The usual path is
 * CreateSettingStruct(), then defaults, then ReadSettingStruct(), whose fallbacks are mostly the
 * values already in the record. Loading and saving walk the same key table for the place times, so
 * both use the same keys. The number of places comes from iCountOfPlaces, which has to be settled
 * before a record is created. The overloads without a store work on the per-user one.
 */
#include "config/SettingStruct.h"

#include "config/PlaceName.h"
#include "config/PlacesLayout.h"
#include "config/SettingsKeys.h"
#include "config/SettingsStore.h"
#include "config/StoredNumber.h"

#include <limits>

namespace {

QString placeKey(const char *pattern, int index)
{
    // The index counts from 0, so the start hour of place 1 is kept under "start_hour_0".
    return QString::fromLatin1(pattern).arg(index);
}

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// The six per-place time keys, in store order, with the field each one holds.
struct PlaceKey
{
    const char *pattern;
    // A pointer to member lets one loop read or write all six fields; a further quint8 time field
    // needs only a new row in the table.
    quint8 SettingStructItem::*field;
};

const PlaceKey placeKeys[] = {
    {SettingsKey::StartHour, &SettingStructItem::StartHour},
    {SettingsKey::StartMinute, &SettingStructItem::StartMinute},
    {SettingsKey::StartSeconds, &SettingStructItem::StartSeconds},
    {SettingsKey::EndHour, &SettingStructItem::EndHour},
    {SettingsKey::EndMinute, &SettingStructItem::EndMinute},
    {SettingsKey::EndSeconds, &SettingStructItem::EndSeconds},
};

// A value that is not a number reads as 0.
quint8 lowByte(const QSettings &store, const QString &key, quint8 current)
{
    // Only the low 8 bits stay: a stored 280 becomes 24 and -1 becomes 255. Neither is a valid
    // hour, and placeProblem() is what reports that.
    return quint8(storedNumber(store, key, current).value_or(0) & 0xFF);
}

quint8 flag(const QSettings &store, const QString &key, quint8 current)
{
    // The field then holds exactly 1 or 0, whatever nonzero value it had before.
    return storedFlag(store, key, current != 0) ? 1 : 0;
}

} // namespace

void SetDefaultItem(SettingStructItem *item)
{
    if (item)
        *item = SettingStructItem();
}

void CopyItem(SettingStructItem *destination, const SettingStructItem *source)
{
    if (destination && source)
        *destination = *source;
}

void GetItem(SettingStructItem *destination, int n, const SettingStruct *record)
{
    // The negative test has to come before the cast, which would turn -1 into a huge index. The
    // vector's own size is tested as well, since a record may hold fewer places than
    // iCountOfPlaces.
    if (!destination || !record || n < 0 || n >= iCountOfPlaces || size_t(n) >= record->stItems.size())
        return;
    *destination = record->stItems[size_t(n)];
}

SettingStruct *CreateSettingStruct()
{
    auto *record = new SettingStruct;
    // The new items take the defaults of SettingStructItem, 00:00:00 to 23:59:59. The vector is
    // sized here once; resetting, copying and reading do not resize it.
    record->stItems.resize(size_t(iCountOfPlaces));
    return record;
}

void DeleteSettingStruct(SettingStruct *&record)
{
    // Deleting null does nothing, and the caller's own pointer is cleared through the reference,
    // so a second call with the same variable is harmless.
    delete record;
    record = nullptr;
}

void SetDefaultSettingStruct(SettingStruct *record)
{
    if (!record)
        return;
    // Only the contents are reset; the number of places stays.
    for (SettingStructItem &item : record->stItems)
        SetDefaultItem(&item);
    // These repeat the member initialisers of SettingStruct, so that a used record returns to the
    // state of a new one. A default changed in one place has to be changed in the other.
    record->bDmxInEnabled = 0;
    record->iDmxInUniverse = 256;
    record->bArtnetProtocolOn = 1;
    record->sArtnetInterfaceName = QStringLiteral("255.255.255.255");
    record->stArtnetTargets = ArtnetTargetSettingStruct();
    record->stOsc = OscSettingStruct();
    record->iFrameFormat = 0;
    record->stMtc = MtcSettingStruct();
    record->stLtc = LtcSettingStruct();
    record->startSource = StartSource::None;
}

void CopySettingStruct(SettingStruct *destination, const SettingStruct *source)
{
    if (!destination || !source || destination == source)
        return;
    // With records of different length only the common places are copied: from 9 places into 12,
    // the last three of the destination keep their values.
    const size_t count = std::min(destination->stItems.size(), source->stItems.size());
    for (size_t n = 0; n < count; ++n)
        destination->stItems[n] = source->stItems[n];
    // Copied one by one because assigning the whole record would also replace the vector and its
    // size. A new member of SettingStruct needs its own line here, and likewise in the default,
    // read and write functions.
    destination->bDmxInEnabled = source->bDmxInEnabled;
    destination->iDmxInUniverse = source->iDmxInUniverse;
    destination->bArtnetProtocolOn = source->bArtnetProtocolOn;
    destination->sArtnetInterfaceName = source->sArtnetInterfaceName;
    destination->stArtnetTargets = source->stArtnetTargets;
    destination->stOsc = source->stOsc;
    destination->iFrameFormat = source->iFrameFormat;
    destination->stMtc = source->stMtc;
    destination->stLtc = source->stLtc;
    destination->startSource = source->startSource;
}

void ReadSettingStruct(const QSettings &store, SettingStruct *record)
{
    if (!record)
        return;
    // The smaller of both counts keeps the index inside the vector, even if the record was not
    // made for the current layout.
    const int count = std::min(iCountOfPlaces, int(record->stItems.size()));
    for (int n = 0; n < count; ++n) {
        SettingStructItem &item = record->stItems[size_t(n)];
        // The field's present value is passed as the fallback, so defaults set beforehand survive
        // where the store has no such key.
        for (const PlaceKey &placeField : placeKeys)
            item.*placeField.field = lowByte(store, placeKey(placeField.pattern, n), item.*placeField.field);
        item.ExitsAtEnd = flag(store, placeKey(SettingsKey::ExitsAtEnd, n), item.ExitsAtEnd);
        // Cleaned on every read, because the store may hold a name that never went through
        // PlaceName.
        item.sName = PlaceName::cleaned(store.value(placeKey(SettingsKey::PlaceName, n), item.sName).toString());
    }
    record->bDmxInEnabled = flag(store, key(SettingsKey::DmxInEnabled), record->bDmxInEnabled);
    // Clamped so that the node's universe (one less) stays within reach of
    // the settings window and never overflows.
    record->iDmxInUniverse = storedNumberIn(store, key(SettingsKey::DmxInUniverse), record->iDmxInUniverse,
                                            MinDmxInUniverse, MaxDmxInUniverse, MinDmxInUniverse);
    record->bArtnetProtocolOn = flag(store, key(SettingsKey::ArtnetProtocolOn), record->bArtnetProtocolOn);
    record->sArtnetInterfaceName = store.value(key(SettingsKey::ArtnetInterfaceName), QString()).toString();
    record->stArtnetTargets = ReadArtnetTargetSettings(store, record->stArtnetTargets);
    record->stOsc = ReadOscSettings(store, record->stOsc);
    // Read wide: a number beyond 32 bits saturates instead of wrapping into
    // a valid type.
    record->iFrameFormat = storedNumberIn(store, key(SettingsKey::FrameFormat), record->iFrameFormat,
                                          std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0);
    record->stMtc = ReadMtcSettings(store, record->stMtc);
    record->stLtc = ReadLtcSettings(store, record->stLtc);
    record->startSource = ReadStartSource(store, record->startSource);
}

void WriteSettingStruct(QSettings &store, const SettingStruct *record)
{
    if (!record)
        return;
    // Keys of places beyond this count are neither written nor removed: saving 9 places leaves the
    // times stored for a tenth as they were.
    const int count = std::min(iCountOfPlaces, int(record->stItems.size()));
    for (int n = 0; n < count; ++n) {
        const SettingStructItem &item = record->stItems[size_t(n)];
        // The cast to int stores the byte as a plain number.
        for (const PlaceKey &placeField : placeKeys)
            store.setValue(placeKey(placeField.pattern, n), int(item.*placeField.field));
        store.setValue(placeKey(SettingsKey::ExitsAtEnd, n), int(item.ExitsAtEnd));
        // Most places have no name: no key for them.
        if (item.sName.isEmpty())
            store.remove(placeKey(SettingsKey::PlaceName, n));
        else
            store.setValue(placeKey(SettingsKey::PlaceName, n), item.sName);
    }
    store.setValue(key(SettingsKey::DmxInEnabled), int(record->bDmxInEnabled));
    store.setValue(key(SettingsKey::DmxInUniverse), int(record->iDmxInUniverse));
    store.setValue(key(SettingsKey::ArtnetProtocolOn), int(record->bArtnetProtocolOn));
    store.setValue(key(SettingsKey::ArtnetInterfaceName), record->sArtnetInterfaceName);
    WriteArtnetTargetSettings(store, record->stArtnetTargets);
    WriteOscSettings(store, record->stOsc);
    store.setValue(key(SettingsKey::FrameFormat), record->iFrameFormat);
    WriteMtcSettings(store, record->stMtc);
    WriteLtcSettings(store, record->stLtc);
    WriteStartSource(store, record->startSource);
}

void ReadSettingStruct(SettingStruct *record)
{
    const SettingsStore store;
    ReadSettingStruct(store, record);
}

StoreWriteOutcome WriteSettingStruct(const SettingStruct *record)
{
    // The lambda holds only the pointer. That is enough because WriteSettingsStore() runs it
    // before returning, but the record must not change or be deleted meanwhile.
    return WriteSettingsStore([record](QSettings &store) { WriteSettingStruct(store, record); });
}
