#pragma once

#include "base/TimeCode.h"

#include <QLabel>
#include <QList>
#include <QPair>
#include <QStringList>

#include <optional>

class GeneratorCore;
class QTimer;

// A red line under the time code for what the audience would otherwise find
// out first: a node that cannot send, another time code source (on the
// network or on this computer), an OSC remote control that does not listen,
// unusable time code targets or targets that do not answer, the chosen
// network gone, a place that was not started, or MIDI time code or LTC that
// cannot go out. Hidden while there is nothing to say.
class NodeStatusLine : public QLabel
{
    Q_OBJECT
public:
    explicit NodeStatusLine(QWidget *parent = nullptr);
    void follow(GeneratorCore *pCore);

    // The source's address, then its rate and its time code where they
    // differ from ours (none: we show no time code).
    static QString describeSource(const QString &sSender, const TimeCode &theirs, const std::optional<TimeCode> &ours,
                                  int iOurFormat);

public slots:
    void slotPortOpen(bool bOpen);
    void slotForeignTimeCode(QString sSender, TimeCode value);
    void slotForeignTimeCodeGone(QString sSender);
    // Why the OSC listener has no port; empty clears it.
    void slotOscError(QString sError);
    // Why MIDI time code does not go out; empty clears it.
    void slotMtcProblem(QString sProblem);
    // Why LTC does not go out; empty clears it.
    void slotLtcProblem(QString sProblem);
    // Why the time code targets cannot be used; empty clears it.
    void slotArtnetTargetsError(QString sError);
    // The time code targets that do not answer on the network; none clears it.
    void slotArtnetTargetsNotAnswering(QStringList targets);
    // The chosen Art-Net network is gone (bGone) or back.
    void slotArtnetNetworkGone(bool bGone, QString sNetwork);
    // Why a selected place was not started; it goes with the next started
    // place or after a while.
    void slotPlaceRefused(QString sText);

private:
    void refresh();

    GeneratorCore *pCore = nullptr;
    bool bPortHeld = false;
    // Each source present, described when it last reported, in order of appearance.
    QList<QPair<QString, QString>> foreignSources;
    QString sOscError;
    QString sMtcProblem;
    QString sLtcProblem;
    QString sTargetsError;
    QStringList targetsNotAnswering;
    QString sNetworkGone;
    QString sPlaceRefused;
    QTimer *pPlaceRefusedTimer = nullptr;
};
