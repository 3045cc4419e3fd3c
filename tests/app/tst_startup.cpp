#include "app/Kelvane.h"
#include "config/PlacesLayout.h"
#include "config/SettingsStore.h"
#include "StoreFixture.h"
#include "app/Translation.h"
#include "app/WorkerThreads.h"

#include <QApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (qgetenv("KELVANE_IN_NETNS") != "1" && QByteArray(QTest::currentTestFunction()) != "withoutTranslationFileTheBuiltInTextsStay")
            QSKIP("opens sockets: run inside scripts/netns.sh");
    }
    void cleanup()
    {
        // Every worker stops in its own thread; none may outlive its test.
        QVERIFY(WorkerThreads::waitForAll(10000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void withoutTranslationFileTheBuiltInTextsStay()
    {
        QTemporaryDir emptyDir;
        QTranslator translator;
        // A language the program has no translation for, whatever the machine's.
        QVERIFY(!installTranslation(translator, emptyDir.path(), QLocale(QStringLiteral("xx_XX"))));
        QCOMPARE(QCoreApplication::translate("Kelvane", "ArtnetKelvane"), QStringLiteral("ArtnetKelvane"));
    }

    void windowHasTitleAndIcon()
    {
        TemporaryStore store;
        Kelvane window;
        QCOMPARE(window.windowTitle(), QStringLiteral("ArtnetKelvane"));
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.windowIcon().availableSizes().value(0), QSize(128, 128));
    }

    void destructorStoresTheFrameFormatReadAtStart()
    {
        TemporaryStore store;
        {
            SettingsStore settings;
            settings.setValue("FrameFormat", 2);
        }
        {
            Kelvane window;
            SettingsStore settings;
            settings.setValue("FrameFormat", 3); // changed behind the window's back
        }
        const SettingsStore settings;
        QCOMPARE(settings.value("FrameFormat").toInt(), 2);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
