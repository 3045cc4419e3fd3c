#include "app/NodeStatusLine.h"

#include "app/core/GeneratorCore.h"

#include <QTimer>

namespace {
// The node reports a sender at most once a minute.
constexpr int ForeignQuietMs = 2 * 60 * 1000;
// Long enough to read, short enough not to linger over the next cue.
constexpr int PlaceRefusedMs = 20 * 1000;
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
    pPlaceRefusedTimer = new QTimer(this);
    pPlaceRefusedTimer->setSingleShot(true);
    connect(pPlaceRefusedTimer, &QTimer::timeout, this, [this] { slotPlaceRefused(QString()); });
    hide();
}

void NodeStatusLine::follow(GeneratorCore *pCore)
{
    if (!pCore)
        return;
    connect(pCore, &GeneratorCore::signalArtnetPortOpen, this, &NodeStatusLine::slotPortOpen);
    connect(pCore, &GeneratorCore::signalForeignTimeCode, this, &NodeStatusLine::slotForeignTimeCode);
    connect(pCore, &GeneratorCore::signalOscError, this, &NodeStatusLine::slotOscError);
    connect(pCore, &GeneratorCore::signalChangedFile, this, [this] { slotPlaceRefused(QString()); });
    slotOscError(pCore->oscError());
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

void NodeStatusLine::slotPlaceRefused(QString sText)
{
    sPlaceRefused = sText;
    if (sText.isEmpty())
        pPlaceRefusedTimer->stop();
    else
        pPlaceRefusedTimer->start(PlaceRefusedMs);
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
    if (!sPlaceRefused.isEmpty())
        lines << sPlaceRefused;
    setText(lines.join(QLatin1Char('\n')));
    setVisible(!lines.isEmpty());
}
