#pragma once

#include "playlist/PlaylistStruct.h"

#include <QString>

// "ST", "EX", "--" or the place number with at least two digits.
QString placeText(int iPlace);
// Translated weekday name (0 = Monday), "---------" for any, "#########" for
// anything else; with bPad, short results are filled to nine characters.
QString weekdayText(int iWeekday, bool bPad);
// One line for logs: "<place> date yyyy/mm/dd <weekday> hh:mm", "-" for any.
QString itemText(const PlaylistStructTime &stTime, int iPlace);
