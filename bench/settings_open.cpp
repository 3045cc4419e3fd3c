// Opens the real Settings window on a long playlist and measures what the
// main thread pays: CPU time and resident memory for building, showing and
// painting it once, then the cost of every frame while the playlist table
// scrolls with the wheel: notch by notch, then page by page to the end. Run by hand (offscreen unless
// QT_QPA_PLATFORM says otherwise):
//
//   kelvane_bench_settings [--entries 10000] [--places 9] [--notches 200]

#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "playlist/Playlist.h"
#include "ui/Settings.h"
#include "ui/SettingsPlaylist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Fills a playlist with made-up entries, opens one settings window over it and sends wheel events
// straight to the table's viewport. Costs are differences of the calling thread's CPU clock, so
// waiting and work in other threads do not count; wall time is taken for the opening alone. The
// place count is applied before the entries are built, and the baselines are read after that, so
// the playlist's own cost stays out of the figures. The goals only change the printed words: the
// exit code is 0 either way.
double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// VmRSS of this process in MiB.
double residentMiB()
{
    // If the status file cannot be opened or has no VmRSS line the result is 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmRSS:   51200 kB" loses its six-character label and the blanks; the
        // first word, 51200, divided by 1024 gives 50 MiB.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Depends on the index alone, so equal options give equal playlists. The different divisors mix
// wildcards with fixed values: index 8 with 9 places gives place 9, year 2026, month 9, any day,
// any weekday, 08:08. iPlaces must be above zero, as it is a divisor.
PlaylistStructItem entryFor(int index, int iPlaces)
{
    PlaylistStructItem stItem;
    PlaylistStructTime &t = stItem.stTime;
    t.iPlace = qint16(index % 7 == 0 ? PlaylistPlace::SystemTime : 1 + index % iPlaces);
    t.iYear = qint16(index % 3 == 0 ? PlaylistAny : 2026 + index % 4);
    t.iMonth = qint8(index % 5 == 0 ? PlaylistAny : 1 + index % 12);
    // Days stop at 28, so the date exists in whatever month is paired with it.
    t.iDay = qint8(index % 4 == 0 ? PlaylistAny : 1 + index % 28);
    t.iWeekday = qint8(index % 2 == 0 ? PlaylistAny : index % 7);
    t.iHour = qint8(index % 24);
    t.iMinute = qint8(index % 60);
    return stItem;
}

// Takes its own copy, so sorting leaves the caller's list in the order of the frames. The rank is
// cut down, not interpolated: of 150 values, 0.99 picks index 148. The clamp keeps a fraction of 1
// on the last value.
double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before QApplication is constructed, which is when Qt picks its platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption entriesOption(QStringLiteral("entries"), QStringLiteral("playlist entries"),
                                           QStringLiteral("n"), QStringLiteral("10000"));
    const QCommandLineOption placesOption(QStringLiteral("places"), QStringLiteral("count of places"),
                                          QStringLiteral("n"), QStringLiteral("9"));
    const QCommandLineOption stepsOption(QStringLiteral("notches"), QStringLiteral("wheel notches to scroll first"),
                                         QStringLiteral("n"), QStringLiteral("200"));
    parser.addOptions({entriesOption, placesOption, stepsOption});
    parser.process(app);
    const int iEntries = parser.value(entriesOption).toInt();
    PlacesLayout::apply(parser.value(placesOption).toInt(), PlacesLayout::DefaultPerLine);

    SettingStruct *record = CreateSettingStruct();
    SetDefaultSettingStruct(record);
    Playlist playlist(false);
    playlist.bEnabled = true;
    for (int index = 0; index < iEntries; ++index)
        playlist.appendItem(entryFor(index, iCountOfPlaces));
    // Handles what the setup has queued, so that it is not charged to the opening.
    app.processEvents();

    const double rssBefore = residentMiB();
    const double cpuBefore = threadCpuSeconds();
    const double wallBefore = wallSeconds();
    auto *settings = new Settings(&playlist, record, nullptr);
    settings->show();
    // show() leaves work in the event queue; running it here and then repainting at once brings
    // the first painting inside the measured span.
    app.processEvents();
    settings->repaint();
    const double cpuOpen = threadCpuSeconds() - cpuBefore;
    const double wallOpen = wallSeconds() - wallBefore;
    const double rssOpen = residentMiB() - rssBefore;

    // Null if no child has this name and type; the scroll part is then passed over and its lists
    // stay empty.
    auto *table = settings->playlistEditor()->findChild<QAbstractItemView *>(QStringLiteral("tablePlaylist"));
    // Frames of ordinary wheel notches from the top, then of whole pages
    // (a fast flick: every frame shows new rows) down to the last row.
    std::vector<double> notchFrames;
    std::vector<double> pageFrames;
    if (table) {
        QWidget *viewport = table->viewport();
        QScrollBar *bar = table->verticalScrollBar();
        const QPoint at = viewport->rect().center();
        // One call is one frame. sendEvent returns only after the scroll is handled, and repaint()
        // draws at once where update() would defer it, so the difference covers both.
        const auto turn = [&](int delta, std::vector<double> &frames) {
            const double start = threadCpuSeconds();
            QWheelEvent wheel(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &wheel);
            viewport->repaint();
            frames.push_back((threadCpuSeconds() - start) * 1000.0);
        };
        // Ends early at the bottom of the table, so fewer notches than asked may be reported.
        for (int step = 0; step < parser.value(stepsOption).toInt() && bar->value() < bar->maximum(); ++step)
            turn(-120, notchFrames);
        // Qt limits a single wheel event to one page step, so a delta of 1000 notches moves one
        // page. The cap on the count ends the loop even if the bar never reaches its maximum.
        while (bar->value() < bar->maximum() && pageFrames.size() < 100000)
            turn(-120 * 1000, pageFrames);
    }
    // Row under the bottom left pixel of the viewport, or -1 if there is none; the report adds
    // one, so rows count from 1.
    const int iLastRow = table ? table->indexAt(QPoint(1, table->viewport()->height() - 1)).row() : -1;
    // The empty case needs its own answer because max_element then returns the end, which must not
    // be dereferenced.
    const auto maxOf = [](const std::vector<double> &v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
    // The slowest single frame decides, not a percentile: one frame of 17 ms among thousands of 3
    // ms misses the goal.
    const bool bSmooth = maxOf(notchFrames) < 16 && maxOf(pageFrames) < 16;

    std::printf("entries %d, places %d, platform %s\n", iEntries, iCountOfPlaces,
                qPrintable(QGuiApplication::platformName()));
    std::printf("open:   %.3f s main-thread CPU (%.3f s wall), %+.1f MiB resident   goal < 0.3 s, < 50 MiB: %s\n",
                cpuOpen, wallOpen, rssOpen, cpuOpen < 0.3 && rssOpen < 50 ? "met" : "NOT met");
    std::printf("scroll: %zu notches, CPU per frame p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", notchFrames.size(),
                percentile(notchFrames, 0.5), percentile(notchFrames, 0.99), maxOf(notchFrames));
    std::printf("        %zu pages to row %d, CPU per frame p50 %.2f ms, p99 %.2f ms, max %.2f ms   "
                "goal every frame < 16 ms: %s\n",
                pageFrames.size(), iLastRow + 1, percentile(pageFrames, 0.5), percentile(pageFrames, 0.99),
                maxOf(pageFrames), bSmooth ? "met" : "NOT met");

    // The events handled after the delete count as part of closing.
    const double cpuCloseStart = threadCpuSeconds();
    delete settings;
    app.processEvents();
    std::printf("close:  %.3f s main-thread CPU, %+.1f MiB resident against before opening\n",
                threadCpuSeconds() - cpuCloseStart, residentMiB() - rssBefore);
    // The window was given this pointer, so the record goes only after the window is gone.
    DeleteSettingStruct(record);
    return 0;
}
