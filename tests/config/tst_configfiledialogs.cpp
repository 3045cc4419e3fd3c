/*
 * Drives the export and import of show files through real modal dialogs, and calls the two
 * functions beneath them directly where a test needs a given path or loader. Because a modal
 * dialog blocks its caller, each test first arms whatever will answer it, then makes the call,
 * then checks the result, the message text and the files on disk. A recurring pattern is a
 * snapshot of the live show, and often of the settings store, taken before a call that must fail
 * and compared afterwards. Each test starts from a fresh store, scratch folder and show built in
 * init().
 */
#include "ConfigFileTestSupport.h"
#include "FileSizeLimit.h"
#include "ModalDialogs.h"
#include "StoreFixture.h"
#include "config/SettingsKeys.h"
#include "showfile/ConfigFile.h"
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

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Both strings stay empty when no box appears, so a missing message fails the comparison of the
// title.
struct SeenMessage
{
    QString sTitle;
    QString sText;
};

// Call this before the code that opens the box: that code does not return until the box is closed.
// The struct is filled through the pointer at that later moment, so it has to stay alive until
// then.
void closeMessage(SeenMessage *seen)
{
    whenShown<QMessageBox>([seen](QMessageBox *box) {
        seen->sTitle = box->windowTitle();
        seen->sText = box->text();
        box->button(QMessageBox::Ok)->click();
    });
}

// A QMap is ordered by key, so two snapshots compare equal whatever order the store lists its keys
// in.
QMap<QString, QVariant> storeContents(const QSettings &store)
{
    QMap<QString, QVariant> contents;
    for (const QString &key : store.allKeys())
        contents.insert(key, store.value(key));
    return contents;
}

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives a marker text, not empty bytes, so a vanished file cannot
    // pass for an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
}

// The first line of the refusal message. The reason for the refusal follows on a second line,
// which the caller checks separately.
QString notValidText(const QString &path)
{
    return QStringLiteral("Could not load file %1! It is not a valid Kelvane XML file (*.kvxml).").arg(path);
}

// A user who answers each file dialog and message box in turn: a name to
// type (empty: cancel) or, for a question, "yes" or "no". Records the
// questions asked.
class ScriptedUser
{
public:
    // The object has to exist before the blocking call and outlive the dialogs it answers, since
    // the callbacks hold its address. The connection itself ends with the timer, which is a
    // member.
    explicit ScriptedUser(QStringList answers) : answers(std::move(answers))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { act(); });
        timer.start(10);
    }
    // After the call, answers holds what was not used and questions what was asked, so a test can
    // check both.
    QStringList questions;
    QStringList answers;

private:
    void act()
    {
        // Looked up afresh at each tick, because a question on top of a file dialog becomes the
        // active modal window in its place.
        QWidget *window = QApplication::activeModalWidget();
        // With the script used up nothing more is answered, and a further dialog would stay open.
        // So each script needs an entry for every dialog, including the final cancel.
        if (!window || !window->isVisible() || window->property("answered").toBool() || answers.isEmpty())
            return;
        // The mark sits on the window, so later ticks pass over it while its answer is still on
        // the way. Without it one dialog would use up several answers.
        window->setProperty("answered", true);
        // Answered from the event loop, not from the timer: an answer that
        // opens the next question blocks until that one is answered too.
        QTimer::singleShot(0, window, [this, window, sAnswer = answers.takeFirst()] { answer(window, sAnswer); });
    }
    void answer(QWidget *window, const QString &answer)
    {
        if (auto *box = qobject_cast<QMessageBox *>(window)) {
            // Recorded before the click, because the click closes the box.
            questions.append(box->text());
            // The dialog that asked waits for a name again.
            if (QWidget *owner = box->parentWidget())
                owner->setProperty("answered", false);
            // Anything but "yes" counts as no.
            box->button(answer == QLatin1String("yes") ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (auto *dialog = qobject_cast<QFileDialog *>(window)) {
            // The object name of the name field in Qt's own file dialog. Without that field
            // nothing can be typed, so the dialog is cancelled and does not hang the test.
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (answer.isEmpty() || !edit) {
                dialog->reject();
                return;
            }
            // A widget receives the focus only in the active window, so the dialog is activated
            // first.
            QApplication::setActiveWindow(dialog);
            edit->setFocus();
            // The dialog may already show a proposed name; selecting it makes the typed one
            // replace it and not join it.
            edit->selectAll();
            QTest::keyClicks(edit, answer);
            QTest::keyClick(edit, Qt::Key_Return);
        }
    }
    QTimer timer;
};

} // namespace

