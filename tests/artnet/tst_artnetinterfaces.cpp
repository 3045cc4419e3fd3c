/*
 * Checks how descriptions of network interfaces become the list of IPv4 interfaces the node works
 * with, which entry serves a given address, and how system text reveals the sockets on a UDP port.
 * Interface cases pass made-up sources through discover(), which runs discoverInterfaces() and
 * gathers its log lines, so both the text and the resulting items can be compared. Item order
 * matters, because findInterfaceForAddress() and getInterfaceInfo() work by index. The sources are
 * given as data, so results do not depend on the computer, and the test class holds no state that
 * one case could leave to another.
 */
#include "artnet/ArtnetInterfaces.h"
#include "artnet/UdpPortHolders.h"
#include "StdoutCapture.h"
#include "artnet/ArtnetNode.h"

#include <QHostAddress>
#include <QtTest>

namespace {
QNetworkAddressEntry entry(const QString &sIp, const QString &sMask, const QString &sBroadcast)
{
    QNetworkAddressEntry result;
    // The address has to be set before the netmask: Qt discards a netmask whose protocol differs
    // from that of the entry's address, and an entry without an address has no protocol yet.
    result.setIp(QHostAddress(sIp));
    if (!sMask.isEmpty())
        result.setNetmask(QHostAddress(sMask));
    if (!sBroadcast.isEmpty())
        result.setBroadcast(QHostAddress(sBroadcast));
    return result;
}

ArtnetInterfaceSource loopback()
{
    return {QStringLiteral("lo"), QStringLiteral("00:00:00:00:00:00"),
            {entry("127.0.0.1", "255.0.0.0", ""), entry("::1", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "")}};
}

ArtnetInterfaceSource ethernet(const QString &sName, const QString &sMac, const QString &sIp, const QString &sMask,
                               const QString &sBroadcast)
{
    return {sName, sMac, {entry(sIp, sMask, sBroadcast)}};
}

// Returns the log lines and hands out the items only when pItems is given, so a case can check the
// text, the list or both. The lines keep the order in which discovery reported them.
QStringList discover(const QList<ArtnetInterfaceSource> &sources, QList<ArtnetInterfaceItem> *pItems = nullptr)
{
    QStringList lines;
    const QList<ArtnetInterfaceItem> items
        = discoverInterfaces(sources, [&lines](const QString &sLine) { lines.append(sLine); });
    if (pItems)
        *pItems = items;
    return lines;
}

// Puts address/netmask/broadcast, hardware address and interface name into one string, so a single
// comparison covers the whole item and a failure prints all of its parts.
QString describe(const ArtnetInterfaceItem &item)
{
    return QStringLiteral("%1/%2/%3 %4 %5")
        .arg(item.entry.ip().toString(), item.entry.netmask().toString(), item.entry.broadcast().toString(),
             item.sMacAddress, item.sInterfaceName);
}

// The order is part of the expectations: loopback is not listed beside usable interfaces, so eth0
// becomes item 0 and eth1 item 1. Adding or moving a source shifts the indexes in the cases that
// use this list.
const QList<ArtnetInterfaceSource> twoSubnets = {
    loopback(),
    ethernet("eth0", "00:1A:2B:3C:4D:5E", "10.0.0.5", "255.0.0.0", "10.255.255.255"),
    ethernet("eth1", "00:1A:2B:3C:4D:5F", "192.168.1.10", "255.255.255.0", "192.168.1.255"),
};
}

