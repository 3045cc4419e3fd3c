/*
 * Checks the pieces the main window is built from: time code text, blink and font arithmetic, the
 * time code label's painting, the colours, icons and texts of places, their rows and shortcuts,
 * and the ending of worker threads. The arithmetic is compared with fixed values, some of it from
 * data tables. The painting tests do show small windows and compare screen pixels with a whole
 * repaint or with a second window painted another way. The thread tests adopt, start, stop and
 * wait in that order, and use guarded pointers to see whether a thread was deleted.
 */
#include "app/MainWindowLayout.h"
#include "app/PlaceHighlight.h"
#include "config/SettingStruct.h"
#include "app/TimecodeDisplay.h"
#include "app/TimecodeLabel.h"
#include "app/core/WorkerThreads.h"
#include "timecode/TimecodeTimer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QPaintEvent>
#include <QScreen>
#include <QThread>
#include <QTranslator>
#include <QVBoxLayout>
#include <QLabel>
#include <QtTest>

// The window's tables and arithmetic, without a window.
class TestWindowParts : public QObject
{
    Q_OBJECT

private slots:
    void timecodeText_data()
    {
        QTest::addColumn<QList<int>>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << QList<int>{0, 0, 0, 0} << "00:00:00:00";
        QTest::newRow("leading zeros") << QList<int>{1, 2, 3, 4} << "01:02:03:04";
        QTest::newRow("frame 9 and 24") << QList<int>{23, 59, 59, 9} << "23:59:59:09";
        QTest::newRow("two digits") << QList<int>{10, 59, 10, 24} << "10:59:10:24";
        // The fields are bytes, so values above 99 can arrive. They are written in full with three
        // digits, neither cut nor wrapped: 255 stays 255, while 5 is still padded to 05.
        QTest::newRow("three digits") << QList<int>{100, 5, 255, 99} << "100:05:255:99";
    }
    void timecodeText()
    {
        QFETCH(QList<int>, value);
        QFETCH(QString, text);
        QCOMPARE(TimecodeDisplay::text(quint8(value[0]), quint8(value[1]), quint8(value[2]), quint8(value[3])), text);
    }

    // A language may write the time code in its own form.
    void timecodeTextFollowsTheLanguage()
    {
        // Stands in for a language file. It changes only the separators of the time code pattern,
        // which has two markers for each field; a null string for other texts means they are not
        // translated.
        struct Dots : QTranslator {
            QString translate(const char *, const char *sourceText, const char *, int) const override
            {
                return QLatin1String(sourceText) == QLatin1String("%1%2:%3%4:%5%6:%7%8")
                           ? QStringLiteral("%1%2.%3%4.%5%6.%7%8")
                           : QString();
            }
            // A translator without a loaded file counts as empty, and installTranslator() returns
            // false for an empty one.
            bool isEmpty() const override { return false; }
        } dots;
        QVERIFY(QCoreApplication::installTranslator(&dots));
        const QString text = TimecodeDisplay::text(1, 2, 3, 4);
        // Removed before the comparisons, so that the second one shows the text going back to
        // colons: the translation is looked up at each call and not kept.
        QCoreApplication::removeTranslator(&dots);
        QCOMPARE(text, QStringLiteral("01.02.03.04"));
        QCOMPARE(TimecodeDisplay::text(1, 2, 3, 4), QStringLiteral("01:02:03:04"));
    }

    void blinkIntervals()
    {
        QCOMPARE(TimecodeDisplay::blinkInterval(true, false), 400);
        // When both flags are set, the second one decides: 200 and not 400. With neither set the
        // interval is 0.
        QCOMPARE(TimecodeDisplay::blinkInterval(true, true), 200);
        QCOMPARE(TimecodeDisplay::blinkInterval(false, true), 200);
        QCOMPARE(TimecodeDisplay::blinkInterval(false, false), 0);
    }