// Qt Test runs init() and cleanup() around each test and around each row of a test with a _data()
// function, so rows share no show, store or scratch folder.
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
        // Defaults go in first, so that fields not set below have known values. Item 4 is the
        // highest place written, so the layout needs at least five places.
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
        // Written out as well as kept in memory, so the tests that compare the store start with a
        // filled one.
        WriteSettingStruct(record.get());
        playlist->writeSettings();
    }

private slots:
    void init()
    {
        // The order matters: the layout settles the count of places before the record is built,
        // and makeShow() comes last because it writes settings, which belong in this test's
        // temporary store.
        PlacesLayout::apply(PlacesLayout::DefaultPlaces, PlacesLayout::DefaultPerLine);
        temporaryStore = std::make_unique<TemporaryStore>();
        scratch = std::make_unique<QTemporaryDir>();
        makeShow();
    }
    void cleanup()
    {
        // The record is left alone here; makeShow() replaces it at the next init(). Resetting the
        // scratch folder deletes it with the files in it.
        playlist.reset();
        temporaryStore.reset();
        scratch.reset();
    }

    void exportAndImportThroughTheDialogs();
    void cancelledDialogsChangeNothing();
    void refusedImportChangesNothing_data();
    void refusedImportChangesNothing();
    void unreadableFileIsReported();
    void importSaysWhatItLeftOut();
    void unwritableFileIsReported();
    void exportReplacesALongerFileWhole();
    void exportThatCannotBeWrittenWholeKeepsTheOldFile_data();
    void exportThatCannotBeWrittenWholeKeepsTheOldFile();
    void failedExportRemembersNoFolder();
    void importOpensOnlyRegularFiles_data();
    void importOpensOnlyRegularFiles();
    void importWaitsWithTheEventsRunning();
    void importThatGetsNoAnswerIsReported();
    void exportAsksBeforeReplacing_data();
    void exportAsksBeforeReplacing();
};

