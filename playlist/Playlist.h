#pragma once

#include "config/SettingsStoreWrite.h"
#include "playlist/PlaylistStruct.h"
#include "timecode/TimecodeTimer.h"

#include <QRecursiveMutex>

#include <atomic>
#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;
class QDomNode;
class QSettings;
class WakeTimer;

// Starts places at given dates and times. Lives in a worker thread of its
// own; the GUI thread edits, stores and replaces the entries directly, under
// the recursive mutex.
//
// Entries fall due on the minute, so the list is checked when the thread
// starts and then at the first instant of every minute of the local time:
// a wake-up on the monotonic clock the calculator counts places on, aimed
// anew at each check, so an entry fires at hh:mm:00.000 and its place
// starts in that frame. The computer's clock being set wakes the check at
// once, and a daylight-saving change takes effect at the next minute.
class Playlist : public TimecodeTimer
{
    Q_OBJECT
public:
    explicit Playlist(bool bVerbose);
    ~Playlist() override;

    int itemCount() const;
    // A copy; an index outside the list gives a fresh entry (all -1).
    PlaylistStructItem item(int index) const;
    // Both take only the entry's time: its last activation starts afresh.
    // An index outside the list changes nothing.
    void setItem(int index, const PlaylistStructItem &stItem);
    void appendItem(const PlaylistStructItem &stItem);
    void removeLastItem();
    void clearItems();
    // The editor's OK: the whole list at once, so a tick sees either the old
    // list or the new one. An entry whose time was already in the list keeps
    // that entry's last activation (each old entry hands it on once), so
    // rewriting the list does not fire again what has fired in this
    // occurrence; new or changed entries start afresh.
    void replaceItems(const std::vector<PlaylistStructTime> &stTimes);
    // Replaces this list and on/off flag by the other's and empties the other
    // (the import fills a temporary playlist and hands it over).
    void takeOver(Playlist *pOther);

    // Settings store. forced comes from the command line and overrides the
    // stored on/off flag with forcedValue for this run.
    void readSettings(bool forced, bool forcedValue);
    void writeSettings(QSettings &store) const;
    // In one step of its own (SettingsStoreWrite.h).
    StoreWriteOutcome writeSettings() const;
    // XML file, children of the root element.
    void writeXml(QDomDocument &document, QDomNode &parent) const;
    // True when the element was a playlist element and was taken.
    bool readXml(const QDomElement &element);

    static bool isActivated(const PlaylistStructTime &stNow, const PlaylistStructItem *stItem);
    static QString placeText(int iPlace);
    static QString weekdayText(int iWeekday, bool bPad);
    static QString itemText(const PlaylistStructTime &stTime, int iPlace);
    static void writeItemXml(const PlaylistStructItem &stItem, QDomDocument &document, QDomNode &parent);
    static bool readItemXml(const QDomElement &element, PlaylistStructItem &stItem);
    // Place numbers are checked against iCountOfPlaces.
    static qint16 placeFromText(const QString &sText);

    // Written by the GUI thread, read once per check.
    std::atomic<bool> bEnabled{false};

    // Nanoseconds from a local time of day to the first instant of the next
    // minute.
    static qint64 nanosToNextMinute(qint64 iLocalNanosOfDay);
    // Whether the check is aimed at the next minute (in the thread).
    bool isTicking() const override;

public slots:
    // In the playlist's thread: the wake-ups, and the first check.
    void slotStart() override;
    void slotStop() override;
    // The check: fires what falls due now, then aims at the next minute.
    void slotSendTimecodeTimeOut() override;

signals:
    void signalActivatedItem(int iPlace);

private:
    void armForNextMinute();

    mutable QRecursiveMutex mutex;
    std::vector<PlaylistStructItem> stItems;
    const bool bVerbose;
    // The next minute on the monotonic clock; the wall clock's wakes only
    // when the computer's clock is set (or a minute late, should the other
    // ever miss).
    std::unique_ptr<WakeTimer> pMinuteTimer;
    std::unique_ptr<WakeTimer> pClockSetTimer;
};
