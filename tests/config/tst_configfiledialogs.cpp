#include "ConfigFileTestSupport.h"
#include "ModalDialogs.h"
#include "StoreFixture.h"
#include "showfile/ExportImportFolder.h"
#include "ui/ConfigFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

struct SeenMessage
{
    QString sTitle;
    QString sText;
};

void closeMessage(SeenMessage *seen)
{
    whenShown<QMessageBox>([seen](QMessageBox *box) {
        seen->sTitle = box->windowTitle();
        seen->sText = box->text();
        box->button(QMessageBox::Ok)->click();
    });
}

QMap<QString, QVariant> storeContents(const QSettings &store)
{
    QMap<QString, QVariant> contents;
    for (const QString &key : store.allKeys())
        contents.insert(key, store.value(key));
    return contents;
}

QString notValidText(const QString &path)
{
    return QStringLiteral("Could not load file %1! It is not a valid Kelvane XML file (*.kvxml).").arg(path);
}

} // namespace

class TestConfigFileDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> temporaryStore;
    std::unique_ptr<SettingStruct> record;
    std::unique_ptr<Playlist> playlist;
    std::unique_ptr<QTemporaryDir> scratch;
    QString folderPath() const { return scratch->path(); }

    // A show that differs from the defaults everywhere, stored as the main
    // window stores it.
    void makeShow()
    {
        record.reset(CreateSettingStruct());
        SetDefaultSettingStruct(record.get());
        record->stItems[0] = placeOf(8, 30, 0, 23, 59, 59, 1);
        record->stItems[4] = placeOf(19, 0, 0, 21, 30, 0, 0);
        record->bDmxInEnabled = 1;
        record->iDmxInUniverse = 3;
        record->bArtnetProtocolOn = 0;
        record->sArtnetInterfaceName = QStringLiteral("192.168.1.10");
        record->stOsc = {true, 9000, QStringLiteral("192.168.1.0/24")};
        playlist = std::make_unique<Playlist>(false);
        playlist->bEnabled = true;
        playlist->appendItem(playlistEntry(5, -1, -1, -1, 4, 19, 0));
        WriteSettingStruct(record.get());
        playlist->writeSettings();
    }

private slots:
    void init()
    {
        PlacesLayout::apply(PlacesLayout::DefaultPlaces, PlacesLayout::DefaultPerLine);
        temporaryStore = std::make_unique<TemporaryStore>();
        scratch = std::make_unique<QTemporaryDir>();
        makeShow();
    }
    void cleanup()
    {
        playlist.reset();
        temporaryStore.reset();
        scratch.reset();
    }

    void exportAndImportThroughTheDialogs();
    void cancelledDialogsChangeNothing();
    void refusedImportChangesNothing_data();
    void refusedImportChangesNothing();
    void unreadableFileIsReported();
    void unwritableFileIsReported();
    void exportReplacesALongerFileWhole();
};

void TestConfigFileDialogs::exportAndImportThroughTheDialogs()
{
    SettingsStore store;
    QVERIFY(QDir().mkpath(DefaultDocumentsFolder()));
    SeenDialog seen;
    typeFileName(QStringLiteral("first"), &seen);
    QVERIFY(SettingsExport(nullptr, record.get(), playlist.get(), store));
    QCOMPARE(seen.sDirectory, DefaultDocumentsFolder());
    QCOMPARE(seen.sProposed, QStringLiteral("ArtnetKelvane.kvxml"));
    QVERIFY(QFile::exists(DefaultDocumentsFolder() + QStringLiteral("first.kvxml")));

    // A folder with a dot in its name: the file still gets its extension.
    const QString shows = folderPath() + QStringLiteral("/shows.2026/");
    QVERIFY(QDir().mkpath(shows));
    SaveExportImportFolder(store, shows);
    typeFileName(QStringLiteral("concert"), &seen);
    QVERIFY(SettingsExport(nullptr, record.get(), playlist.get(), store));
    QCOMPARE(seen.sDirectory, shows);
    QVERIFY(QFile::exists(shows + QStringLiteral("concert.kvxml")));
    SaveExportImportFolder(store, DefaultDocumentsFolder());

    const QStringList exported = describeLive(*record, *playlist);
    SetDefaultSettingStruct(record.get());
    playlist->clearItems();
    playlist->bEnabled = false;

    SaveExportImportFolder(store, shows);
    typeFileName(QStringLiteral("concert.kvxml"), &seen);
    QVERIFY(SettingsImport(nullptr, record.get(), playlist.get(), store));
    QCOMPARE(seen.sDirectory, shows);
    QStringList expected = exported;
    expected.replaceInStrings(QStringLiteral("interface 192.168.1.10"), QStringLiteral("interface 255.255.255.255"));
    QCOMPARE(describeLive(*record, *playlist), expected);
}