void TestConfigFileDialogs::exportAndImportThroughTheDialogs()
{
    SettingsStore store;
    QVERIFY(QDir().mkpath(DefaultDocumentsFolder()));
    // The documents folder outlives a run: the file of an earlier run would
    // bring a question about replacing it.
    QFile::remove(DefaultDocumentsFolder() + QStringLiteral("first.kvxml"));
    SeenDialog seen;
    typeFileName(QStringLiteral("first"), &seen);
    // An export returns the path it wrote, or nothing. value_or() turns nothing into an empty
    // string, which then fails the comparison with a readable message.
    QCOMPARE(SettingsExport(nullptr, record.get(), playlist.get(), store).value_or(QString()),
             DefaultDocumentsFolder() + QStringLiteral("first.kvxml"));
    QCOMPARE(seen.sDirectory, DefaultDocumentsFolder());
    QCOMPARE(seen.sProposed, QStringLiteral("ArtnetKelvane.kvxml"));
    QVERIFY(QFile::exists(DefaultDocumentsFolder() + QStringLiteral("first.kvxml")));

    // A folder with a dot in its name: the file still gets its extension.
    const QString shows = folderPath() + QStringLiteral("/shows.2026/");
    QVERIFY(QDir().mkpath(shows));
    // The remembered folder is where the next dialog starts, so the bare name "concert" ends up in
    // it.
    SaveExportImportFolder(store, shows);
    typeFileName(QStringLiteral("concert"), &seen);
    QCOMPARE(SettingsExport(nullptr, record.get(), playlist.get(), store).value_or(QString()),
             shows + QStringLiteral("concert.kvxml"));
    QCOMPARE(seen.sDirectory, shows);
    QVERIFY(QFile::exists(shows + QStringLiteral("concert.kvxml")));
    SaveExportImportFolder(store, DefaultDocumentsFolder());

    // Taken before the live show is wiped below. With defaults and an empty, disabled playlist in
    // place, whatever matches afterwards must have come from the file.
    const QStringList exported = describeLive(*record, *playlist);
    SetDefaultSettingStruct(record.get());
    playlist->clearItems();
    playlist->bEnabled = false;

    SaveExportImportFolder(store, shows);
    typeFileName(QStringLiteral("concert.kvxml"), &seen);
    QCOMPARE(SettingsImport(nullptr, record.get(), playlist.get(), store).value_or(QString()),
             shows + QStringLiteral("concert.kvxml"));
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
    // The folder outlives the test and may hold files of other tests, so the list is compared with
    // its earlier self, not with an empty one.
    const QStringList documents = QDir(DefaultDocumentsFolder()).entryList(QDir::Files);

    // An empty name cancels the dialog. It is armed once for each call.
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
    QTest::addColumn<QString>("reason"); // a part of the line that says why
    // Each reason is only a fragment of the second message line. The one ending in "lol" leaves
    // its quote open, so it fits any entity whose name begins that way.
    const std::pair<const char *, const char *> fixtures[] = {
        {"truncated.kvxml", "not well-formed XML"},
        {"not_well_formed.kvxml", "not well-formed XML"},
        {"two_roots.kvxml", "not well-formed XML"},
        {"empty.kvxml", "not well-formed XML"},
        {"binary_junk.kvxml", "not well-formed XML"},
        {"wrong_root.kvxml", "not <ArtnetKelvaneConfig>"},
        {"wrong_root_version.kvxml", "reads version 1 only"},
        {"external_entity.kvxml", "the entity"},
        {"billion_laughs.kvxml", "the entity \"lol"},
        {"deep_nesting.kvxml", "nested deeper than 32 levels"},
        {"many_attributes.kvxml", "has more than 1000 attributes"},
        {"bad_osc_senders.kvxml", "<osc_item> has osc_allowed="},
    };
    for (const auto &[name, reason] : fixtures)
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(reason);
    // The empty file name tells the test to make the file itself.
    QTest::newRow("larger than 16 MiB") << QString() << "The file is larger than 16 MiB";
}

void TestConfigFileDialogs::refusedImportChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QString path = fixturePath(file);
    if (file.isEmpty()) {
        path = scratch->filePath(QStringLiteral("huge.kvxml"));
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused. The length is set
        // without writing any content, and the file is closed at the end of this block.
        QVERIFY(huge.resize(ConfigFileLimits::MaxFileBytes + 1));
    }
    SettingsStore store;
    // Only the bare file name is typed later, so the dialog has to start in the file's folder.
    // This is saved before the snapshot; saved after it, the change would look like one made by
    // the import.
    SaveExportImportFolder(store, QFileInfo(path).path());
    const QMap<QString, QVariant> stored = storeContents(store);
    const QStringList live = describeLive(*record, *playlist);

    SeenMessage message;
    typeFileName(QFileInfo(path).fileName());
    // Both answers are armed up front: the file dialog and then the message box open within the
    // same blocking call.
    closeMessage(&message);
    QVERIFY(!SettingsImport(nullptr, record.get(), playlist.get(), store));

    QCOMPARE(message.sTitle, QStringLiteral("XML-Error"));
    const QStringList lines = message.sText.split(QLatin1Char('\n'));
    // Exactly two lines: the fixed text with the absolute path, then the reason.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), notValidText(QFileInfo(path).absoluteFilePath()));
    QVERIFY2(lines.last().contains(reason), qPrintable(lines.last()));
    QCOMPARE(describeLive(*record, *playlist), live);
    QCOMPARE(storeContents(store), stored);
}

