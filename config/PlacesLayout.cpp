/*
 * Settles how many places and buttons per line the program runs with, and stores the choice for a
 * later start. Reading takes the stored numbers, lets given arguments replace them and passes both
 * to apply(), which clamps them and derives the line count. Writing clamps too but leaves the
 * three globals alone. The overloads without a store open the per-user one and hand it to their
 * counterpart.
 */
#include "config/PlacesLayout.h"

#include "config/SettingsKeys.h"
#include "config/SettingsStore.h"
#include "config/StoredNumber.h"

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
    // The extra button is the system time.
    const int buttons = countOfPlaces + 1;
    // Division rounded up: 9 places at 5 per line are 10 buttons on 2 lines, 10 places are 11
    // buttons on 3. placesPerLine must not be 0, which clampPerLine() rules out.
    return buttons / placesPerLine + (buttons % placesPerLine ? 1 : 0);
}

void apply(int countOfPlaces, int placesPerLine)
{
    iCountOfPlaces = clampPlaces(countOfPlaces);
    iPlacesPerLine = clampPerLine(placesPerLine);
    // Computed from the clamped globals, not from the arguments, so that the three values agree.
    iCountOfLines = linesFor(iCountOfPlaces, iPlacesPerLine);
}

} // namespace PlacesLayout

namespace {
// A number beyond 32 bits is clamped like any other out-of-range count.
int storedLayoutValue(const QSettings &store, const char *name, int fallback, int lowest, int highest)
{
    return storedNumberIn(store, QString::fromLatin1(name), fallback, lowest, highest, fallback);
}
}

void ReadPlacesLayout(const QSettings &store, std::optional<int> argCountOfPlaces, std::optional<int> argPlacesPerLine)
{
    int count = storedLayoutValue(store, SettingsKey::PlacesCount, PlacesLayout::DefaultPlaces,
                                  PlacesLayout::MinPlaces, PlacesLayout::MaxPlaces);
    int perLine = storedLayoutValue(store, SettingsKey::PlacesPerLine, PlacesLayout::DefaultPerLine,
                                    PlacesLayout::MinPerLine, PlacesLayout::MaxPerLine);
    // Arguments arrive unclamped here; apply() brings them into range.
    if (argCountOfPlaces)
        count = *argCountOfPlaces;
    if (argPlacesPerLine)
        perLine = *argPlacesPerLine;
    PlacesLayout::apply(count, perLine);
}

void ReadPlacesLayout(std::optional<int> argCountOfPlaces, std::optional<int> argPlacesPerLine)
{
    const SettingsStore store;
    ReadPlacesLayout(store, argCountOfPlaces, argPlacesPerLine);
}

void WritePlacesLayout(QSettings &store, int countOfPlaces, int placesPerLine)
{
    store.setValue(QString::fromLatin1(SettingsKey::PlacesCount), PlacesLayout::clampPlaces(countOfPlaces));
    store.setValue(QString::fromLatin1(SettingsKey::PlacesPerLine), PlacesLayout::clampPerLine(placesPerLine));
}

StoreWriteOutcome WritePlacesLayout(int countOfPlaces, int placesPerLine)
{
    return WriteSettingsStore(
        [=](QSettings &store) { WritePlacesLayout(store, countOfPlaces, placesPerLine); });
}
