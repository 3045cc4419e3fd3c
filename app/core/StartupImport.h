#pragma once

#include <QString>

// The "import FILE" start option: the file's configuration and playlist go
// into the settings store before any front end reads it, as the Import
// action would store them. The place layout must be settled first.
// Returns an empty text on success, else the message the Import action
// shows, or why the store could not take the file; either way the store
// stays as it was. Only a regular file is opened, and a file that does not
// answer counts as unreadable.
QString ImportConfigFileAtStart(const QString &sPath);
