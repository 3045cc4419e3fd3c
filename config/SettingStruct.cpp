#include "config/SettingStruct.h"

#include "config/PlacesLayout.h"
#include "config/SettingsStore.h"

namespace {

QString placeKey(const char *pattern, int index)
{
    return QString::fromLatin1(pattern).arg(index);
}

// The seven per-place keys, in store order, with the field each one holds.
struct PlaceKey
{
    const char *pattern;
    quint8 SettingStructItem::*field;
};

const PlaceKey placeKeys[] = {
    {"start_hour_%1", &SettingStructItem::StartHour},
    {"start_minute_%1", &SettingStructItem::StartMinute},
    {"start_seconds_%1", &SettingStructItem::StartSeconds},
    {"end_hour_%1", &SettingStructItem::EndHour},
    {"end_minute_%1", &SettingStructItem::EndMinute},
    {"end_seconds_%1", &SettingStructItem::EndSeconds},
    {"exits_at_end_%1", &SettingStructItem::ExitsAtEnd},
};

quint8 lowByte(const QVariant &value)
{
    return quint8(value.toInt() & 0xFF);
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
    if (!destination || !record || n < 0 || n >= iCountOfPlaces || size_t(n) >= record->stItems.size())
        return;
    *destination = record->stItems[size_t(n)];
}

SettingStruct *CreateSettingStruct()
{
    auto *record = new SettingStruct;
    record->stItems.resize(size_t(iCountOfPlaces));
    return record;
}

void DeleteSettingStruct(SettingStruct *&record)
{
    delete record;
    record = nullptr;
}

void SetDefaultSettingStruct(SettingStruct *record)
{
    if (!record)
        return;
    for (SettingStructItem &item : record->stItems)
        SetDefaultItem(&item);
    record->bDmxInEnabled = 0;
    record->iDmxInUniverse = 256;
    record->bArtnetProtocolOn = 1;
    record->sArtnetInterfaceName = QStringLiteral("255.255.255.255");
}

void CopySettingStruct(SettingStruct *destination, const SettingStruct *source)
{
    if (!destination || !source || destination == source)
        return;
    const size_t count = std::min(destination->stItems.size(), source->stItems.size());
    for (size_t n = 0; n < count; ++n)
        destination->stItems[n] = source->stItems[n];
    destination->bDmxInEnabled = source->bDmxInEnabled;
    destination->iDmxInUniverse = source->iDmxInUniverse;
    destination->bArtnetProtocolOn = source->bArtnetProtocolOn;
    destination->sArtnetInterfaceName = source->sArtnetInterfaceName;
}

void ReadSettingStruct(SettingStruct *record)
{
    if (!record)
        return;
    const SettingsStore store;
    const int count = std::min(iCountOfPlaces, int(record->stItems.size()));
    for (int n = 0; n < count; ++n) {
        SettingStructItem &item = record->stItems[size_t(n)];
        for (const PlaceKey &key : placeKeys)
            item.*key.field = lowByte(store.value(placeKey(key.pattern, n), int(item.*key.field)));
    }
    record->bDmxInEnabled = lowByte(store.value(QStringLiteral("dmx_in_enabled"), int(record->bDmxInEnabled)));
    record->iDmxInUniverse = store.value(QStringLiteral("dmx_in_universe"), record->iDmxInUniverse).toInt();
    record->bArtnetProtocolOn = lowByte(store.value(QStringLiteral("artnet_protocol_on"), int(record->bArtnetProtocolOn)));
    record->sArtnetInterfaceName = store.value(QStringLiteral("artnet_interface_name"), QString()).toString();
}

void WriteSettingStruct(const SettingStruct *record)
{
    if (!record)
        return;
    SettingsStore store;
    const int count = std::min(iCountOfPlaces, int(record->stItems.size()));
    for (int n = 0; n < count; ++n) {
        const SettingStructItem &item = record->stItems[size_t(n)];
        for (const PlaceKey &key : placeKeys)
            store.setValue(placeKey(key.pattern, n), int(item.*key.field));
    }
    store.setValue(QStringLiteral("dmx_in_enabled"), int(record->bDmxInEnabled));
    store.setValue(QStringLiteral("dmx_in_universe"), int(record->iDmxInUniverse));
    store.setValue(QStringLiteral("artnet_protocol_on"), int(record->bArtnetProtocolOn));
    store.setValue(QStringLiteral("artnet_interface_name"), record->sArtnetInterfaceName);
}
