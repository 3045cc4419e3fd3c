#pragma once

class QWidget;

// Asks before every stored setting (places and playlist included) is wiped
// for the defaults. No is the default answer, so a stray Enter keeps the
// show; true only for Yes.
bool confirmRestoreDefaults(QWidget *parent);
