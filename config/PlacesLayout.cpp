#include "config/PlacesLayout.h"

#include "config/SettingsStore.h"

#include <algorithm>

int iCountOfPlaces = PlacesLayout::DefaultPlaces;
int iPlacesPerLine = PlacesLayout::DefaultPerLine;
int iCountOfLines = PlacesLayout::linesFor(PlacesLayout::DefaultPlaces, PlacesLayout::DefaultPerLine);

namespace PlacesLayout {

int clampPlaces(int count)
{
    return std::clamp(count, MinPlaces, MaxPlaces);
}

int clampPerLine(int perLine)
{
    return std::clamp(perLine, MinPerLine, MaxPerLine);
}

int linesFor(int countOfPlaces, int placesPerLine)
{
    const int buttons = countOfPlaces + 1;
    return buttons / placesPerLine + (buttons % placesPerLine ? 1 : 0);
}

void apply(int countOfPlaces, int placesPerLine)
{
    iCountOfPlaces = clampPlaces(countOfPlaces);
    iPlacesPerLine = clampPerLine(placesPerLine);
    iCountOfLines = linesFor(iCountOfPlaces, iPlacesPerLine);
}

} // namespace PlacesLayout

namespace {
int readIntOr(const SettingsStore &store, const char *key, int fallback)
{
    bool ok = false;
    const int value = store.value(QLatin1String(key), fallback).toInt(&ok);
    return ok ? value : fallback;
}
}

void ReadPlacesLayout(std::optional<int> argCountOfPlaces, std::optional<int> argPlacesPerLine)
{
    const SettingsStore store;
    int count = readIntOr(store, "places_count", PlacesLayout::DefaultPlaces);
    int perLine = readIntOr(store, "places_per_line", PlacesLayout::DefaultPerLine);
    if (argCountOfPlaces)
        count = *argCountOfPlaces;
    if (argPlacesPerLine)
        perLine = *argPlacesPerLine;
    PlacesLayout::apply(count, perLine);
}

void WritePlacesLayout(int countOfPlaces, int placesPerLine)
{
    SettingsStore store;
    store.setValue(QStringLiteral("places_count"), PlacesLayout::clampPlaces(countOfPlaces));
    store.setValue(QStringLiteral("places_per_line"), PlacesLayout::clampPerLine(placesPerLine));
}
