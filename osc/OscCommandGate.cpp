/*
 * Thins out repeated commands and refuses datagrams that exceed a count or rate limit, with an
 * empty reason text standing for admission.
 */
#include "osc/OscCommandGate.h"

QString OscCommandGate::admitPatterns(int iPatterns, qint64 iNowMs)
{
    if (iPatterns == 0 || patterns.take(iPatterns, iNowMs))
        return {};
    return QStringLiteral("more than %1 address patterns a second").arg(PatternsPerSecond);
}

OscCommandGate::Admission OscCommandGate::admit(const QList<OscCommand> &stCommands, qint64 iNowMs)
{
    Admission admission;
    // Only neighbours are compared: Play, Play, Pause, Play keeps Play, Pause, Play, with taken
    // holding 0, 2, 3 and iCollapsed at 1.
    for (qsizetype i = 0; i < stCommands.size(); ++i) {
        const OscCommand &stCommand = stCommands[i];
        // Play after play does nothing more; toggles do, so they all stay.
        if (!admission.stCommands.isEmpty() && isRepeatable(stCommand.action)
            && admission.stCommands.last() == stCommand) {
            ++admission.iCollapsed;
            continue;
        }
        admission.stCommands.append(stCommand);
        admission.taken.append(i);
    }
    // Collapsed repeats count towards neither limit. The size is tested first, so an oversized
    // datagram is refused without calling take().
    const int iCount = int(admission.stCommands.size());
    if (iCount > MaxCommandsPerDatagram)
        admission.sRefused = QStringLiteral("more than %1 commands in one datagram").arg(MaxCommandsPerDatagram);
    else if (iCount > 0 && !commands.take(iCount, iNowMs))
        admission.sRefused = QStringLiteral("more than %1 commands a second").arg(CommandsPerSecond);
    if (!admission.sRefused.isEmpty()) {
        admission.stCommands.clear();
        admission.taken.clear();
    }
    return admission;
}
