/*
 * Feeds texts to the dotted-quad parser and checks both what it reads and why it refuses. A data
 * row's outcome is turned into one string, the address or the kind of refusal, so a single
 * comparison covers success and failure alike. A separate test checks the message for a leading
 * zero. The tests share no state, so their order does not matter.
 */
#include "base/DottedQuad.h"

#include <QHostAddress>
#include <QtTest>

class TestDottedQuad : public QObject
{
    Q_OBJECT

private slots:
    // What the user typed, and the address it is or why it is none.
    void addressOrRefusal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // the address, "none" or "leading zero"

        QTest::newRow("plain") << "10.77.0.20" << "10.77.0.20";
        QTest::newRow("zeros alone") << "0.0.0.0" << "0.0.0.0";
        QTest::newRow("highest") << "255.255.255.255" << "255.255.255.255";
        QTest::newRow("zero inside a number") << "10.100.0.200" << "10.100.0.200";
        // Read as octal elsewhere: 020 is 16, 010 is 8, 008 is nothing.
        QTest::newRow("octal-looking last") << "10.77.0.020" << "leading zero";
        QTest::newRow("octal-looking, 8") << "10.77.0.010" << "leading zero";
        QTest::newRow("no octal digit") << "10.77.0.008" << "leading zero";
        QTest::newRow("first number") << "010.0.0.1" << "leading zero";
        QTest::newRow("double zero") << "10.00.0.1" << "leading zero";
        // The fourth digit outweighs the leading zero: 0255 is refused as no dotted quad, not with
        // the leading-zero problem.
        QTest::newRow("zero before 255") << "10.0.0.0255" << "none";
        QTest::newRow("above 255") << "10.0.0.256" << "none";
        QTest::newRow("three numbers") << "10.0.1" << "none";
        QTest::newRow("one number") << "167772161" << "none";
        QTest::newRow("five numbers") << "10.0.0.1.2" << "none";
        QTest::newRow("empty number") << "10..0.1" << "none";
        QTest::newRow("trailing dot") << "10.0.0.1." << "none";
        QTest::newRow("hexadecimal") << "0x0a.0.0.1" << "none";
        QTest::newRow("sign") << "+10.0.0.1" << "none";
        QTest::newRow("space") << "10.0.0. 1" << "none";
        // An Arabic-Indic one is a digit to Unicode but not to ASCII, so a check with
        // QChar::isDigit would let it through.
        QTest::newRow("other digits") << QStringLiteral("10.0.0.\u0661") << "none";
        QTest::newRow("IPv6") << "::1" << "none";
        QTest::newRow("name") << "desk.local" << "none";
        QTest::newRow("empty") << "" << "none";
    }
    void addressOrRefusal()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const DottedQuad quad = parseDottedQuad(text);
        QString found;
        switch (quad.problem) {
        case DottedQuad::Problem::None: found = QHostAddress(quad.iAddress).toString(); break;
        case DottedQuad::Problem::NotDottedQuad: found = QStringLiteral("none"); break;
        case DottedQuad::Problem::LeadingZero: found = QStringLiteral("leading zero"); break;
        }
        QCOMPARE(found, expected);
        if (!quad.isValid())
            QCOMPARE(quad.iAddress, 0u);
    }

    // The refusal says what to write instead.
    void leadingZeroSaysWhatToWrite()
    {
        QCOMPARE(leadingZeroText(u"10.77.0.020"),
                 QStringLiteral("\"10.77.0.020\" has a number with a leading zero, which some programs read as "
                                "octal: write 10.77.0.20"));
        // The zeros go from each number that has them: 010 becomes 10, 00 becomes 0 and 008
        // becomes 8.
        QVERIFY(leadingZeroText(u"010.00.0.008").endsWith(QStringLiteral("write 10.0.0.8")));
    }
};

QTEST_GUILESS_MAIN(TestDottedQuad)
#include "tst_dottedquad.moc"
