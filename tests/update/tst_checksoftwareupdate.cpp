// The whole update check against a local HTTP server, inside the private
// network namespace of scripts/netns.sh.
#include "update/CheckSoftwareUpdate.h"
#include "update/UpdateCheckController.h"
#include "update/UpdateSchedule.h"

#include "LocalHttpServer.h"
#include "ManualClock.h"
#include "MessageBoxWatcher.h"
#include "StoreFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {
const QString NoUpdate = QStringLiteral("There is no update available!");
const QString NoConnection = QStringLiteral("There is no internet connection available to check for updates!");
const QString NoSecureConnection =
    QStringLiteral("No secure connection to the update server could be made, so nothing was asked:\n");
const QString RedirectLoop = QStringLiteral("The update server redirects the request in a loop; the check was stopped.");
const QString InsecureRedirect = QStringLiteral(
    "The update server redirected the request from https to an unencrypted http address; the check was stopped.");
const QString Template = QStringLiteral("new: $$$VERSION$$$ ($$$VERSION$$$)");
// The tests compare whole request lines, so this also pins down that the check sends the
// software's name but not its version.
const QByteArray CheckRequest = "GET /update_check.php?software=artnetkelvane HTTP/1.1";
// Kept short so that the cases which run into the timeout finish quickly; tests that need more
// time raise it before they call check().
constexpr int ShortTimeoutMs = 400;
// Long enough for any answer on loopback to have come, for the cases that
// must stay silent.
constexpr int SettleMs = 500;

// A refused connection: the port of a server that is gone.
QString deadAddress()
{
    QTcpServer server;
    // With no port given the system picks a free one. It has to be read before the function
    // returns, because the server closes as it goes out of scope and later connections to that
    // port are refused.
    server.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
}
}

// Each test gets a fresh checker in a fresh thread from init(), starts it through check(), and
// waits for what arrives in messages while the event loop of the test's own thread serves the
// local server. Blocking that thread would therefore stall the server as well. cleanup() takes the
// checker and its thread down again in a fixed order.
class TestCheckSoftwareUpdate : public QObject
{
    Q_OBJECT

private:
    // A certificate for 127.0.0.1 that the system does not trust.
    static QSslConfiguration serverTls()
    {
        QFile certificateFile(QStringLiteral(KELVANE_TEST_DATA_DIR "/untrusted-cert.pem"));
        QFile keyFile(QStringLiteral(KELVANE_TEST_DATA_DIR "/untrusted-key.pem"));
        if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            qWarning("no test certificate");
        // Starting from the default configuration keeps the usual protocol and cipher settings;
        // only the server's own certificate and key are added.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(&certificateFile, QSsl::Pem));
        tls.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
        return tls;
    }

    // The checker in a low-priority thread of its own, as the window runs it.
    std::unique_ptr<QThread> thread;
    // It has no parent and no smart pointer, because it lives in the other thread and has to be
    // deleted there; cleanup() arranges that with deleteLater().
    CheckSoftwareUpdate *checker = nullptr;
    QStringList messages;

    void check(const QString &sBaseAddress, bool bGiveInfoForNoUpdates = true)
    {
        checker->setGiveInfoForNoUpdates(bGiveInfoForNoUpdates);
        // The slot is found by name and argument types, so a change to its signature breaks this
        // call at run time, not when compiling. It is queued to the checker's thread and check()
        // returns at once, which is why the callers wait for the outcome. The last argument is the
        // delay in seconds, here none.
        QMetaObject::invokeMethod(checker, "slotCheckForUpdate", Qt::QueuedConnection,
                                  Q_ARG(QString, sBaseAddress + "update_check.php?software=artnetkelvane"),
                                  Q_ARG(uint, 0));
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase() keeps QtTest from running the other tests of the class, so
        // no socket is opened outside the namespace.
        if (qEnvironmentVariable("KELVANE_IN_NETNS") != QLatin1String("1"))
            QFAIL("opens sockets: run it inside scripts/netns.sh (scripts/test.sh does)");
    }