// QtTest runs each private slot as a case; a slot with the suffix _data fills the table from which
// the slot of the same name fetches one row per run.
class TestArtnetInterfaces : public QObject
{
    Q_OBJECT

private slots:
    void socketsOnThePortAreListedByInode()
    {
        // Laid out like /proc/net/udp, where ports are hexadecimal: 1936 is 6454 and 0035 is 53.
        // Row 125 must not match, since its local port field 19360 only begins with 1936 and the
        // real 1936 stands in the remote column. Row 127 has the right port but ends before its
        // inode.
        const QByteArray udp =
            "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode ref pointer drops\n"
            "  123: 00000000:1936 00000000:0000 07 00000000:00000000 00:00000000 00000000  1000        0 4711 2 0 0\n"
            "  124: 0A01A8C0:1936 FF01A8C0:1936 01 00000000:00000000 00:00000000 00000000  1000        0 4712 2 0 0\n"
            "  125: 00000000:19360 00000000:1936 07 00000000:00000000 00:00000000 00000000  1000        0 4713 2 0 0\n"
            "  126: 00000000:0035 00000000:0000 07 00000000:00000000 00:00000000 00000000  1000        0 4714 2 0 0\n"
            "  127: 00000000:1936\n";
        QCOMPARE(udpSocketInodesOnPort(udp, 6454), (QList<quint64>{4711, 4712}));
        QCOMPARE(udpSocketInodesOnPort(udp, 53), (QList<quint64>{4714}));
        QCOMPARE(udpSocketInodesOnPort(QByteArray(), 6454), QList<quint64>());
        // The IPv6 table has addresses of 32 hex digits instead of 8, so the port has to be found
        // by its colon and not at a fixed column.
        const QByteArray udp6 =
            "  sl  local_address                         remote_address                        st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode ref pointer drops\n"
            "  300: 00000000000000000000000000000000:1936 00000000000000000000000000000000:0000 07 00000000:00000000 00:00000000 00000000  1000        0 99 2 0 0\n";
        QCOMPARE(udpSocketInodesOnPort(udp6, 6454), (QList<quint64>{99}));
    }

    // Link targets as /proc shows them for open descriptors. An inode of 0 stands for "not a
    // socket", and the text must match from its start to the closing bracket: a file whose path
    // merely contains socket:[1] gives 0, as does a number cut off before the bracket.
    void descriptorLinksNameSocketInodes_data()
    {
        QTest::addColumn<QByteArray>("link");
        QTest::addColumn<quint64>("inode");
        QTest::newRow("socket") << QByteArray("socket:[123456]") << quint64(123456);
        QTest::newRow("file") << QByteArray("/tmp/socket:[1]") << quint64(0);
        QTest::newRow("pipe") << QByteArray("pipe:[77]") << quint64(0);
        QTest::newRow("no number") << QByteArray("socket:[]") << quint64(0);
        QTest::newRow("unterminated") << QByteArray("socket:[12") << quint64(0);
    }
    void descriptorLinksNameSocketInodes()
    {
        QFETCH(QByteArray, link);
        QFETCH(quint64, inode);
        QCOMPARE(socketInodeOfLink(link), inode);
    }

    void ethernetIsListedAndLoopbackOnlyRemembered()
    {
        QList<ArtnetInterfaceItem> items;
        const QStringList lines
            = discover({loopback(), ethernet("eth0", "00:1A:2B:3C:4D:5E", "192.168.1.10", "255.255.255.0",
                                             "192.168.1.255")},
                       &items);
        // A failed QCOMPARE leaves the function, so checking the size first keeps items.at(0) from
        // being reached on an empty list.
        QCOMPARE(items.size(), 1);
        QCOMPARE(describe(items.at(0)), QStringLiteral("192.168.1.10/255.255.255.0/192.168.1.255 00:1A:2B:3C:4D:5E eth0"));
        const QStringList expected = {
            "found IpV4 - 127.0.0.1 memory for later",
            "found IpV6 - ::1 dont' use it",
            "found IpV4 - 192.168.1.10  Mask: 255.255.255.0 Broad: 192.168.1.255 add to send/receive list with "
            "00:1A:2B:3C:4D:5E on eth0",
        };
        QCOMPARE(lines, expected);
    }

    void onlyLoopbackGivesTheLoopbackItem()
    {
        QList<ArtnetInterfaceItem> items;
        const QStringList lines = discover({loopback()}, &items);
        QCOMPARE(items.size(), 1);
        QCOMPARE(describe(items.at(0)), QStringLiteral("127.0.0.1/255.0.0.0/127.255.255.255 00:00:00:00:00:00 lo"));
        // The remembered entry's own (empty) broadcast is shown, then an empty line.
        QCOMPARE(lines.last(), QStringLiteral("found IpV4 - 127.0.0.1 broadcast  netmask 255.0.0.0 do not use it\n"));
    }

    // Callers can count on at least one item even for a machine without interfaces. Unlike the
    // case with a real loopback source, nothing was remembered, so there is no line to report.
    void noAddressAtAllStillGivesLoopbackSilently()
    {
        QList<ArtnetInterfaceItem> items;
        const QStringList lines = discover({}, &items);
        QCOMPARE(items.size(), 1);
        QCOMPARE(describe(items.at(0)), QStringLiteral("127.0.0.1/255.0.0.0/127.255.255.255 00:00:00:00:00:00 lo"));
        QVERIFY(lines.isEmpty());
    }

