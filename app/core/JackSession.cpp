/*
 * Keeps at most one JACK client and rebuilds it when the set of switched-on port users changes.
 * use() records what a user wants and compares the users now wanted with those the client has;
 * restartClient() then closes the old client and sets up a new one with their ports and
 * connections. Listeners get signalStatusChanged without details and ask status() and portState()
 * for the present state.
 */
#include "app/core/JackSession.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
// A few names say what is meant; a thousand would bury the line.
constexpr size_t PortsListed = 4;
constexpr int LongestName = 48;

QString translated(const char *pText, bool bTranslated)
{
    return bTranslated ? QCoreApplication::translate("JackSession", pText) : QString::fromLatin1(pText);
}

// The ellipsis counts towards the limit: a name of 60 characters is cut to 47 plus the ellipsis,
// 48 in all.
QString quoted(const std::string &sName)
{
    QString sShown = QString::fromStdString(sName);
    if (sShown.size() > LongestName)
        sShown = sShown.left(LongestName - 1) + QChar(0x2026);
    return QLatin1Char('"') + sShown + QLatin1Char('"');
}
} // namespace

JackSession::JackSession(QString sServer, QObject *parent) : QObject(parent), sServer(std::move(sServer)) {}

JackSession::~JackSession()
{
    // The client goes first, while the object its callbacks refer to is still whole.
    pClient.reset();
}

// Entries stay in the list after being switched off, which keeps the users in order of first use
// and makes the comparison with the running list meaningful.
void JackSession::use(JackPortUser *pUser, const std::string &sPort, bool bOn,
                      const std::vector<std::string> &destinations)
{
    if (!pUser)
        return;
    auto it = std::find_if(uses.begin(), uses.end(), [pUser](const Use &use) { return use.pUser == pUser; });
    if (it == uses.end())
        it = uses.insert(uses.end(), Use{pUser, sPort, {}, false});
    it->sPort = sPort;
    it->destinations = destinations;
    it->bOn = bOn;

    std::vector<JackPortUser *> wanted;
    for (const Use &use : uses) {
        if (use.bOn)
            wanted.push_back(use.pUser);
    }
    // The second test asks whether a client exists exactly when one is wanted. A first user going
    // on restarts; the same user with new destinations only gets setConnections(), which leaves
    // the other port undisturbed.
    if (wanted != running || !pClient != wanted.empty()) {
        running = wanted;
        restartClient();
    } else if (pClient && bOn) {
        pClient->setConnections(sPort, destinations);
    }
}

bool JackSession::isOn(const JackPortUser *pUser) const
{
    return pClient && std::find(running.begin(), running.end(), pUser) != running.end();
}

// Without a client the answer is Connecting, which the outputs treat as no problem.
JackClient::Status JackSession::status() const
{
    return pClient ? pClient->status() : JackClient::Status::Connecting;
}

JackClient::PortState JackSession::portState(const std::string &sPort) const
{
    return pClient ? pClient->portState(sPort) : JackClient::PortState{};
}

// Six ports give the first four names followed by "and 2 more"; four or fewer are listed in full.
QString JackSession::portList(const std::vector<std::string> &ports, bool bTranslated)
{
    QStringList shown;
    for (size_t i = 0; i < ports.size() && i < PortsListed; ++i)
        shown << quoted(ports[i]);
    const QString sShown = shown.join(QLatin1String(", "));
    if (ports.size() <= PortsListed)
        return sShown;
    return translated(QT_TRANSLATE_NOOP("JackSession", "%1 and %2 more"), bTranslated)
        .arg(sShown)
        .arg(ports.size() - PortsListed);
}

QString JackSession::missingPortsProblem(const std::vector<std::string> &missing, bool bTranslated)
{
    if (missing.empty())
        return QString();
    const char *pText =
        missing.size() == 1 ? QT_TRANSLATE_NOOP("JackSession", "to %1 (no such JACK port; connected as soon as it appears)")
                            : QT_TRANSLATE_NOOP("JackSession", "to %1 (no such JACK ports; connected as soon as they appear)");
    return translated(pText, bTranslated).arg(portList(missing, bTranslated));
}

void JackSession::restartClient()
{
    JackClient::Options options;
    options.sServerName = sServer.toStdString();
    // Must be read before the old client is closed, or connections made by hand would be lost.
    if (pClient)
        options.remembered = pClient->rememberedConnections();
    // Queued to this thread; dropped if this object is gone by then.
    const auto announce = [this] { QMetaObject::invokeMethod(this, [this] { emit signalStatusChanged(); }); };
    options.onPortStates = announce;
    // Closed first: no process cycle of the old client runs after this.
    pClient.reset();
    // Ports and connections are all handed over before start(). With no user left, no client is
    // made.
    if (!running.empty()) {
        pClient = std::make_unique<JackClient>(
            options, [announce](JackClient::Status) { announce(); });
        for (JackPortUser *pUser : running)
            pClient->addUser(pUser);
        for (const Use &use : uses) {
            if (use.bOn)
                pClient->setConnections(use.sPort, use.destinations);
        }
        pClient->start();
    }
    // Emitted directly, so listeners run before use() returns. Callers must have their own state
    // in order before they call it.
    emit signalStatusChanged();
}