    void init()
    {
        messages.clear();
        thread = std::make_unique<QThread>();
        // It is created without a parent because QObject refuses to move an object that has one to
        // another thread.
        checker = new CheckSoftwareUpdate;
        checker->setRequestTimeout(ShortTimeoutMs);
        checker->setMessageTemplate(Template);
        checker->setOwnVersion(2, 1, 0, 0);
        // The settings above are made while the checker still belongs to this thread and the other
        // one is not running yet.
        checker->moveToThread(thread.get());
        // With this object as the receiver the lambda runs in the test's thread, by way of its
        // event queue, so messages is touched by one thread only.
        connect(checker, &CheckSoftwareUpdate::signalViewUpdateRequest, this,
                [this](const QString &sMessage) { messages << sMessage; });
        // The connection has to be direct. The QThread object belongs to the test's thread, which
        // is blocked in wait() during cleanup(), so a queued quit() would not be delivered and the
        // wait would run into its limit. quit() may be called from another thread.
        connect(checker, &QObject::destroyed, thread.get(), &QThread::quit, Qt::DirectConnection);
        thread->start(QThread::LowPriority);
    }

    void cleanup()
    {
        // The deletion happens in the checker's own thread; its destroyed() signal then ends that
        // thread's event loop, and wait() returns. The QThread may be destroyed only after that,
        // since destroying a running one aborts the program.
        checker->deleteLater();
        QVERIFY(thread->wait(5000));
        thread.reset();
    }

    // One message per check, whatever the number of pieces the reply came in.
    void reply_data()
    {
        QTest::addColumn<QByteArrayList>("body");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("expected");

        QTest::newRow("newer, marker split between pieces")
            << QByteArrayList{"artnetkelvane\nVer", "sion:2.2", ".0.0\n"} << QByteArray("200 OK")
            << QStringLiteral("new: 2.2.0.0 (2.2.0.0)");
        QTest::newRow("no version line, three pieces")
            << QByteArrayList{"<html>", "nothing here", "</html>\n"} << QByteArray("200 OK") << NoUpdate;
        QTest::newRow("same version") << QByteArrayList{"version:2.1.0.0\n"} << QByteArray("200 OK") << NoUpdate;
        // An error status still means that a server answered, so this counts as no update and not
        // as a missing connection.
        QTest::newRow("error page") << QByteArrayList{"<h1>Not Found</h1>"} << QByteArray("404 Not Found")
                                    << NoUpdate;
        // The server does send its headers here, with a length of 0, yet an empty body is reported
        // like a missing connection.
        QTest::newRow("no data") << QByteArrayList{} << QByteArray("200 OK") << NoConnection;
        // The filler makes 16 times 64 KiB, 1 MiB in all, behind a version line that arrives in
        // the very first piece. Cutting the reply off must not lose that version.
        QByteArrayList oversized{"version:2.3.0.0\n"};
        for (int i = 0; i < 16; ++i)
            oversized << QByteArray(64 * 1024, 'x');
        QTest::newRow("oversized, version at the top") << oversized << QByteArray("200 OK")
                                                       << QStringLiteral("new: 2.3.0.0 (2.3.0.0)");
    }