    void fontFitGrowsWithTheLabelAndNeverFallsBelow22()
    {
        const QString family = QApplication::font().family();
        const QString text = QStringLiteral("--:--:--:--");
        QCOMPARE(TimecodeDisplay::fittedPointSize(family, text, QSize(0, 0)), 22);
        // Two thirds of 40 by 10 is 26 by 6, too little for the text at 22 points, so the lower
        // limit decides here and not the fit.
        QCOMPARE(TimecodeDisplay::fittedPointSize(family, text, QSize(40, 10)), 22);
        const int small = TimecodeDisplay::fittedPointSize(family, text, QSize(400, 150));
        const int large = TimecodeDisplay::fittedPointSize(family, text, QSize(1600, 600));
        // The small label may end at the limit of 22 itself, but the large one has to come out
        // strictly bigger.
        QVERIFY2(small >= 22 && large > small, qPrintable(QStringLiteral("%1 %2").arg(small).arg(large)));
        // The chosen size fits two thirds of the label; one more does not.
        const QSize label(1600, 600);
        const QFontMetrics fits(QFont(family, large, QFont::Bold));
        // With integer division the bounds are 400 for the height and 1066 for the width, and the
        // text must stay below both.
        QVERIFY(fits.height() < label.height() * 2 / 3 && fits.horizontalAdvance(text) < label.width() * 2 / 3);
        const QFontMetrics tooBig(QFont(family, large + 1, QFont::Bold));
        // One point more reaches at least one of the two bounds, which shows that the search did
        // not stop too early.
        QVERIFY(tooBig.height() >= label.height() * 2 / 3 || tooBig.horizontalAdvance(text) >= label.width() * 2 / 3);
    }

