/*
 * Checks which directories are searched for the program's German texts and which file wins when
 * several hold one. Cases that need files build a throw-away install tree, copy probes into it and
 * call installTranslation, then read back one text of the program and one of Qt through whatever
 * translators are installed at that moment. A QTranslator removes itself when destroyed, so each
 * one is local to its test and the next starts in English.
 */
#include "app/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// A program directory and the data directory of its install prefix, in a
// throw-away tree.
struct InstallTree
{
    QTemporaryDir root;
    QString programDirectory() const { return root.filePath(QStringLiteral("bin")); }
    // Entry 1 lies between the program directory and the built-in resources: for a tree's bin it
    // is share/kelvane/translations beside it.
    QString dataDirectory() const { return translationDirectories(programDirectory()).at(1); }
};

// Places probe_<probe>_de.qm as Kelvane_de.qm, the name the program looks for.
bool placeProbe(const QString &probe, const QString &directory)
{
    // QFile::copy neither creates directories nor overwrites, so the path is made first and a
    // second probe in the same directory returns false.
    return QDir().mkpath(directory)
           && QFile::copy(QStringLiteral(KELVANE_PROBE_DIR "/probe_%1_de.qm").arg(probe),
                          directory + QStringLiteral("/Kelvane_de.qm"));
}

QString quitText()
{
    // Each probe marks this text in its own way, so the answer tells which file was loaded;
    // untranslated it stays "Quit".
    return QCoreApplication::translate("Kelvane", "Quit");
}

// Qt's own text of a standard button.
QString cancelText()
{
    return QCoreApplication::translate("QPlatformTheme", "Cancel");
}

} // namespace

class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without Qt's own catalogue cancelText could not turn German; failing here keeps the
        // other tests from running at all.
        const QString qtGerman = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_de.qm";
        if (!QFile::exists(qtGerman))
            QFAIL(qPrintable(qtGerman + " is missing: install qt6-translations-l10n (scripts/deps.sh)"));
    }

    void dataDirectoryIsThatOfTheInstallPrefix()
    {
        QCOMPARE(translationDirectories(QStringLiteral("/opt/kelvane/bin")),
                 QStringList({QStringLiteral("/opt/kelvane/bin"), QStringLiteral("/opt/kelvane/share/kelvane/translations"),
                              QStringLiteral(":/translations")}));
    }

    // Every row asks for de_DE and finds a file named for the language only.
    void firstDirectoryWithTheFileWins_data()
    {
        QTest::addColumn<QString>("besideProgram");
        QTest::addColumn<QString>("inDataDirectory");
        QTest::addColumn<QString>("expectedQuit");

        // An empty column means that no file is placed there.
        QTest::newRow("only built in") << QString() << QString() << "Beenden (embedded)";
        QTest::newRow("data directory over built in") << QString() << "installed" << "Beenden (installed)";
        QTest::newRow("beside program over all") << "beside" << "installed" << "Beenden (beside)";
        QTest::newRow("stub beside program is skipped") << "stub" << "installed" << "Beenden (installed)";
        QTest::newRow("stub in data directory is skipped") << QString() << "stub" << "Beenden (embedded)";
    }
    void firstDirectoryWithTheFileWins()
    {
        QFETCH(QString, besideProgram);
        QFETCH(QString, inDataDirectory);
        QFETCH(QString, expectedQuit);

        InstallTree tree;
        QVERIFY(QDir().mkpath(tree.programDirectory()));
        if (!besideProgram.isEmpty())
            QVERIFY(placeProbe(besideProgram, tree.programDirectory()));
        if (!inDataDirectory.isEmpty())
            QVERIFY(placeProbe(inDataDirectory, tree.dataDirectory()));

        QTranslator translator;
        QVERIFY(installTranslation(translator, tree.programDirectory(), QLocale(QStringLiteral("de_DE"))));
        QCOMPARE(quitText(), expectedQuit);
        QCOMPARE(cancelText(), QStringLiteral("Abbrechen"));
    }

    // French: Qt has its texts, the program has none, so nothing is translated.
    void languageWithoutProgramTranslationStaysEnglish()
    {
        InstallTree tree;
        QVERIFY(placeProbe(QStringLiteral("beside"), tree.programDirectory()));
        {
            // Confined to this block: were it still installed below, quitText would answer
            // "Beenden (beside)".
            QTranslator german;
            QVERIFY(installTranslation(german, tree.programDirectory(), QLocale(QStringLiteral("de_DE"))));
            QCOMPARE(cancelText(), QStringLiteral("Abbrechen"));
        }
        QTranslator french;
        QVERIFY(!installTranslation(french, tree.programDirectory(), QLocale(QStringLiteral("fr_FR"))));
        QCOMPARE(quitText(), QStringLiteral("Quit"));
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
    }
};

QTEST_GUILESS_MAIN(TestTranslation)
#include "tst_translation.moc"
