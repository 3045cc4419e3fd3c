/*
 * Checks that windows, tool tips, message boxes and the command line help speak German under
 * German locales and English under others. The table in initTestCase_data() makes QtTest run every
 * test function once per locale: init() loads the translation and sets bGerman, by which
 * expected() picks one of two texts. Widgets have to be built after init(), since they take their
 * texts when they are set up, and they are gone before cleanup() drops the translator. Modal boxes
 * block their caller, so showAndClose() reads and closes them from a timer.
 */
#include "StoreFixture.h"
#include "app/core/CommandLine.h"
#include "app/Kelvane.h"
#include "app/NodeStatusLine.h"
#include "app/PlaceHighlight.h"
#include "app/Translation.h"
#include "app/core/WorkerThreads.h"
#include "ui/ConfirmDefaults.h"
#include "ui/Settings.h"
#include "config/SettingStruct.h"
#include "playlist/Playlist.h"
#include "update/HelpMessage.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The next message box: what it says, then closed with its Escape button.
struct BoxSeen
{
    QString sTitle;
    QString sText;
    QStringList sButtons;
};

// The timer is started before show() and fires inside the event loop that the modal box runs,
// which is the only way in while show() blocks. If show() returns without having opened a message
// box, all fields come back empty.
BoxSeen showAndClose(const std::function<void()> &show)
{
    BoxSeen seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&seen, &timer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // A tick before the box is up finds nothing and leaves the timer running for the next try.
        if (!box)
            return;
        // Stopped before anything is read, so that one box is recorded only once.
        timer.stop();
        seen.sTitle = box->windowTitle();
        seen.sText = box->text();
        for (QAbstractButton *button : box->buttons())
            seen.sButtons.append(button->text());
        // The order of the buttons depends on the platform's style, so it is made independent of
        // that. The texts keep their & marks, hence &Ja before &Nein but &No before &Yes.
        seen.sButtons.sort();
        // Ends the box's event loop, which lets show() return.
        box->reject();
    });
    timer.start(5);
    show();
    return seen;
}

QStringList texts(const QList<QAction *> &actions)
{
    QStringList list;
    for (const QAction *action : actions)
        list.append(action->text());
    return list;
}

} // namespace

// Windows and boxes as a user with each locale sees them: the built-in
// German translation for German, English for a language without one.
class TestLanguage : public QObject
{
    Q_OBJECT

    QTemporaryDir installRoot;
    // Lives for one run of a test function. A QTranslator takes itself off the application when it
    // is destroyed, so reset() also ends its effect.
    std::unique_ptr<QTranslator> translator;
    // Set by init() from the current row; expected() is meaningless before that.
    bool bGerman = false;