    void reply()
    {
        QFETCH(QByteArrayList, body);
        QFETCH(QByteArray, status);
        QFETCH(QString, expected);

        LocalHttpServer server;
        QVERIFY(server.isListening());
        server.answer(body, status);
        check(server.baseAddress());

        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 5000);
        QCOMPARE(messages.first(), expected);
        QCOMPARE(server.requests, QByteArrayList{CheckRequest});
        // A checker that reported once per piece would send its further messages during this wait.
        QTest::qWait(SettleMs);
        QCOMPARE(messages.size(), 1);
    }

    // The oversized reply is cut off, not read to its end.
    void oversizedReplyIsAborted()
    {
        LocalHttpServer server;
        QByteArrayList body;
        // This is 2 MiB without any version line, sent over about 1.9 seconds at 60 ms a piece,
        // which leaves the client time to break off in the middle.
        for (int i = 0; i < 32; ++i)
            body << QByteArray(64 * 1024, 'x');
        server.answer(body);
        check(server.baseAddress());
        QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{NoUpdate}, 5000);
        // The server counts a closed connection only while it is still answering, so 1 means that
        // the client hung up before the last piece was done.
        QTRY_COMPARE(server.iClosedByClient, 1);
        QVERIFY2(server.iBodyBytesWritten < 32 * 64 * 1024, "the whole oversized reply went out");
    }

    // The automatic check tells only of a newer version.
    void automaticCheckIsSilentOtherwise()
    {
        LocalHttpServer server;
        server.answer({"version:1.0.0.0\n"});
        check(server.baseAddress(), false);
        check(deadAddress(), false);
        QTest::qWait(SettleMs);
        QCOMPARE(messages, QStringList());

        server.answer({"version:2.1.0.1\n"});
        check(server.baseAddress(), false);
        QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{"new: 2.1.0.1 (2.1.0.1)"}, 5000);
    }

    void noConnection_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("silentServer");

        // The test function turns the base column into an address: an empty one means the test's
        // own server, whose port is not known yet here, and "https" means that same server with
        // the scheme exchanged. Anything else is used as it stands.
        QTest::newRow("refused") << deadAddress() << false;
        QTest::newRow("accepts, never answers") << QString() << true;
        // https to a server that waits for a plain request: no answer.
        QTest::newRow("https to a plain server") << QStringLiteral("https") << false;
    }

    void noConnection()
    {
        QFETCH(QString, base);
        QFETCH(bool, silentServer);

        LocalHttpServer server;
        // This version would be reported as new, so a reply that was read by mistake would show up
        // as a different message.
        server.answer({"version:9.0.0.0\n"});
        if (silentServer)
            server.staySilent();
        if (base.isEmpty())
            base = server.baseAddress();
        else if (base == QLatin1String("https"))
            base = server.baseAddress().replace(QLatin1String("http:"), QLatin1String("https:"));

        QElapsedTimer elapsed;
        elapsed.start();
        check(base);
        QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{NoConnection}, 5000);
        if (silentServer) {
            // The clock was started before the check, so the time measured cannot be shorter than
            // the timeout of 400 ms if the checker really waited it out.
            QVERIFY2(elapsed.elapsed() >= ShortTimeoutMs, "gave up before the request timeout");
            QCOMPARE(server.requests, QByteArrayList{CheckRequest});
        }
        QTest::qWait(SettleMs);
        QCOMPARE(messages.size(), 1);
    }

    // The certificate is checked: a server the system does not trust gets
    // no request, and the message says why.
    void untrustedCertificate()
    {
        const QSslConfiguration tls = serverTls();
        const QSslCertificate certificate = tls.localCertificate();
        LocalHttpServer server(&tls);
        QVERIFY(server.isListening());
        server.answer({"version:2.2.0.0\n"});

        check(server.baseAddress());
        QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 1, 5000);
        QVERIFY2(messages.first().startsWith(NoSecureConnection), qPrintable(messages.first()));
        // The reason comes from the TLS library and its wording varies, so either term is
        // accepted.
        QVERIFY2(messages.first().contains(QStringLiteral("self-signed"), Qt::CaseInsensitive)
                     || messages.first().contains(QStringLiteral("certificate"), Qt::CaseInsensitive),
                 qPrintable(messages.first()));
        // The handshake fails before any HTTP is sent, so the server must not have seen even a
        // request line.
        QCOMPARE(server.requests, QByteArrayList());

        // The server itself is sound: a client that trusts it gets through.
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        // The server's own certificate is added as an authority, which is enough for this client
        // to accept it. It rules out that the check above failed merely because the server could
        // not do TLS.
        trusting.addCaCertificate(certificate);
        QSslSocket client;
        client.setSslConfiguration(trusting);
        client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), QUrl(server.baseAddress()).port());
        QTRY_VERIFY_WITH_TIMEOUT(client.isEncrypted(), 5000);
    }

    void redirectLoop()
    {
        checker->setRequestTimeout(10000); // dozens of requests
        LocalHttpServer server;
        // The server sends each request back to the address it came for, so following the
        // redirects can never reach an answer.
        server.redirect(server.baseAddress().toLatin1() + "update_check.php?software=artnetkelvane");
        check(server.baseAddress());
        QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{RedirectLoop}, 15000);
        // More than one request proves that redirects were followed at first, and that the check
        // did not stop at the first one.
        QVERIFY(server.requests.size() > 1);
    }

    // From a trusted https server to plain http: the check stops before the
    // plain request goes out.
    void redirectFromHttpsToHttp()
    {
        const QSslConfiguration tls = serverTls();
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        // The copy has to be taken before the certificate is added, as it is what gets restored.
        const QSslConfiguration before = trusting;
        trusting.addCaCertificate(tls.localCertificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
        // The default configuration holds for the whole process. The guard puts it back even when
        // a failing comparison leaves the function early, so that later tests do not trust this
        // certificate.
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(before); });
        checker->setRequestTimeout(5000); // a handshake under the sanitizers
        LocalHttpServer plain;
        // If the redirect were followed, this version would be reported as new and the request
        // would appear in the plain server's list.
        plain.answer({"version:9.0.0.0\n"});
        LocalHttpServer secure(&tls);
        secure.redirect(plain.baseAddress().toLatin1() + "update_check.php");
        check(secure.baseAddress());
        QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{InsecureRedirect}, 10000);
        QCOMPARE(secure.requests, QByteArrayList{CheckRequest});
        QCOMPARE(plain.requests, QByteArrayList());
    }

    // Cancelled, a check reports nothing but that it ended.
    void cancelledCheckEndsSilently()
    {
        LocalHttpServer server;
        server.staySilent();
        checker->setRequestTimeout(3000);
        QSignalSpy ended(checker, &CheckSoftwareUpdate::signalCheckEnded);
        check(server.baseAddress());
        // Waiting for the request makes sure that the cancellation meets a check under way and not
        // one still queued.
        QTRY_COMPARE(server.requests.size(), 1);
        QMetaObject::invokeMethod(checker, &CheckSoftwareUpdate::slotCancel, Qt::QueuedConnection);
        QTRY_COMPARE(ended.size(), 1);
        // The wait is longer than the request timeout of 3000 ms, so a timeout that survived the
        // cancellation would have fired by now and added a message or a second end signal.
        QTest::qWait(3000 + SettleMs);
        QCOMPARE(messages, QStringList());
        QCOMPARE(ended.size(), 1);
    }

    // A second check aborts the first, which never reports.
    void secondCheckReplacesFirst()
    {
        LocalHttpServer hanging;
        hanging.staySilent();
        LocalHttpServer answering;
        answering.answer({"version:2.2.0.0\n"});

        checker->setRequestTimeout(3000);
        check(hanging.baseAddress());
        QTRY_COMPARE(hanging.requests.size(), 1);
        check(answering.baseAddress());
        QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{"new: 2.2.0.0 (2.2.0.0)"}, 5000);
        // The first check would have timed out within this wait; a message from it would raise the
        // count to 2.
        QTest::qWait(3000 + SettleMs);
        QCOMPARE(messages.size(), 1);
    }
};

