#pragma once

#include "base/TimeCode.h"

#include <QLabel>
#include <QList>
#include <QStringList>

#include <optional>

class GeneratorCore;
class QTimer;

// The red lines under the time code for what the audience would otherwise
// find out first: a node that cannot send, another time code source (on the
// network or on this computer), an OSC remote control that does not listen,
// unusable time code targets or targets that do not answer, the chosen
// network gone, a place that was not started, or MIDI time code or LTC that
// cannot go out. One line for each problem of now, the newest first, each
// wrapped to the window's width and shown whole: the window grows with them.
// Hidden while there is nothing to say.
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

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Kind { PortHeld, NetworkGone, Targets, TargetsNotAnswering, ForeignSource, Osc, PlaceRefused, Mtc, Ltc };
    struct Problem
    {
        Kind kind;
        QString sKey;    // the sender, for other sources
        QString sDetail; // what the line says beside its kind's words
    };
    // A problem that was not there goes first; one that was keeps its
    // place with its new words; an empty detail takes it away.
    void setProblem(Kind kind, const QString &sKey, const QString &sDetail);
    QString lineOf(const Problem &problem) const;
    void refresh();
    // As high as the lines need at the width the window gives.
    void fitHeight();

    GeneratorCore *pCore = nullptr;
    // Newest first.
    QList<Problem> problems;
    QTimer *pPlaceRefusedTimer = nullptr;
};