    // The German text for a German locale, else the English one.
    QString expected(const char *sEnglish, const char *sGerman) const
    {
        // Both texts are decoded as UTF-8 because the German ones hold umlauts, which take two
        // bytes each in the literals.
        return QString::fromUtf8(bGerman ? sGerman : sEnglish);
    }

private slots:
    // QtTest treats data given here as global: init(), the test function and cleanup() run for
    // each row, so five functions and four rows make 20 runs.
    void initTestCase_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("german");
        QTest::newRow("de_DE") << "de_DE" << true;
        // No file for Austria: the language's file serves.
        QTest::newRow("de_AT") << "de_AT" << true;
        QTest::newRow("fr_FR") << "fr_FR" << false;
        // Qt does not know this name and falls back to its C locale, a different path from that of
        // a real language without a translation.
        QTest::newRow("xx_XX") << "xx_XX" << false;
    }

    void init()
    {
        QFETCH_GLOBAL(QString, locale);
        QFETCH_GLOBAL(bool, german);
        bGerman = german;
        translator = std::make_unique<QTranslator>();
        // Nothing beside the program nor in the install tree: the built-in copy.
        const QString sProgramDirectory = installRoot.filePath(QStringLiteral("bin"));
        // The result tells whether a translation was found, so false is the right answer for
        // French and for the unknown name. The directory is never created, which leaves only the
        // built-in copy to be found.
        QCOMPARE(installTranslation(*translator, sProgramDirectory, QLocale(locale)), german);
    }
    void cleanup()
    {
        translator.reset();
        QVERIFY(WorkerThreads::waitForAll(10000));
        // Objects handed to deleteLater() wait for an event loop. Sending their events here keeps
        // them from living on into the next locale's run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void mainWindow()
    {
        if (qgetenv("KELVANE_IN_NETNS") != "1")
            QFAIL("the main window starts the Art-Net node: run inside scripts/netns.sh");
        // Declared before the window, so that it is destroyed after it.
        TemporaryStore store;
        Kelvane window;
        const QStringList actions = texts(window.findChildren<QAction *>());
        QVERIFY2(actions.contains(expected("Quit", "Beenden")), qPrintable(actions.join(QLatin1Char(','))));
        QVERIFY2(actions.contains(expected("Edit Configuration", "Einstellungen bearbeiten")),
                 qPrintable(actions.join(QLatin1Char(','))));
        QCOMPARE(window.findChild<QWidget *>(QStringLiteral("buttonReset"))->toolTip(),
                 expected("Ctrl+R - resets the Start Code", "Strg+R - setzt den Startcode zurück"));
        // Object names count places from 0 while the keys count from 1. The start code is the one
        // an empty store yields.
        QCOMPARE(window.findChild<QWidget *>(QStringLiteral("buttonPlace0"))->toolTip(),
                 expected("Ctrl+1 - Start Code 00:00:00", "Strg+1 - Startcode 00:00:00"));
    }

    // At the window's smallest size every problem shows whole, each on its
    // own lines, the newest first: two JACK problems and a refused place
    // once overlapped and lost their first and last lines.
    void statusLinesAreShownWhole()
    {
        if (qgetenv("KELVANE_IN_NETNS") != "1")
            QFAIL("the main window starts the Art-Net node: run inside scripts/netns.sh");
        TemporaryStore store;
        Kelvane window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *line = window.findChild<NodeStatusLine *>(QStringLiteral("labelNodeStatus"));
        QVERIFY(line);
        // The problems are raised by emitting the core's own signals, so neither a JACK server nor
        // a blocked port is needed to get the lines.
        GeneratorCore &core = window.core();
        emit core.signalMtcProblem(
            QCoreApplication::translate("MidiTimeCode", "no JACK server. Trying again every second."));
        emit core.signalLtcProblem(
            QCoreApplication::translate("LinearTimeCode", "the JACK server went away. Trying again every second."));
        emit core.signalArtnetPortOpen(false);
        SettingStructItem stPlace;
        // The end at 9 lies before the start at 10.
        stPlace.StartHour = 10;
        stPlace.EndHour = 9;
        stPlace.sName = QStringLiteral("Encore");
        const QString sRefused = PlaceHighlight::refusedText(3, stPlace);
        line->slotPlaceRefused(sRefused);
        const QStringList lines = line->text().split(QLatin1Char('\n'));
        // Four problems give four lines in the reverse order of their arrival: the refused place
        // came last and stands first, the port follows, and the MIDI problem, raised first, stands
        // last.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.first(), sRefused);
        QVERIFY2(lines.at(1).contains(QStringLiteral("6454")), qPrintable(lines.at(1)));
        QCOMPARE(lines.last(), expected("No MIDI time code: no JACK server. Trying again every second.",
                                        "Kein MIDI-Timecode: Kein JACK-Server. Neuer Versuch jede Sekunde."));

        // The height the lines take at the label's width, worked out apart.
        const auto fits = [line] {
            // Measures the text wrapped at the label's present width, under a height limit far
            // beyond what the text needs. It reads text and size anew at every call, so it serves
            // for the shorter text further down too.
            const int iNeeded = QFontMetrics(line->font())
                                    .boundingRect(QRect(0, 0, line->contentsRect().width(), 100000),
                                                  Qt::TextWordWrap | Qt::AlignCenter, line->text())
                                    .height();
            return line->contentsRect().height() >= iNeeded;
        };
        // At the smallest size the window takes, twice: the first may meet
        // a minimum the new lines have not raised yet.
        for (int iTry = 0; iTry < 2; ++iTry) {
            // Qt raises the request to the window's minimum size. The layout settles through
            // events, which is why the check is retried.
            window.resize(1, 1);
            QTRY_VERIFY2(fits(), qPrintable(QStringLiteral("%1 px high").arg(line->contentsRect().height())));
        }
        // A label can be tall enough and still stick out of the window, which fits() would not
        // notice. geometry() is in the parent's coordinates, so this relies on the label sitting
        // directly in the central widget.
        QVERIFY(window.centralWidget()->rect().contains(line->geometry()));
        // Fewer lines give the room back.
        const int iTaller = line->minimumHeight();
        // An empty refusal and an open port take one line each away, which leaves the two JACK
        // problems.
        line->slotPlaceRefused(QString());
        emit core.signalArtnetPortOpen(true);
        QTRY_VERIFY(line->minimumHeight() < iTaller);
        window.resize(1, 1);
        QTRY_VERIFY(fits());
    }

    void settingsWindow()
    {
        TemporaryStore store;
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        // Created before the playlist and the window, so it runs after both are destroyed and the
        // record outlives the window that was given it. It also runs when a check leaves the
        // function early.
        const auto deleteRecord = qScopeGuard([&record] { DeleteSettingStruct(record); });
        Playlist playlist(false);
        Settings settings(&playlist, record, nullptr);

        QCOMPARE(settings.windowTitle(), expected("Settings", "Einstellungen"));
        QCOMPARE(settings.findChild<QPushButton *>(QStringLiteral("buttonCancel"))->text(),
                 expected("Cancel", "Abbrechen"));
        QStringList groups;
        for (const QGroupBox *group : settings.findChildren<QGroupBox *>())
            groups.append(group->title());
        QVERIFY2(groups.contains(expected("Places", "Plätze")), qPrintable(groups.join(QLatin1Char(','))));
        auto *table = settings.findChild<QTableView *>(QStringLiteral("tablePlaylist"));
        QVERIFY(table);
        QCOMPARE(table->model()->headerData(0, Qt::Horizontal).toString(), expected("Place", "Platz"));
        // Every line of the DMX channel map, the last one too.
        const QStringList dmxLines =
            settings.findChild<QCheckBox *>(QStringLiteral("checkDmx"))->toolTip().split(QLatin1Char('\n'));
        QCOMPARE(dmxLines.first(), expected("Enable/Disable DMX Remote Control,", "DMX-Fernsteuerung ein/aus,"));
        // Last and last but one pin down the end of the list, where channel is place plus 10: 18
        // for place 8, 19 for place 9.
        QCOMPARE(dmxLines.at(dmxLines.size() - 2), expected("Channel 18 = time code place 8,", "Kanal 18 = Timecode-Platz 8,"));
        QCOMPARE(dmxLines.last(), expected("Channel 19 = time code place 9", "Kanal 19 = Timecode-Platz 9"));
        // With 30 places the last line covers a group of ten by the same rule: channels 31 to 40
        // less 10 are places 21 to 30.
        QCOMPARE(Settings::dmxHelpText(30).split(QLatin1Char('\n')).last(),
                 expected("Channels 31 to 40 = time code places 21 to 30", "Kanäle 31 bis 40 = Timecode-Plätze 21 bis 30"));
        // Only the first line of the tool tip is compared; section() cuts the rest off.
        QCOMPARE(settings.findChild<QComboBox *>(QStringLiteral("comboFrameFormat"))->toolTip().section(QLatin1Char('\n'), 0, 0),
                 expected("Frame rate at every start of ArtnetKelvane (stored as the show's frame rate).",
                          "Bildrate bei jedem Start von ArtnetKelvane (als Bildrate der Show gespeichert)."));
    }

    // Qt's own standard buttons follow the program's language.
    void messageBoxes()
    {
        const BoxSeen defaults = showAndClose([] {
            SettingStruct record;
            SetDefaultSettingStruct(&record);
            confirmRestoreDefaults(nullptr, record);
        });
        QCOMPARE(defaults.sTitle, expected("Restore defaults - ArtnetKelvane", "Standardwerte wiederherstellen - ArtnetKelvane"));
        // Only the opening is compared, so whatever the box says after the question is left open.
        QVERIFY2(defaults.sText.startsWith(expected("Restore the default settings?", "Standardwerte wiederherstellen?")),
                 qPrintable(defaults.sText));
        QCOMPARE(defaults.sButtons, bGerman ? QStringList({"&Ja", "&Nein"}) : QStringList({"&No", "&Yes"}));

        const BoxSeen help = showAndClose([] { showHelpMessage(nullptr, QStringLiteral("<a href=\"x\">x</a>")); });
        QCOMPARE(help.sTitle, expected("Help", "Hilfe"));
        QVERIFY2(help.sText.contains(expected("online help", "Online-Hilfe")), qPrintable(help.sText));
    }

    // The terminal gets the umlauts in its own encoding (UTF-8 here).
    void commandLineHelp()
    {
        const QByteArray help = helpOutput();
        // The expected text goes through the same conversion as the output, because the help is
        // compared as bytes and not as a QString.
        QVERIFY2(help.contains(expected("count of places is X", "Anzahl der Plätze: X").toLocal8Bit()),
                 help.constData());
    }
};

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
