#pragma once

#include <QByteArray>
#include <QString>

// Everything the program writes to standard output goes through here: one
// write per call, flushed at once, so the lines of several threads never
// interleave inside a line.
void writeToStandardOutput(const QByteArray &bytes);
// One diagnostic line in Latin-1, with its line end.
void writeVerboseLine(const QString &sLine);

// A reader of standard output that goes away (a closed pipe, "| head") must
// not end the program: the signal is ignored and the write fails instead,
// and the line is dropped. Call first thing in main().
void ignoreBrokenPipeSignal();

// Starts the writer thread of queueVerboseLine(); false, with the reason in
// *psError, when the system gives no thread. Without it queued lines are
// dropped.
bool startQueuedLineWriter(QString *psError);

// For threads that must never wait on standard output (a pipe nobody reads
// stops a plain write): the line goes into a bounded queue that a writer
// thread of its own empties. When the queue is full the line is dropped; the
// writer says how many once it catches up.
void queueVerboseLine(const QString &sLine);
// Waits up to iTimeoutMs for the writer to empty the queue; false if it could not.
bool flushQueuedLines(int iTimeoutMs);

// For lines one sender can cause per datagram: the first iLinesPerSecond
// pass, the rest of that second are counted and the count rides on the next
// line that passes.
class LineRateLimit
{
public:
    explicit LineRateLimit(int iLinesPerSecond = 1) : iLinesPerSecond(iLinesPerSecond) {}

    // Empty when the line is held back; else the line, with the count of
    // lines held back since the last one that passed.
    QString pass(const QString &sLine, qint64 iNowMs);

private:
    int iLinesPerSecond;
    qint64 iWindowStartMs = 0;
    bool bStarted = false;
    int iPassedInWindow = 0;
    int iHeldBack = 0;
};

// A line cut to iMaxLength characters, saying how much was cut: bytes from
// the network can make a line of many kilobytes.
QString shortenedLine(const QString &sLine, int iMaxLength);
