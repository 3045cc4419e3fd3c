/*
 * Publishes an immutable list under a mutex, so a reader's snapshot stays valid while set()
 * replaces it.
 */
#include "artnet/ArtnetTimeCodeTargets.h"

#include <QMutexLocker>

void ArtnetTimeCodeTargets::set(const QList<QHostAddress> &addresses, int iCopiesComingBack)
{
    std::shared_ptr<const List> pNew;
    if (!addresses.isEmpty())
        pNew = std::make_shared<const List>(List{addresses, iCopiesComingBack});
    QMutexLocker locker(&mutex);
    // The old list is released after the lock, as pNew outlives locker.
    pList.swap(pNew);
}

std::shared_ptr<const ArtnetTimeCodeTargets::List> ArtnetTimeCodeTargets::current() const
{
    QMutexLocker locker(&mutex);
    return pList;
}
