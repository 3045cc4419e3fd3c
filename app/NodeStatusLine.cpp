#include "app/NodeStatusLine.h"

#include "app/core/GeneratorCore.h"

#include <QTimer>

namespace {
// The node reports a sender at most once a minute.
constexpr int ForeignQuietMs = 2 * 60 * 1000;
}

NodeStatusLine::NodeStatusLine(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("labelNodeStatus"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    pForeignTimer = new QTimer(this);
    pForeignTimer->setSingleShot(true);
    connect(pForeignTimer, &QTimer::timeout, this, [this] {
        sForeignSender.clear();
        refresh();
    });
    hide();
}

void NodeStatusLine::follow(GeneratorCore *pCore)
{
    if (!pCore)
        return;
    connect(pCore, &GeneratorCore::signalArtnetPortOpen, this, &NodeStatusLine::slotPortOpen);
    connect(pCore, &GeneratorCore::signalForeignTimeCode, this, &NodeStatusLine::slotForeignTimeCode);
    connect(pCore, &GeneratorCore::signalOscError, this, &NodeStatusLine::slotOscError);
    slotOscError(pCore->oscError());
    connect(pCore, &GeneratorCore::signalMtcProblem, this, &NodeStatusLine::slotMtcProblem);
    slotMtcProblem(pCore->mtcProblem());
}

void NodeStatusLine::slotPortOpen(bool bOpen)
{
    bPortHeld = !bOpen;
    refresh();
}

void NodeStatusLine::slotForeignTimeCode(QString sSender)
{
    sForeignSender = sSender;
    pForeignTimer->start(ForeignQuietMs);
    refresh();
}

void NodeStatusLine::slotOscError(QString sError)
{
    sOscError = sError;
    refresh();
}

void NodeStatusLine::slotMtcProblem(QString sProblem)
{
    sMtcProblem = sProblem;
    refresh();
}

void NodeStatusLine::refresh()
{
    QStringList lines;
    if (bPortHeld)
        lines << tr("Art-Net port 6454 is held by another program: no time code is sent. Trying again every second.");
    if (!sForeignSender.isEmpty())
        lines << tr("Another Art-Net time code source on the network: %1").arg(sForeignSender);
    if (!sOscError.isEmpty())
        lines << tr("OSC remote control is not listening: %1").arg(sOscError);
    if (!sMtcProblem.isEmpty())
        lines << tr("No MIDI time code: %1").arg(sMtcProblem);
    setText(lines.join(QLatin1Char('\n')));
    setVisible(!lines.isEmpty());
}