    // At 30 values a second the display must neither relayout the window
    // nor repaint more than the changed digits, and what it repaints must
    // look exactly like a whole repaint.
    void timecodeLabelRepaintsOnlyTheChangedDigits()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *label = new TimecodeLabel(QStringLiteral("00:00:00:00"));
        label->setFont(QFont(QApplication::font().family(), 60, QFont::Bold));
        layout->addWidget(label);
        window.resize(800, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Sees events before the label and the window do. It adds up the areas the label is asked
        // to paint and counts layout requests at either of the two.
        struct Watch : QObject {
            QWidget *label = nullptr;
            QRegion painted;
            int layoutRequests = 0;
            bool eventFilter(QObject *object, QEvent *event) override
            {
                if (object == label && event->type() == QEvent::Paint)
                    painted += static_cast<QPaintEvent *>(event)->region();
                if (event->type() == QEvent::LayoutRequest)
                    ++layoutRequests;
                // Returning false passes the event on; otherwise the label would not be painted at
                // all.
                return false;
            }
        } watch;
        watch.label = label;
        label->installEventFilter(&watch);
        window.installEventFilter(&watch);
        QTest::qWait(100); // the first whole paints after showing

        int paintedWidth = 0;
        // Shows one text and checks it in full: no relayout, and the same pixels as a whole
        // repaint. A failed check leaves only this lambda, so the test is marked as failed but
        // later steps still run.
        const auto show = [&](const char *text) {
            watch.painted = QRegion();
            watch.layoutRequests = 0;
            // The counter is never reset here, so a blit is recognised by its growth.
            const quint64 blitsBefore = label->blits();
            label->setText(QString::fromLatin1(text));
            // A change can reach the screen by a paint event or by a blit without one; either ends
            // the wait.
            QTRY_VERIFY(!watch.painted.isEmpty() || label->blits() > blitsBefore);
            QCOMPARE(watch.layoutRequests, 0);
            // Read before window.grab() below, which renders the label again and would add its
            // whole area to the watched region. After a pure blit the width is 0.
            paintedWidth = watch.painted.boundingRect().width();
            // What is really on the screen after the partial update, taken before the fresh
            // rendering it is compared with.
            const QImage incremental = window.screen()->grabWindow(window.winId()).toImage();
            const QImage whole = window.grab().toImage();
            // Both are brought to one pixel format, so that only the visible colours are compared.
            QCOMPARE(incremental.convertToFormat(QImage::Format_RGB32), whole.convertToFormat(QImage::Format_RGB32));
        };
        show("00:00:00:01");
        // Only the last digit has changed, so less than a third of the label may be repainted.
        QVERIFY2(paintedWidth < label->width() / 3, qPrintable(QString::number(paintedWidth)));
        show("00:00:01:00");
        // The last digits of both seconds and frames change, so the area may be wider but must
        // stay under half of the label.
        QVERIFY(paintedWidth < label->width() / 2);
        show("23:59:59:29");
        show("00:00:00:00");
        QCOMPARE(label->text(), QStringLiteral("00:00:00:00"));
        // Dashes are narrower than digits: the whole text moves, both ways.
        show("--:--:--:--");
        show("00:00:00:00");
        // Greyed out for the blink, and back.
        label->setEnabled(false);
        QTRY_VERIFY(!watch.painted.isEmpty());
        show("00:00:00:01");
        label->setEnabled(true);
        QTRY_VERIFY(!watch.painted.isEmpty());

        // Spans painted before come from the label's own pixels, blitted
        // into the window's image: the frame digits round a second, and a
        // second's edge, twice over.
        for (int round = 0; round < 2; ++round) {
            // The second round repeats the changes of the first, so the spans it needs have been
            // painted before and can be taken from what was kept.
            for (const char *text : {"00:00:00:28", "00:00:00:29", "00:00:01:00", "00:00:01:01", "00:00:01:02"})
                show(text);
        }
        QVERIFY(label->keptSpans() > 0);
        // The count covers everything since the label was made, not only the two rounds.
        QVERIFY(label->blits() >= 4);
        // Covered in part, it is repainted (clipped) instead.
        QWidget cover(&window);
        cover.setAutoFillBackground(true);
        // Covers a strip 40 pixels wide from the middle of the label over its full height.
        cover.setGeometry(label->geometry().center().x(), label->geometry().top(), 40, label->height());
        cover.show();
        QApplication::processEvents();
        const quint64 blitsUncovered = label->blits();
        show("00:00:00:28");
        show("00:00:00:29");
        // An unchanged count while both texts passed the pixel check means that the label used
        // paint events for them.
        QCOMPARE(label->blits(), blitsUncovered);
        cover.hide();
        // So it is under a see-through sibling, whose text a blit would wipe.
        QLabel glass(QStringLiteral("glass over the digits"), &window);
        glass.setGeometry(label->geometry().center().x(), label->geometry().top(), 120, label->height());
        glass.show();
        QApplication::processEvents();
        show("00:00:00:28");
        show("00:00:00:29");
        // The earlier count still serves, because no blit may have happened since it was taken.
        QCOMPARE(label->blits(), blitsUncovered);
        glass.hide();
        // Characters of another width move the text: nothing kept is used.
        show("11:11:11:11");
        show("11:11:11:12");
        // A text from the rounds above, shown after the text has moved. A span used at its old
        // position would fail the pixel comparison.
        show("00:00:01:02");
    }

