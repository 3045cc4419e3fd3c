#pragma once

#include <QDateTime>
#include <QString>

// What the start-up check found in the settings store.
struct SettingsStoreCheckStruct
{
    // The store reported a read error: some or all keys were lost.
    bool bUnreadable = false;
    QString sFileName;
    // The user's file as it was, copied aside; empty when the copy failed.
    QString sKeptFileName;
};

// Reads the store once and, when it cannot be read cleanly, copies the file
// aside under a dated name before anything writes to it: the program runs on
// what could be read, but never silently replaces a file it could not read.
// Call before anything else opens the store.
SettingsStoreCheckStruct CheckSettingsStore(const QDateTime &now);

// The store's own read status misses some damage (an unterminated quote
// swallows the rest of the file without an error), so the text is checked
// line by line as the store writes it.
bool SettingsTextIsDamaged(const QByteArray &text);

// The one message for the user, empty for a clean store.
QString SettingsStoreCheckMessage(const SettingsStoreCheckStruct &stCheck);
// Writes that message to standard error, for a front end without a window.
void ReportSettingsStoreCheck(const SettingsStoreCheckStruct &stCheck);
