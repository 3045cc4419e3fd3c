/*
 * Holds a mutex-guarded list of timed entries and signals a place when an entry falls due.
 * slotStart creates two wake timers sharing one callback; each check first aims both again, then
 * matches the list against the local time and emits at most one signal. Editing, settings and XML
 * work on the same list under the same recursive mutex, while the on/off flag is atomic and sits
 * outside it. Last activations exist at run time only and are neither stored nor exported.
 */
#include "playlist/Playlist.h"

#include "timecode/Clock.h"
#include "timecode/WakeTimer.h"
#include "config/PlacesLayout.h"
#include "playlist/PlaylistMatching.h"
#include "playlist/PlaylistPersistence.h"
#include "playlist/PlaylistText.h"
#include "config/SettingsStore.h"
#include "base/StandardOutput.h"

#include <QDomElement>
#include <QMutexLocker>

#include <mutex>

namespace {

// Leaves the last activation at all -1, which equals no real date, so the entry counts as not yet
// fired even if the caller's copy had fired.
PlaylistStructItem withFreshActivation(const PlaylistStructItem &stItem)
{
    PlaylistStructItem stNew;
    stNew.stTime = stItem.stTime;
    return stNew;
}

} // namespace

namespace {
constexpr qint64 NanosPerMinute = 60LL * 1000 * 1000 * 1000;
}

// The base's periodic timer is never started: the wake timers drive it.
Playlist::Playlist(bool bVerbose)
    : TimecodeTimer(0), bVerbose(bVerbose)
{
}

Playlist::~Playlist()
{
    clearItems();
}

// At 12:34:56 the remainder is 56 s and the result 4 s. Exactly on a minute the remainder is 0 and
// the result a full 60 s, so a check cannot aim at its own instant.
qint64 Playlist::nanosToNextMinute(qint64 iLocalNanosOfDay)
{
    return NanosPerMinute - iLocalNanosOfDay % NanosPerMinute;
}

bool Playlist::isTicking() const
{
    return pMinuteTimer && pMinuteTimer->isArmed();
}

void Playlist::slotStart()
{
    const Clock &clock = Clock::current();
    pMinuteTimer = clock.createWakeTimer();
    pMinuteTimer->setCallback([this] { slotSendTimecodeTimeOut(); });
    pClockSetTimer = clock.createWakeTimer();
    pClockSetTimer->setCallback([this] { slotSendTimecodeTimeOut(); });
    // An entry whose minute is under way at start fires now.
    slotSendTimecodeTimeOut();
}

// Destroying the timers drops the callbacks that hold this. Until slotStart makes new ones,
// isTicking is false and a check no longer aims itself.
void Playlist::slotStop()
{
    pMinuteTimer.reset();
    pClockSetTimer.reset();
    TimecodeTimer::slotStop();
}

void Playlist::armForNextMinute()
{
    if (!pMinuteTimer || !pClockSetTimer)
        return;
    const Clock &clock = Clock::current();
    // The wall time is read before the monotonic clock, so a delay between the two reads moves the
    // wake-up just past the minute, not before it, where the old minute would still be seen.
    const WallTime wall = clock.wallTime();
    const qint64 iToNext = nanosToNextMinute(wall.iLocalNanosOfDay);
    pMinuteTimer->armAt(ClockBase::Monotonic, clock.monotonicNanos() + iToNext);
    // At 12:34:56 this aims 64 s ahead, against 4 s for the minute timer, whose check normally
    // moves this target on before it is reached.
    pClockSetTimer->armAt(ClockBase::Wall, wall.iEpochNanos + iToNext + NanosPerMinute);
}

int Playlist::itemCount() const
{
    const QMutexLocker locker(&mutex);
    return int(stItems.size());
}

PlaylistStructItem Playlist::item(int index) const
{
    const QMutexLocker locker(&mutex);
    if (index < 0 || size_t(index) >= stItems.size())
        return PlaylistStructItem();
    return stItems[size_t(index)];
}

void Playlist::setItem(int index, const PlaylistStructItem &stItem)
{
    const QMutexLocker locker(&mutex);
    if (index < 0 || size_t(index) >= stItems.size())
        return;
    stItems[size_t(index)] = withFreshActivation(stItem);
}

void Playlist::appendItem(const PlaylistStructItem &stItem)
{
    const QMutexLocker locker(&mutex);
    stItems.push_back(withFreshActivation(stItem));
}

void Playlist::removeLastItem()
{
    const QMutexLocker locker(&mutex);
    if (!stItems.empty())
        stItems.pop_back();
}

void Playlist::clearItems()
{
    const QMutexLocker locker(&mutex);
    stItems.clear();
}

