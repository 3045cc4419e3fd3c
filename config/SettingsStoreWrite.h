#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QSettings;

// A change to the settings store: the keys it sets and removes.
using StoreChange = std::function<void(QSettings &)>;

// What became of one write to the settings store.
struct StoreWriteOutcome
{
    bool bWritten = true;
    // Not written: the store no longer held the configuration the write
    // was meant for (StoreWriteRules::onlyOver).
    bool bChangedElsewhere = false;
    QString sFileName; // the store's file, for the message
    QString sReason;   // why it could not be written
    // With StoreWriteRules::bDigest, once written: the configuration the
    // store holds now (StoredConfigurationDigest).
    QByteArray baDigest;
};

// What a write asks beside its change; both are judged under the lock, on
// the store as it is on the disk then.
struct StoreWriteRules
{
    // Written only while the store holds the configuration of this digest
    // (StoredConfigurationDigest): what this program read is still there.
    std::optional<QByteArray> onlyOver;
    // Report the digest after the write (costs a pass over the store).
    bool bDigest = false;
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
StoreWriteOutcome WriteSettingsStore(const StoreChange &change, const StoreWriteRules &rules = {});

// "The settings could not be stored in FILE!\nREASON." for the user.
QString StoreWriteMessage(const StoreWriteOutcome &outcome);
// That message on standard error, for a failed write; nothing otherwise.
void ReportStoreWrite(const StoreWriteOutcome &outcome);
