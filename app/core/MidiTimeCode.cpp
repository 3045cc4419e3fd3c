/*
 * Routes MIDI time code from one lasting sink to a JACK port or an ALSA output, as the settings
 * ask. The sink writes into a switch, and apply() points that switch at the output in use. An
 * output is detached from the switch before it is stopped, and attached only once it is set up.
 * Both kinds report through followJack() or followAlsa(), which read the present status and pass
 * it to setProblem().
 */
#include "app/core/MidiTimeCode.h"

#include "app/core/JackSession.h"
#include "jack/JackClient.h"
#include "mtc/MtcAlsaOutput.h"
#include "mtc/MtcJackOutput.h"
#include "mtc/MtcSink.h"
#include "mtc/SwitchedMidiOutput.h"

#include <QCoreApplication>

namespace {
std::vector<std::string> entriesOf(const QString &sList)
{
    std::vector<std::string> entries;
    for (const QString &entry : splitMtcConnections(sList))
        entries.push_back(entry.toStdString());
    return entries;
}

} // namespace

MidiTimeCode::MidiTimeCode(JackSession &jackSession, QObject *parent)
    : QObject(parent), jackSession(jackSession), pSwitch(std::make_shared<SwitchedMidiOutput>()),
      pJackOutput(std::make_unique<MtcJackOutput>())
{
    connect(&jackSession, &JackSession::signalStatusChanged, this, &MidiTimeCode::followJack);
    // The sink keeps its switch: it may outlive this object in the calculator.
    pSink = std::shared_ptr<MtcSink>(new MtcSink(*pSwitch), [keep = pSwitch](MtcSink *p) { delete p; });
}

// The calculator may hold the sink longer than this object lives: the sink
// then sends into a switch that points nowhere.
MidiTimeCode::~MidiTimeCode()
{
    // Detached first, so that the sink no longer reaches the outputs while they are stopped and
    // destroyed.
    pSwitch->retarget(nullptr);
    stopJack();
    stopAlsa();
}

std::shared_ptr<TimeCodeSink> MidiTimeCode::sink() const
{
    return pSink;
}

// Outputs that are no longer wanted are stopped before the new one starts. Going from JACK to
// ALSA, the switch points nowhere in between and then at the ALSA output.
void MidiTimeCode::apply(const MtcSettingStruct &stSettings)
{
    const bool bJack = stSettings.bMtcEnabled && stSettings.output == MtcOutputKind::Jack;
    const bool bAlsa = stSettings.bMtcEnabled && stSettings.output == MtcOutputKind::Alsa;
    if (!bJack) {
        // The switch is cleared only if it points at this output; another output in use keeps its
        // target.
        if (pSwitch->current() == pJackOutput.get())
            pSwitch->retarget(nullptr);
        stopJack();
    }
    // The ALSA output takes its destinations at its start.
    if (!bAlsa || (pAlsaOutput && sAlsaDestinations != stSettings.sMtcAlsaDestinations)) {
        // Cleared before the reset below, which destroys the output: otherwise the switch would
        // hold a dangling pointer.
        if (pSwitch->current() == pAlsaOutput.get())
            pSwitch->retarget(nullptr);
        stopAlsa();
    }
    if (bJack) {
        // What waited in the ring while the port was off is of no use.
        if (!bJackOn)
            pJackOutput->cancelPending();
        // Set before use(), which can emit the session's signal before it returns; followJack()
        // would drop that report while the flag is false.
        bJackOn = true;
        jackSession.use(pJackOutput.get(), MtcJackOutput::PortName, true, entriesOf(stSettings.sMtcJackConnections));
        pSwitch->retarget(pJackOutput.get());
    }
    // An ALSA output that is still here has the same destinations as the settings, since a change
    // was dealt with above. It keeps running, so applying unchanged settings does not interrupt
    // it.
    if (bAlsa && !pAlsaOutput) {
        MtcAlsaOutput::Options options;
        options.destinations = entriesOf(stSettings.sMtcAlsaDestinations);
        sAlsaDestinations = stSettings.sMtcAlsaDestinations;
        // The status passed in is ignored. The call is handed to this object's thread, where
        // followAlsa() asks for the status that holds by then.
        pAlsaOutput = std::make_unique<MtcAlsaOutput>(
            options, [this](MtcAlsaOutput::Status) { QMetaObject::invokeMethod(this, [this] { followAlsa(); }); });
        pSwitch->retarget(pAlsaOutput.get());
    }
    // With neither output on, both follow functions return early, so an old problem has to be
    // cleared here.
    if (!stSettings.bMtcEnabled)
        setProblem(nullptr);
}

