#include "app/Kelvane.h"
#include "app/core/CommandLine.h"
#include "app/core/DescriptorLimit.h"
#include "app/core/HeadlessRunner.h"
#include "app/core/QuitOnSignal.h"
#include "app/core/StartupImport.h"
#include "app/Translation.h"
#include "app/core/WorkerThreads.h"
#include "config/PlacesLayout.h"
#include "config/SettingsStore.h"
#include "config/SettingsStoreCheck.h"
#include "base/StandardOutput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {
constexpr int ExitCannotStart = 1;

void reportCannotStart(const QString &sReason)
{
    const QString sLine = QCoreApplication::translate("Kelvane", "Kelvane cannot start: %1").arg(sReason);
    std::fputs(qPrintable(sLine + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

// Open through the start: every part that reads the store shares this one
// reading of the file instead of parsing it again (the settings library
// forgets a large file as soon as no store object holds it).
std::unique_ptr<SettingsStore> pStartStore;

// Once the event loop runs, the start is over: the store goes, and with it
// the memory a large one takes.
void releaseStartStoreWhenRunning()
{
    QTimer::singleShot(0, QCoreApplication::instance(), [] { pStartStore.reset(); });
}

// Long enough for a busy machine, short enough for a service manager.
constexpr int WorkerStopTimeoutMs = 5000;
constexpr int QueuedLinesFlushTimeoutMs = 1000;

// Waits for the workers; false when one still runs, and then the caller
// leaves the application object alone: destroying it under a worker would
// be worse than leaving both to the end of the process.
bool waitForWorkers()
{
    if (WorkerThreads::waitForAll(WorkerStopTimeoutMs)) {
        // The workers' last lines, unless standard output is stalled.
        flushQueuedLines(QueuedLinesFlushTimeoutMs);
        return true;
    }
    std::fputs("ArtnetKelvane: a worker thread did not stop in time\n", stderr);
    std::fflush(stderr);
    return false;
}

int runWindow(int argc, char *argv[], const SettingsStoreCheckStruct &stStoreCheck)
{
    auto *application = new QApplication(argc, argv);
    installQuitOnSignal();

    // Optional: without the file the program runs in its built-in texts.
    auto *translator = new QTranslator;
    installTranslation(*translator, QCoreApplication::applicationDirPath());

    auto *window = new Kelvane;
    if (!window->core().startError().isEmpty()) {
        reportCannotStart(window->core().startError());
        delete window;
        waitForWorkers();
        return ExitCannotStart;
    }
    window->show();
    releaseStartStoreWhenRunning();
    if (!stStoreCheck.isClean())
        QMessageBox::warning(window, QStringLiteral("ArtnetKelvane"), SettingsStoreCheckMessage(stStoreCheck));

    const int result = QApplication::exec();

    // The destructor asks every worker to stop; each ends in its own thread.
    delete window;
    if (!waitForWorkers())
        return result;

    delete translator;
    delete application;
    return result;
}
}

int main(int argc, char *argv[])
{
    // Worker threads run Qt's own event loop, which costs the calculator's
    // thread less at every frame than glib's; the main thread keeps glib
    // for the desktop. Read as each thread starts, so set before any.
    if (!qEnvironmentVariableIsSet("QT_NO_THREADED_GLIB"))
        qputenv("QT_NO_THREADED_GLIB", "1");

    // A closed pipe on standard output ("| head -2", a log reader that went
    // away) must cost lines, never the time code.
    ignoreBrokenPipeSignal();
    // Everything decided before a window exists needs no display: version,
    // help, the import of a file, and the run without a window.
    auto *application = new QCoreApplication(argc, argv);
    auto *translator = new QTranslator;
    installTranslation(*translator, QCoreApplication::applicationDirPath());

    CommandLineStruct stCommandLine;
    const CommandLineOutcome outcome = parseCommandLine(QCoreApplication::arguments(), &stCommandLine);
    if (outcome.action != CommandLineAction::Continue) {
        reportUnknownArguments(outcome);
        writeToStandardOutput(outcome.action == CommandLineAction::PrintVersion ? versionOutput() : helpOutput());
        delete translator;
        delete application;
        return 0;
    }

    // The threads of the time code wait for no line: without the writer
    // there would be no line at all, not even of the state.
    QString sWriterError;
    if (!startQueuedLineWriter(&sWriterError)) {
        reportCannotStart(QStringLiteral("no thread for standard output (%1)").arg(sWriterError));
        delete translator;
        delete application;
        return ExitCannotStart;
    }

    // Before any thread: the event loop library ends the process without a
    // word when a thread's loop gets no descriptor.
    const QString sDescriptors = DescriptorLimit::checkProcess();
    if (!sDescriptors.isEmpty()) {
        reportCannotStart(sDescriptors);
        delete translator;
        delete application;
        return ExitCannotStart;
    }

    // Before anything writes to the store: a file it cannot read is kept.
    const SettingsStoreCheckStruct stStoreCheck = CheckSettingsStore(QDateTime::currentDateTime(), &pStartStore);

    int result = 0;
    if (stCommandLine.bHasImport || stCommandLine.bHeadless) {
        if (!stStoreCheck.isClean())
            ReportSettingsStoreCheck(stStoreCheck);
        ReadPlacesLayout(countOfPlacesOverride(stCommandLine), placesPerLineOverride(stCommandLine));
        if (stCommandLine.bHasImport) {
            const QString sError = ImportConfigFileAtStart(stCommandLine.sImportFile);
            if (!sError.isEmpty()) {
                std::fputs(qPrintable(sError + QLatin1Char('\n')), stderr);
                pStartStore.reset();
                delete translator;
                delete application;
                return 2;
            }
        }
        if (stCommandLine.bHeadless) {
            reportUnknownArguments(outcome);
            releaseStartStoreWhenRunning();
            result = RunHeadless(stCommandLine);
            if (!waitForWorkers())
                return result;
            delete translator;
            delete application;
            return result;
        }
    }
    delete translator;
    delete application;

    // The window reads the command line again, with the display it needs.
    return runWindow(argc, argv, stStoreCheck);
}
