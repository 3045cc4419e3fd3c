#include "jack/JackClient.h"

#include "base/SystemTime.h"
#include "jack/JackClockReading.h"
#include "jack/RememberedConnection.h"

#include <jack/jack.h>

#include <fnmatch.h>
#include <pthread.h>

#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {
// libjack prints every failed attempt to reach a server on standard error;
// the status tells that once instead.
void silence(const char *) {}

void silenceLibraryOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        jack_set_error_function(silence);
        jack_set_info_function(silence);
    });
}

using SystemTime::monotonicNanos;

bool isPattern(const std::string &sName)
{
    return sName.find_first_of("*?[") != std::string::npos;
}

std::vector<std::string> takeNames(const char **ppNames)
{
    std::vector<std::string> names;
    if (!ppNames)
        return names;
    for (const char **p = ppNames; *p; ++p)
        names.emplace_back(*p);
    jack_free(ppNames);
    return names;
}

// The input ports of a type (JACK's type name) there are now.
std::vector<std::string> inputsOf(jack_client_t *pClient, const char *pType)
{
    return takeNames(jack_get_ports(pClient, nullptr, pType, JackPortIsInput));
}

// Those of the full names that are input ports of the type now.
std::vector<std::string> inputsAmong(jack_client_t *pClient, const std::vector<std::string> &names, const char *pType)
{
    std::vector<std::string> inputs;
    for (const std::string &sName : names) {
        jack_port_t *pPort = jack_port_by_name(pClient, sName.c_str());
        if (pPort && (jack_port_flags(pPort) & JackPortIsInput) && std::strcmp(jack_port_type(pPort), pType) == 0)
            inputs.push_back(sName);
    }
    return inputs;
}

// What one port is to be connected to: full names, looked up at once
// however many there are, and patterns.
class Wanted
{
public:
    void add(const std::string &sDestination)
    {
        if (isPattern(sDestination))
            patterns.push_back(sDestination);
        else
            names.insert(sDestination);
    }
    void addName(const std::string &sName) { names.insert(sName); }

    bool has(const std::string &sPortName) const
    {
        return names.count(sPortName) > 0
               || std::any_of(patterns.begin(), patterns.end(),
                              [&](const std::string &sPattern) { return JackClient::matches(sPattern, sPortName); });
    }

private:
    std::unordered_set<std::string> names;
    std::vector<std::string> patterns;
};

constexpr std::chrono::milliseconds ClockInterval{100};
// A twentieth of a millisecond: about a sample at 48 kHz.
constexpr std::int64_t MaxClockReadingSpreadNanos = 20000;

// Keeps what libjack's callbacks were given for a client let go after its
// server went away: libjack may still call through it, even at exit, so it
// is never freed.
void keepForever(std::shared_ptr<void> given)
{
    static std::mutex *const pMutex = new std::mutex;
    static auto *const pKept = new std::vector<std::shared_ptr<void>>;
    std::lock_guard<std::mutex> lock(*pMutex);
    pKept->push_back(std::move(given));
}
} // namespace

// What libjack's callbacks are given, one for each connection. A client let
// go keeps it, and libjack may still call back through it after the
// JackClient is gone: so the link forgets the JackClient first.
struct JackClient::Link
{
    Link(JackClient *pOwner, jack_client_t *pClient) : pOwner(pOwner), pClient(pClient) {}

    // Runs f on the client unless the link forgot it. Not in the process
    // cycle: it may wait on the forgetting.
    template <typename F> static void withOwner(void *pArgument, F f)
    {
        auto *pLink = static_cast<Link *>(pArgument);
        std::lock_guard<std::mutex> lock(pLink->mutex);
        if (JackClient *self = pLink->pOwner.load())
            f(self);
    }

    void forgetOwner()
    {
        std::lock_guard<std::mutex> lock(mutex);
        pOwner = nullptr;
    }

    std::atomic<JackClient *> pOwner;
    jack_client_t *const pClient;
    std::mutex mutex; // withOwner against forgetOwner
};

JackClient::JackClient(Options options, StatusReceiver onStatus)
    : options(std::move(options)),
      onStatus(std::move(onStatus)),
      closeFunction(this->options.closeClient ? this->options.closeClient : jack_client_close),
      remembered(this->options.remembered)
{
    silenceLibraryOnce();
}

JackClient::~JackClient()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        bStopping = true;
    }
    wake.notify_all();
    if (supervisor.joinable())
        supervisor.join();
}

void JackClient::addUser(JackPortUser *pUser)
{
    if (!supervisor.joinable() && pUser)
        users.push_back(pUser);
}

