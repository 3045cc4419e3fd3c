#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

// Who may drive the generator over OSC: IPv4 addresses and subnets.
using OscSubnet = QPair<QHostAddress, int>;

struct OscSenderListStruct
{
    bool bValid = false;
    QString sError;             // the first bad entry and why, when not valid
    QString sBadEntry;          // that entry alone, for a message of the caller's own
    QString sBadEntryReason;    // as ArtnetTargetListStruct's
    QList<OscSubnet> stSubnets; // empty text: loopback only
};

// "192.168.1.0/24, 10.0.0.5": entries separated by commas, semicolons or
// white space, each a dotted quad (parseDottedQuad) with an optional prefix
// length 0-32.
// An empty text means this computer only (127.0.0.0/8): an open port that
// obeys anyone would let any device on the show network stop the code.
OscSenderListStruct parseAllowedSenders(const QString &sText);

// Whether a datagram from this address is obeyed. An invalid list obeys
// nobody but this computer.
bool isAllowedSender(const OscSenderListStruct &stList, const QHostAddress &sender);
