#pragma once

#include "jack/JackClient.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class JackPortUser;

// The program's one JACK client, shared by the outputs that go through JACK
// (MIDI time code's port "mtc", LTC's port "ltc"): it runs while any of
// them is on and has the ports of those that are. Switching one on or off
// starts the client anew with the other's port kept, and with the
// connections made by hand. Lives in the main thread.
class JackSession : public QObject
{
    Q_OBJECT
public:
    // An empty server name means the default JACK server.
    explicit JackSession(QString sServer = QString(), QObject *parent = nullptr);
    ~JackSession() override;

    // A port's user on (with the destinations its port is connected to) or
    // off. The user is not owned; it is off before it goes.
    void use(JackPortUser *pUser, const std::string &sPort, bool bOn, const std::vector<std::string> &destinations);

    bool isOn(const JackPortUser *pUser) const;
    // Null while no user is on.
    const JackClient *client() const { return pClient.get(); }
    JackClient::Status status() const;
    // Where a port ("mtc", "ltc") is connected and which of its listed
    // destinations are not there; empty while no client runs.
    JackClient::PortState portState(const std::string &sPort) const;

    // Port names for people to read: quoted, the first few and how many
    // more.
    static QString portList(const std::vector<std::string> &ports, bool bTranslated = true);
    // Why an output does not reach all its listed ports: these are not
    // there. The MIDI time code's and LTC's problem text.
    static QString missingPortsProblem(const std::vector<std::string> &missing, bool bTranslated = true);

signals:
    // The client's status changed, the client came or went, or a port's
    // state changed.
    void signalStatusChanged();

private:
    struct Use
    {
        JackPortUser *pUser = nullptr;
        std::string sPort;
        std::vector<std::string> destinations;
        bool bOn = false;
    };

    void restartClient();

    const QString sServer;
    std::vector<Use> uses;
    std::vector<JackPortUser *> running; // the users the client has
    std::unique_ptr<JackClient> pClient;
};
