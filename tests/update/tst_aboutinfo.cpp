// The About window, its one instance, and the help message.
#include "update/AboutInfo.h"
#include "update/AboutWindowKeeper.h"
#include "update/HelpMessage.h"

#include "base/Version.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace {
// The address is kept as a QString so that the tests below can append a page and its query to it
// when they build the links they expect.
const QString WebAddress = QString::fromLatin1(KelvaneVersion::WebAddress);

// Hidden windows count too: topLevelWidgets() lists every top-level widget that still exists,
// shown or not. The result therefore tells how many About windows are alive, which is what the
// tests for a single instance need.
int aboutWindowCount()
{
    int iCount = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        iCount += qobject_cast<AboutInfo *>(widget) ? 1 : 0;
    return iCount;
}

// Stands in for the system's web browser.
class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    BrowserStandIn()
    {
        // The handler is called by its name, so open() has to stay a slot that takes a QUrl. Only
        // https addresses are diverted to it; other schemes keep their usual handling.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    // The handler is registered for the whole process, so it is taken back here and the next test
    // starts without it.
    ~BrowserStandIn() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};

// Clicks the first link of a shown label, found where the pointer turns
// into a hand.
bool clickFirstLink(QLabel *label)
{
    // The label is probed on a grid of 3 pixels, row by row from the top, so the first hit lies on
    // the topmost link. The step has to stay smaller than a line of text, or a link could slip
    // between two rows.
    for (int y = 2; y < label->height(); y += 3) {
        for (int x = 2; x < label->width(); x += 3) {
            QTest::mouseMove(label, QPoint(x, y));
            // The label changes its cursor while it handles the move, so the shape can be read
            // only after mouseMove().
            if (label->cursor().shape() == Qt::PointingHandCursor) {
                QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                return true;
            }
        }
    }
    return false;
}
}

