#include "CommandLineExpected.h"
#include "app/Kelvane.h"
#include "config/PlacesLayout.h"
#include "config/SettingsStore.h"
#include "StoreFixture.h"
#include "app/core/WorkerThreads.h"

#include <QApplication>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Everything below the folder, so a stray settings file is named in the failure.
QStringList filesBelow(const QString &path)
{
    QStringList files;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

QStringList gDebugMessages;
void captureDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        gDebugMessages << message;
}

} // namespace

// Runs the real program. It would open sockets if it ever got past the
// command line, so it runs only inside the private network namespace.
class TestCommandLineProgram : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (qgetenv("KELVANE_IN_NETNS") != "1")
            QFAIL("starts the program, which opens sockets: run inside scripts/netns.sh");
    }

    void versionAndHelpPrintExactlyAndEndBeforeTheWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QStringList>("reported");

        for (const char *form : {"version", "--version", "/version"})
            QTest::addRow("%s", form) << QStringList{form} << CommandLineExpected::version() << QStringList{};
        for (const char *form : {"help", "?", "-h", "--help"})
            QTest::addRow("%s", form) << QStringList{form} << CommandLineExpected::help() << QStringList{};
        QTest::newRow("p4 25fps version") << QStringList{"p4", "25fps", "version"} << CommandLineExpected::version()
                                          << QStringList{};
        QTest::newRow("junk help later") << QStringList{"junk", "help", "later"} << CommandLineExpected::help()
                                         << QStringList{"junk"};
    }

    void versionAndHelpPrintExactlyAndEndBeforeTheWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, output);
        QFETCH(QStringList, reported);

        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.path() + "/config");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_FORCE_STDERR_LOGGING", "1");
        environment.insert("LC_ALL", "C"); // no translation file can match
        environment.insert("LANG", "C");

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KELVANE_EXECUTABLE), arguments);
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
        // A program that got past the command line runs its event loop and
        // never ends on its own.
        if (!program.waitForFinished(120000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end by itself");
        }

        const QByteArray errors = program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), output);

        const QString errorText = QString::fromLocal8Bit(errors);
        for (const QString &argument : reported)
            QVERIFY2(errorText.contains(QStringLiteral("skip unknown parameter \"%1\"").arg(argument)),
                     errors.constData());
        QCOMPARE(errorText.count(QStringLiteral("skip unknown parameter")), reported.size());

        // The window's destructor would have stored "FrameFormat".
        QCOMPARE(filesBelow(home.path()), QStringList{});
    }

    // main() starts the application with "c12 l4 junk verbose".
    void theWindowTakesTheLayoutFromTheCommandLine()
    {
        TemporaryStore store;
        WritePlacesLayout(20, 7);
        gDebugMessages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(captureDebug);
        {
            Kelvane window;
            QCOMPARE(iCountOfPlaces, 12);
            QCOMPARE(iPlacesPerLine, 5); // 4 is below the smallest row
            QCOMPARE(iCountOfLines, 3);
        }
        qInstallMessageHandler(previous);
        QVERIFY(WorkerThreads::waitForAll(10000));
        QCOMPARE(gDebugMessages, QStringList{"skip unknown parameter \"junk\""});

        const SettingsStore settings;
        QCOMPARE(settings.value("places_count").toInt(), 20);
        QCOMPARE(settings.value("places_per_line").toInt(), 7);
    }
};

int main(int argc, char *argv[])
{
    // The application's own arguments stand for a start with options; the
    // test runner gets the real ones.
    char *applicationArgv[] = {argv[0], const_cast<char *>("c12"), const_cast<char *>("l4"),
                               const_cast<char *>("junk"), const_cast<char *>("verbose"), nullptr};
    int applicationArgc = 5;
    QApplication application(applicationArgc, applicationArgv);

    TestCommandLineProgram test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandline_program.moc"
