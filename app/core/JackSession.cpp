#include "app/core/JackSession.h"

#include <algorithm>

JackSession::JackSession(QString sServer, QObject *parent) : QObject(parent), sServer(std::move(sServer)) {}

JackSession::~JackSession()
{
    pClient.reset();
}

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

JackClient::Status JackSession::status() const
{
    return pClient ? pClient->status() : JackClient::Status::Connecting;
}

void JackSession::restartClient()
{
    JackClient::Options options;
    options.sServerName = sServer.toStdString();
    if (pClient)
        options.remembered = pClient->rememberedConnections();
    // Closed first: no process cycle of the old client runs after this.
    pClient.reset();
    if (!running.empty()) {
        // Queued to this thread; dropped if this object is gone by then.
        pClient = std::make_unique<JackClient>(
            options, [this](JackClient::Status) { QMetaObject::invokeMethod(this, [this] { emit signalStatusChanged(); }); });
        for (JackPortUser *pUser : running)
            pClient->addUser(pUser);
        for (const Use &use : uses) {
            if (use.bOn)
                pClient->setConnections(use.sPort, use.destinations);
        }
        pClient->start();
    }
    emit signalStatusChanged();
}
