#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

// The arithmetic of the time code display: its text, its blink rhythm and
// the font size that fills the label.
namespace TimecodeDisplay {

constexpr int BlinkPausedMs = 400;
constexpr int BlinkFrozenMs = 200;
constexpr int FontStartSize = 23;
constexpr int FontSmallestSize = 22;
constexpr int FontSizeLimit = 1000;

// "hh:mm:ss:ff" in the language's form, which format() gives; a caller
// that shows many values keeps the form and asks again at a change of
// language.
QString format();
QString text(const QString &sFormat, quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame);
QString text(quint8 Hour, quint8 Minute, quint8 Seconds, quint8 Frame);
// 0 while neither paused nor frozen: no blinking.
int blinkInterval(bool bPause, bool bFreeze);
// Largest size whose height and text width stay under two thirds of the
// label; never below FontSmallestSize.
int fittedPointSize(const QString &sFamily, const QString &sText, const QSize &labelSize);

} // namespace TimecodeDisplay
