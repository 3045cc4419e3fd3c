#pragma once

struct SettingStructItem;

// Whether a place can run: both codes are times of day and the start code
// lies before the end code. Store and file values come unchecked, and a
// place that fails would stop at once on its old value.
enum class PlaceProblem {
    None,
    StartOutOfRange,
    EndOutOfRange,
    StartNotBeforeEnd, // equal codes too
};

PlaceProblem placeProblem(const SettingStructItem &item);