// A file of an installation with more places: the others are taken, and
// the user learns which were not.
void TestConfigFileDialogs::importSaysWhatItLeftOut()
{
    const QString path = scratch->filePath(QStringLiteral("larger.kvxml"));
    {
        // The braces close the file, which flushes its buffer, before the import reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE kelvane>\n<ArtnetKelvaneConfig version=\"1\">\n"
                   " <place_item version=\"1\" place_number=\"2\" start_hour=\"7\"/>\n"
                   " <place_item version=\"1\" place_number=\"40\" start_hour=\"8\"/>\n"
                   "</ArtnetKelvaneConfig>\n");
    }
    SeenMessage message;
    closeMessage(&message);
    // Leaving places out is not a failure: the import returns true although it shows a message.
    QVERIFY(ImportConfigFile(nullptr, path, *record, playlist.get()));
    QCOMPARE(message.sTitle, QStringLiteral("ArtnetKelvane"));
    // Of the file's places 2 and 40, only 40 is above 9, hence a count of 1 and a highest number
    // of 40.
    QCOMPARE(message.sText, QStringLiteral("Places of the file beyond the 9 of this installation were left out (1 of "
                                           "them, numbered up to 40): to take them, raise the count of places in the "
                                           "Settings window, restart and import the file again."));
    // The file counts places from 1 and the record from 0, so place 2 with start_hour 7 is item 1.
    QCOMPARE(record->stItems[1].StartHour, quint8(7));
}

void TestConfigFileDialogs::unreadableFileIsReported()
{
    // Nothing creates this file, so opening it must fail.
    const QString path = scratch->filePath(QStringLiteral("gone.kvxml"));
    const QStringList live = describeLive(*record, *playlist);
    SeenMessage message;
    closeMessage(&message);
    QVERIFY(!ImportConfigFile(nullptr, path, *record, playlist.get()));
    QCOMPARE(message.sTitle, QStringLiteral("ArtnetKelvane"));
    // The reason after the line break is not compared, only the fixed start and the closing full
    // stop.
    QVERIFY2(message.sText.startsWith(QStringLiteral("The file %1 could not be read!\n").arg(path)), qPrintable(message.sText));
    QVERIFY(message.sText.endsWith(QLatin1Char('.')));
    QCOMPARE(describeLive(*record, *playlist), live);
}

void TestConfigFileDialogs::unwritableFileIsReported()
{
    // A plain file stands where the path needs a folder. This fails for every account, whereas a
    // write-protected folder would not stop root.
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
    // Much longer than the new file, so writing over it without cutting it off would leave a tail
    // of x behind.
    old.write(QByteArray(200000, 'x'));
    old.close();

    QVERIFY(ExportConfigFile(nullptr, path, *record, playlist.get()));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QVERIFY(bytes.endsWith("</ArtnetKelvaneConfig>\n"));
    // Searches for three x in a row. A single x is normal in XML text, so only a run of them
    // points to the old content.
    QVERIFY(!bytes.contains('x' + QByteArray("xx")));
    // A temporary file left beside the target would show up here as a second name.
    QCOMPARE(QDir(folderPath()).entryList(QDir::Files), QStringList{QStringLiteral("show.kvxml")});
}

void TestConfigFileDialogs::exportThatCannotBeWrittenWholeKeepsTheOldFile_data()
{
    // Room on the disk, in eighths of the new file.
    QTest::addColumn<int>("eighths");
    QTest::newRow("no room at all") << 0;
    QTest::newRow("room for half") << 4;
    QTest::newRow("room for all but the end") << 7;
}

