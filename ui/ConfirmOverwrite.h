#pragma once

class QWidget;

// Asks before OK replaces a configuration that was stored since the
// settings window opened (another window, another program, an import at
// start). No is the default answer; true only for Yes.
bool confirmOverwriteStoredChanges(QWidget *parent);
