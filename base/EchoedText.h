#pragma once

#include <QString>
#include <QStringView>

// A value from outside (a file, a start option, a typed list) quoted back in
// a message: whole up to MaxEchoedCharacters, else its start, an ellipsis and
// its length; control characters become spaces. So a message stays one
// short line whatever was given, even 100 KB without a line end.
constexpr int MaxEchoedCharacters = 40;
QString echoed(QStringView sText);