void JackClient::start()
{
    if (!supervisor.joinable())
        supervisor = std::thread([this] { supervise(); });
}

void JackClient::setConnections(const std::string &sPort, const std::vector<std::string> &destinations)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        listed[sPort] = destinations;
    }
    bConnectionsListed = true;
    wake.notify_all();
}

std::string JackClient::clientName() const
{
    std::lock_guard<std::mutex> lock(const_cast<std::mutex &>(mutex));
    return sActualName;
}

std::map<std::string, std::set<std::string>> JackClient::rememberedConnections() const
{
    std::lock_guard<std::mutex> lock(const_cast<std::mutex &>(mutex));
    return remembered;
}

JackClient::PortState JackClient::portState(const std::string &sPort) const
{
    std::lock_guard<std::mutex> lock(const_cast<std::mutex &>(mutex));
    const auto it = portStates.find(sPort);
    return it == portStates.end() ? PortState{} : it->second;
}

bool JackClient::matches(const std::string &sPattern, const std::string &sPortName)
{
    if (!isPattern(sPattern))
        return sPattern == sPortName;
    return fnmatch(sPattern.c_str(), sPortName.c_str(), 0) == 0;
}

bool JackClient::waitFor(std::chrono::milliseconds interval)
{
    std::unique_lock<std::mutex> lock(mutex);
    wake.wait_for(lock, interval,
                  [this] { return bStopping || bShutdown.load() || (pClient && bConnectionsListed.load()); });
    return !bStopping;
}

void JackClient::supervise()
{
#if defined(__linux__)
    // For top -H and the benchmark: the thread that talks to the server.
    pthread_setname_np(pthread_self(), "kelvane-jack");
#endif
    bool bWasRunning = false;
    for (;;) {
        if (!pClient) {
            if (connect()) {
                bWasRunning = true;
                setStatus(Status::Running);
            } else {
                setStatus(bWasRunning ? Status::ServerGone : Status::ServerMissing);
            }
        }
        if (!waitFor(pClient ? ClockInterval : options.retryInterval))
            break;
        if (!pClient) {
            // Listed anew while away: connect() takes the lists as they stand.
            bConnectionsListed = false;
            continue;
        }
        if (bShutdown.exchange(false)) {
            disconnect(true);
            setStatus(Status::ServerGone);
            waitForTheNoticeToEnd();
            continue;
        }
        measureClock();
        // Connect first: a port that just came is connected before its
        // absence could count as a connection undone. Only the ports that
        // came are looked at: a name not there costs nothing until a port
        // of that name is registered.
        const bool bListed = bConnectionsListed.exchange(false);
        const bool bPorts = bPortsChanged.exchange(false);
        const std::vector<std::string> appearedNow = bPorts ? takeAppeared() : std::vector<std::string>();
        if (bListed)
            connectPorts();
        else if (!appearedNow.empty())
            connectPorts(&appearedNow);
        const bool bConnections = bConnectionsChanged.exchange(false);
        if (bConnections)
            rememberConnections();
        if (bListed || bPorts || bConnections)
            reportPortStates();
    }
    disconnect(bShutdown.load());
}

void JackClient::waitForTheNoticeToEnd()
{
    // The next open closes the clients let go, and stops their threads
    // without waiting for them: one stopped while it still finished the
    // notice kept a lock of libjack's, and every open after it waited
    // for good.
#if defined(__linux__)
    const long iThread = iShutdownThread.exchange(0);
    const std::string sTask = "/proc/self/task/" + std::to_string(iThread);
    const std::int64_t iGiveUpAt = monotonicNanos() + 2000000000;
    while (iThread != 0 && ::access(sTask.c_str(), F_OK) == 0 && monotonicNanos() < iGiveUpAt) {
        if (!waitFor(std::chrono::milliseconds(5)))
            return;
    }
#endif
    // Its other thread sees the server gone as soon.
    waitFor(std::chrono::milliseconds(50));
}

