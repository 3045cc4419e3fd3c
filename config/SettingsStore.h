#pragma once

#include <QSettings>

// The per-user settings store: native format, user scope, organisation =
// the maker's web host, application "ArtnetKelvane". Open one per operation
// and let it go when the operation returns.
class SettingsStore : public QSettings
{
public:
    SettingsStore();
};

// The store's file, found without reading it: opening the store reads the
// whole file, which a start-up check must not do before it knows its size.
QString SettingsStoreFileName();

// Removes every key of the application, including those of other parts.
void RemoveAllSettings(QSettings &store);
