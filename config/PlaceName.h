#pragma once

#include <QString>

// A place's name ("Act 1", "Encore"): one line of plain text, short enough
// for a button's tool tip and a table cell.
namespace PlaceName {

constexpr int MaxLength = 40;

// Runs of white space and control characters become one blank, blanks at
// the ends go, and the rest is cut to MaxLength characters (never inside a
// surrogate pair).
QString cleaned(const QString &sName);

} // namespace PlaceName
