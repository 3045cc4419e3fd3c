#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class SettingsStore;

// What the start-up check found in the settings store.
struct SettingsStoreCheckStruct
{
    // The store reported a read error: some or all keys were lost.
    bool bUnreadable = false;
    // The store's file is a folder: nothing can be read or stored.
    bool bFolder = false;
    // The file is larger than MaxSettingsStoreBytes and was not read.
    bool bTooLarge = false;
    QString sFileName;
    // The user's file as it was, copied or moved aside; empty when that failed.
    QString sKeptFileName;

    bool isClean() const { return !bUnreadable && !bFolder && !bTooLarge; }
};

// Looks at the store before anything else opens it. A file it cannot read
// cleanly is copied aside under a dated name before anything writes to it:
// the program runs on what could be read, but never silently replaces a
// file it could not read. A file larger than any this program writes is
// moved aside unread, so reading the store costs a bounded time and the
// time code is not held up: the program starts on its defaults.
// The store it read is handed to pOpened when given (nothing for a folder
// or a file too large): kept open, it spares every later reader a parse.
SettingsStoreCheckStruct CheckSettingsStore(const QDateTime &now, std::unique_ptr<SettingsStore> *pOpened = nullptr);

// The store's own read status misses some damage (an unterminated quote
// swallows the rest of the file without an error), so the text is checked
// line by line as the store writes it.
bool SettingsTextIsDamaged(const QByteArray &text);

// The one message for the user, empty for a clean store.
QString SettingsStoreCheckMessage(const SettingsStoreCheckStruct &stCheck);
// Writes that message to standard error, for a front end without a window.
void ReportSettingsStoreCheck(const SettingsStoreCheckStruct &stCheck);
