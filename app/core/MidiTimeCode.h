#pragma once

#include "config/MtcSettings.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class JackClient;
class JackSession;
class MtcAlsaOutput;
class MtcJackOutput;
class MtcSink;
class SwitchedMidiOutput;
class TimeCodeSink;

// The generator's MIDI time code: one sink for the calculator, whatever the
// settings say, and behind it the JACK or ALSA output they ask for. Lives in
// the main thread; the outputs' own threads report their state here.
class MidiTimeCode : public QObject
{
    Q_OBJECT
public:
    // The JACK output goes through the session, which must outlive this.
    explicit MidiTimeCode(JackSession &jackSession, QObject *parent = nullptr);
    ~MidiTimeCode() override;

    // For the calculator's sinks; it stays the same for the whole run.
    std::shared_ptr<TimeCodeSink> sink() const;

    // Starts, switches, reconnects or stops the output.
    void apply(const MtcSettingStruct &stSettings);

    // Why MIDI time code does not go out as asked; empty while it does or
    // while it is switched off. Untranslated for logs.
    QString problem(bool bTranslated = true) const;
    // The output in use, for tests and the benchmark; null when off.
    const MtcJackOutput *jackOutput() const;
    const JackClient *jackClient() const;

signals:
    // After every change of problem().
    void signalProblem(QString sProblem);

private:
    void stopJack();
    void stopAlsa();
    void followJack();
    void followAlsa();
    // A source text to translate, with its %1; or, without one, the listed
    // JACK ports that are not there.
    void setProblem(const char *pText, const QString &sArgument = QString(),
                    const std::vector<std::string> &missing = {});

    JackSession &jackSession;
    std::shared_ptr<SwitchedMidiOutput> pSwitch;
    std::shared_ptr<MtcSink> pSink;
    // For the whole run: the session has its port while it is on.
    std::unique_ptr<MtcJackOutput> pJackOutput;
    bool bJackOn = false;
    std::unique_ptr<MtcAlsaOutput> pAlsaOutput;
    QString sAlsaDestinations;
    const char *pProblem = nullptr;
    QString sProblemArgument;
    std::vector<std::string> missingPorts;
};
