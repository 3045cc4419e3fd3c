// Which connections made by hand the JACK client keeps after a look at its
// port's connections.
#include "jack/RememberedConnection.h"

#include <QtTest>

// A remembered connection is forgotten only if it is gone while its other end was there at both
// looks; an end that came or went explains the gap itself.
class TestRememberedConnection : public QObject
{
    Q_OBJECT

private slots:
    void keptOrForgotten_data()
    {
        QTest::addColumn<bool>("connectedNow");
        QTest::addColumn<bool>("peerExistedAtLastLook");
        QTest::addColumn<bool>("peerExistsNow");
        QTest::addColumn<bool>("kept");
        // The peer was absent at the last look, so nobody can have disconnected it by hand since.
        QTest::newRow("other end just came") << false << false << true << true;
        QTest::newRow("undone by hand") << false << true << true << false;
        // The connection vanished along with its peer, and is kept for the peer's return.
        QTest::newRow("other end went away") << false << true << false << true;
        QTest::newRow("connected, other end new") << true << false << true << true;
        QTest::newRow("connected") << true << true << true << true;
    }
    void keptOrForgotten()
    {
        QFETCH(bool, connectedNow);
        QFETCH(bool, peerExistedAtLastLook);
        QFETCH(bool, peerExistsNow);
        QFETCH(bool, kept);
        QCOMPARE(keepsRememberedConnection(connectedNow, peerExistedAtLastLook, peerExistsNow), kept);
    }
};

QTEST_GUILESS_MAIN(TestRememberedConnection)
#include "tst_rememberedconnection.moc"
