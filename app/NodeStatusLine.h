#pragma once

#include <QLabel>

class GeneratorCore;
class QTimer;

// A red line under the time code for what the audience would otherwise find
// out first: a node that cannot send, another time code source on the
// network, an OSC remote control that does not listen, or MIDI time code
// that cannot go out. Hidden while there is nothing to say.
class NodeStatusLine : public QLabel
{
    Q_OBJECT
public:
    explicit NodeStatusLine(QWidget *parent = nullptr);
    void follow(GeneratorCore *pCore);

public slots:
    void slotPortOpen(bool bOpen);
    void slotForeignTimeCode(QString sSender);
    // Why the OSC listener has no port; empty clears it.
    void slotOscError(QString sError);
    // Why MIDI time code does not go out; empty clears it.
    void slotMtcProblem(QString sProblem);

private:
    void refresh();

    bool bPortHeld = false;
    QString sForeignSender;
    QString sOscError;
    QString sMtcProblem;
    // The warning goes when the other source has been quiet for a while.
    QTimer *pForeignTimer = nullptr;
};