void TestConfigFileDialogs::exportThatCannotBeWrittenWholeKeepsTheOldFile()
{
    QFETCH(int, eighths);
    const QString path = scratch->filePath(QStringLiteral("show.kvxml"));
    const QByteArray old = "<!DOCTYPE kelvane>\n<ArtnetKelvaneConfig version=\"1\"/>\n";
    QFile oldFile(path);
    QVERIFY(oldFile.open(QIODevice::WriteOnly) && oldFile.write(old) == old.size());
    oldFile.close();
    // The new file's size is worked out with the same functions that build a config file, so the
    // limit follows the content. A size of 8000 bytes would give limits of 0, 4000 and 7000.
    const qint64 size = ConfigFileBytes(CreateConfigDocument(path, *record, playlist.get())).size();

    SeenMessage message;
    closeMessage(&message);
    bool bExported = true;
    {
        // The limit holds only within these braces, so the export runs under it and the checks
        // that follow do not.
        const FileSizeLimit full(rlim_t(size * eighths / 8));
        bExported = ExportConfigFile(nullptr, path, *record, playlist.get());
    }
    QVERIFY(!bExported);
    QCOMPARE(message.sTitle, QStringLiteral("ArtnetKelvane"));
    const QString prefix = QStringLiteral("The file %1 could not be written!\n").arg(path);
    // More than one character past the prefix means that some reason stands before the closing
    // full stop.
    QVERIFY2(message.sText.startsWith(prefix) && message.sText.size() > prefix.size() + 1 && message.sText.endsWith('.'),
             qPrintable(message.sText));
    QCOMPARE(fileBytes(path), old);
    // Hidden files are listed too, so a partial file under a name with a leading dot would also be
    // found.
    QCOMPARE(QDir(folderPath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("show.kvxml")});
}

void TestConfigFileDialogs::failedExportRemembersNoFolder()
{
    SettingsStore store;
    const QString key = QString::fromLatin1(SettingsKey::PathExportImport);
    // If no folder was ever saved this is an invalid QVariant, and the comparisons below then
    // require that it still is.
    const QVariant remembered = store.value(key);
    QVERIFY(QDir().mkpath(DefaultDocumentsFolder()));
    const QString full = folderPath() + QStringLiteral("/full/");
    QVERIFY(QDir().mkpath(full));

    // The full path leads to a folder other than the remembered one; otherwise a wrongly saved
    // folder could go unnoticed.
    typeFileName(full + QStringLiteral("concert.kvxml"));
    SeenMessage message;
    closeMessage(&message);
    bool bExported = true;
    {
        const FileSizeLimit noRoom(0);
        bExported = SettingsExport(nullptr, record.get(), playlist.get(), store).has_value();
    }
    QVERIFY(!bExported);
    QVERIFY2(message.sText.startsWith(QStringLiteral("The file %1 could not be written!").arg(full + "concert.kvxml")),
             qPrintable(message.sText));
    QCOMPARE(store.value(key), remembered);
    // A second store object reads the value too, so the check does not depend on the one the
    // export was given.
    QCOMPARE(SettingsStore().value(key), remembered);
    QVERIFY(QDir(full).isEmpty(QDir::Files | QDir::Hidden));
}

void TestConfigFileDialogs::importOpensOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // A writer waits at the other end with a sound file: opened, it would
    // import, where it must not even be opened.
    QTest::newRow("FIFO with a writer") << "fifo" << "It is not a regular file";
    // Any kind other than "fifo" and "folder" is used as the path itself. Reading this device
    // never reaches an end.
    QTest::newRow("device") << "/dev/zero" << "It is not a regular file";
    QTest::newRow("folder") << "folder" << "It is a folder, not a file";
}