void TestConfigFileDialogs::cancelledDialogsChangeNothing()
{
    SettingsStore store;
    const QMap<QString, QVariant> stored = storeContents(store);
    const QStringList live = describeLive(*record, *playlist);
    QVERIFY(QDir().mkpath(DefaultDocumentsFolder()));
    const QStringList documents = QDir(DefaultDocumentsFolder()).entryList(QDir::Files);

    typeFileName(QString());
    QVERIFY(!SettingsExport(nullptr, record.get(), playlist.get(), store));
    typeFileName(QString());
    QVERIFY(!SettingsImport(nullptr, record.get(), playlist.get(), store));

    QCOMPARE(describeLive(*record, *playlist), live);
    QCOMPARE(storeContents(store), stored);
    QCOMPARE(QDir(DefaultDocumentsFolder()).entryList(QDir::Files), documents);
}

void TestConfigFileDialogs::refusedImportChangesNothing_data()
{
    QTest::addColumn<QString>("file");
    for (const char *name : {"truncated.kvxml", "not_well_formed.kvxml", "two_roots.kvxml", "empty.kvxml",
                             "binary_junk.kvxml", "wrong_root.kvxml", "wrong_root_version.kvxml",
                             "external_entity.kvxml", "billion_laughs.kvxml", "deep_nesting.kvxml",
                             "many_attributes.kvxml", "bad_osc_senders.kvxml"})
        QTest::newRow(name) << QString::fromLatin1(name);
    QTest::newRow("larger than 16 MiB") << QString();
}

void TestConfigFileDialogs::refusedImportChangesNothing()
{
    QFETCH(QString, file);
    QString path = fixturePath(file);
    if (file.isEmpty()) {
        path = scratch->filePath(QStringLiteral("huge.kvxml"));
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(ConfigFileLimits::MaxFileBytes + 1));
    }
    SettingsStore store;
    SaveExportImportFolder(store, QFileInfo(path).path());
    const QMap<QString, QVariant> stored = storeContents(store);
    const QStringList live = describeLive(*record, *playlist);

    SeenMessage message;
    typeFileName(QFileInfo(path).fileName());
    closeMessage(&message);
    QVERIFY(!SettingsImport(nullptr, record.get(), playlist.get(), store));

    QCOMPARE(message.sTitle, QStringLiteral("XML-Error"));
    QCOMPARE(message.sText, notValidText(QFileInfo(path).absoluteFilePath()));
    QCOMPARE(describeLive(*record, *playlist), live);
    QCOMPARE(storeContents(store), stored);
}

void TestConfigFileDialogs::unreadableFileIsReported()
{
    const QString path = scratch->filePath(QStringLiteral("gone.kvxml"));
    const QStringList live = describeLive(*record, *playlist);
    SeenMessage message;
    closeMessage(&message);
    QVERIFY(!ImportConfigFile(nullptr, path, *record, playlist.get()));
    QCOMPARE(message.sTitle, QStringLiteral("ArtnetKelvane"));
    QVERIFY2(message.sText.startsWith(QStringLiteral("The file %1 could not be read!\n").arg(path)), qPrintable(message.sText));
    QVERIFY(message.sText.endsWith(QLatin1Char('.')));
    QCOMPARE(describeLive(*record, *playlist), live);
}

void TestConfigFileDialogs::unwritableFileIsReported()
{
    QFile blocker(scratch->filePath(QStringLiteral("not-a-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = blocker.fileName() + QStringLiteral("/show.kvxml");

    SeenMessage message;
    closeMessage(&message);
    QVERIFY(!ExportConfigFile(nullptr, path, *record, playlist.get()));
    QCOMPARE(message.sTitle, QStringLiteral("ArtnetKelvane"));
    QVERIFY2(message.sText.startsWith(QStringLiteral("The file %1 could not be written!\n").arg(path)),
             qPrintable(message.sText));
    QVERIFY(message.sText.endsWith(QLatin1Char('.')));
}

void TestConfigFileDialogs::exportReplacesALongerFileWhole()
{
    const QString path = scratch->filePath(QStringLiteral("show.kvxml"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(200000, 'x'));
    old.close();

    QVERIFY(ExportConfigFile(nullptr, path, *record, playlist.get()));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(bytes.endsWith("</ArtnetKelvaneConfig>\n"));
    QVERIFY(!bytes.contains('x' + QByteArray("xx")));
    QCOMPARE(QDir(folderPath()).entryList(QDir::Files), QStringList{QStringLiteral("show.kvxml")});
}

QTEST_MAIN(TestConfigFileDialogs)
#include "tst_configfiledialogs.moc"
