#pragma once

#include "config/LtcSettings.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class JackClient;
class JackSession;
class LtcJackOutput;
class LtcSink;
class TimeCodeSink;

// The generator's LTC: one sink for the calculator, whatever the settings
// say, and behind it the JACK audio port "ltc" on the shared client. Lives
// in the main thread.
class LinearTimeCode : public QObject
{
    Q_OBJECT
public:
    // The session must outlive this object.
    explicit LinearTimeCode(JackSession &jackSession, QObject *parent = nullptr);
    ~LinearTimeCode() override;

    // For the calculator's sinks; it stays the same for the whole run.
    std::shared_ptr<TimeCodeSink> sink() const;

    // Switches the port on or off, connects it, sets level and rise time.
    void apply(const LtcSettingStruct &stSettings);

    // Why LTC does not go out as asked; empty while it does or while it is
    // switched off. Untranslated for logs.
    QString problem(bool bTranslated = true) const;
    // For tests and the benchmark; null while off.
    const LtcJackOutput *jackOutput() const;
    const JackClient *jackClient() const;
    // The ports the port "ltc" is connected to; none while off.
    std::vector<std::string> connectedTo() const;

signals:
    // After every change of problem().
    void signalProblem(QString sProblem);

private:
    void followJack();
    // Without a text: the listed JACK ports that are not there.
    void setProblem(const char *pText, const std::vector<std::string> &missing = {});

    JackSession &jackSession;
    // The sink may outlive this object in the calculator: it keeps the
    // output (and its queue), which then takes no frames.
    std::shared_ptr<LtcJackOutput> pOutput;
    std::shared_ptr<LtcSink> pSink;
    bool bOn = false;
    const char *pProblem = nullptr;
    std::vector<std::string> missingPorts;
};