void TestConfigFileDialogs::importOpensOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString path = kind;
    std::thread writer;
    if (kind == QLatin1String("fifo")) {
        path = scratch->filePath(QStringLiteral("show.kvxml"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        SettingStruct other;
        // One item for each place of the layout, so the file is a proper one and its content gives
        // no cause to refuse it.
        other.stItems.resize(size_t(iCountOfPlaces));
        const QByteArray sound = ConfigFileBytes(CreateConfigDocument(path, other, nullptr));
        // The thread gets its own copies of the name and the bytes. Opening a FIFO for writing
        // blocks until someone opens it for reading, so it waits inside open() until then.
        writer = std::thread([name = QFile::encodeName(path), sound] {
            const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0) {
                [[maybe_unused]] const ssize_t written = ::write(fd, sound.constData(), size_t(sound.size()));
                ::close(fd);
            }
        });
    } else if (kind == QLatin1String("folder")) {
        // The folder carries the right extension, so its name cannot be what the import objects
        // to.
        path = scratch->filePath(QStringLiteral("shows.kvxml"));
        QVERIFY(QDir().mkpath(path));
    }
    const QStringList live = describeLive(*record, *playlist);

    SeenMessage message;
    closeMessage(&message);
    // Kept in a variable and checked only after the join. A failing QVERIFY returns at once, and
    // destroying a thread that is still joinable ends the program.
    const bool bImported = ImportConfigFile(nullptr, path, *record, playlist.get());
    if (writer.joinable()) {
        // Lets the writer's open return, whether or not the import opened it.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // The reading end stays open until the writer is done, since writing to a FIFO that has no
        // reader raises SIGPIPE.
        writer.join();
        if (fd >= 0)
            ::close(fd);
    }
    QVERIFY(!bImported);
    QCOMPARE(message.sTitle, QStringLiteral("ArtnetKelvane"));
    QCOMPARE(message.sText, QStringLiteral("The file %1 could not be read!\n%2.").arg(path, reason));
    QCOMPARE(describeLive(*record, *playlist), live);
}

