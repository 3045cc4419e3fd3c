#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QSettings;

// A change to the settings store: the keys it sets and removes.
using StoreChange = std::function<void(QSettings &)>;

// What became of one write to the settings store.
struct StoreWriteOutcome
{
    bool bWritten = true;
    QString sFileName; // the store's file, for the message
    QString sReason;   // why it could not be written
};

// The largest store file this program reads or writes: twice what it ever
// writes itself (502 places and 10 000 playlist entries stay under 2 MiB),
// and small enough that reading it costs a fraction of a second.
constexpr qint64 MaxSettingsStoreBytes = 4 * 1024 * 1024;

// Writes a change as one step: the store as it is on the disk now, with the
// change applied, goes into a new file beside it, which is read back and
// compared, synced to the disk, and only then renamed over the store. So
// whatever interrupts it (a full disk, a kill, a power cut), the store holds
// either everything it held before or everything after, never a part; and
// every failure comes back with its reason. The store's own lock keeps two
// programs from writing at once; a change that alters nothing writes nothing.
StoreWriteOutcome WriteSettingsStore(const StoreChange &change);

// "The settings could not be stored in FILE!\nREASON." for the user.
QString StoreWriteMessage(const StoreWriteOutcome &outcome);
// That message on standard error, for a failed write; nothing otherwise.
void ReportStoreWrite(const StoreWriteOutcome &outcome);
