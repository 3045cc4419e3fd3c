// What JACK connection lists cost while other clients come and go: the
// program's JACK client (the MIDI time code port) lists 1,000 ports that are
// not there and one that comes at the end; another process registers a port
// every 0.1 s and unregisters it again. A JACK server of its own on the
// dummy back end. Run by hand, inside scripts/netns.sh:
//
//   kelvane_bench_jack_lists [--duration 30] [--missing 1000]
//
// Prints the CPU of the client's supervising thread ("kelvane-jack", which
// talks to the server), of libjack's threads of the client (process and
// notification), of this whole process and of the server, the lines the
// server wrote to its log meanwhile (its complaints about connections to
// ports it does not know among them), and how long the listed port that
// comes at the end waits to be connected.

#include "jack/JackClient.h"
#include "mtc/MtcJackOutput.h"
#include "tests/support/JackTestServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// User and system time of a /proc/.../stat file, in seconds.
double cpuSecondsOf(const QString &sStatPath)
{
    QFile file(sStatPath);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = file.readAll();
    // The fields after the command name, which may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// CPU seconds of each of this process's threads, by thread id.
std::map<QString, double> threadSeconds()
{
    std::map<QString, double> seconds;
    for (const QString &sTask : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        seconds[sTask] = cpuSecondsOf(QStringLiteral("/proc/self/task/%1/stat").arg(sTask));
    return seconds;
}

QString threadName(const QString &sThread)
{
    QFile file(QStringLiteral("/proc/self/task/%1/comm").arg(sThread));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().trimmed()) : QString();
}

// The other process: a port registered and unregistered every 0.1 s.
int churn(const QString &sServer)
{
    JackPortChurn ports;
    if (!ports.open(sServer))
        return 1;
    const std::int64_t iStart = monotonicNanosNow();
    for (int i = 0;; ++i) {
        if (!ports.churn())
            return 1;
        const std::int64_t iNext = iStart + std::int64_t(i + 1) * 100000000;
        timespec until{time_t(iNext / 1000000000), long(iNext % 1000000000)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvane_bench_jack_lists"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"duration", "seconds of the run", "seconds", "30"});
    parser.addOption({"missing", "listed ports that are not there", "count", "1000"});
    parser.addOption({"churn", "(internal) register ports on this server", "server"});
    parser.process(app);
    jack_set_error_function([](const char *) {});
    jack_set_info_function([](const char *) {});
    if (parser.isSet("churn"))
        return churn(parser.value("churn"));
    const double dSeconds = parser.value("duration").toDouble();
    const int iMissing = parser.value("missing").toInt();

    JackTestServer server(JackTestServer::uniqueName("bench"));
    if (!server.start()) {
        std::fprintf(stderr, "no JACK server (jackd installed?)\n");
        return 1;
    }
    MtcJackOutput output;
    JackClient::Options options;
    options.sServerName = server.name().toStdString();
    JackClient client(options);
    client.addUser(&output);
    std::vector<std::string> listed;
    for (int i = 0; i < iMissing; ++i)
        listed.push_back("absent" + std::to_string(i / 16) + ":in_" + std::to_string(i % 16));
    listed.push_back("reader:in");
    client.setConnections(MtcJackOutput::PortName, listed);
    client.start();
    while (client.status() != JackClient::Status::Running)
        QThread::msleep(10);
    QThread::msleep(500);

    QProcess churner;
    churner.setProcessChannelMode(QProcess::ForwardedChannels);
    churner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--churn"), server.name()});
    if (!churner.waitForStarted(3000)) {
        std::fprintf(stderr, "the churning process did not start\n");
        return 1;
    }
    const QString sServerStat = QStringLiteral("/proc/%1/stat").arg(server.processId());
    const std::map<QString, double> threadsBefore = threadSeconds();
    const double dServerBefore = cpuSecondsOf(sServerStat);
    const int iLinesBefore = server.logLinesWith("");
    const int iUnknownBefore = server.logLinesWith("Unknown destination port");
    const std::int64_t iStart = monotonicNanosNow();
    QThread::msleep(static_cast<unsigned long>(dSeconds * 1000));
    const double dElapsed = double(monotonicNanosNow() - iStart) / 1e9;
    const std::map<QString, double> threadsAfter = threadSeconds();
    const double dServerAfter = cpuSecondsOf(sServerStat);
    churner.kill();
    churner.waitForFinished(3000);
    // What the server still writes of the last registrations.
    QThread::msleep(1000);
    const int iLines = server.logLinesWith("") - iLinesBefore;
    const int iUnknown = server.logLinesWith("Unknown destination port") - iUnknownBefore;

    // Threads inherit their creator's name: libjack's threads are named as
    // the supervising thread that opened the client, and come after it.
    double dProcess = 0;
    double dSupervisor = 0;
    double dLibjack = 0;
    int iSupervisor = 0;
    for (const auto &[sThread, dAfter] : threadsAfter) {
        const auto before = threadsBefore.find(sThread);
        const double dUsed = dAfter - (before == threadsBefore.end() ? 0.0 : before->second);
        dProcess += dUsed;
        if (threadName(sThread) != QLatin1String("kelvane-jack"))
            continue;
        if (iSupervisor == 0 || sThread.toInt() < iSupervisor) {
            dLibjack += dSupervisor;
            dSupervisor = dUsed;
            iSupervisor = sThread.toInt();
        } else {
            dLibjack += dUsed;
        }
    }

    // The one listed port that comes: how long until it is connected.
    JackMidiReader reader;
    const std::int64_t iOpened = monotonicNanosNow();
    reader.open(server.name());
    jack_status_t status{};
    jack_client_t *probe = jack_client_open("look", jack_options_t(JackNoStartServer | JackServerName), &status,
                                            server.name().toUtf8().constData());
    double dConnectMs = -1;
    while (probe && monotonicNanosNow() - iOpened < 5000000000) {
        jack_port_t *pPort = jack_port_by_name(probe, "reader:in");
        if (pPort && jack_port_connected(pPort) > 0) {
            dConnectMs = double(monotonicNanosNow() - iOpened) / 1e6;
            break;
        }
        QThread::msleep(1);
    }
    if (probe)
        jack_client_close(probe);

    std::printf("JACK connection lists: %d listed ports not there, a port registered every 0.1 s by another "
                "process, %.1f s\n",
                iMissing, dElapsed);
    std::printf("  the client's supervising thread   %6.1f %% of a core\n", 100 * dSupervisor / dElapsed);
    std::printf("  libjack's threads of the client   %6.1f %% of a core\n", 100 * dLibjack / dElapsed);
    std::printf("  this process, all threads         %6.1f %% of a core\n", 100 * dProcess / dElapsed);
    std::printf("  JACK server                       %6.1f %% of a core\n", 100 * (dServerAfter - dServerBefore) / dElapsed);
    std::printf("  server log lines                  %6d (%d \"Unknown destination port\")\n", iLines, iUnknown);
    std::printf("  listed port that came, connected after %.1f ms\n", dConnectMs);
    return 0;
}
