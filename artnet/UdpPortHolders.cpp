/*
 * Counts the sockets on a UDP port that belong to other processes. The system's socket tables give
 * the inodes of the sockets on the port, the links in /proc/self/fd give those this process holds,
 * and the result is how many of the first are missing from the second. The two parsing functions
 * work on bytes alone and open no files.
 */
#include "artnet/UdpPortHolders.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <climits>
#include <unistd.h>
#endif

namespace {
// "  sl  local_address rem_address st tx_queue rx_queue tr tm->when retrnsmt
// uid timeout inode ...", then "   0: 00000000:1936 ...": the inode is the
// tenth field of a line.
constexpr int LocalAddressField = 1;
constexpr int InodeField = 9;

QSet<quint64> ownSocketInodes()
{
    QSet<quint64> inodes;
#ifdef Q_OS_LINUX
    const QString sDirectory = QStringLiteral("/proc/self/fd");
    // Sockets are not regular files, so Files alone would leave them out.
    const QStringList descriptors = QDir(sDirectory).entryList(QDir::Files | QDir::System);
    for (const QString &sDescriptor : descriptors) {
        char link[PATH_MAX];
        const QByteArray path = QFile::encodeName(sDirectory + QLatin1Char('/') + sDescriptor);
        // readlink() adds no terminating zero; only iLength says where the text ends.
        const ssize_t iLength = ::readlink(path.constData(), link, sizeof link);
        if (iLength > 0) {
            if (const quint64 iInode = socketInodeOfLink(QByteArray(link, qsizetype(iLength))))
                inodes.insert(iInode);
        }
    }
#endif
    return inodes;
}
}

QList<quint64> udpSocketInodesOnPort(const QByteArray &procNetUdp, quint16 iPort)
{
    // The tables write ports as four uppercase hexadecimal digits: 6454 becomes "1936", and 80
    // becomes "0050".
    const QByteArray port = QByteArray::number(iPort, 16).toUpper().rightJustified(4, '0');
    QList<quint64> inodes;
    const QList<QByteArray> lines = procNetUdp.split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() <= InodeField)
            continue;
        const QByteArray &local = fields.at(LocalAddressField);
        const qsizetype iColon = local.lastIndexOf(':');
        bool bNumber = false;
        const quint64 iInode = fields.at(InodeField).toULongLong(&bNumber);
        // The heading line drops out here, since "local_address" has no colon. lastIndexOf() finds
        // the port after an IPv4 or an IPv6 address alike.
        if (iColon > 0 && local.mid(iColon + 1).toUpper() == port && bNumber)
            inodes.append(iInode);
    }
    return inodes;
}

quint64 socketInodeOfLink(const QByteArray &link)
{
    static const QByteArray Prefix("socket:[");
    if (!link.startsWith(Prefix) || !link.endsWith(']'))
        return 0;
    bool bNumber = false;
    // "socket:[4711]" has 13 characters; less the prefix of 8 and the bracket, 4 digits remain.
    const quint64 iInode = link.mid(Prefix.size(), link.size() - Prefix.size() - 1).toULongLong(&bNumber);
    return bNumber ? iInode : 0;
}

int foreignUdpSocketsOnPort(quint16 iPort)
{
    QList<quint64> onPort;
    for (const char *pTable : {"/proc/net/udp", "/proc/net/udp6"}) {
        QFile table(QString::fromLatin1(pTable));
        if (table.open(QIODevice::ReadOnly))
            onPort += udpSocketInodesOnPort(table.readAll(), iPort);
    }
    if (onPort.isEmpty())
        return 0;
    const QSet<quint64> own = ownSocketInodes();
    return int(std::count_if(onPort.cbegin(), onPort.cend(), [&own](quint64 iInode) { return !own.contains(iInode); }));
}
