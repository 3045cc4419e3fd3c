#include "app/Kelvane.h"
#include "app/core/CommandLine.h"
#include "app/core/HeadlessRunner.h"
#include "app/core/QuitOnSignal.h"
#include "app/core/StartupImport.h"
#include "app/Translation.h"
#include "app/core/WorkerThreads.h"
#include "config/PlacesLayout.h"
#include "config/SettingsStoreCheck.h"
#include "base/StandardOutput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>

namespace {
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
    window->show();
    if (stStoreCheck.bUnreadable)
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
    // Everything decided before a window exists needs no display: version,
    // help, the import of a file, and the run without a window.
    auto *application = new QCoreApplication(argc, argv);
    auto *translator = new QTranslator;
    installTranslation(*translator, QCoreApplication::applicationDirPath());

    CommandLineStruct stCommandLine;
    const CommandLineOutcome outcome = parseCommandLine(QCoreApplication::arguments(), &stCommandLine);
    if (outcome.action != CommandLineAction::Continue) {
        for (const QString &argument : outcome.unknownArguments)
            qDebug().noquote() << QCoreApplication::translate("Kelvane", "skip unknown parameter \"%1\"").arg(argument);
        writeToStandardOutput(outcome.action == CommandLineAction::PrintVersion ? versionOutput() : helpOutput());
        delete translator;
        delete application;
        return 0;
    }

    // Before anything writes to the store: a file it cannot read is kept.
    const SettingsStoreCheckStruct stStoreCheck = CheckSettingsStore(QDateTime::currentDateTime());

    int result = 0;
    if (stCommandLine.bHasImport || stCommandLine.bHeadless) {
        if (stStoreCheck.bUnreadable)
            ReportSettingsStoreCheck(stStoreCheck);
        ReadPlacesLayout(countOfPlacesOverride(stCommandLine), placesPerLineOverride(stCommandLine));
        if (stCommandLine.bHasImport) {
            const QString sError = ImportConfigFileAtStart(stCommandLine.sImportFile);
            if (!sError.isEmpty()) {
                std::fputs(qPrintable(sError + QLatin1Char('\n')), stderr);
                delete translator;
                delete application;
                return 2;
            }
        }
        if (stCommandLine.bHeadless) {
            for (const QString &argument : outcome.unknownArguments)
                qDebug().noquote() << QCoreApplication::translate("Kelvane", "skip unknown parameter \"%1\"").arg(argument);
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
