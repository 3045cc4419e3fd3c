#pragma once

#include <QHostAddress>
#include <QList>
#include <QMutex>

#include <memory>

// The addresses each ArtTimeCode goes to instead of broadcast; none:
// broadcast. The sender consults it at every frame, in the time code's
// thread, without allocating; the settings replace it from another thread.
class ArtnetTimeCodeTargets
{
public:
    struct List
    {
        QList<QHostAddress> addresses;
        // Of one frame's datagrams, how many come back to the node's socket
        // (those to this computer or to a broadcast address).
        int iCopiesComingBack = 0;
    };

    void set(const QList<QHostAddress> &addresses, int iCopiesComingBack);
    // Null or empty: broadcast.
    std::shared_ptr<const List> current() const;

private:
    mutable QMutex mutex;
    std::shared_ptr<const List> pList; // guarded by mutex
};