void TestConfigFileDialogs::importWaitsWithTheEventsRunning()
{
    // The load returns only once this thread has run an event sent from
    // the load's own thread, so it shows that the wait keeps the windows
    // going; a waiting thread that stood still would see no file at all.
    QObject receiver;
    // Atomic because this thread sets it while the loader's thread polls it.
    std::atomic<bool> bRan{false};
    const auto loader = [&receiver, &bRan] {
        // The receiver belongs to this thread, so the queued call runs only when this thread
        // processes events.
        QMetaObject::invokeMethod(&receiver, [&bRan] { bRan = true; }, Qt::QueuedConnection);
        // Waits 500 times 10 ms, so 5 s at most, which is below the 10000 ms the import allows.
        // The loader therefore reports its own error before the import gives up, and ends while
        // the locals it refers to still exist.
        for (int i = 0; i < 500 && !bRan; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ConfigFileLoad load;
        if (!bRan)
            load.sReadError = QStringLiteral("the waiting thread ran no events");
        // An empty sReadError stands for a successful read. The content needs an item for each
        // place before item 2 can be set.
        load.content.stSettings.stItems.resize(size_t(iCountOfPlaces));
        load.content.stSettings.stItems[2] = placeOf(6, 0, 0, 23, 59, 59, 0);
        return load;
    };
    // The loader supplies the content, so no file of this name has to exist.
    QVERIFY(ImportConfigFile(nullptr, QStringLiteral("show.kvxml"), *record, playlist.get(), loader, 10000));
    QCOMPARE(record->stItems[2].StartHour, quint8(6));
}

void TestConfigFileDialogs::importThatGetsNoAnswerIsReported()
{
    auto release = std::make_shared<std::promise<void>>();
    // A shared_future can be copied, so the lambda that captures it by value can be too, and the
    // loader depends on no local of this test.
    const std::shared_future<void> released = release->get_future().share();
    const QStringList live = describeLive(*record, *playlist);
    SeenMessage message;
    closeMessage(&message);
    const QString path = QStringLiteral("/net/hung/show.kvxml");
    const bool bImported = ImportConfigFile(
        nullptr, path, *record, playlist.get(),
        [released] {
            released.wait();
            return ConfigFileLoad{};
        },
        200);
    // Lets the loader finish. It comes before the checks because a failing one returns from the
    // test.
    release->set_value();
    QVERIFY(!bImported);
    QCOMPARE(message.sTitle, QStringLiteral("ArtnetKelvane"));
    // The wait of 200 ms is reported as 1 s, not as 0 s.
    QCOMPARE(message.sText, QStringLiteral("The file %1 could not be read!\nIt did not answer within 1 s.").arg(path));
    QCOMPARE(describeLive(*record, *playlist), live);
}

void TestConfigFileDialogs::exportAsksBeforeReplacing_data()
{
    // An empty string among the answers cancels the file dialog, and an empty otherFile means that
    // no second file is expected.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("exported");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("showReplaced");
    QTest::addColumn<QString>("otherFile");
    QTest::newRow("typed without extension, replace") << QStringList{"Show", "yes"} << true << 1 << true << QString();
    QTest::newRow("typed without extension, keep it, cancel")
        << QStringList{"Show", "no", ""} << false << 1 << false << QString();
    // After "no" the file dialog is open again and takes "Encore". No Encore.kvxml exists, so the
    // count stays at one question and Show.kvxml keeps its content.
    QTest::newRow("typed without extension, keep it, another name")
        << QStringList{"Show", "no", "Encore"} << true << 1 << false << "Encore.kvxml";
    // One question in all: a second one, asked after the dialog's own, would fail the count.
    QTest::newRow("typed with extension: the dialog asks once")
        << QStringList{"Show.kvxml", "yes"} << true << 1 << true << QString();
    QTest::newRow("typed with extension, keep it") << QStringList{"Show.kvxml", "no", ""} << false << 1 << false
                                                   << QString();
    QTest::newRow("a new name asks nothing") << QStringList{"Matinee"} << true << 0 << false << "Matinee.kvxml";
}

// An export must never replace a file without asking, whether the typed
// name had the extension or it was added.
void TestConfigFileDialogs::exportAsksBeforeReplacing()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, exported);
    QFETCH(int, questions);
    QFETCH(bool, showReplaced);
    QFETCH(QString, otherFile);
    const QString show = scratch->filePath(QStringLiteral("Show.kvxml"));
    {
        QFile old(show);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // A known text that is no config file, so any export over it changes the bytes.
        old.write("last night's show");
    }
    SettingsStore store;
    SaveExportImportFolder(store, scratch->path());

    ScriptedUser user(answers);
    QCOMPARE(SettingsExport(nullptr, record.get(), playlist.get(), store).has_value(), exported);
    // Answers left over mean that a dialog the script expected did not open.
    QVERIFY2(user.answers.isEmpty(), qPrintable(user.answers.join(QLatin1Char(','))));
    QCOMPARE(user.questions.size(), questions);
    for (const QString &question : user.questions)
        QVERIFY2(question.startsWith(QStringLiteral("Show.kvxml already exists.")), qPrintable(question));

    QFile written(show);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Any difference from the old text counts as replaced; the new content itself is not examined
    // here.
    QCOMPARE(written.readAll() != "last night's show", showReplaced);
    QStringList files{QStringLiteral("Show.kvxml")};
    if (!otherFile.isEmpty())
        files.prepend(otherFile);
    // Sorted to match the order of QDir::Name. The full list also shows that no file was written
    // under another name, such as one without its extension.
    files.sort();
    QCOMPARE(QDir(folderPath()).entryList(QDir::Files, QDir::Name), files);
}

// With Qt Widgets in use this creates a QApplication, which the dialogs need. The .moc file is
// included after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestConfigFileDialogs)
#include "tst_configfiledialogs.moc"
