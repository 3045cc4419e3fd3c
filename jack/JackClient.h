#pragma once

#include "jack/JackPortUser.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// The program's one client of a JACK server (jackd, or PipeWire's JACK
// interface). A thread of its own connects to the server, registers the
// ports of its users, runs them in JACK's process cycle and connects their
// ports to the destinations asked for. When the server is missing or goes
// away it says so and tries again, and on return it restores the
// connections, the listed ones and those made by hand meanwhile. A listed or
// remembered port that is not there is connected when JACK says a port of
// that name has come, and never tried before. Nothing of this ever waits in
// the threads that feed the users.
class JackClient
{
public:
    enum class Status {
        Connecting,    // not yet tried
        Running,       // active on the server
        ServerMissing, // no server to connect to; trying again
        ServerGone,    // the server went away; trying again
    };

    struct Options
    {
        std::string sClientName = "kelvane";
        // Empty: the default server (or JACK_DEFAULT_SERVER).
        std::string sServerName;
        std::chrono::milliseconds retryInterval{1000};
        // Connections made by hand to keep, by port (from an earlier
        // client's rememberedConnections()).
        std::map<std::string, std::set<std::string>> remembered;
        // Closes a client; empty: jack_client_close. For tests, to see which
        // clients are closed (one whose server went away is let go instead).
        std::function<int(jack_client_t *)> closeClient;
        // Called in the supervising thread after portState() changed.
        std::function<void()> onPortStates;
    };

    // Where one of the users' ports stands while running.
    struct PortState
    {
        // The ports it is connected to, as JACK has them.
        std::vector<std::string> connectedTo;
        // Destinations listed for it that no port answers: names of no input
        // of its kind, patterns that match none. Connected when one appears.
        std::vector<std::string> missing;

        bool operator==(const PortState &other) const
        {
            return connectedTo == other.connectedTo && missing == other.missing;
        }
    };

    // Called in the supervising thread at every change.
    using StatusReceiver = std::function<void(Status status)>;

    explicit JackClient(Options options, StatusReceiver onStatus = {});
    ~JackClient();

    JackClient(const JackClient &) = delete;
    JackClient &operator=(const JackClient &) = delete;

    // Before start() only; not owned, must outlive the client.
    void addUser(JackPortUser *pUser);
    void start();

    // Destinations of one of the users' ports (its short name): full port
    // names, or patterns with * and ? ("system:midi_playback_*"). Kept for
    // the next connection too; connections made by hand stay.
    void setConnections(const std::string &sPort, const std::vector<std::string> &destinations);

    Status status() const { return currentStatus.load(); }
    // The client's name on the server while running (JACK may add a number).
    std::string clientName() const;
    // The connections made by hand that the client keeps, by port.
    std::map<std::string, std::set<std::string>> rememberedConnections() const;
    // By the port's short name; empty while not running.
    PortState portState(const std::string &sPort) const;
    // Process cycles run so far, over all connections.
    std::uint64_t cycles() const { return iCycles.load(std::memory_order_relaxed); }

    // Whether patterns match a full port name, as setConnections uses them.
    static bool matches(const std::string &sPattern, const std::string &sPortName);

private:
    struct Link;
    void supervise();
    bool connect();
    void disconnect(bool bServerGone);
    void measureClock();
    // Connects each port to what it wants among the input ports of its kind:
    // all there are, or (with pAppeared) those among these full names.
    void connectPorts(const std::vector<std::string> *pAppeared = nullptr);
    // The names of the ports registered or renamed since the last look.
    std::vector<std::string> takeAppeared();
    void rememberConnections();
    void reportPortStates();
    void setStatus(Status status);
    bool waitFor(std::chrono::milliseconds interval);
    // After a shutdown notice: until libjack's thread that gave it has
    // ended, or a while at most.
    void waitForTheNoticeToEnd();

    static int processThunk(std::uint32_t iFrames, void *pArgument);
    static void shutdownThunk(int iCode, const char *pReason, void *pArgument); // iCode: a jack_status_t
    static void portRegistrationThunk(std::uint32_t iPort, int bRegistered, void *pArgument);
    static void portRenameThunk(std::uint32_t iPort, const char *pOldName, const char *pNewName, void *pArgument);
    static void portConnectThunk(std::uint32_t iPortA, std::uint32_t iPortB, int bConnected, void *pArgument);

    const Options options;
    const StatusReceiver onStatus;
    const std::function<int(jack_client_t *)> closeFunction;
    std::vector<JackPortUser *> users; // fixed once started

    std::thread supervisor;
    std::mutex mutex; // the supervisor's waits and the connection lists; never the process cycle
    std::condition_variable wake;
    bool bStopping = false;                                   // guarded by mutex
    std::map<std::string, std::vector<std::string>> listed;   // guarded by mutex
    std::map<std::string, std::set<std::string>> remembered;  // guarded by mutex
    std::map<std::string, std::set<std::string>> rememberedThatExisted; // guarded by mutex
    std::string sActualName;                                  // guarded by mutex
    std::vector<std::uint32_t> appeared; // port ids registered or renamed; guarded by mutex
    std::map<std::string, PortState> portStates;              // guarded by mutex

    // The supervisor's own; the process cycle reads the clock offset, and
    // the client through the link.
    jack_client_t *pClient = nullptr;
    std::shared_ptr<Link> link; // what libjack's callbacks for pClient are given
    std::vector<std::string> ownPorts;
    std::atomic<std::int64_t> iMonotonicMinusJackNanos{0};
    std::atomic<bool> bShutdown{false};
    std::atomic<long> iShutdownThread{0}; // the system's id of the thread that gave the notice
    bool bClockMeasured = false; // the supervisor's own
    std::atomic<bool> bPortsChanged{false};
    std::atomic<bool> bConnectionsChanged{false};
    std::atomic<bool> bConnectionsListed{false};
    std::atomic<Status> currentStatus{Status::Connecting};
    std::atomic<std::uint64_t> iCycles{0};
};
