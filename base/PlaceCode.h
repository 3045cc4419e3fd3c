#pragma once

// Place numbers as they travel through the program. Places are 0 .. n - 1
// inside (1 .. n for the user and in the playlist); these codes sit below
// them, so no place can ever be read as one of them.
namespace PlaceCode {
constexpr int SystemTime = -3; // "place 0" for the user
constexpr int Exit = -2;       // playlist only: end the program
constexpr int None = -1;
}
