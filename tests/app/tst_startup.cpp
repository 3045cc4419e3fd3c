#include "app/Kelvane.h"
#include "config/PlacesLayout.h"
#include "config/SettingsStore.h"
#include "StoreFixture.h"
#include "TestNetwork.h"
#include "app/Translation.h"
#include "app/core/WorkerThreads.h"

#include <QApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Every worker stops in its own thread; none may outlive its test.
        QVERIFY(WorkerThreads::waitForAll(10000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void withoutTranslationFileNothingIsInstalled()
    {
        QTemporaryDir emptyDir;
        QTranslator translator;
        // A language the program has no translation for, whatever the machine's.
        QVERIFY(!installTranslation(translator, emptyDir.path(), QLocale(QStringLiteral("xx_XX"))));
    }

    void windowHasTitleAndIcon()
    {
        TemporaryStore store;
        Kelvane window(silentTestNetwork());
        QCOMPARE(window.windowTitle(), QStringLiteral("ArtnetKelvane"));
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.windowIcon().availableSizes().value(0), QSize(128, 128));
    }

    // The destructor writes the frame rate read at start back while the store
    // holds the show it read; a show stored behind its back keeps its own.
    void destructorStoresTheFrameFormatReadAtStart()
    {
        TemporaryStore store;
        {
            Kelvane window(silentTestNetwork());
        }
        QCOMPARE(SettingsStore().value("FrameFormat"), QVariant(QStringLiteral("0")));
        {
            Kelvane window(silentTestNetwork());
            SettingsStore settings;
            settings.setValue("FrameFormat", 3); // changed behind the window's back
        }
        const SettingsStore settings;
        QCOMPARE(settings.value("FrameFormat").toInt(), 3);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