    void unusableAddressesAreSkippedWithTheirReason_data()
    {
        QTest::addColumn<QNetworkAddressEntry>("address");
        QTest::addColumn<QString>("line");
        QTest::newRow("netmask 0") << entry("192.168.5.5", "0.0.0.0", "192.168.5.255")
                                   << "found IpV4 - 192.168.5.5  Mask: 0.0.0.0 Broad: 192.168.5.255don't add because invalid netmask";
        QTest::newRow("no netmask") << entry("192.168.5.5", "", "192.168.5.255")
                                    << "found IpV4 - 192.168.5.5  Mask:  Broad: 192.168.5.255don't add because invalid netmask";
        QTest::newRow("broadcast 0") << entry("192.168.5.5", "255.255.255.0", "0.0.0.0")
                                     << "found IpV4 - 192.168.5.5  Mask: 255.255.255.0 Broad: 0.0.0.0don't add because invalid broadcast";
        QTest::newRow("no broadcast") << entry("192.168.5.5", "255.255.255.0", "")
                                      << "found IpV4 - 192.168.5.5  Mask: 255.255.255.0 Broad: don't add because invalid broadcast";
        QTest::newRow("0.0.0.0") << entry("0.0.0.0", "255.0.0.0", "0.255.255.255") << "found IpV4 - 0.0.0.0 do not use it";
        QTest::newRow("255.255.255.255") << entry("255.255.255.255", "255.255.255.255", "255.255.255.255")
                                         << "found IpV4 - 255.255.255.255 do not use it";
        QTest::newRow("IPv6") << entry("fe80::1", "ffff:ffff:ffff:ffff::", "") << "found IpV6 - fe80::1 dont' use it";
        QTest::newRow("null") << QNetworkAddressEntry() << "found unknown Ip -  dont' use it";
    }
    void unusableAddressesAreSkippedWithTheirReason()
    {
        QFETCH(QNetworkAddressEntry, address);
        QFETCH(QString, line);
        QList<ArtnetInterfaceItem> items;
        const QStringList lines = discover({{"eth0", "00:1A:2B:3C:4D:5E", {address}}}, &items);
        // Exactly one line is expected: the loopback item that fills the list afterwards adds none
        // of its own.
        QCOMPARE(lines, QStringList{line});
        QCOMPARE(items.size(), 1); // the loopback stand-in
        QCOMPARE(items.at(0).sInterfaceName, QStringLiteral("lo"));
    }

    // An interface without a hardware address, such as a tunnel, still takes its place in the
    // list; only the address text is replaced.
    void missingHardwareAddressReadsAsZeros()
    {
        QList<ArtnetInterfaceItem> items;
        const QStringList lines = discover({ethernet("tun0", "", "10.8.0.2", "255.255.255.0", "10.8.0.255")}, &items);
        QCOMPARE(describe(items.at(0)), QStringLiteral("10.8.0.2/255.255.255.0/10.8.0.255 00:00:00:00:00:00 tun0"));
        QVERIFY(lines.at(0).endsWith(" add to send/receive list with 00:00:00:00:00:00 on tun0"));
    }

