/*
 * Checks how a chosen network is followed while interfaces come and go. Table rows write interface
 * lists as short strings; item() and items() turn them into ArtnetInterfaceItem lists,
 * ChosenNetwork::follow() judges one list after another, and said() turns the outcome back into
 * words that can be compared. choose() comes first, and the same object sees the steps in order,
 * because an outcome depends on what earlier steps found.
 */
#include "artnet/ChosenNetwork.h"

#include <QtTest>

namespace {
// "192.168.1.10/24", with " down" for an interface without its link.
ArtnetInterfaceItem item(const QString &sText)
{
    const QStringList parts = sText.trimmed().split(QLatin1Char(' '));
    const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(parts.first());
    const QString sAddress = parts.first().section(QLatin1Char('/'), 0, 0);
    // A /24 shifts by 8 and gives 255.255.255.0. Length 0 is handled apart, since shifting a
    // 32-bit value by 32 is undefined.
    const quint32 iMask = subnet.second == 0 ? 0 : ~quint32(0) << (32 - subnet.second);
    ArtnetInterfaceItem result;
    result.entry.setIp(QHostAddress(sAddress));
    result.entry.setNetmask(QHostAddress(iMask));
    result.entry.setBroadcast(QHostAddress(QHostAddress(sAddress).toIPv4Address() | ~iMask));
    result.sInterfaceName = QStringLiteral("eth0");
    result.bRunning = !parts.contains(QStringLiteral("down"));
    return result;
}

QList<ArtnetInterfaceItem> items(const QString &sStep)
{
    QList<ArtnetInterfaceItem> result;
    // Empty parts are skipped so that an empty step means no interfaces at all rather than one
    // interface without an address.
    for (const QString &sItem : sStep.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        result.append(item(sItem));
    return result;
}

// "all", "none" or the broadcast address, then " gone" or " back" where
// that changed.
QString said(const ChosenNetwork::Outcome &outcome)
{
    // A broadcast that is not set and one that is set but null are different answers: the first
    // reads as "all", the second as "none".
    QString sText = !outcome.broadcast ? QStringLiteral("all")
                    : outcome.broadcast->isNull() ? QStringLiteral("none")
                                                  : outcome.broadcast->toString();
    if (outcome.bChanged)
        sText += outcome.bGone ? QStringLiteral(" gone") : QStringLiteral(" back");
    return sText;
}
} // namespace

class TestChosenNetwork : public QObject
{
    Q_OBJECT

private slots:
    void broadcastFollowsTheInterfaces_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none chosen") << "255.255.255.255" << QStringList{"192.168.1.10/24"} << QStringList{"all"};
        QTest::newRow("there") << "192.168.1.0" << QStringList{"10.0.0.5/8;192.168.1.10/24"}
                               << QStringList{"192.168.1.255"};
        // A network that was not there on either step gives "all" and reports no loss.
        QTest::newRow("never there") << "172.16.0.0" << QStringList{"192.168.1.10/24", "192.168.1.11/24"}
                                     << QStringList{"all", "all"};
        QTest::newRow("arrives after the choice") << "192.168.1.0" << QStringList{"10.0.0.5/8", "10.0.0.5/8;192.168.1.10/24"}
                                                  << QStringList{"all", "192.168.1.255"};
        QTest::newRow("address moves in the network") << "192.168.1.0" << QStringList{"192.168.1.10/24", "192.168.1.11/24"}
                                                      << QStringList{"192.168.1.255", "192.168.1.255"};
        // The loss is told once: the second step without the network gives plain "none". The
        // return counts even with another host address, .12 instead of .10.
        QTest::newRow("address removed and back")
            << "192.168.1.0" << QStringList{"192.168.1.10/24;10.0.0.5/8", "10.0.0.5/8", "10.0.0.5/8", "192.168.1.12/24;10.0.0.5/8"}
            << QStringList{"192.168.1.255", "none gone", "none", "192.168.1.255 back"};
        QTest::newRow("link down and up") << "192.168.1.0"
                                          << QStringList{"192.168.1.10/24", "192.168.1.10/24 down", "192.168.1.10/24"}
                                          << QStringList{"192.168.1.255", "none gone", "192.168.1.255 back"};
        // An interface that has the address but no link is enough for "gone" on the very first
        // step, unlike a network that no interface carries.
        QTest::newRow("no link at the choice") << "192.168.1.0" << QStringList{"192.168.1.10/24 down", "192.168.1.10/24"}
                                               << QStringList{"none gone", "192.168.1.255 back"};
        QTest::newRow("the one with its link") << "192.168.1.0" << QStringList{"192.168.1.10/24 down;192.168.1.20/24"}
                                               << QStringList{"192.168.1.255"};
        QTest::newRow("nothing left at all") << "192.168.1.0" << QStringList{"192.168.1.10/24", ""}
                                             << QStringList{"192.168.1.255", "none gone"};
    }
    void broadcastFollowsTheInterfaces()
    {
        QFETCH(QString, chosen);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        ChosenNetwork network;
        network.choose(QHostAddress(chosen).toIPv4Address());
        QStringList outcomes;
        for (const QString &sStep : std::as_const(steps))
            outcomes.append(said(network.follow(items(sStep))));
        QCOMPARE(outcomes, expected);
    }

    // Applying the same settings again keeps what is known; another network
    // starts afresh.
    void choosingAgain()
    {
        ChosenNetwork network;
        network.choose(QHostAddress(QStringLiteral("192.168.1.0")).toIPv4Address());
        network.follow(items(QStringLiteral("192.168.1.10/24")));
        QCOMPARE(said(network.follow(items(QStringLiteral("10.0.0.5/8")))), QStringLiteral("none gone"));
        QCOMPARE(network.describe(), QStringLiteral("192.168.1.0 (eth0)"));
        // Choosing the same network keeps the gone state, so the next look says "none" without
        // telling the loss a second time.
        network.choose(QHostAddress(QStringLiteral("192.168.1.0")).toIPv4Address());
        QCOMPARE(said(network.follow(items(QStringLiteral("10.0.0.5/8")))), QStringLiteral("none"));
        QVERIFY(network.isGone());
        network.choose(QHostAddress(QStringLiteral("10.0.0.0")).toIPv4Address());
        QCOMPARE(said(network.follow(items(QStringLiteral("10.0.0.5/8")))), QStringLiteral("10.255.255.255 back"));
        QVERIFY(!network.isGone());
        network.choose(QHostAddress(QStringLiteral("172.16.0.0")).toIPv4Address());
        QCOMPARE(said(network.follow(items(QStringLiteral("10.0.0.5/8")))), QStringLiteral("all"));
    }
};

QTEST_GUILESS_MAIN(TestChosenNetwork)
#include "tst_chosennetwork.moc"
