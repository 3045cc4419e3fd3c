/*
 * Drives a TargetReachability through written sequences of looks and compares one character of
 * reply per look. The rows show the rule: two looks in a row with a large queue report the loss,
 * two with an empty one the return, and a middling queue restarts the count.
 */
#include "artnet/TargetReachability.h"

#include <QtTest>

// Looks at a target's send queue, as "bytes" or "bytes-" (nothing sent
// since the last look), and what each look says: . nothing, G stopped
// answering, B answers again.
class TestTargetReachability : public QObject
{
    Q_OBJECT

private slots:
    void looksDecideTwoInARow_data()
    {
        QTest::addColumn<QString>("looks");
        QTest::addColumn<QString>("said");
        QTest::newRow("answering") << "0 0 300 0 0" << ".....";
        QTest::newRow("a slow first answer") << "9000 0 9000 0" << "....";
        QTest::newRow("never answers") << "9000 20000 30000" << ".G.";
        QTest::newRow("given up and asking again") << "9000 20000 0 9000 20000" << ".G...";
        QTest::newRow("a few waiting are no answer") << "9000 20000 4000 4000" << ".G..";
        QTest::newRow("answers again") << "9000 20000 0 0 0" << ".G.B.";
        QTest::newRow("a few waiting break the run") << "9000 4000 9000 0" << "....";
        // Looks with nothing sent are passed over without breaking the run, so the two 9000s count
        // as consecutive and G comes at the third look.
        QTest::newRow("nothing sent tells nothing") << "9000 0- 9000 0- 0- 0-" << "..G...";
        QTest::newRow("unreadable queue") << "-1 -1 -1" << "...";
    }
    void looksDecideTwoInARow()
    {
        QFETCH(QString, looks);
        QFETCH(QString, said);
        TargetReachability target;
        QString sSaid;
        for (QString sLook : looks.split(QLatin1Char(' '))) {
            // The mark is a trailing minus, so "-1" stays an ordinary number; it is chopped before
            // toInt(), which would fail on "300-".
            const bool bSentSince = !sLook.endsWith(QLatin1Char('-'));
            if (!bSentSince)
                sLook.chop(1);
            switch (target.look(sLook.toInt(), bSentSince)) {
            case TargetReachability::Change::None:
                sSaid += QLatin1Char('.');
                break;
            case TargetReachability::Change::StoppedAnswering:
                sSaid += QLatin1Char('G');
                break;
            case TargetReachability::Change::AnswersAgain:
                sSaid += QLatin1Char('B');
                break;
            }
        }
        QCOMPARE(sSaid, said);
    }
};

QTEST_GUILESS_MAIN(TestTargetReachability)
#include "tst_targetreachability.moc"
