// The main window's update check, help and About, on the offscreen
// platform; the update check asks a server on loopback.
#include "app/Kelvane.h"
#include "app/core/WorkerThreads.h"
#include "base/PlaceCode.h"
#include "config/SettingsStore.h"
#include "update/AboutInfo.h"
#include "update/UpdateCheckController.h"
#include "update/UpdateSchedule.h"
#include "MessageBoxWatcher.h"
#include "StoreFixture.h"
#include "TestNetwork.h"
#include "LocalHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// Lists About windows that are on screen now. A closed one that still exists is left out, so the
// tests use this list for "shown" and a QPointer for "still alive".
QList<AboutInfo *> visibleAboutWindows()
{
    QList<AboutInfo *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *about = qobject_cast<AboutInfo *>(widget); about && about->isVisible())
            found << about;
    return found;
}
}

// Each test gets a fresh store from init() and builds its own window with open(), so settings and
// windows do not carry over from one test to the next.
class TestWindowInfo : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;
    // Declared after the store, so that even without cleanup() the window would be destroyed
    // first.
    std::unique_ptr<Kelvane> window;

    void open()
    {
        window = std::make_unique<Kelvane>(silentTestNetwork());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Compares the shortcut's text as well as the action's text, and the first match wins. The
    // warning names a missing action before null is returned.
    QAction *action(const QString &sShortcutOrText) const
    {
        for (QAction *candidate : window->actions())
            if (candidate->shortcut().toString() == sShortcutOrText || candidate->text() == sShortcutOrText)
                return candidate;
        qWarning("no action %s", qPrintable(sShortcutOrText));
        return nullptr;
    }

private slots:
    void init()
    {
        // QFAIL returns from init() at once, so outside the network namespace no store is made and
        // the test body does not run.
        if (qgetenv("KELVANE_IN_NETNS") != "1")
            QFAIL("asks an update server on loopback: run inside scripts/netns.sh");
        store = std::make_unique<TemporaryStore>();
    }
    void cleanup()
    {
        // The order matters: the window goes first, then the worker threads are waited for, then
        // objects left to deleteLater() are destroyed, and only then does the store go.
        window.reset();
        QVERIFY(WorkerThreads::waitForAll(10000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        store.reset();
    }

    void helpShowsTheOnlineHelpLink()
    {
        open();
        // The watcher must exist before the action is triggered. The box is expected to be
        // recorded by the time trigger() returns, as nothing waits here.
        MessageBoxWatcher boxes;
        action(QStringLiteral("F1"))->trigger();
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(boxes.titles.first(), QStringLiteral("Help"));
        QCOMPARE(boxes.parents.first(), window.get());
        QVERIFY2(boxes.texts.first().contains("help.php?software=artnetkelvane&amp;currentversion=2.1.0.0\""),
                 qPrintable(boxes.texts.first()));
    }

    void aboutIsOneWindowUntilDefaultsOrClose()
    {
        open();
        QAction *about = action(QStringLiteral("About ArtnetKelvane..."));
        about->trigger();
        about->trigger();
        QCOMPARE(visibleAboutWindows().size(), 1);
        // Becomes null when the window is deleted, which tells a hidden About window from a
        // destroyed one.
        const QPointer<AboutInfo> first = visibleAboutWindows().first();

        // Closed and chosen again: the same window comes back.
        first->close();
        QVERIFY(visibleAboutWindows().isEmpty());
        about->trigger();
        QCOMPARE(visibleAboutWindows(), QList<AboutInfo *>{first.data()});

        // New settings restore the defaults: the About window goes with them.
        MessageBoxWatcher boxes;
        action(QStringLiteral("Ctrl+N"))->trigger();
        QVERIFY(visibleAboutWindows().isEmpty());
        // Deferred deletions are not carried out by ordinary event processing inside a test
        // function, so they are delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        about->trigger();
        QCOMPARE(visibleAboutWindows().size(), 1);
        const QPointer<AboutInfo> second = visibleAboutWindows().first();

        // Closing the main window must hide About at once; its deletion is checked only after the
        // main window itself is destroyed.
        window->close();
        QVERIFY(visibleAboutWindows().isEmpty());
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(second.isNull());
    }

    // Centred on the main window, not in a corner of the screen; Escape
    // and Enter close it as in any dialog.
    void aboutIsCentredAndAnswersTheKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        // Return is the main key and Enter the one on the keypad; Qt reports them as different
        // keys, so both are tried.
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void aboutIsCentredAndAnswersTheKeys()
    {
        QFETCH(int, key);
        open();
        window->move(300, 200);
        window->resize(500, 400);
        // Lets the move and resize take effect before About is placed relative to the window.
        QCoreApplication::processEvents();
        action(QStringLiteral("About ArtnetKelvane..."))->trigger();
        QCOMPARE(visibleAboutWindows().size(), 1);
        AboutInfo *about = visibleAboutWindows().first();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        const QPoint offset = about->frameGeometry().center() - window->frameGeometry().center();
        // Allows a few pixels for rounding and frames: an offset of 2, -2 sums to 4 and passes, 3,
        // 2 sums to 5 and fails.
        QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
        QTest::keyClick(about, Qt::Key(key));
        QVERIFY(visibleAboutWindows().isEmpty());
    }

    void desktopFileNameMatchesTheDesktopEntry()
    {
        open();
        QVERIFY(QGuiApplication::desktopFileName().endsWith(QStringLiteral(".Kelvane")));
        QVERIFY(!QGuiApplication::desktopFileName().endsWith(QStringLiteral(".desktop")));
    }

    // A check from the menu shows that it runs until its answer comes, and
    // can be stopped: then nothing is reported.
    void menuCheckShowsThatItIsChecking()
    {
        LocalHttpServer server;
        server.staySilent();
        open();
        // Must come before the trigger, so that the request goes to the loopback server.
        window->updateCheck()->setWebAddress(server.baseAddress());
        MessageBoxWatcher boxes;
        action(QStringLiteral("Ctrl+U"))->trigger();
        // The dialog exists as soon as the action returns but may become visible later, hence the
        // retry on the next check.
        QProgressDialog *progress = window->updateCheck()->progress();
        QVERIFY(progress);
        QTRY_VERIFY(progress->isVisible());
        QVERIFY(progress->labelText().contains(QStringLiteral("127.0.0.1")));
        // Cancelling only after the request has arrived makes sure that a running check is
        // stopped, not one that has yet to start.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 10000);
        QVERIFY(window->updateCheck()->progress());
        auto *cancel = window->updateCheck()->progress()->findChild<QPushButton *>();
        QVERIFY(cancel);
        cancel->click();
        QVERIFY(!window->updateCheck()->progress());
        // Gives a late report half a second to appear; an immediate comparison could miss it.
        QTest::qWait(500);
        QCOMPARE(boxes.texts, QStringList());

        // Answered: the progress goes, the answer comes.
        server.answer({"version:2.1.0.0\n"});
        // The same watcher goes on counting. It was still empty after the cancelled check, so the
        // one text expected below belongs to this check.
        action(QStringLiteral("Ctrl+U"))->trigger();
        QVERIFY(window->updateCheck()->progress());
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, 10000);
        QVERIFY(!window->updateCheck()->progress());
        QCOMPARE(boxes.texts.first(), QStringLiteral("There is no update available!"));
    }

    void checkForUpdatesAsksAndReports()
    {
        LocalHttpServer server;
        QVERIFY(server.isListening());
        // The same version as in the help link's currentversion, so the answer must be that there
        // is no update.
        server.answer({"version:2.1.0.0\n"});
        open();
        // Stand-in networks: no automatic check, nothing claimed.
        QVERIFY(!window->updateCheck()->checker());
        QVERIFY(!SettingsStore().contains(UpdateCheckLastKey));

        window->updateCheck()->setWebAddress(server.baseAddress());
        MessageBoxWatcher boxes;
        action(QStringLiteral("Ctrl+U"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, 10000);
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(boxes.titles.first(), QStringLiteral("Check for Updates"));
        QCOMPARE(boxes.parents.first(), window.get());
        QCOMPARE(boxes.texts.first(), QStringLiteral("There is no update available!"));
    }

    // The check has a thread of its own: a server that never answers holds
    // neither the window nor the time code, and closing does not wait for it.
    void timeCodeFlowsWhileACheckHangs()
    {
        LocalHttpServer server;
        server.staySilent();
        open();
        window->updateCheck()->setWebAddress(server.baseAddress());
        window->core().selectPlace(PlaceCode::SystemTime);
        QTRY_VERIFY(!window->findChild<QPushButton *>("buttonPlayPause")->isChecked());

        action(QStringLiteral("Ctrl+U"))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 10000);
        // Created only once the request is hanging, so it counts just the values sent during the
        // hang.
        QSignalSpy values(&window->core(), &GeneratorCore::signalSendTimecodeTimeOut);
        QTest::qWait(1000);
        // Ten in a second is far below usual frame rates of 24 to 30, so a slow machine passes
        // while a stalled time code fails.
        QVERIFY2(values.size() >= 10, qPrintable(QString::number(values.size())));
        window->close();
        QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(TestWindowInfo)
#include "tst_windowinfo.moc"
