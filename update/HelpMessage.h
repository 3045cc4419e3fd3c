#pragma once

#include <QString>

class QWidget;

// The help link: the maker's web address followed by the help page for
// this version, as an HTML anchor.
QString helpLink();

// The help message (F1): points to the online help, modal over pParent,
// returns when the user closes it. Its link opens in the system's browser.
void showHelpMessage(QWidget *pParent, const QString &sHelpLink = helpLink());