    // On a flat window background the label paints the background itself;
    // it must look exactly like the label over the window's own painting.
    void timecodeLabelPaintsTheWindowBackgroundAsTheWindowWould_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("inactive");
        QTest::newRow("running") << "01:02:03:04" << true << false;
        QTest::newRow("blink, greyed out") << "23:59:59:29" << false << false;
        QTest::newRow("dashes") << "--:--:--:--" << true << false;
        // The only row in which another window is active, so the label has to use the palette's
        // inactive colours.
        QTest::newRow("inactive window, other colours") << "10:00:00:00" << true << true;
    }
    void timecodeLabelPaintsTheWindowBackgroundAsTheWindowWould()
    {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(bool, inactive);
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, QColor(40, 120, 200));
        // Must follow the line above, which sets the colour for all groups. Blue when active and
        // red when inactive makes a wrong group show up in the image.
        palette.setColor(QPalette::Inactive, QPalette::Window, QColor(200, 40, 40));
        // Builds the same window twice over, differing only in who fills the background, and
        // returns its pixels from the screen.
        const auto shown = [&](bool bOwnBackground) {
            QWidget window;
            window.setPalette(palette);
            auto *layout = new QVBoxLayout(&window);
            // A container that fills its own background in the same colour
            // leaves the painting to the window's widgets, as before.
            auto *container = new QWidget;
            // A filling container between label and window makes the label give up painting its
            // own background.
            container->setAutoFillBackground(!bOwnBackground);
            container->setBackgroundRole(QPalette::Window);
            auto *inner = new QVBoxLayout(container);
            auto *label = new TimecodeLabel(QStringLiteral("00:00:00:00"));
            label->setFont(QFont(QApplication::font().family(), 48, QFont::Bold));
            inner->addWidget(label);
            layout->addWidget(container);
            window.resize(700, 180);
            window.show();
            // The test macros return without a value, which a lambda returning an image cannot do,
            // so each is wrapped in a small lambda of its own.
            [&] { QVERIFY(QTest::qWaitForWindowExposed(&window)); }();
            [&] { QCOMPARE(label->paintsOwnBackground(), bOwnBackground); }();
            // Shown only for the inactive case, where it takes the activation away from the window
            // under test.
            QWidget other;
            if (inactive) {
                other.show();
                other.activateWindow();
                [&] { QTRY_VERIFY(other.isActiveWindow() && !window.isActiveWindow()); }();
            } else {
                window.activateWindow();
                [&] { QTRY_VERIFY(window.isActiveWindow()); }();
            }
            // Text and state change after the window has been shown and its activation settled, so
            // the change goes through the label's update of an existing picture.
            label->setText(text);
            label->setEnabled(enabled);
            QApplication::processEvents();
            return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage own = shown(true);
        const QImage before = shown(false);
        // Compared first, so that a difference in size is reported as such and not as differing
        // pixels.
        QCOMPARE(own.size(), before.size());
        QCOMPARE(own, before);
    }

    // A background the label cannot paint itself stays the window's.
    void timecodeLabelLeavesOtherBackgroundsToTheWindow()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *label = new TimecodeLabel(QStringLiteral("00:00:00:00"));
        layout->addWidget(label);
        QLinearGradient gradient(0, 0, 0, 100);
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, Qt::darkBlue);
        QPalette palette = window.palette();
        palette.setBrush(QPalette::Window, gradient);
        window.setPalette(palette);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!label->paintsOwnBackground());
        palette.setBrush(QPalette::Window, QColor(Qt::gray));
        window.setPalette(palette);
        // Checked straight after the palette change, without events in between: the answer must
        // follow the present background and not the one at first showing.
        QVERIFY(label->paintsOwnBackground());
        window.setStyleSheet(QStringLiteral("QWidget { background: yellow; }"));
        // With a style sheet the background is no longer the plain palette colour, although the
        // palette is still solid grey.
        QVERIFY(!label->paintsOwnBackground());
    }

    void placeColoursAndIcons_data()
    {
        QTest::addColumn<QList<int>>("codes"); // start h m s, end h m s
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("icon");
        // A start of 00:00:00 and an end of 23:59:59 count as not set: the place has the neutral
        // colour and no icon.
        QTest::newRow("neither") << QList<int>{0, 0, 0, 23, 59, 59} << QColor(Qt::gray) << "";
        QTest::newRow("start only") << QList<int>{0, 0, 1, 23, 59, 59} << QColor(255, 172, 0)
                                    << ":images/timecode_start.xpm";
        QTest::newRow("end only") << QList<int>{0, 0, 0, 23, 59, 58} << QColor(205, 128, 0)
                                  << ":images/timecode_end.xpm";
        QTest::newRow("both") << QList<int>{10, 0, 0, 10, 30, 0} << QColor(255, 128, 0)
                              << ":images/timecode_start_end.xpm";
        QTest::newRow("start after end") << QList<int>{10, 0, 0, 9, 0, 0} << QColor(255, 0, 0)
                                         << ":/images/state_critical.xpm";
        // The start has to be strictly before the end, so equal codes are as wrong as a reversed
        // pair.
        QTest::newRow("equal codes") << QList<int>{0, 0, 0, 0, 0, 0} << QColor(255, 0, 0)
                                     << ":/images/state_critical.xpm";
        // Here the start is before the end, yet hour 24 is outside the day, so the range check
        // alone makes the place critical.
        QTest::newRow("end hour 24") << QList<int>{0, 0, 0, 24, 0, 0} << QColor(255, 0, 0)
                                     << ":/images/state_critical.xpm";
    }
    void placeColoursAndIcons()
    {
        QFETCH(QList<int>, codes);
        QFETCH(QColor, colour);
        QFETCH(QString, icon);
        SettingStructItem item;
        item.StartHour = quint8(codes[0]);
        item.StartMinute = quint8(codes[1]);
        item.StartSeconds = quint8(codes[2]);
        item.EndHour = quint8(codes[3]);
        item.EndMinute = quint8(codes[4]);
        item.EndSeconds = quint8(codes[5]);
        // The third argument is the neutral colour, returned only when neither code is set.
        QCOMPARE(PlaceHighlight::placeColor(item, false, QColor(Qt::gray)), colour);
        // With the second argument true the place is green whatever its codes are, including the
        // critical rows.
        QCOMPARE(PlaceHighlight::placeColor(item, true, QColor(Qt::gray)), QColor(0, 255, 0));
        QCOMPARE(PlaceHighlight::placeIconPath(item), icon);
    }

    void placeToolTips()
    {
        SettingStructItem item;
        // A new item's text names no stop code. Index 0 is shown as 1, since users count places
        // from one.
        QCOMPARE(PlaceHighlight::placeToolTip(0, item), QStringLiteral("Ctrl+1 - Start Code 00:00:00"));
        QCOMPARE(PlaceHighlight::placeToolTip(8, item), QStringLiteral("Ctrl+9 - Start Code 00:00:00"));
        // Only the first nine places have a Ctrl shortcut; for index 9 that part is left out and
        // not written as Ctrl+10.
        QCOMPARE(PlaceHighlight::placeToolTip(9, item), QStringLiteral("Start Code 00:00:00"));
        item.StartHour = 10;
        item.EndHour = 10;
        item.EndMinute = 30;
        item.EndSeconds = 0;
        QCOMPARE(PlaceHighlight::placeToolTip(11, item), QStringLiteral("Start Code 10:00:00 - Stop Code 10:30:00"));
        item.ExitsAtEnd = 1;
        QCOMPARE(PlaceHighlight::placeToolTip(11, item),
                 QStringLiteral("Start Code 10:00:00 - Stop Code 10:30:00 - and exit software"));
        QCOMPARE(PlaceHighlight::placeToolTip(2, item),
                 QStringLiteral("Ctrl+3 - Start Code 10:00:00 - Stop Code 10:30:00 - and exit software"));
        // A name comes first; a place that cannot run says why.
        item.sName = QStringLiteral("Encore");
        QCOMPARE(PlaceHighlight::placeToolTip(2, item),
                 QStringLiteral("Ctrl+3 - Encore - Start Code 10:00:00 - Stop Code 10:30:00 - and exit software"));
        QCOMPARE(PlaceHighlight::placeToolTip(11, item),
                 QStringLiteral("Encore - Start Code 10:00:00 - Stop Code 10:30:00 - and exit software"));
        // Moves the end from 10:30:00 to 10:00:00, equal to the start, which is enough to make the
        // place unable to start.
        item.EndMinute = 0;
        item.ExitsAtEnd = 0;
        QCOMPARE(PlaceHighlight::placeToolTip(11, item),
                 QStringLiteral("Encore - Start Code 10:00:00 - Stop Code 10:00:00\n"
                                "Cannot be started: its start code 10:00:00 is not before its end code 10:00:00."));
        // Now the start is both out of range and after the end; the text names the impossible
        // time, so that check comes before the order.
        item.StartHour = 25;
        QCOMPARE(PlaceHighlight::problemText(item), QStringLiteral("its start code 25:00:00 is no time of day"));
        // Index 11 is reported as place 12, with the name in brackets.
        QCOMPARE(PlaceHighlight::refusedText(11, item),
                 QStringLiteral("Place 12 (Encore) was not started: its start code 25:00:00 is no time of day. "
                                "Correct it in the settings (Ctrl+E)."));
        item.sName.clear();
        QCOMPARE(PlaceHighlight::placeLabel(11, item), QStringLiteral("12"));
    }

    void placeRowsAndShortcuts()
    {
        // 9 places, 5 per line: clock 1 2 3 4 | 5 6 7 8 9
        QCOMPARE(MainWindowLayout::placeRow(0, 5), 0);
        QCOMPARE(MainWindowLayout::placeRow(3, 5), 0);
        // The clock takes the first cell, so the values fit (index + 1) / 5: index 3 gives 4 / 5 =
        // 0, index 4 gives 5 / 5 = 1, index 9 gives 10 / 5 = 2.
        QCOMPARE(MainWindowLayout::placeRow(4, 5), 1);
        QCOMPARE(MainWindowLayout::placeRow(9, 5), 2);
        QCOMPARE(MainWindowLayout::placeShortcut(0), QKeySequence(QStringLiteral("Ctrl+1")));
        QCOMPARE(MainWindowLayout::placeShortcut(8), QKeySequence(QStringLiteral("Ctrl+9")));
        // An empty sequence means no shortcut, in line with the tooltips, which drop the Ctrl part
        // from index 9 on.
        QVERIFY(MainWindowLayout::placeShortcut(9).isEmpty());
    }

    // As at program end: the event loop is over, so only the wait itself can
    // delete the threads before the application object goes.
    void stoppedWorkersEndTheirThreadsAndTheWaitDeletesThem()
    {
        auto *worker = new QObject;
        auto *timerWorker = new TimecodeTimer(1000);
        // The guarded pointers turn null when the threads are deleted, which is the only way to
        // see it from outside.
        const QPointer<QThread> thread(WorkerThreads::adopt(worker, "plain"));
        const QPointer<QThread> timerThread(WorkerThreads::adopt(timerWorker, "timer"));
        WorkerThreads::start(thread, QThread::NormalPriority);
        WorkerThreads::start(timerThread, QThread::NormalPriority);
        // Also makes sure that the timer is really running when it is stopped, not still waiting
        // for its thread to start.
        QTRY_VERIFY(timerWorker->isTicking()); // started with its thread
        WorkerThreads::stop(worker);
        WorkerThreads::stop(timerWorker);
        QVERIFY(WorkerThreads::waitForAll(10000));
        // No events are processed between the wait and these checks, so a deletion merely posted
        // for later would fail here.
        QVERIFY(thread.isNull());
        QVERIFY(timerThread.isNull());
    }

    void aWorkerThatDoesNotStopIsReportedAndKept()
    {
        auto *worker = new QObject;
        const QPointer<QThread> thread(WorkerThreads::adopt(worker, "busy"));
        WorkerThreads::start(thread, QThread::NormalPriority);
        // The worker has not been stopped, so its thread goes on and the wait must give up with
        // false; 50 ms keeps that short.
        QVERIFY(!WorkerThreads::waitForAll(50));
        // Deleting a QThread that is still running aborts the program, so a wait that timed out
        // has to leave it alone.
        QVERIFY(!thread.isNull());
        WorkerThreads::stop(worker);
        // The same thread is still known after the failed wait: once stopped, it is waited for and
        // deleted by the next call.
        QVERIFY(WorkerThreads::waitForAll(10000));
        QVERIFY(thread.isNull());
    }
};

// Provides the application object that the fonts and widgets above need. The moc file is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestWindowParts)
#include "tst_windowparts.moc"
