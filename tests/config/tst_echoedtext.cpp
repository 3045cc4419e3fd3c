/*
 * Checks how a value is shortened and flattened to one line before it is quoted in a message,
 * comparing the result for texts around the limit of 40 characters.
 */
#include "base/EchoedText.h"

#include <QtTest>

class TestEchoedText : public QObject
{
    Q_OBJECT

private slots:
    void quotedBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString forty = QStringLiteral("0123456789").repeated(4);
        QTest::newRow("empty") << "" << "";
        QTest::newRow("short") << "10.0.0.5, console" << "10.0.0.5, console";
        QTest::newRow("forty, whole") << forty << forty;
        QTest::newRow("one more, cut") << forty + "x" << forty + "... (41 characters)";
        // Five times "console " is exactly 40 characters, so the kept part ends in a space before
        // the dots. The count is that of the whole text: 12800 * 8 = 102400.
        QTest::newRow("100 KB") << QStringLiteral("console ").repeated(12800)
                                << "console console console console console ... (102400 characters)";
        // One line, whatever the value holds.
        QTest::newRow("line ends") << "10.0.0.5\n10.0.0.6\r\t10.0.0.7" << "10.0.0.5 10.0.0.6  10.0.0.7";
        // A character outside the first plane is never halved.
        QTest::newRow("pair at the cut") << QString(39, QLatin1Char('a')) + QStringLiteral("\U0001F3AD") + "b"
                                         << QString(39, QLatin1Char('a')) + "... (42 characters)";
        // The pair takes two QChars: 38 + 2 just fills the 40 and stays whole, while after 39 it
        // would straddle the limit and is dropped.
        QTest::newRow("pair before the cut") << QString(38, QLatin1Char('a')) + QStringLiteral("\U0001F3AD") + "b"
                                             << QString(38, QLatin1Char('a')) + QStringLiteral("\U0001F3AD")
                                                    + "... (41 characters)";
    }
    void quotedBack()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(echoed(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestEchoedText)
#include "tst_echoedtext.moc"