void Playlist::replaceItems(const std::vector<PlaylistStructTime> &stTimes)
{
    const QMutexLocker locker(&mutex);
    std::vector<PlaylistStructItem> stOld = std::move(stItems);
    std::vector<bool> handedOn(stOld.size(), false);
    stItems.clear();
    stItems.reserve(stTimes.size());
    for (const PlaylistStructTime &stTime : stTimes) {
        PlaylistStructItem stNew;
        stNew.stTime = stTime;
        for (size_t index = 0; index < stOld.size(); ++index) {
            // With three equal new entries and two equal old ones, the first two each take one old
            // record and the third starts afresh. The flags stop a record from serving twice.
            if (!handedOn[index] && stOld[index].stTime == stTime) {
                stNew.stLastActivation = stOld[index].stLastActivation;
                handedOn[index] = true;
                break;
            }
        }
        stItems.push_back(stNew);
    }
}

void Playlist::takeOver(Playlist *pOther)
{
    if (!pOther || pOther == this)
        return;
    // The other one is normally private to the import; holding both locks
    // keeps the hand-over whole even if it is not.
    std::scoped_lock locks(mutex, pOther->mutex);
    // clearItems locks this mutex again while it is held here, which works only because it is
    // recursive.
    clearItems();
    bEnabled = pOther->bEnabled.load();
    stItems = std::move(pOther->stItems);
    pOther->stItems.clear();
}

void Playlist::readSettings(bool forced, bool forcedValue)
{
    const SettingsStore store;
    const int count = PlaylistStore::readCount(store);
    // Loaded entries go behind those already in the list, which is not cleared here.
    const QMutexLocker locker(&mutex);
    bEnabled = forced ? forcedValue : PlaylistStore::readEnabled(store);
    for (int index = 0; index < count; ++index) {
        PlaylistStructItem stItem;
        stItem.stTime = PlaylistStore::readItem(store, index);
        stItems.push_back(stItem);
    }
}

StoreWriteOutcome Playlist::writeSettings() const
{
    return WriteSettingsStore([this](QSettings &store) { writeSettings(store); });
}

void Playlist::writeSettings(QSettings &store) const
{
    const QMutexLocker locker(&mutex);
    PlaylistStore::writeHeader(store, int(stItems.size()), bEnabled);
    for (size_t index = 0; index < stItems.size(); ++index)
        PlaylistStore::writeItem(store, int(index), stItems[index].stTime);
}

void Playlist::writeXml(QDomDocument &document, QDomNode &parent) const
{
    const QMutexLocker locker(&mutex);
    if (bEnabled)
        PlaylistXml::writePlaylistElement(document, parent);
    for (const PlaylistStructItem &stItem : stItems)
        PlaylistXml::writeItemXml(stItem, document, parent);
}

bool Playlist::readXml(const QDomElement &element)
{
    PlaylistXml::Content content;
    // Starting from the present flag means that an element without a usable flag, or an entry
    // element, leaves it as it was.
    content.bEnabled = bEnabled;
    if (!PlaylistXml::readElement(element, content, iCountOfPlaces))
        return false;
    bEnabled = content.bEnabled;
    for (const PlaylistStructItem &stItem : content.stItems)
        appendItem(stItem);
    return true;
}

bool Playlist::isActivated(const PlaylistStructTime &stNow, const PlaylistStructItem *stItem)
{
    // The leading :: picks the free function; without it the name would find this member, which
    // would call itself without end. The same holds for the text wrappers below.
    return ::isActivated(stNow, stItem);
}

QString Playlist::placeText(int iPlace)
{
    return ::placeText(iPlace);
}

QString Playlist::weekdayText(int iWeekday, bool bPad)
{
    return ::weekdayText(iWeekday, bPad);
}

QString Playlist::itemText(const PlaylistStructTime &stTime, int iPlace)
{
    return ::itemText(stTime, iPlace);
}

void Playlist::writeItemXml(const PlaylistStructItem &stItem, QDomDocument &document, QDomNode &parent)
{
    PlaylistXml::writeItemXml(stItem, document, parent);
}

bool Playlist::readItemXml(const QDomElement &element, PlaylistStructItem &stItem)
{
    return PlaylistXml::readItemXml(element, stItem, iCountOfPlaces);
}

qint16 Playlist::placeFromText(const QString &sText)
{
    return PlaylistXml::placeFromText(sText, iCountOfPlaces);
}

void Playlist::slotSendTimecodeTimeOut()
{
    // Aiming comes before reading the time. Were the time read at 12:34:59.999 and the timer aimed
    // just after 12:35:00, the next wake-up would be 12:36 and 12:35 would go unchecked. It also
    // precedes the bEnabled test, so checks go on while the playlist is off.
    armForNextMinute();
    const PlaylistStructTime stNow = playlistTimeOf(Clock::current().currentDateTime());
    if (!bEnabled)
        return;

    // Kept outside the block so that the log lines and the signal go out after the lock is
    // released.
    PlaylistTickResult result;
    {
        const QMutexLocker locker(&mutex);
        result = activateDueItems(stItems, stNow, bVerbose);
    }
    if (!result.bFound)
        return;
    if (bVerbose) {
        for (const QString &sLine : std::as_const(result.sFoundLines))
            queueVerboseLine(sLine);
        queueVerboseLine(QStringLiteral("activ place ") + ::itemText(stNow, result.iChosen));
    }
    emit signalActivatedItem(result.iChosen);
}
