/*
 * Puts the LTC settings into effect on the shared JACK session and reports why the signal does not
 * go out. The sink feeds a queue in the output, and apply() opens or closes that queue as it
 * switches the port on or off. Session changes arrive in followJack(), which turns them into a
 * problem text; a signal goes out only when that text's parts change.
 */
#include "app/core/LinearTimeCode.h"

#include "app/core/JackSession.h"
#include "ltc/LtcJackOutput.h"
#include "config/MtcSettings.h"
#include "ltc/LtcSink.h"

#include <QCoreApplication>

#include <utility>

namespace {
std::vector<std::string> entriesOf(const QString &sList)
{
    std::vector<std::string> entries;
    for (const QString &entry : splitMtcConnections(sList))
        entries.push_back(entry.toStdString());
    return entries;
}
} // namespace

LinearTimeCode::LinearTimeCode(JackSession &jackSession, QObject *parent)
    : QObject(parent), jackSession(jackSession), pOutput(std::make_shared<LtcJackOutput>())
{
    // Closed until apply() switches LTC on, so frames handed to the sink before that are not
    // taken.
    pOutput->queue().setOpen(false);
    // The sink works on the output's queue by reference. The deleter holds a share of the output,
    // so the queue exists until the sink is deleted.
    pSink = std::shared_ptr<LtcSink>(new LtcSink(pOutput->queue()),
                                     [keep = pOutput](LtcSink *p) { delete p; });
    connect(&jackSession, &JackSession::signalStatusChanged, this, &LinearTimeCode::followJack);
}

// The session holds a plain pointer to the output, so the port must be given back before this
// object lets go of it.
LinearTimeCode::~LinearTimeCode()
{
    pOutput->queue().setOpen(false);
    if (bOn)
        jackSession.use(pOutput.get(), LtcJackOutput::PortName, false, {});
}

std::shared_ptr<TimeCodeSink> LinearTimeCode::sink() const
{
    return pSink;
}

void LinearTimeCode::apply(const LtcSettingStruct &stSettings)
{
    pOutput->setSignal(stSettings.signal());
    if (stSettings.bLtcEnabled) {
        // Set before use(), which may emit the session's signal at once: followJack() ignores it
        // while bOn is false.
        bOn = true;
        jackSession.use(pOutput.get(), LtcJackOutput::PortName, true, entriesOf(stSettings.sLtcJackConnections));
        pOutput->queue().setOpen(true);
    } else {
        // Frames already handed in drain as late once the port is back.
        pOutput->queue().setOpen(false);
        // Off before the session says its client changed.
        const bool bWasOn = std::exchange(bOn, false);
        // Without a port in use there is nothing to take from the session, as when LTC is off from
        // the start.
        if (bWasOn)
            jackSession.use(pOutput.get(), LtcJackOutput::PortName, false, {});
        setProblem(nullptr);
    }
    // use() does not signal when only the destinations changed, so the state is read here in any
    // case. When switched off this returns at once.
    followJack();
}

const LtcJackOutput *LinearTimeCode::jackOutput() const
{
    return bOn ? pOutput.get() : nullptr;
}

const JackClient *LinearTimeCode::jackClient() const
{
    return bOn ? jackSession.client() : nullptr;
}

std::vector<std::string> LinearTimeCode::connectedTo() const
{
    return bOn ? jackSession.portState(LtcJackOutput::PortName).connectedTo : std::vector<std::string>();
}

void LinearTimeCode::followJack()
{
    if (!bOn)
        return;
    switch (jackSession.status()) {
    case JackClient::Status::ServerMissing:
        setProblem(QT_TRANSLATE_NOOP("LinearTimeCode", "no JACK server. Trying again every second."));
        break;
    case JackClient::Status::ServerGone:
        setProblem(QT_TRANSLATE_NOOP("LinearTimeCode", "the JACK server went away. Trying again every second."));
        break;
    // Connecting is not reported as a fault; in both states only listed ports that are absent make
    // a problem.
    case JackClient::Status::Running:
    case JackClient::Status::Connecting:
        setProblem(nullptr, jackSession.portState(LtcJackOutput::PortName).missing);
        break;
    }
}

// A fixed text takes precedence over missing ports. With neither, the result is empty.
QString LinearTimeCode::problem(bool bTranslated) const
{
    if (!pProblem)
        return JackSession::missingPortsProblem(missingPorts, bTranslated);
    return bTranslated ? QCoreApplication::translate("LinearTimeCode", pProblem) : QLatin1String(pProblem);
}

void LinearTimeCode::setProblem(const char *pText, const std::vector<std::string> &missing)
{
    // Compares pointers, not characters. That works, and the pointer may be kept, because the
    // texts passed in are string literals. Repeated status reports thus cause no repeated signal.
    if (pText == pProblem && missing == missingPorts)
        return;
    pProblem = pText;
    missingPorts = missing;
    emit signalProblem(problem());
}
