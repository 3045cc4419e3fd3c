#pragma once

#include <QByteArray>
#include <QString>

// What became of a write: on failure the system's reason, as a file's
// error string gives it.
struct FileWriteOutcome
{
    bool bWritten = false;
    QString sError;
};

// Writes bytes into a new file beside sPath and puts it in the place of sPath
// only once every byte is written and synced to the disk; on any failure the
// file at sPath stays exactly as it was. QSaveFile alone does not do this:
// its commit takes a failed final flush (a full disk) for success and puts a
// truncated file in place of a good one.
FileWriteOutcome WriteWholeFile(const QString &sPath, const QByteArray &bytes);

// Syncs a file already written to the disk; false when the disk reports an
// error (a write that failed after it was accepted).
bool SyncFileToDisk(const QString &sPath, QString *psError = nullptr);
// Syncs a folder, so that a rename in it survives a power cut. Best effort.
void SyncFolderToDisk(const QString &sFolder);
