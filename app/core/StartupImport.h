#pragma once

#include <QString>

// The "import FILE" start option: the file's configuration and playlist go
// into the settings store before any front end reads it, as the Import
// action would store them. The place layout must be settled first.
// Returns an empty text on success, else the message the Import action
// shows; a refused file leaves the store as it was.
QString ImportConfigFileAtStart(const QString &sPath);