void MidiTimeCode::stopJack()
{
    // Closes the client or starts it without the port: no process cycle
    // touches the output after this.
    if (bJackOn)
        jackSession.use(pJackOutput.get(), MtcJackOutput::PortName, false, {});
    bJackOn = false;
}

const MtcJackOutput *MidiTimeCode::jackOutput() const
{
    return bJackOn ? pJackOutput.get() : nullptr;
}

const JackClient *MidiTimeCode::jackClient() const
{
    return bJackOn ? jackSession.client() : nullptr;
}

// The remembered destinations belong to the running output and go with it. Safe to call when there
// is none.
void MidiTimeCode::stopAlsa()
{
    pAlsaOutput.reset();
    sAlsaDestinations.clear();
}

void MidiTimeCode::followJack()
{
    // The state as it is now: a report queued before a restart of the
    // output is stale.
    if (!bJackOn)
        return;
    switch (jackSession.status()) {
    case JackClient::Status::ServerMissing:
        setProblem(QT_TRANSLATE_NOOP("MidiTimeCode", "no JACK server. Trying again every second."));
        break;
    case JackClient::Status::ServerGone:
        setProblem(QT_TRANSLATE_NOOP("MidiTimeCode", "the JACK server went away. Trying again every second."));
        break;
    case JackClient::Status::Running:
    case JackClient::Status::Connecting:
        setProblem(nullptr, QString(), jackSession.portState(MtcJackOutput::PortName).missing);
        break;
    }
}

void MidiTimeCode::followAlsa()
{
    // A report handed over by an output that has since been stopped can still arrive here.
    if (!pAlsaOutput)
        return;
    switch (pAlsaOutput->status()) {
    case MtcAlsaOutput::Status::SequencerMissing:
        setProblem(QT_TRANSLATE_NOOP("MidiTimeCode", "no ALSA sequencer. Trying again every second."));
        break;
    case MtcAlsaOutput::Status::DestinationMissing:
        // The argument is the destination list as it stands in the settings, kept apart from the
        // text so that the text can be translated later.
        setProblem(QT_TRANSLATE_NOOP("MidiTimeCode", "ALSA destination \"%1\" not there. Trying again every second."),
                   sAlsaDestinations);
        break;
    case MtcAlsaOutput::Status::Running:
    case MtcAlsaOutput::Status::Connecting:
        setProblem(nullptr);
        break;
    }
}

QString MidiTimeCode::problem(bool bTranslated) const
{
    if (!pProblem)
        return JackSession::missingPortsProblem(missingPorts, bTranslated);
    const QString sText = bTranslated ? QCoreApplication::translate("MidiTimeCode", pProblem) : QLatin1String(pProblem);
    // QString::arg() warns when there is no place marker, so only texts that have one are filled
    // in.
    return sText.contains(QLatin1String("%1")) ? sText.arg(sProblemArgument) : sText;
}

void MidiTimeCode::setProblem(const char *pText, const QString &sArgument, const std::vector<std::string> &missing)
{
    // The argument counts as well: the same ALSA text with another destination is a new problem
    // and is signalled.
    if (pText == pProblem && sArgument == sProblemArgument && missing == missingPorts)
        return;
    pProblem = pText;
    sProblemArgument = sArgument;
    missingPorts = missing;
    // Emitted last, because problem() builds its text from the three fields set above.
    emit signalProblem(problem());
}