bool JackClient::connect()
{
    const bool bNamedServer = !options.sServerName.empty();
    const jack_options_t openOptions = jack_options_t(JackNoStartServer | (bNamedServer ? JackServerName : 0));
    jack_status_t status{};
    pClient = bNamedServer
                  ? jack_client_open(options.sClientName.c_str(), openOptions, &status, options.sServerName.c_str())
                  : jack_client_open(options.sClientName.c_str(), openOptions, &status);
    if (!pClient)
        return false;
    bShutdown = false;
    link = std::make_shared<Link>(this, pClient);
    jack_set_process_callback(pClient, processThunk, link.get());
    jack_on_info_shutdown(
        pClient, [](jack_status_t code, const char *pReason, void *pArgument) { shutdownThunk(int(code), pReason, pArgument); },
        link.get());
    jack_set_port_registration_callback(pClient, portRegistrationThunk, link.get());
    jack_set_port_rename_callback(pClient, portRenameThunk, link.get());
    jack_set_port_connect_callback(pClient, portConnectThunk, link.get());

    const std::string sName = jack_get_client_name(pClient);
    ownPorts.clear();
    for (JackPortUser *pUser : users) {
        for (const std::string &sPort : pUser->attach(pClient))
            ownPorts.push_back(sPort);
    }
    measureClock();
    if (jack_activate(pClient) != 0) {
        disconnect(bShutdown.load());
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        sActualName = sName;
    }
    connectPorts();
    reportPortStates();
    return true;
}

void JackClient::disconnect(bool bServerGone)
{
    if (!pClient)
        return;
    if (bServerGone) {
        // Let go, not closed: once its server has gone, libjack's close can
        // wait forever, and hold a lock that the next client's open waits
        // for. No process cycle runs without a server.
        link->forgetOwner();
        keepForever(link);
    } else {
        // Closing deactivates first: no process cycle runs after this.
        closeFunction(pClient);
    }
    pClient = nullptr;
    link.reset();
    for (JackPortUser *pUser : users)
        pUser->detach();
    ownPorts.clear();
    std::lock_guard<std::mutex> lock(mutex);
    sActualName.clear();
    rememberedThatExisted.clear();
    appeared.clear();
    portStates.clear();
}

void JackClient::measureClock()
{
    // JACK keeps its own clock (the raw monotonic one on Linux), which
    // drifts from the monotonic clock while that one is slewed: read both
    // often, the monotonic clock on both sides of JACK's, the tightest of a
    // few. One stopped for longer than a sample keeps the last offset: a
    // quarter frame placed by it would move by half the stop.
    const JackClockReading reading =
        JackClockReading::best([] { return JackClockReading::around(monotonicNanos, jack_get_time); });
    if (bClockMeasured && reading.spreadNanos() > MaxClockReadingSpreadNanos)
        return;
    iMonotonicMinusJackNanos.store(reading.monotonicMinusJackNanos(), std::memory_order_relaxed);
    bClockMeasured = true;
}

void JackClient::connectPorts(const std::vector<std::string> *pAppeared)
{
    if (!pClient)
        return;
    std::map<std::string, Wanted> wanted;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto &[sPort, destinations] : listed) {
            for (const std::string &sDestination : destinations)
                wanted[sPort].add(sDestination);
        }
        for (const auto &[sPort, destinations] : remembered) {
            for (const std::string &sDestination : destinations)
                wanted[sPort].addName(sDestination);
        }
    }
    const std::string sClient = jack_get_client_name(pClient);
    for (const auto &[sPort, destinations] : wanted) {
        const std::string sSource = sClient + ":" + sPort;
        jack_port_t *pSource = jack_port_by_name(pClient, sSource.c_str());
        if (!pSource)
            continue;
        const char *pType = jack_port_type(pSource);
        const std::vector<std::string> inputs = pAppeared ? inputsAmong(pClient, *pAppeared, pType) : inputsOf(pClient, pType);
        const std::vector<std::string> current = takeNames(jack_port_get_all_connections(pClient, pSource));
        for (const std::string &sInput : inputs) {
            if (destinations.has(sInput) && std::find(current.begin(), current.end(), sInput) == current.end())
                jack_connect(pClient, sSource.c_str(), sInput.c_str());
        }
    }
}

std::vector<std::string> JackClient::takeAppeared()
{
    std::vector<std::uint32_t> ids;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ids.swap(appeared);
    }
    std::vector<std::string> names;
    for (const std::uint32_t iPort : ids) {
        if (jack_port_t *pPort = jack_port_by_id(pClient, iPort))
            names.emplace_back(jack_port_name(pPort));
    }
    return names;
}