    // One item is made per address, not per interface, so eth0 fills indexes 0 and 1 and eth1
    // moves to 2.
    void everyAddressOfAnInterfaceIsListedInOrder()
    {
        QList<ArtnetInterfaceItem> items;
        discover({{"eth0", "00:1A:2B:3C:4D:5E",
                   {entry("192.168.1.10", "255.255.255.0", "192.168.1.255"),
                    entry("192.168.1.11", "255.255.255.0", "192.168.1.255")}},
                  ethernet("eth1", "00:1A:2B:3C:4D:5F", "10.0.0.5", "255.0.0.0", "10.255.255.255")},
                 &items);
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0).entry.ip().toString(), QStringLiteral("192.168.1.10"));
        QCOMPARE(items.at(1).entry.ip().toString(), QStringLiteral("192.168.1.11"));
        QCOMPARE(items.at(2).sInterfaceName, QStringLiteral("eth1"));
    }

    void subnetLookupTakesTheFirstMatch()
    {
        QList<ArtnetInterfaceItem> items;
        discover({ethernet("a", "", "192.168.1.10", "255.255.255.0", "192.168.1.255"),
                  ethernet("b", "", "192.168.1.20", "255.255.255.0", "192.168.1.255"),
                  ethernet("c", "", "10.0.0.5", "255.0.0.0", "10.255.255.255")},
                 &items);
        QCOMPARE(findInterfaceForAddress(items, parseIpV4("192.168.1.99")), 0);
        QCOMPARE(findInterfaceForAddress(items, parseIpV4("10.1.2.3")), 2);
        QCOMPARE(findInterfaceForAddress(items, parseIpV4("172.16.0.1")), -1);
        // Text that is not a dotted IPv4 address gives 0 and no separate error, so a caller cannot
        // tell it from 0.0.0.0.
        QCOMPARE(parseIpV4("no address"), 0u);
        QCOMPARE(parseIpV4("::1"), 0u);
        QCOMPARE(parseIpV4("192.168.001.99"), 0u); // never octal
    }

    void sendNetworkChoosesAnInterface_data()
    {
        QTest::addColumn<QString>("network");
        QTest::addColumn<int>("chosen"); // index into the items of twoSubnets, -1 none
        QTest::newRow("192.168.1.0") << "192.168.1.0" << 1;
        QTest::newRow("10.0.0.0") << "10.0.0.0" << 0;
        QTest::newRow("address inside") << "192.168.1.77" << 1;
        QTest::newRow("all") << "255.255.255.255" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("gone") << "172.16.0.0" << -1;
        QTest::newRow("junk") << "eth0" << -1;
    }
    void sendNetworkChoosesAnInterface()
    {
        QFETCH(QString, network);
        QFETCH(int, chosen);
        const QList<ArtnetInterfaceItem> items = discoverInterfaces(twoSubnets);
        QCOMPARE(findInterfaceForAddress(items, parseIpV4(network)), chosen);
    }

    // The node's own rows over an injected machine; no socket is opened.
    void interfaceRowsStartWithAll()
    {
        artnet node(false, twoSubnets);
        int iNetwork = 0;
        QString sName;
        QVERIFY(node.getInterfaceInfo(-1, &iNetwork, &sName));
        QCOMPARE(iNetwork, -1);
        QCOMPARE(sName, QStringLiteral("all"));
        QCOMPARE(quint32(iNetwork), parseIpV4("255.255.255.255"));

        QVERIFY(node.getInterfaceInfo(0, &iNetwork, &sName));
        QCOMPARE(quint32(iNetwork), parseIpV4("10.0.0.0"));
        QCOMPARE(sName, QStringLiteral("eth0"));
        QVERIFY(node.getInterfaceInfo(1, &iNetwork, &sName));
        QCOMPARE(QHostAddress(quint32(iNetwork)).toString(), QStringLiteral("192.168.1.0"));
        QCOMPARE(sName, QStringLiteral("eth1"));

        // For a row out of range the name is cleared but the network keeps its old value, which
        // the 42 makes visible. Callers must look at the return value before using the network.
        iNetwork = 42;
        QVERIFY(!node.getInterfaceInfo(2, &iNetwork, &sName));
        QVERIFY(sName.isEmpty());
        QCOMPARE(iNetwork, 42);
        sName = "x";
        QVERIFY(!node.getInterfaceInfo(-2, &iNetwork, &sName));
        QVERIFY(sName.isEmpty());
        // Either output may be left out; a null pointer does not turn a valid row into a failure.
        QVERIFY(node.getInterfaceInfo(0, nullptr, nullptr));
    }

    void verboseNodeWritesDiscoveryLinesToStdout()
    {
        // Discovery runs in the constructor, so building the node is enough to produce the output.
        // The blank line at the end of the verbose text comes from the last message, which carries
        // its own newline besides the one added per line.
        QCOMPARE(stdoutOf([] { artnet quiet(false, twoSubnets); }), QByteArray());
        QCOMPARE(stdoutOf([] { artnet verbose(true, {loopback()}); }),
                 QByteArray("found IpV4 - 127.0.0.1 memory for later\n"
                            "found IpV6 - ::1 dont' use it\n"
                            "found IpV4 - 127.0.0.1 broadcast  netmask 255.0.0.0 do not use it\n"
                            "\n"));
    }
};

// Starts the cases with a QCoreApplication, so no display is needed. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestArtnetInterfaces)
#include "tst_artnetinterfaces.moc"