// The window's side: the decision to check, the message box over the
// window, the thread's end.
class TestUpdateCheckController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("KELVANE_IN_NETNS") != QLatin1String("1"))
            QFAIL("opens sockets: run it inside scripts/netns.sh (scripts/test.sh does)");
    }

    void menuCheckShowsTheMessageOverTheWindow()
    {
        TemporaryStore store;
        ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        ScopedClock installed(clock);
        LocalHttpServer server;
        server.answer({"version:2.2.0.0\n"});
        QWidget window;
        auto *controller = new UpdateCheckController(&window, server.baseAddress());
        QSignalSpy requested(controller, &UpdateCheckController::signalCheckForUpdate);
        MessageBoxWatcher boxes;

        controller->CheckForSoftwareUpdate();
        // The signal is expected by the time the call returns, so there is no waiting here.
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().at(0).toString(), server.baseAddress() + "update_check.php?software=artnetkelvane");
        QCOMPARE(requested.first().at(1).toUInt(), 0u);
        // The day is stored when the check is requested, before any answer has come; the expected
        // date is that of the clock set above.
        QCOMPARE(SettingsStore().value(UpdateCheckLastKey).toString(), QStringLiteral("15.12.2026"));

        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, 5000);
        QCOMPARE(boxes.titles.first(), QStringLiteral("Check for Updates"));
        QCOMPARE(boxes.parents.first(), &window);
        // The link stands in the HTML text of the box, hence "&amp;" between the query parts.
        const QString sLink = server.baseAddress() + "update_view.php?software=artnetkelvane&amp;currentversion=2.1.0.0";
        QCOMPARE(boxes.texts.first(), QStringLiteral("<center>A new version 2.2.0.0 is available!</b><br>"
                                                     "Download the update here :<br><a href=\"%1\">%2</a></center>")
                                          .arg(sLink, server.baseAddress()));

        // Once asked from the menu, later checks report every outcome.
        server.answer({"version:2.1.0.0\n"});
        // With false the call obeys the stored date, which is today's since the first check, so no
        // new signal goes out. The call without an argument ignores that date.
        controller->CheckForSoftwareUpdate(false);
        QCOMPARE(requested.size(), 1); // checked today already
        controller->CheckForSoftwareUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 2, 5000);
        QCOMPARE(boxes.texts.last(), NoUpdate);
    }

    // The rows are measured against the test's clock, which stands at 15.12.2026: one day after
    // the last check is too soon, seven days are enough. The noupdatecheck row has no stored date
    // either, so it shows that the switch wins where a check would otherwise be due.
    void startCheck_data()
    {
        QTest::addColumn<QString>("lastCheck"); // empty: absent
        QTest::addColumn<bool>("noUpdateCheck");
        QTest::addColumn<bool>("checks");

        QTest::newRow("never checked") << QString() << false << true;
        QTest::newRow("noupdatecheck") << QString() << true << false;
        QTest::newRow("yesterday") << "14.12.2026" << false << false;
        QTest::newRow("a week ago") << "08.12.2026" << false << true;
    }

    // Waits 30 s, and leaves the store alone when it does not check.
    void startCheck()
    {
        QFETCH(QString, lastCheck);
        QFETCH(bool, noUpdateCheck);
        QFETCH(bool, checks);

        TemporaryStore store;
        if (!lastCheck.isEmpty())
            SettingsStore().setValue(UpdateCheckLastKey, lastCheck);
        ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        ScopedClock installed(clock);
        LocalHttpServer server;
        QWidget window;
        UpdateCheckController controller(&window, server.baseAddress());
        QSignalSpy requested(&controller, &UpdateCheckController::signalCheckForUpdate);

        controller.checkAtStart(noUpdateCheck);
        QCOMPARE(requested.size(), checks ? 1 : 0);
        if (checks)
            QCOMPARE(requested.first().at(1).toUInt(), 30u);
        // Where nothing was stored and no check is made, both sides are empty strings, so this
        // also shows that the key was not written.
        QCOMPARE(SettingsStore().value(UpdateCheckLastKey).toString(),
                 checks ? QStringLiteral("15.12.2026") : lastCheck);
        // The checker is built only when a check is really started.
        QCOMPARE(controller.checker() != nullptr, checks);
        // These 100 ms lie far inside the delay of 30 s, so no request may have gone out even in
        // the rows that do check.
        QTest::qWait(100);
        QCOMPARE(server.requests.size(), 0);
    }

    // Closing the window while a check hangs neither waits for it nor
    // shows anything afterwards.
    void stopWhileACheckHangs()
    {
        TemporaryStore store;
        LocalHttpServer server;
        server.staySilent();
        QWidget window;
        UpdateCheckController controller(&window, server.baseAddress());
        // The timeout is far above the limit of 3000 ms below, so a stop() that sat out the
        // request would be noticed.
        controller.setRequestTimeout(20000);
        MessageBoxWatcher boxes;

        controller.CheckForSoftwareUpdate();
        QTRY_COMPARE(server.requests.size(), 1);
        // Held separately from the controller, this pointer shows that stop() has the checker
        // deleted before it returns and does not merely forget it.
        QPointer<CheckSoftwareUpdate> checker = controller.checker();
        QElapsedTimer elapsed;
        elapsed.start();
        controller.stop();
        QVERIFY2(elapsed.elapsed() < 3000, "closing waited for the network");
        QVERIFY(!controller.checker());
        QVERIFY(!checker);
        QTest::qWait(SettleMs);
        QCOMPARE(boxes.texts, QStringList());

        // A new check after that builds a new checker.
        controller.CheckForSoftwareUpdate();
        QVERIFY(controller.checker());
    }
};

// QTEST_MAIN runs a single class, so the two are run by hand on one QApplication. Each test object
// is gone before the next is made, and the sum of their failures is the exit status: 0 only if
// both passed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int iFailures = 0;
    {
        TestCheckSoftwareUpdate test;
        iFailures += QTest::qExec(&test, argc, argv);
    }
    {
        TestUpdateCheckController test;
        iFailures += QTest::qExec(&test, argc, argv);
    }
    return iFailures;
}

#include "tst_checksoftwareupdate.moc"
