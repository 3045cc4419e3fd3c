#include "app/Kelvane.h"
#include "app/core/QuitOnSignal.h"
#include "app/Translation.h"
#include "app/core/WorkerThreads.h"
#include "config/SettingsStoreCheck.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>

namespace {
// Long enough for a busy machine, short enough for a service manager.
constexpr int WorkerStopTimeoutMs = 5000;
}

int main(int argc, char *argv[])
{
    auto *application = new QApplication(argc, argv);
    installQuitOnSignal();

    // Optional: without the file the program runs in its built-in texts.
    auto *translator = new QTranslator;
    installTranslation(*translator, QCoreApplication::applicationDirPath());

    // Before anything writes to the store: a file it cannot read is kept.
    const SettingsStoreCheckStruct stStoreCheck = CheckSettingsStore(QDateTime::currentDateTime());

    auto *window = new Kelvane;
    window->show();
    if (stStoreCheck.bUnreadable)
        QMessageBox::warning(window, QStringLiteral("ArtnetKelvane"), SettingsStoreCheckMessage(stStoreCheck));

    const int result = QApplication::exec();

    // The destructor asks every worker to stop; each ends in its own thread.
    delete window;
    if (!WorkerThreads::waitForAll(WorkerStopTimeoutMs)) {
        // A worker still runs: destroying the application under it would be
        // worse than leaving both to the end of the process.
        std::fputs("ArtnetKelvane: a worker thread did not stop in time\n", stderr);
        std::fflush(stderr);
        return result;
    }

    delete translator;
    delete application;
    return result;
}