void JackClient::rememberConnections()
{
    if (!pClient)
        return;
    const std::string sClient = jack_get_client_name(pClient);
    for (const std::string &sPort : ownPorts) {
        jack_port_t *pPort = jack_port_by_name(pClient, (sClient + ":" + sPort).c_str());
        if (!pPort)
            continue;
        const std::vector<std::string> current = takeNames(jack_port_get_all_connections(pClient, pPort));
        std::lock_guard<std::mutex> lock(mutex);
        std::set<std::string> &kept = remembered[sPort];
        std::set<std::string> &existed = rememberedThatExisted[sPort];
        for (auto it = kept.begin(); it != kept.end();) {
            const bool bConnected = std::find(current.begin(), current.end(), *it) != current.end();
            const bool bPeerExists = jack_port_by_name(pClient, it->c_str()) != nullptr;
            if (keepsRememberedConnection(bConnected, existed.count(*it) > 0, bPeerExists))
                ++it;
            else
                it = kept.erase(it);
        }
        kept.insert(current.begin(), current.end());
        existed.clear();
        for (const std::string &sOther : kept) {
            if (jack_port_by_name(pClient, sOther.c_str()))
                existed.insert(sOther);
        }
    }
}

void JackClient::reportPortStates()
{
    if (!pClient)
        return;
    std::map<std::string, std::vector<std::string>> listedNow;
    {
        std::lock_guard<std::mutex> lock(mutex);
        listedNow = listed;
    }
    std::map<std::string, PortState> states;
    const std::string sClient = jack_get_client_name(pClient);
    for (const std::string &sPort : ownPorts) {
        jack_port_t *pPort = jack_port_by_name(pClient, (sClient + ":" + sPort).c_str());
        if (!pPort)
            continue;
        PortState &state = states[sPort];
        state.connectedTo = takeNames(jack_port_get_all_connections(pClient, pPort));
        const std::vector<std::string> inputs = inputsOf(pClient, jack_port_type(pPort));
        const std::unordered_set<std::string> inputNames(inputs.begin(), inputs.end());
        for (const std::string &sDestination : listedNow[sPort]) {
            const bool bAnswered =
                isPattern(sDestination)
                    ? std::any_of(inputs.begin(), inputs.end(),
                                  [&](const std::string &sInput) { return matches(sDestination, sInput); })
                    : inputNames.count(sDestination) > 0;
            if (!bAnswered && std::find(state.missing.begin(), state.missing.end(), sDestination) == state.missing.end())
                state.missing.push_back(sDestination);
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (states == portStates)
            return;
        portStates = std::move(states);
    }
    if (options.onPortStates)
        options.onPortStates();
}

void JackClient::setStatus(Status status)
{
    if (currentStatus.exchange(status) == status)
        return;
    if (onStatus)
        onStatus(status);
}

int JackClient::processThunk(std::uint32_t iFrames, void *pArgument)
{
    const auto *pLink = static_cast<const Link *>(pArgument);
    JackClient *self = pLink->pOwner.load(std::memory_order_relaxed);
    if (!self)
        return 0;
    JackCycle cycle;
    cycle.iFrames = iFrames;
    jack_nframes_t firstFrame = 0;
    jack_time_t firstUsecs = 0;
    jack_time_t nextUsecs = 0;
    float periodUsecs = 0;
    cycle.bTimesValid =
        jack_get_cycle_times(pLink->pClient, &firstFrame, &firstUsecs, &nextUsecs, &periodUsecs) == 0;
    cycle.iFirstFrame = firstFrame;
    cycle.iFirstUsecs = firstUsecs;
    cycle.iNextUsecs = nextUsecs;
    cycle.iMonotonicMinusJackNanos = self->iMonotonicMinusJackNanos.load(std::memory_order_relaxed);
    for (JackPortUser *pUser : self->users)
        pUser->process(cycle);
    self->iCycles.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

void JackClient::shutdownThunk(int, const char *, void *pArgument)
{
    Link::withOwner(pArgument, [](JackClient *self) {
#if defined(__linux__)
        self->iShutdownThread = long(::syscall(SYS_gettid));
#endif
        self->bShutdown = true;
        self->wake.notify_all();
    });
}

// Only noted here; the supervisor connects (libjack's thread that calls
// back must not wait on the server).
void JackClient::portRegistrationThunk(std::uint32_t iPort, int bRegistered, void *pArgument)
{
    Link::withOwner(pArgument, [&](JackClient *self) {
        if (bRegistered) {
            std::lock_guard<std::mutex> lock(self->mutex);
            self->appeared.push_back(iPort);
        }
        self->bPortsChanged = true;
    });
}

void JackClient::portRenameThunk(std::uint32_t iPort, const char *, const char *, void *pArgument)
{
    portRegistrationThunk(iPort, 1, pArgument);
}

void JackClient::portConnectThunk(std::uint32_t, std::uint32_t, int, void *pArgument)
{
    Link::withOwner(pArgument, [](JackClient *self) { self->bConnectionsChanged = true; });
}
