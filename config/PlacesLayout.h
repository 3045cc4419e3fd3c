#pragma once

#include "config/SettingsStoreWrite.h"

#include <optional>

class QSettings;

// Process-wide layout, settled once at start-up before any configuration
// record exists and never changed while the program runs.
extern int iCountOfPlaces; // 9 .. 502
extern int iPlacesPerLine; // 5 .. 502
extern int iCountOfLines;  // lines of place buttons, the system-time button included

namespace PlacesLayout {
constexpr int MinPlaces = 9;
constexpr int MaxPlaces = 502;
constexpr int MinPerLine = 5;
constexpr int MaxPerLine = 502;
constexpr int DefaultPlaces = 9;
constexpr int DefaultPerLine = 5;

int clampPlaces(int count);
int clampPerLine(int perLine);
// Lines needed for the places plus the system-time button.
int linesFor(int countOfPlaces, int placesPerLine);
// Sets all three values from already chosen (unclamped) numbers.
void apply(int countOfPlaces, int placesPerLine);
}

// Reads "places_count" and "places_per_line"; command-line values, when
// given, replace the stored ones for this run only.
void ReadPlacesLayout(const QSettings &store, std::optional<int> argCountOfPlaces = std::nullopt,
                      std::optional<int> argPlacesPerLine = std::nullopt);
void ReadPlacesLayout(std::optional<int> argCountOfPlaces = std::nullopt,
                      std::optional<int> argPlacesPerLine = std::nullopt);
// Clamps and stores the layout for the next start; the running values stay.
void WritePlacesLayout(QSettings &store, int countOfPlaces, int placesPerLine);
StoreWriteOutcome WritePlacesLayout(int countOfPlaces, int placesPerLine);
