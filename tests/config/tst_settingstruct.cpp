/*
 * Pins down how the settings record and the places layout travel to and from the store. Most tests
 * put values into a temporary store, fill a record with defaults, read the store over it and
 * compare; others write a record and look at the raw keys. Defaults have to come first, since an
 * absent key leaves the field as it was. Numbers and texts a user may have typed by hand are
 * covered too, with the clamping or cutting each of them gets. The layout lives in the globals
 * iCountOfPlaces, iPlacesPerLine and iCountOfLines, which are reset before each test.
 */
#include "base/PlaceCode.h"
#include "config/PlaceCheck.h"
#include "config/PlaceName.h"
#include "config/PlacesLayout.h"
#include "config/SettingStruct.h"
#include "config/SettingsStore.h"
#include "StoreFixture.h"

#include <QtTest>

#include <limits>
#include <map>
#include <memory>
#include <utility>

// Records are raw pointers from CreateSettingStruct, and a test hands each one back to
// DeleteSettingStruct. A failed QCOMPARE returns from the test at once, so the record of a failing
// test is not deleted.
class TestSettingStruct : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;

private slots:
    // Runs before each test function and again before each data row, so values stored by one row
    // are not there for the next.
    void init()
    {
        store = std::make_unique<TemporaryStore>();
        // The layout is global state that some tests change. Nine places, five per line, are what
        // the nine-item tables and the "of 9" rows below count on.
        PlacesLayout::apply(9, 5);
    }
    void cleanup() { store.reset(); }

    void storeIsOpenedUnderTheApplicationName()
    {
        const SettingsStore settings;
        QCOMPARE(settings.applicationName(), QStringLiteral("ArtnetKelvane"));
        QCOMPARE(settings.organizationName(), QStringLiteral("kelvane.example"));
        // The store opens in the platform's own format in the user's scope, and its file has to
        // lie below the temporary folder, so that a test run does not touch the user's real
        // settings.
        QCOMPARE(settings.format(), QSettings::NativeFormat);
        QCOMPARE(settings.scope(), QSettings::UserScope);
        QVERIFY(settings.fileName().startsWith(store->path()));
    }

    void emptyStoreGivesDefaultsWithEmptyInterface()
    {
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        // With no key present the read must leave the defaults alone: the end stays at 23:59:59
        // and does not fall to 0.
        ReadSettingStruct(record);
        QCOMPARE(int(record->stItems.size()), 9);
        for (const SettingStructItem &item : record->stItems) {
            QCOMPARE(item.StartHour, quint8(0));
            QCOMPARE(item.EndHour, quint8(23));
            QCOMPARE(item.EndMinute, quint8(59));
            QCOMPARE(item.EndSeconds, quint8(59));
            QCOMPARE(item.ExitsAtEnd, quint8(0));
        }
        QCOMPARE(record->bDmxInEnabled, quint8(0));
        QCOMPARE(record->iDmxInUniverse, 256);
        QCOMPARE(record->bArtnetProtocolOn, quint8(1));
        QCOMPARE(record->sArtnetInterfaceName, QString());
        DeleteSettingStruct(record);
        // DeleteSettingStruct takes the pointer by reference and sets it to null, so a second use
        // shows up at once.
        QVERIFY(record == nullptr);
    }

    // Checks both directions apart from each other. Comparing only the record read back would also
    // pass if writer and reader shared the same wrong key, so the raw keys are looked at in
    // between.
    void writeThenReadRoundTripsEveryKey()
    {
        SettingStruct *written = CreateSettingStruct();
        SetDefaultSettingStruct(written);
        for (int n = 0; n < 9; ++n) {
            SettingStructItem &item = written->stItems[size_t(n)];
            // Order: start hour, minute, seconds, end hour, minute, seconds, exit flag, name.
            // Place 8 gets 8, 9, 10, 18, 28, 38 and flag 0, all six times different, so two
            // swapped keys would show. The values only have to survive storage; they need not be a
            // sensible time span.
            item = {quint8(n), quint8(n + 1), quint8(n + 2), quint8(10 + n), quint8(20 + n), quint8(30 + n), quint8(n % 2), QString()};
        }
        // A dash and an umlaut outside ASCII, to see that the store keeps the text's encoding.
        written->stItems[3].sName = QStringLiteral("Akt 1 – Ouvertüre");
        written->iFrameFormat = 2;
        // This value and the next two differ from the defaults 0, 256 and 1, so a key that was not
        // written or not read cannot pass unnoticed.
        written->bDmxInEnabled = 1;
        written->iDmxInUniverse = 17;
        written->bArtnetProtocolOn = 0;
        written->sArtnetInterfaceName = QStringLiteral("192.168.1.0");
        written->stOsc = {true, 9001, QStringLiteral("10.0.0.0/8")};
        written->stMtc = {true, MtcOutputKind::Alsa, QStringLiteral("system:midi_playback_1, a2j:*"), QStringLiteral("20:0")};
        written->stLtc = {true, QStringLiteral("system:playback_1"), -24.5, 30};
        written->stArtnetTargets = {true, QStringLiteral("10.0.0.5, 10.0.0.6")};
        written->startSource = StartSource::LastRunning;
        WriteSettingStruct(written);

        {
            const SettingsStore settings;
            QCOMPARE(settings.value("start_hour_0").toInt(), 0);
            QCOMPARE(settings.value("start_minute_8").toInt(), 9);
            QCOMPARE(settings.value("start_seconds_8").toInt(), 10);
            QCOMPARE(settings.value("end_hour_8").toInt(), 18);
            QCOMPARE(settings.value("end_minute_8").toInt(), 28);
            QCOMPARE(settings.value("end_seconds_8").toInt(), 38);
            QCOMPARE(settings.value("exits_at_end_1").toInt(), 1);
            // Keys are numbered from 0, so nine places end at start_hour_8.
            QVERIFY(!settings.contains("start_hour_9"));
            QCOMPARE(settings.value("dmx_in_enabled").toInt(), 1);
            QCOMPARE(settings.value("dmx_in_universe").toInt(), 17);
            QCOMPARE(settings.value("artnet_protocol_on").toInt(), 0);
            QCOMPARE(settings.value("artnet_interface_name").toString(), QStringLiteral("192.168.1.0"));
            QCOMPARE(settings.value("osc_enabled").toBool(), true);
            QCOMPARE(settings.value("osc_port").toInt(), 9001);
            QCOMPARE(settings.value("osc_allowed").toString(), QStringLiteral("10.0.0.0/8"));
            QCOMPARE(settings.value("mtc_enabled").toBool(), true);
            // The kind of output is stored as a number, and Alsa is 1; changing that number would
            // alter the meaning of stores already written.
            QCOMPARE(settings.value("mtc_output").toInt(), 1);
            QCOMPARE(settings.value("mtc_jack_connections").toString(), QStringLiteral("system:midi_playback_1, a2j:*"));
            QCOMPARE(settings.value("mtc_alsa_destinations").toString(), QStringLiteral("20:0"));
            QCOMPARE(settings.value("ltc_enabled").toBool(), true);
            QCOMPARE(settings.value("ltc_jack_connections").toString(), QStringLiteral("system:playback_1"));
            QCOMPARE(settings.value("ltc_level_dbfs").toDouble(), -24.5);
            QCOMPARE(settings.value("ltc_rise_time_us").toDouble(), 30.0);
            QCOMPARE(settings.value("artnet_targets_on").toBool(), true);
            QCOMPARE(settings.value("artnet_targets").toString(), QStringLiteral("10.0.0.5, 10.0.0.6"));
            QCOMPARE(settings.value("place_name_3").toString(), QStringLiteral("Akt 1 – Ouvertüre"));
            // Places without a name leave no key.
            QVERIFY(!settings.contains("place_name_0"));
            QCOMPARE(settings.value("FrameFormat").toInt(), 2);
            // LastRunning is stored as 2, the same number the rows of sourceAtStartInTheStore_data
            // use.
            QCOMPARE(settings.value("start_source").toInt(), 2);
        }

        // A second record starting from defaults, so that what matches below can only have come
        // through the store.
        SettingStruct *read = CreateSettingStruct();
        SetDefaultSettingStruct(read);
        ReadSettingStruct(read);
        for (int n = 0; n < 9; ++n)
            QVERIFY(read->stItems[size_t(n)] == written->stItems[size_t(n)]);
        QCOMPARE(read->iFrameFormat, 2);
        QCOMPARE(read->bDmxInEnabled, quint8(1));
        QCOMPARE(read->iDmxInUniverse, 17);
        QCOMPARE(read->bArtnetProtocolOn, quint8(0));
        QCOMPARE(read->sArtnetInterfaceName, QStringLiteral("192.168.1.0"));
        QCOMPARE(read->stOsc, written->stOsc);
        QCOMPARE(read->stMtc, written->stMtc);
        QCOMPARE(read->stLtc, written->stLtc);
        QCOMPARE(read->stArtnetTargets, written->stArtnetTargets);
        QCOMPARE(int(read->startSource), int(StartSource::LastRunning));
        DeleteSettingStruct(written);
        DeleteSettingStruct(read);
    }

    // Validated like the OSC sender list; each target costs a datagram a frame.
    void artnetTargets_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QStringList>("addresses");
        using P = ArtnetTargetListStruct::Problem;
        // Switched off, the text is not judged at all: nonsense is no problem, and the list of
        // addresses is empty.
        QTest::newRow("off: broadcast") << false << "nonsense" << int(P::None) << "" << QStringList{};
        QTest::newRow("one") << true << "192.168.1.20" << int(P::None) << "" << QStringList{"192.168.1.20"};
        // Commas, semicolons, tabs and blanks all separate, also several in a row, and the order
        // of the entries is kept.
        QTest::newRow("separators") << true << " 10.0.0.5,10.0.0.6;\t10.0.0.7  2.255.255.255 " << int(P::None) << ""
                                    << QStringList{"10.0.0.5", "10.0.0.6", "10.0.0.7", "2.255.255.255"};
        QTest::newRow("each once") << true << "10.0.0.5 10.0.0.5" << int(P::None) << "" << QStringList{"10.0.0.5"};
        // A separator alone leaves no entry, and being switched on without a target is a problem
        // of its own.
        QTest::newRow("on, empty") << true << " , " << int(P::Empty) << "" << QStringList{};
        QTest::newRow("short form") << true << "10.0.0.5, 10.1" << int(P::BadEntry) << "10.1" << QStringList{};
        QTest::newRow("a subnet") << true << "10.0.0.0/8" << int(P::BadEntry) << "10.0.0.0/8" << QStringList{};
        QTest::newRow("a name") << true << "console" << int(P::BadEntry) << "console" << QStringList{};
        QTest::newRow("above 255") << true << "10.0.0.256" << int(P::BadEntry) << "10.0.0.256" << QStringList{};
        QTest::newRow("any") << true << "0.0.0.0" << int(P::BadEntry) << "0.0.0.0" << QStringList{};
        QTest::newRow("multicast") << true << "239.1.1.1" << int(P::BadEntry) << "239.1.1.1" << QStringList{};
        // Not 10.77.0.16, as an octal reading would have it.
        QTest::newRow("leading zero") << true << "10.77.0.5 10.77.0.020" << int(P::BadEntry) << "10.77.0.020"
                                      << QStringList{};
        QStringList many;
        for (int i = 1; i <= MaxArtnetTargets; ++i)
            many << QStringLiteral("10.0.1.%1").arg(i);
        QTest::newRow("the most") << true << many.join(' ') << int(P::None) << "" << many;
        // The extra address lies outside the 10.0.1 range, so it is no duplicate that would be
        // dropped before counting. Too many targets give none, not the first MaxArtnetTargets.
        QTest::newRow("one too many") << true << (many + QStringList{"10.0.2.1"}).join(' ') << int(P::TooMany) << ""
                                      << QStringList{};
    }
    void artnetTargets()
    {
        QFETCH(bool, on);
        QFETCH(QString, text);
        QFETCH(int, problem);
        QFETCH(QString, bad);
        QFETCH(QStringList, addresses);
        const ArtnetTargetListStruct list = effectiveArtnetTargets({on, text});
        QCOMPARE(int(list.problem), problem);
        QCOMPARE(list.sBadEntry, bad);
        // An error text is present exactly when there is a problem, so a caller may test either of
        // the two.
        QCOMPARE(list.sError.isEmpty(), problem == int(ArtnetTargetListStruct::Problem::None));
        QStringList got;
        for (const QHostAddress &address : list.stAddresses)
            got << address.toString();
        QCOMPARE(got, addresses);
    }

    // A name taken away leaves no key behind; a hand-edited one is read
    // as the editor would keep it.
    void placeNamesInTheStore()
    {
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        record->stItems[1].sName = QStringLiteral("Encore");
        WriteSettingStruct(record);
        record->stItems[1].sName.clear();
        // The second write finds place_name_1 from the first one. It must remove the key, not just
        // skip the empty name, or the old name would come back at the next read.
        WriteSettingStruct(record);
        QVERIFY(!SettingsStore().contains("place_name_1"));
        SettingsStore().setValue("place_name_4", QStringLiteral("  Act\n\n2 ") + QString(100, QLatin1Char('x')));
        ReadSettingStruct(record);
        // Outer blanks go and the two line ends become one blank, giving "Act 2 " with six
        // characters; of the 100 x's 34 remain to fill the 40.
        QCOMPARE(record->stItems[4].sName, (QStringLiteral("Act 2 ") + QString(100, QLatin1Char('x'))).left(40));
        DeleteSettingStruct(record);
    }

    // The show's frame rate: kept as stored, also where no button shows it;
    // absent, the field keeps what it had; the defaults are 24 fps.
    void frameFormatInTheStore_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("read");
        // An invalid QVariant means the key is not stored at all, and 3 is what the test puts into
        // the record before reading.
        QTest::newRow("absent") << QVariant() << 3;
        QTest::newRow("25 fps") << QVariant(1) << 1;
        QTest::newRow("no type") << QVariant(7) << 7;
        // The value does not fit an int and is clamped to 2147483647 instead of wrapping to some
        // other format.
        QTest::newRow("beyond 32 bits") << QVariant("99999999999") << std::numeric_limits<int>::max();
        // A key that is present but holds no number reads as 0, unlike an absent key, which keeps
        // the field's 3.
        QTest::newRow("not a number") << QVariant("abc") << 0;
    }
    void frameFormatInTheStore()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, read);
        if (stored.isValid())
            SettingsStore().setValue("FrameFormat", stored);
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        QCOMPARE(record->iFrameFormat, 0);
        // Neither the default 0 nor a value stored by a row, so the absent row can tell "left
        // alone" from "set to the default".
        record->iFrameFormat = 3;
        ReadSettingStruct(record);
        QCOMPARE(record->iFrameFormat, read);
        SettingStruct *copy = CreateSettingStruct();
        CopySettingStruct(copy, record);
        QCOMPARE(copy->iFrameFormat, read);
        DeleteSettingStruct(copy);
        DeleteSettingStruct(record);
    }

    // LTC's level and rise time as a hand-edited store may hold them: out of
    // range to the range's end, no number to what the record had.
    void ltcSignalInTheStore_data()
    {
        QTest::addColumn<QVariant>("level");
        QTest::addColumn<QVariant>("rise");
        QTest::addColumn<double>("readLevel");
        QTest::addColumn<double>("readRise");
        // -10 and 60 are what the test sets before reading, so they come back whenever the store
        // has nothing usable.
        QTest::newRow("absent") << QVariant() << QVariant() << -10.0 << 60.0;
        QTest::newRow("in range") << QVariant(-24.5) << QVariant(0) << -24.5 << 0.0;
        QTest::newRow("as text") << QVariant("-30") << QVariant("45.5") << -30.0 << 45.5;
        // The level's range ends at 0 and the rise time's at 200; the next row shows the lower
        // ends, -36 and 0.
        QTest::newRow("above the range") << QVariant(6) << QVariant(1000) << 0.0 << 200.0;
        QTest::newRow("below the range") << QVariant(-100) << QVariant(-3) << -36.0 << 0.0;
        // Qt converts the text "nan" to a double without reporting failure, so testing the
        // conversion alone is not enough; NaN has to be caught before clamping, as no comparison
        // with it is true.
        QTest::newRow("not a number") << QVariant("loud") << QVariant("nan") << -10.0 << 60.0;
    }
    void ltcSignalInTheStore()
    {
        QFETCH(QVariant, level);
        QFETCH(QVariant, rise);
        QFETCH(double, readLevel);
        QFETCH(double, readRise);
        // An invalid variant must not be stored: setValue would create the key, and the row is
        // about its absence.
        if (level.isValid())
            SettingsStore().setValue("ltc_level_dbfs", level);
        if (rise.isValid())
            SettingsStore().setValue("ltc_rise_time_us", rise);
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        record->stLtc.dLtcLevelDbfs = -10;
        record->stLtc.dLtcRiseTimeMicros = 60;
        ReadSettingStruct(record);
        QCOMPARE(record->stLtc.dLtcLevelDbfs, readLevel);
        QCOMPARE(record->stLtc.dLtcRiseTimeMicros, readRise);
        DeleteSettingStruct(record);
    }

    void placeNamesAreCleaned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("blanks only") << QStringLiteral(" \t ") << QString();
        QTest::newRow("as it is") << QStringLiteral("Act 1") << QStringLiteral("Act 1");
        // A run of blanks, tabs and line ends shrinks to one blank, and such characters at either
        // end vanish.
        QTest::newRow("line ends and tabs") << QStringLiteral(" Act\r\n\t1 ") << QStringLiteral("Act 1");
        QTest::newRow("control characters") << QStringLiteral("A\x01\x7f B") << QStringLiteral("A B");
        QTest::newRow("exactly 40") << QString(40, QLatin1Char('a')) << QString(40, QLatin1Char('a'));
        // The limit is 40 UTF-16 units, the length QString counts.
        QTest::newRow("41 cut") << QString(41, QLatin1Char('a')) << QString(40, QLatin1Char('a'));
        // A character outside the first plane is never cut in half.
        QTest::newRow("surrogate pair at the cut")
            << QString(39, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F3AD") << QString(39, QLatin1Char('a'));
        // 38 letters, a blank and a pair make 41 units. Dropping the pair leaves the blank at the
        // end, so blanks have to be trimmed after the cut as well; otherwise cleaning the result
        // again would change it.
        QTest::newRow("blank before a pair at the cut")
            << QString(38, QLatin1Char('a')) + QStringLiteral(" ") + QString::fromUcs4(U"\U0001F3AD")
            << QString(38, QLatin1Char('a'));
    }
    void placeNamesAreCleaned()
    {
        QFETCH(QString, name);
        QFETCH(QString, cleaned);
        QCOMPARE(PlaceName::cleaned(name), cleaned);
        // A name read back from the store or a file stays as it was.
        QCOMPARE(PlaceName::cleaned(cleaned), cleaned);
    }

    void placeProblems_data()
    {
        QTest::addColumn<QList<int>>("codes"); // start h m s, end h m s
        QTest::addColumn<int>("problem");
        using P = PlaceProblem;
        QTest::newRow("defaults") << QList<int>{0, 0, 0, 23, 59, 59} << int(P::None);
        QTest::newRow("one second apart") << QList<int>{10, 0, 0, 10, 0, 1} << int(P::None);
        // The start must lie strictly before the end, so a place of zero length is refused.
        QTest::newRow("equal") << QList<int>{10, 0, 0, 10, 0, 0} << int(P::StartNotBeforeEnd);
        QTest::newRow("start after end") << QList<int>{10, 0, 0, 9, 0, 0} << int(P::StartNotBeforeEnd);
        QTest::newRow("start at the default end") << QList<int>{23, 59, 59, 23, 59, 59} << int(P::StartNotBeforeEnd);
        // 24:00:00 is also not before 23:59:59. The range problem is the one reported, so the
        // ranges are checked before the order.
        QTest::newRow("start hour 24") << QList<int>{24, 0, 0, 23, 59, 59} << int(P::StartOutOfRange);
        QTest::newRow("end minute 60") << QList<int>{0, 0, 0, 23, 60, 0} << int(P::EndOutOfRange);
    }
    void placeProblems()
    {
        QFETCH(QList<int>, codes);
        QFETCH(int, problem);
        SettingStructItem item;
        item.StartHour = quint8(codes[0]);
        item.StartMinute = quint8(codes[1]);
        item.StartSeconds = quint8(codes[2]);
        item.EndHour = quint8(codes[3]);
        item.EndMinute = quint8(codes[4]);
        item.EndSeconds = quint8(codes[5]);
        QCOMPARE(int(placeProblem(item)), problem);
    }

    void storedValuesAreCutToTheirLowByte()
    {
        {
            SettingsStore settings;
            // 300 is 256 + 44, and 44 is what the hour becomes; it is neither clamped to 23 nor
            // replaced by the default.
            settings.setValue("start_hour_0", 300);
            settings.setValue("end_minute_2", "abc");
        }
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        ReadSettingStruct(record);
        QCOMPARE(record->stItems[0].StartHour, quint8(44));
        // Text without a number reads as 0, although the default was 59: a key that is present
        // replaces the default even when it is unusable.
        QCOMPARE(record->stItems[2].EndMinute, quint8(0));
        DeleteSettingStruct(record);
    }

    // Anything but the three choices starts nothing; what ran is kept as
    // the user counts places, and a place this run does not have is none.
    void sourceAtStartInTheStore_data()
    {
        QTest::addColumn<QString>("startSource");
        QTest::addColumn<QString>("running");
        QTest::addColumn<int>("place");
        // The null string marks an absent key. What ran last is stored as well, but without
        // start_source it is not used.
        QTest::newRow("absent") << QString() << "3" << int(PlaceCode::None);
        QTest::newRow("none") << "0" << "3" << int(PlaceCode::None);
        // The choice of system time does not look at what ran last.
        QTest::newRow("system time") << "1" << "3" << int(PlaceCode::SystemTime);
        // The store counts places from 1 and the program from 0, so a stored 3 means index 2.
        QTest::newRow("last: place 3") << "2" << "3" << 2;
        QTest::newRow("last: system time") << "2" << "0" << int(PlaceCode::SystemTime);
        QTest::newRow("last: nothing ran") << "2" << "-1" << int(PlaceCode::None);
        QTest::newRow("last: place 9 of 9") << "2" << "9" << 8;
        // Place 9, index 8, is the last one in the layout set by init; 10 would point past the
        // table, so it starts nothing.
        QTest::newRow("last: place 10 of 9") << "2" << "10" << int(PlaceCode::None);
        QTest::newRow("last: not a number") << "2" << "x" << int(PlaceCode::None);
        // The valid choices are 0, 1 and 2. Values just outside on both sides start nothing
        // instead of being clamped to the nearest choice.
        QTest::newRow("3") << "3" << "3" << int(PlaceCode::None);
        QTest::newRow("-1") << "-1" << "3" << int(PlaceCode::None);
    }
    void sourceAtStartInTheStore()
    {
        QFETCH(QString, startSource);
        QFETCH(QString, running);
        QFETCH(int, place);
        {
            SettingsStore settings;
            // isNull, not isEmpty: the null string alone stands for the absent key.
            if (!startSource.isNull())
                settings.setValue("start_source", startSource);
            settings.setValue("running_source", running);
        }
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        ReadSettingStruct(record);
        // What ran last is not part of the record. It is read from the store separately and joined
        // with the choice only here.
        QCOMPARE(StartPlace(record->startSource, ReadRunningSource(SettingsStore())), place);
        DeleteSettingStruct(record);
    }
    void runningSourceIsKeptAsTheUserCounts_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("stored");
        // Index plus one is stored, which leaves 0 free for the system time and -1 for nothing.
        QTest::newRow("none") << int(PlaceCode::None) << -1;
        QTest::newRow("system time") << int(PlaceCode::SystemTime) << 0;
        QTest::newRow("place 1") << 0 << 1;
        QTest::newRow("place 9") << 8 << 9;
    }
    void runningSourceIsKeptAsTheUserCounts()
    {
        QFETCH(int, place);
        QFETCH(int, stored);
        SettingsStore settings;
        WriteRunningSource(settings, place);
        QCOMPARE(settings.value("running_source").toInt(), stored);
        // Reading must undo the shift: index 8 is stored as 9 and comes back as 8.
        QCOMPARE(ReadRunningSource(settings), place);
    }

    // The store writes some flags as true/false and others as 1/0, and a
    // hand-edited file may hold either: every flag reads both the same way.
    void flagsReadAlikeForEveryKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("on");
        const char *const keys[] = {"exits_at_end_0", "dmx_in_enabled", "artnet_protocol_on", "artnet_targets_on",
                                    "osc_enabled",    "mtc_enabled",    "ltc_enabled"};
        const std::pair<const char *, bool> texts[] = {
            {"true", true}, {"false", false}, {"1", true}, {"0", false}, {"True", true}, {"FALSE", false}};
        // Seven keys times six texts give 42 rows, each named after the line it puts into the
        // file, such as osc_enabled=FALSE.
        for (const char *key : keys)
            for (const auto &[text, on] : texts)
                QTest::addRow("%s=%s", key, text) << QString::fromLatin1(key) << QString::fromLatin1(text) << on;
    }
    void flagsReadAlikeForEveryKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, on);
        const QString sFile = store->path() + QStringLiteral("/flags.ini");
        {
            // The line is written as plain text, as an editor would leave it, since setValue would
            // choose the spelling itself. The block closes the file before QSettings opens it.
            QFile file(sFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QStringLiteral("[General]\n%1=%2\n").arg(key, text).toLatin1());
        }
        const QSettings ini(sFile, QSettings::IniFormat);
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        ReadSettingStruct(ini, record);
        // Holds all seven flags under their keys, so one body serves all the rows; only the flag
        // of the current row is compared. A key missing here would make at() throw.
        const std::map<QString, bool> read = {
            {"exits_at_end_0", record->stItems[0].ExitsAtEnd != 0},
            {"dmx_in_enabled", record->bDmxInEnabled != 0},
            {"artnet_protocol_on", record->bArtnetProtocolOn != 0},
            {"artnet_targets_on", record->stArtnetTargets.bTargetsOn},
            {"osc_enabled", record->stOsc.bOscEnabled},
            {"mtc_enabled", record->stMtc.bMtcEnabled},
            {"ltc_enabled", record->stLtc.bLtcEnabled},
        };
        QCOMPARE(read.at(key), on);
        // A flag reads as 1 or 0, whatever the text was.
        QVERIFY(record->stItems[0].ExitsAtEnd <= 1 && record->bDmxInEnabled <= 1 && record->bArtnetProtocolOn <= 1);
        DeleteSettingStruct(record);
    }

    // Hand-edited stores hold any text. Read 32 bits wide these wrapped
    // (4294967306 became 10, -2147483648 overflowed once one was taken off
    // for the node); read wide they are clamped.
    void extremeStoredNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("universe");
        QTest::addColumn<int>("startHour");
        // The universe is clamped to 1 to 256. The last column shows the start hour's default 0,
        // as these rows do not store that key.
        QTest::newRow("universe lowest int") << "dmx_in_universe" << "-2147483648" << 1 << 0;
        QTest::newRow("universe 2^32 + 10") << "dmx_in_universe" << "4294967306" << 256 << 0;
        // Does not fit 64 bits either, so the conversion fails and yields 0, which is clamped to 1
        // just like the stored 0 two rows below.
        QTest::newRow("universe beyond 64 bits") << "dmx_in_universe" << "99999999999999999999" << 1 << 0;
        QTest::newRow("universe 70000") << "dmx_in_universe" << "70000" << 256 << 0;
        QTest::newRow("universe 0") << "dmx_in_universe" << "0" << 1 << 0;
        QTest::newRow("universe 17") << "dmx_in_universe" << "17" << 17 << 0;
        // Hours are cut to their low byte, not clamped: 2^32 is a multiple of 256, so 10 remains.
        // The universe stays at its default 256.
        QTest::newRow("start hour 2^32 + 10") << "start_hour_0" << "4294967306" << 256 << 10;
        // 2^40 is a multiple of 256 too; 300 remains, and 300 - 256 is 44.
        QTest::newRow("start hour 2^40 + 300") << "start_hour_0" << "1099511628076" << 256 << 44;
        QTest::newRow("start hour lowest int") << "start_hour_0" << "-2147483648" << 256 << 0;
    }
    void extremeStoredNumbers()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, universe);
        QFETCH(int, startHour);
        QSettings ini(store->path() + QStringLiteral("/extreme.ini"), QSettings::IniFormat);
        ini.setValue(key, text);
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        ReadSettingStruct(ini, record);
        QCOMPARE(record->iDmxInUniverse, universe);
        QCOMPARE(int(record->stItems[0].StartHour), startHour);
        DeleteSettingStruct(record);
    }

    void writeGoesToTheGivenStore()
    {
        QSettings ini(store->path() + QStringLiteral("/given.ini"), QSettings::IniFormat);
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        record->iDmxInUniverse = 12;
        // The overload with a store argument must use only that store. The application's own store
        // stays empty, as the check of allKeys below shows.
        WriteSettingStruct(ini, record);
        WritePlacesLayout(ini, 20, 6);
        QCOMPARE(ini.value("dmx_in_universe").toInt(), 12);
        QCOMPARE(ini.value("places_count").toInt(), 20);
        QVERIFY(SettingsStore().allKeys().isEmpty());
        // Clears the layout keys as well as those of the record.
        RemoveAllSettings(ini);
        QVERIFY(ini.allKeys().isEmpty());
        DeleteSettingStruct(record);
    }

    void placesLayout_data()
    {
        QTest::addColumn<QVariant>("storedCount");
        QTest::addColumn<QVariant>("storedPerLine");
        QTest::addColumn<int>("places");
        QTest::addColumn<int>("perLine");
        QTest::addColumn<int>("lines");
        // Columns: the stored count and places per line, then the values in use and the lines.
        // Nine places plus the button for place zero are 10 buttons, which fill two lines of 5.
        QTest::newRow("absent") << QVariant() << QVariant() << 9 << 5 << 2;
        QTest::newRow("count 3") << QVariant(3) << QVariant() << 9 << 5 << 2;
        // The count is clamped to 9 to 502. 502 places make 503 buttons, and 503 / 5 rounded up is
        // 101 lines.
        QTest::newRow("count 1000") << QVariant(1000) << QVariant() << 502 << 5 << 101;
        QTest::newRow("count abc") << QVariant("abc") << QVariant() << 9 << 5 << 2;
        QTest::newRow("per line 2") << QVariant() << QVariant(2) << 9 << 5 << 2;
        QTest::newRow("per line abc") << QVariant() << QVariant("x") << 9 << 5 << 2;
        // The tenth place makes 11 buttons, one more than two lines of 5 hold.
        QTest::newRow("10 at 5") << QVariant(10) << QVariant(5) << 10 << 5 << 3;
        // At least 5 places stand on a line, so the stored 4 becomes 5, and 13 buttons need three
        // lines.
        QTest::newRow("12 at 4") << QVariant(12) << QVariant(4) << 12 << 5 << 3;
        // 14 places make 15 buttons, which fill three lines exactly; one more place would start a
        // fourth.
        QTest::newRow("14 at 5") << QVariant(14) << QVariant(5) << 14 << 5 << 3;
        // A line may be far longer than the places there are: 600 is clamped to 502 and one line
        // is enough.
        QTest::newRow("per line 600") << QVariant(9) << QVariant(600) << 9 << 502 << 1;
        // 2^32 + 10 once wrapped to 10.
        QTest::newRow("count 2^32 + 10") << QVariant("4294967306") << QVariant() << 502 << 5 << 101;
        QTest::newRow("per line lowest int") << QVariant() << QVariant("-2147483648") << 9 << 5 << 2;
    }
    void placesLayout()
    {
        QFETCH(QVariant, storedCount);
        QFETCH(QVariant, storedPerLine);
        QFETCH(int, places);
        QFETCH(int, perLine);
        QFETCH(int, lines);
        {
            SettingsStore settings;
            if (storedCount.isValid())
                settings.setValue("places_count", storedCount);
            if (storedPerLine.isValid())
                settings.setValue("places_per_line", storedPerLine);
        }
        // Returns nothing; the result is in the three globals compared next.
        ReadPlacesLayout();
        QCOMPARE(iCountOfPlaces, places);
        QCOMPARE(iPlacesPerLine, perLine);
        QCOMPARE(iCountOfLines, lines);
    }

    void linesCountThePlaceZeroButton_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<int>("perLine");
        QTest::addColumn<int>("lines");
        QTest::newRow("9/5") << 9 << 5 << 2;
        QTest::newRow("10/5") << 10 << 5 << 3;
        QTest::newRow("12/4 clamps to 12/5") << 12 << 4 << 3;
    }
    void linesCountThePlaceZeroButton()
    {
        QFETCH(int, places);
        QFETCH(int, perLine);
        QFETCH(int, lines);
        // Goes straight to apply, without a store, and shows that the clamping happens there too:
        // 4 per line counts as 5.
        PlacesLayout::apply(places, perLine);
        QCOMPARE(iCountOfLines, lines);
    }

    void commandLineOverridesWithoutRewritingTheStore()
    {
        {
            SettingsStore settings;
            settings.setValue("places_count", 20);
            settings.setValue("places_per_line", 6);
        }
        // The arguments win over the stored 20 and 6, and they are clamped like stored values, so
        // 4 becomes 5.
        ReadPlacesLayout(12, 4);
        QCOMPARE(iCountOfPlaces, 12);
        QCOMPARE(iPlacesPerLine, 5);
        // An argument without a value falls back to the store: the count is 20 again, not the 12
        // left by the call before.
        ReadPlacesLayout(std::nullopt, 10);
        QCOMPARE(iCountOfPlaces, 20);
        QCOMPARE(iPlacesPerLine, 10);
        const SettingsStore settings;
        // Both keys still hold what was stored at the beginning; an override lasts for this run
        // only.
        QCOMPARE(settings.value("places_count").toInt(), 20);
        QCOMPARE(settings.value("places_per_line").toInt(), 6);
    }

    void writePlacesLayoutClampsAndLeavesTheRunningValues()
    {
        PlacesLayout::apply(20, 7);
        // Clamps before storing, 1000 to 502 and 2 to 5, but leaves the globals alone. Tables
        // sized by the running count therefore stay valid until the layout is read again.
        WritePlacesLayout(1000, 2);
        QCOMPARE(iCountOfPlaces, 20);
        QCOMPARE(iPlacesPerLine, 7);
        const SettingsStore settings;
        QCOMPARE(settings.value("places_count").toInt(), 502);
        QCOMPARE(settings.value("places_per_line").toInt(), 5);
    }

    void getItemOutsideTheTableLeavesTheDestination()
    {
        SettingStruct *record = CreateSettingStruct();
        SetDefaultSettingStruct(record);
        record->stItems[0].StartHour = 7;
        SettingStructItem item;
        // A marker that is neither the default 0 nor the 7 in the table, so an item that was
        // overwritten would show.
        item.StartHour = 42;
        GetItem(&item, -1, record);
        QCOMPARE(item.StartHour, quint8(42));
        // iCountOfPlaces is one past the last index, the nearest wrong value at the upper end.
        GetItem(&item, iCountOfPlaces, record);
        QCOMPARE(item.StartHour, quint8(42));
        GetItem(&item, 0, record);
        QCOMPARE(item.StartHour, quint8(7));
        // From here on null pointers are passed. There is nothing to compare; the calls only have
        // to return without touching memory.
        GetItem(&item, 0, nullptr);
        GetItem(nullptr, 0, record);
        SetDefaultSettingStruct(nullptr);
        CopySettingStruct(record, nullptr);
        ReadSettingStruct(nullptr);
        WriteSettingStruct(nullptr);
        DeleteSettingStruct(record);
    }

    void copyTakesEveryField()
    {
        SettingStruct *source = CreateSettingStruct();
        SetDefaultSettingStruct(source);
        // The last place of nine, so a copy that stopped short of the table's end would be
        // noticed.
        source->stItems[8] = {1, 2, 3, 4, 5, 6, 1, QStringLiteral("Finale")};
        source->iFrameFormat = 3;
        source->bDmxInEnabled = 1;
        source->iDmxInUniverse = 3;
        source->bArtnetProtocolOn = 0;
        source->sArtnetInterfaceName = QStringLiteral("10.0.0.0");
        source->stOsc = {true, 9001, QStringLiteral("10.0.0.5")};
        source->stMtc = {true, MtcOutputKind::Alsa, QStringLiteral("a:b"), QStringLiteral("20:0")};
        source->stLtc = {true, QStringLiteral("c:d"), -30, 10};
        source->startSource = StartSource::SystemTime;
        SettingStruct *copy = CreateSettingStruct();
        // The target starts with defaults, which differ from the source in the plain fields set
        // above, so equality below must come from the copy.
        SetDefaultSettingStruct(copy);
        CopySettingStruct(copy, source);
        QCOMPARE(copy->stItems[8].EndSeconds, quint8(6));
        QCOMPARE(copy->stItems[8].ExitsAtEnd, quint8(1));
        QCOMPARE(copy->bDmxInEnabled, quint8(1));
        QCOMPARE(copy->iDmxInUniverse, 3);
        QCOMPARE(copy->bArtnetProtocolOn, quint8(0));
        QCOMPARE(copy->sArtnetInterfaceName, QStringLiteral("10.0.0.0"));
        QCOMPARE(copy->stOsc, source->stOsc);
        QCOMPARE(copy->stItems[8].sName, QStringLiteral("Finale"));
        QCOMPARE(copy->iFrameFormat, 3);
        QCOMPARE(copy->stMtc, source->stMtc);
        QCOMPARE(copy->stLtc, source->stLtc);
        QCOMPARE(int(copy->startSource), int(StartSource::SystemTime));
        DeleteSettingStruct(source);
        DeleteSettingStruct(copy);
    }

    void removeAllSettingsRemovesKeysOfOtherParts()
    {
        {
            SettingsStore settings;
            // A mix of keys from the record, the layout and other parts of the program. Clearing
            // must work on the whole store and not go through the keys the record knows.
            for (const char *key : {"UseLcd", "FrameFormat", "UpdateCheckLast", "path_export_import",
                                    "playlist_count", "places_count", "start_hour_0"})
                settings.setValue(key, 1);
        }
        // Clears through WriteSettingsStore, so the removal takes the same way to disk as any
        // other change, and bWritten tells whether it arrived.
        QVERIFY(WriteSettingsStore([](QSettings &store) { RemoveAllSettings(store); }).bWritten);
        const SettingsStore settings;
        QVERIFY(settings.allKeys().isEmpty());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// class with Q_OBJECT is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestSettingStruct)
#include "tst_settingstruct.moc"