class TestAboutInfo : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // deleteLater() only posts an event. Delivering those events here, for all objects, makes
        // the count below show windows that really leaked and not ones still waiting for their
        // deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(aboutWindowCount(), 0);
    }

    void content()
    {
        AboutWindowKeeper keeper;
        keeper.show();
        AboutInfo *window = keeper.window();
        QVERIFY(window);
        QVERIFY(!window->parentWidget());
        QCOMPARE(window->windowTitle(), QStringLiteral("About ArtnetKelvane"));
        QVERIFY(!window->windowIcon().isNull());

        const QString sMain = window->findChild<QLabel *>(QStringLiteral("labelMain"))->text();
        // The label's text is HTML source, so the "&" between the two query parts is expected as
        // "&amp;".
        const QString sUpdateTarget =
            (WebAddress + "update_view.php?software=artnetkelvane&currentversion=2.1.0.0").toHtmlEscaped();
        for (const QString &sPart : {QStringLiteral("<b>ArtnetKelvane</b>"), QStringLiteral("Version: 2.1.0.0"),
                                     QStringLiteral("Date: Jul 24 2016"),
                                     QStringLiteral("Developed by the Kelvane developers"),
                                     QStringLiteral("Translated by the Kelvane developers"),
                                     QStringLiteral("<a href=\"%1\">%2</a>").arg(sUpdateTarget, WebAddress)})
            QVERIFY2(sMain.contains(sPart), qPrintable(sPart));

        // One extra line: the second extra text is empty.
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("labelExtra1"))->text(),
                 QStringLiteral("<center>Art-Net Version : 2016/07/10</center>"));
        QVERIFY(!window->findChild<QLabel *>(QStringLiteral("labelExtra2")));

        const QString sLibrary = window->findChild<QLabel *>(QStringLiteral("labelLibrary"))->text();
        // qVersion() is the version of Qt in use at run time, so the expected text follows the
        // installed library.
        QVERIFY2(sLibrary.contains(QStringLiteral(">QT (%1)</a>").arg(QString::fromLatin1(qVersion()))),
                 qPrintable(sLibrary));
        QVERIFY2(sLibrary.contains(QStringLiteral("<a href=\"https://www.gnu.org/licenses/lgpl-3.0.html\">GNU LGPL "
                                                  "version 3</a>")),
                 qPrintable(sLibrary));

        const QList<QLabel *> labels = window->findChildren<QLabel *>();
        // A QLabel opens a link through QDesktopServices only with this property set; otherwise it
        // merely emits linkActivated(). A label added to the window without it fails here.
        for (QLabel *label : labels)
            QVERIFY(label->openExternalLinks());
    }

    // Choosing About again shows the one window as it was; OK only hides it.
    void oneWindowShownAgain()
    {
        AboutWindowKeeper keeper;
        keeper.show();
        keeper.show();
        QCOMPARE(aboutWindowCount(), 1);
        // A QPointer turns null when its object is deleted, so the later QVERIFY(window) lines
        // prove that the same window is still alive.
        QPointer<AboutInfo> window = keeper.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The odd size serves as a mark: a window built anew would come up in its default size and
        // fail the comparison further down.
        window->resize(window->width() + 40, window->height() + 30);
        const QSize size = window->size();

        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("buttonOk")), Qt::LeftButton);
        QVERIFY(window);
        QVERIFY(!window->isVisible());

        keeper.show();
        QCOMPARE(keeper.window(), window.data());
        QVERIFY(window->isVisible());
        QCOMPARE(window->size(), size);
        QCOMPARE(aboutWindowCount(), 1);

        // The close box, too, only hides it.
        window->close();
        // Had closing the window scheduled its deletion, the deletion would happen here and leave
        // the pointer null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window);
        keeper.show();
        QCOMPARE(keeper.window(), window.data());
    }

    // After the defaults are restored About builds a fresh window.
    void discardedWindowIsRebuilt()
    {
        AboutWindowKeeper keeper;
        keeper.show();
        QPointer<AboutInfo> first = keeper.window();
        keeper.discard();
        QVERIFY(!keeper.window());
        // This line goes through the old pointer, so discard() must hide the window at once but
        // leave its deletion to the event loop. The object goes only when the posted events are
        // delivered in the next step.
        QVERIFY(!first->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);

        keeper.show();
        QVERIFY(keeper.window());
        QVERIFY(keeper.window()->isVisible());
        QCOMPARE(aboutWindowCount(), 1);
        keeper.discard();
        // The first call has already dropped the window, so this one checks that discarding with
        // no window does no harm.
        keeper.discard();
    }

    void keeperDeletesItsWindow()
    {
        QPointer<AboutInfo> window;
        {
            AboutWindowKeeper keeper;
            keeper.show();
            window = keeper.window();
        }
        // No posted events are delivered between the keeper's end and this line, so its destructor
        // has to delete the window directly; a deleteLater() would not be enough.
        QVERIFY(!window);
    }

    void linksOpenInTheBrowser_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QUrl>("url");
        // The "&" is plain here, unlike in the label's HTML, because the browser receives the
        // decoded address.
        QTest::newRow("update page")
            << "labelMain"
            << QUrl(WebAddress + "update_view.php?software=artnetkelvane&currentversion=2.1.0.0");
        QTest::newRow("Qt") << "labelLibrary" << QUrl(QStringLiteral("https://www.qt.io/"));
    }

    void linksOpenInTheBrowser()
    {
        QFETCH(QString, label);
        QFETCH(QUrl, url);
        BrowserStandIn browser;
        AboutWindowKeeper keeper;
        keeper.show();
        // The search for the link needs a label that is laid out and takes mouse events, hence the
        // wait for the window to be on screen.
        QVERIFY(QTest::qWaitForWindowExposed(keeper.window()));
        QVERIFY(clickFirstLink(keeper.window()->findChild<QLabel *>(label)));
        QCOMPARE(browser.opened, QList<QUrl>{url});
    }

    void helpMessage()
    {
        QWidget window;
        QString sTitle;
        QString sText;
        QWidget *parent = nullptr;
        // showHelpMessage() blocks in the box's own event loop, so the inspection is queued
        // beforehand and runs inside that loop. The captured locals are still alive then, and they
        // carry the findings out to be compared once the box is closed.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            sTitle = box->windowTitle();
            sText = box->text();
            parent = box->parentWidget();
            QCOMPARE(box->buttons().size(), 1);
            // This ends the box's event loop; without it showHelpMessage() would not return.
            box->accept();
        });
        showHelpMessage(&window);
        QCOMPARE(sTitle, QStringLiteral("Help"));
        QCOMPARE(parent, &window);
        const QString sTarget = (WebAddress + "help.php?software=artnetkelvane&currentversion=2.1.0.0").toHtmlEscaped();
        QCOMPARE(sText, QStringLiteral("<b>Help</b><br>Please use the online help on the website:<br>"
                                       "<a href=\"%1\">%2</a>")
                            .arg(sTarget, WebAddress));
    }
};

QTEST_MAIN(TestAboutInfo)
#include "tst_aboutinfo.moc"
