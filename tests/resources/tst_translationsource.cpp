/*
 * Checks each translation file named in KELVANE_TS_FILES with two data-driven tests, one row per
 * file. The first lets lupdate refresh a scratch copy and reads the result back, so missing,
 * outdated and empty entries show up; the second reads the file itself and compares each
 * translation with its source text. Both parse through readMessages and gather their findings over
 * the whole file before failing, so one run lists them all.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct Message
{
    QString sContext;
    QString sSource;
    QString sTranslation;
    QString sType; // "unfinished", "vanished", "obsolete" or empty when done
};

// Failure is told only through sError, which is left untouched on success, so callers pass in an
// empty string. After an XML error the entries read so far are still returned.
QList<Message> readMessages(const QString &sPath, QString *sError)
{
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *sError = sPath + QStringLiteral(": ") + file.errorString();
        return {};
    }
    QList<Message> messages;
    QString sContext;
    Message message;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            sContext = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // A fresh Message drops the previous entry's source and type, while sContext carries
            // over: one name element serves all the messages that follow it in its context.
            message = Message{sContext, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            message.sSource = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attribute has to be read first, since readElementText moves the reader on to the
            // closing tag.
            message.sType = xml.attributes().value(QLatin1String("type")).toString();
            message.sTranslation = xml.readElementText();
            // The translation element completes an entry, so its source must come earlier in the
            // file.
            messages.append(message);
        }
    }
    if (xml.hasError())
        *sError = QStringLiteral("%1:%2: %3").arg(sPath).arg(xml.lineNumber()).arg(xml.errorString());
    return messages;
}

QStringList translationSources()
{
    // Empty parts are dropped, so an empty definition gives an empty list instead of one blank
    // path; initTestCase relies on that.
    return QString::fromUtf8(KELVANE_TS_FILES).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString describe(const Message &message)
{
    return QStringLiteral("%1: \"%2\"").arg(message.sContext, message.sSource);
}

// The %1 .. %99 a text fills in, each once however often it appears.
QStringList placeholders(const QString &sText)
{
    static const QRegularExpression number(QStringLiteral("%(\\d{1,2})"));
    QStringList found;
    for (const QRegularExpressionMatch &match : number.globalMatch(sText))
        found.append(match.captured());
    found.removeDuplicates();
    // Sorting lets a translation reorder its placeholders: "%2 of %1" and "%1: %2" both give %1,
    // %2.
    found.sort();
    return found;
}

// Texts the code joins to others: their spaces and line ends at either end
// are part of the layout.
QString edges(const QString &sText)
{
    // Returns the outer whitespace with a bar between the two ends: " Port:\n" gives " |\n". In a
    // text of only spaces the first loop takes them all and iEnd stops at iStart, so nothing is
    // counted twice.
    qsizetype iStart = 0;
    while (iStart < sText.size() && sText.at(iStart).isSpace())
        ++iStart;
    qsizetype iEnd = sText.size();
    while (iEnd > iStart && sText.at(iEnd - 1).isSpace())
        --iEnd;
    return sText.left(iStart) + QLatin1Char('|') + sText.mid(iEnd);
}

} // namespace

// Every shipped translation is complete for today's code and fits the code
// that fills it in.
class TestTranslationSource : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!translationSources().isEmpty()); }

    // lupdate on a copy: a text the code gained shows as unfinished, one it
    // lost as vanished, and a text it cannot file under the context the code
    // looks it up in as a warning.
    void everyTextOfTheCodeIsTranslated_data()
    {
        QTest::addColumn<QString>("source");
        for (const QString &sPath : translationSources())
            QTest::newRow(qPrintable(QFileInfo(sPath).fileName())) << sPath;
    }
    void everyTextOfTheCodeIsTranslated()
    {
        QFETCH(QString, source);
        QTemporaryDir scratch;
        // lupdate rewrites the file it is given, so it works on a copy in a directory that is
        // removed when the test function returns.
        const QString sCopy = scratch.filePath(QFileInfo(source).fileName());
        QVERIFY(QFile::copy(source, sCopy));

        QProcess lupdate;
        // Merged so that readAll also returns what lupdate writes to standard error.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(KELVANE_LUPDATE),
                      {QStringLiteral("@" KELVANE_TRANSLATABLE_LIST), QStringLiteral("-ts"), sCopy});
        QVERIFY2(lupdate.waitForFinished(60000), qPrintable(lupdate.errorString()));
        const QString sOutput = QString::fromLocal8Bit(lupdate.readAll());
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, qPrintable(sOutput));
        // Matches unindented lines with a file and line number, such as "a.cpp:12: text"; the
        // multiline option makes ^ and $ work per line of the output.
        static const QRegularExpression warning(QStringLiteral("^\\S.*:\\d+: .*$"),
                                                QRegularExpression::MultilineOption);
        QStringList problems;
        for (const QRegularExpressionMatch &match : warning.globalMatch(sOutput))
            problems.append(QStringLiteral("lupdate: ") + match.captured());

        QString sError;
        const QList<Message> messages = readMessages(sCopy, &sError);
        QVERIFY2(sError.isEmpty(), qPrintable(sError));
        QVERIFY(!messages.isEmpty());
        for (const Message &message : messages) {
            // An entry with a type is reported once, under that type, even if its text is empty
            // too.
            if (!message.sType.isEmpty())
                problems.append(message.sType + QStringLiteral(" ") + describe(message));
            else if (message.sTranslation.isEmpty())
                problems.append(QStringLiteral("empty ") + describe(message));
        }
        QVERIFY2(problems.isEmpty(),
                 qPrintable(QStringLiteral("%1 problems in %2 texts (run the update_translations target, then "
                                           "translate):\n%3")
                                .arg(problems.size())
                                .arg(messages.size())
                                .arg(problems.join(QLatin1Char('\n')))));
    }

    void translationsKeepWhatTheCodeFillsIn_data()
    {
        QTest::addColumn<QString>("source");
        for (const QString &sPath : translationSources())
            QTest::newRow(qPrintable(QFileInfo(sPath).fileName())) << sPath;
    }
    void translationsKeepWhatTheCodeFillsIn()
    {
        QFETCH(QString, source);
        QString sError;
        const QList<Message> messages = readMessages(source, &sError);
        QVERIFY2(sError.isEmpty(), qPrintable(sError));
        QStringList faults;
        for (const Message &message : messages) {
            if (message.sTranslation.isEmpty())
                continue; // reported by the completeness check
            // A source "%1 of %2" translated with only %1 is reported here, as is a translation
            // with a number the source lacks.
            if (placeholders(message.sTranslation) != placeholders(message.sSource))
                faults.append(QStringLiteral("placeholders differ: ") + describe(message));
            if (edges(message.sTranslation) != edges(message.sSource))
                faults.append(QStringLiteral("leading or trailing spaces or line ends differ: ") + describe(message));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestTranslationSource)
#include "tst_translationsource.moc"
