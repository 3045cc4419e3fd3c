/*
 * Tests writing, reading and applying the *.kvxml configuration file. CreateConfigDocument() makes
 * the text and ConfigFileBytes() the bytes; ParseConfigFile() fills a ConfigFileContent or returns
 * the problem, and ApplyConfigFileContent() carries parsed content into a live record and
 * playlist. The tests of single settings start from a live record with values unlike the defaults,
 * so that "left alone", "reset" and "taken" give different results. They skip the apply step when
 * a file is refused. The place count is shared by the whole process, so init() sets it anew before
 * each test row.
 */
#include "ConfigFileTestSupport.h"
#include "ManualClock.h"
#include "StoreFixture.h"
#include "showfile/ConfigFile.h"
#include "showfile/ConfigFileMessage.h"
#include "showfile/ConfigItems.h"
#include "showfile/ExportImportFolder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QDomDocument>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// addColumn() and QFETCH() pass values through Qt's meta-type system, so the enum has to be made
// known to it. The macro stands outside the unnamed namespace because it specialises a Qt
// template.
Q_DECLARE_METATYPE(ConfigFileProblem)

namespace {

// "tag a=1 b=2" for every child of the root, attributes sorted.
QStringList elementsOf(const QString &text)
{
    QDomDocument document;
    // Text that does not parse gives one telling entry instead of an empty list, which could be
    // mistaken for a document without children.
    if (!document.setContent(text))
        return {QStringLiteral("not parsed")};
    QStringList result;
    // Direct children of the root are visited in document order, so a comparison also checks the
    // order in which the elements are written. The root's own attributes, with date and time, stay
    // out of it.
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        QStringList attributes;
        const QDomNamedNodeMap map = e.attributes();
        for (int n = 0; n < map.count(); ++n)
            attributes << map.item(n).toAttr().name() + QLatin1Char('=') + map.item(n).toAttr().value();
        // QDomNamedNodeMap gives no dependable order, so the attributes are sorted before they are
        // joined; expected strings in the tables have to list them alphabetically as well.
        attributes.sort();
        result << (QStringList{e.tagName()} + attributes).join(QLatin1Char(' '));
    }
    return result;
}

// A place at its defaults is still written, but with version and number alone. Numbers start at 1,
// so place n stands at index n - 1, which the tables use to replace single places.
QStringList defaultPlaceElements(int count)
{
    QStringList result;
    for (int n = 1; n <= count; ++n)
        result << QStringLiteral("place_item place_number=%1 version=1").arg(n);
    return result;
}

QByteArray fileWith(const QString &children)
{
    return (QStringLiteral("<!DOCTYPE kelvane>\n<ArtnetKelvaneConfig version=\"1\">\n") + children
            + QStringLiteral("\n</ArtnetKelvaneConfig>\n"))
        .toUtf8();
}

// The unique_ptr takes over the record that CreateSettingStruct() returns, so a test may leave
// early through a failed check without leaking it. Call this after PlacesLayout::apply() when a
// test needs another place count.
std::unique_ptr<SettingStruct> defaultRecord()
{
    std::unique_ptr<SettingStruct> record(CreateSettingStruct());
    SetDefaultSettingStruct(record.get());
    return record;
}

// What describeContent() gives for a file that changes nothing: no place line, since the places
// are at their defaults, then DMX off on universe 256, Art-Net on and the playlist off without
// entries.
const QStringList defaultsOnly{QStringLiteral("dmx 0/256"), QStringLiteral("artnet 1"), QStringLiteral("playlist off")};

} // namespace

class TestConfigFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row of every test. Without it the 502 places that roundTrip() sets would
    // carry over into later tests, whose tables count on 9.
    void init() { PlacesLayout::apply(PlacesLayout::DefaultPlaces, PlacesLayout::DefaultPerLine); }
    // writesHeaderAndLayout() installs a clock that lives on its own stack. Taking it out here,
    // after the test has ended on whichever path, keeps Clock from holding a pointer to a
    // destroyed object.
    void cleanup() { Clock::install(nullptr); }

    void writesElementsWithoutDefaults_data();
    void writesElementsWithoutDefaults();
    void writesHeaderAndLayout();
    void nonAsciiFileNameIsWrittenAsCharacterReferences();
    void roundTrip_data();
    void roundTrip();
    void readsElements_data();
    void readsElements();
    void placeElement_data();
    void placeElement();
    void fixtures_data();
    void fixtures();
    void oscElement_data();
    void oscElement();
    void mtcElement_data();
    void mtcElement();
    void ltcElement_data();
    void ltcElement();
    void artnetTargetsElement_data();
    void artnetTargetsElement();
    void frameFormatElement_data();
    void frameFormatElement();
    void startElement_data();
    void startElement();
    void refusalSaysWhereAndWhy_data();
    void refusalSaysWhereAndWhy();
    void attributeGuardCountsTagsOnly_data();
    void attributeGuardCountsTagsOnly();
    void refusesOversizedFileUnread();
    void refusesTooManyPlaylistEntries();
    void refusesDeepNestingAndAttributeFloods();
    void appendsExtensionToFileNameOnly_data();
    void appendsExtensionToFileNameOnly();
    void exportImportFolder();
};

void TestConfigFile::writesElementsWithoutDefaults_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QStringList>("expected");

    // Always written: a file without them leaves those settings alone.
    const QString frame = QStringLiteral("frame_format_item version=1");
    const QString mtc = QStringLiteral("mtc_item version=1");
    const QString ltc = QStringLiteral("ltc_item version=1");
    const QString start = QStringLiteral("start_item version=1");
    // The order matters: targets, OSC, frame format, MIDI time code, LTC, start. Rows that change
    // one of these spell out the list again with the changed string in the same position, while
    // optional elements stand before it (Art-Net, DMX) or after it (playlist).
    const QStringList osc{QStringLiteral("artnet_targets version=1"), QStringLiteral("osc_item version=1"), frame, mtc, ltc, start};
    QTest::newRow("defaults: places with version and number only") << 0 << defaultPlaceElements(9) + osc;
    QStringList place = defaultPlaceElements(9);
    // Just what differs is written: the end at 23:59:59 and the start second 0 are defaults, so
    // start_hour=8, start_min=30 and close_at_end=1 are all that is added.
    place[0] = QStringLiteral("place_item close_at_end=1 place_number=1 start_hour=8 start_min=30 version=1");
    QTest::newRow("08:30:00 to 23:59:59 with exit") << 1 << place + osc;
    QTest::newRow("Art-Net off") << 2
                                 << defaultPlaceElements(9) + QStringList{QStringLiteral("protocol_artnet enable=0 version=1")} + osc;
    QTest::newRow("DMX on, universe 12") << 3
        << defaultPlaceElements(9) + QStringList{QStringLiteral("dmx_in_item dmx_in_enabled=1 dmx_in_universe=12 version=1")} + osc;
    // Attributes are left out one by one: with DMX off and universe 5 the element carries the
    // universe alone, and dmx_in_enabled is missing.
    QTest::newRow("DMX universe only") << 4
        << defaultPlaceElements(9) + QStringList{QStringLiteral("dmx_in_item dmx_in_universe=5 version=1")} + osc;
    QTest::newRow("playlist on: system time at 10:30")
        << 5 << defaultPlaceElements(9) + osc + QStringList{QStringLiteral("playlist enabled=1 version=1"),
                                                            QStringLiteral("playlist_item hour=10 minute=30 place=ST version=1")};
    // Entries are kept in the file even with the playlist off. Off is the default, so the playlist
    // element itself is missing and the entry has to be readable without it.
    QTest::newRow("playlist off: entries without the playlist element")
        << 6 << defaultPlaceElements(9) + osc + QStringList{QStringLiteral("playlist_item hour=10 minute=30 place=ST version=1")};
    QTest::newRow("OSC on, port 9000, one subnet")
        << 7 << defaultPlaceElements(9) + QStringList{QStringLiteral("artnet_targets version=1"), QStringLiteral(
                    "osc_item osc_allowed=192.168.1.0/24 osc_enabled=1 osc_port=9000 version=1"), frame, mtc, ltc, start};
    QTest::newRow("time code to two addresses")
        << 8 << defaultPlaceElements(9) + QStringList{QStringLiteral(
                    "artnet_targets addresses=10.0.0.5 10.0.0.6 enable=1 version=1"), QStringLiteral("osc_item version=1"), frame, mtc, ltc, start};
    // Addresses survive while targets are off, so going back to broadcast does not lose the list.
    // Off is the default, so no enable attribute is expected.
    QTest::newRow("a list kept while broadcasting")
        << 9 << defaultPlaceElements(9) + QStringList{QStringLiteral("artnet_targets addresses=10.0.0.5 version=1"),
                                                      QStringLiteral("osc_item version=1"), frame, mtc, ltc, start};
    QStringList named = defaultPlaceElements(9);
    named[1] = QStringLiteral("place_item name=Act 1 place_number=2 version=1");
    QTest::newRow("place 2 named") << 10 << named + osc;
    QTest::newRow("30 drop at start")
        << 11 << defaultPlaceElements(9) + QStringList{QStringLiteral("artnet_targets version=1"), QStringLiteral("osc_item version=1"),
                                                      QStringLiteral("frame_format_item frame_format=2 version=1"), mtc, ltc, start};
    // It runs at 24 fps, so the file says so.
    QTest::newRow("stored rate of no type") << 12 << defaultPlaceElements(9) + osc;
    // mtc_output=1 stands for ALSA. JACK is the default and is not written, as the next row shows
    // with mtc_jack_connections alone.
    QTest::newRow("MIDI time code on through ALSA")
        << 13 << defaultPlaceElements(9) + QStringList{QStringLiteral("artnet_targets version=1"), QStringLiteral("osc_item version=1"), frame,
                                                       QStringLiteral("mtc_item mtc_alsa_destinations=20:0 mtc_enabled=1 mtc_output=1 version=1"), ltc, start};
    QTest::newRow("MIDI time code off, JACK connections kept")
        << 14 << defaultPlaceElements(9) + QStringList{QStringLiteral("artnet_targets version=1"), QStringLiteral("osc_item version=1"), frame,
                                                       QStringLiteral("mtc_item mtc_jack_connections=a2j:*,system:midi_playback_1 version=1"), ltc, start};
    // Level and rise time are expected in plain decimal form with a point, -20.5 and 25, which is
    // the form that reading accepts.
    QTest::newRow("LTC on, level, rise time and connections")
        << 15 << defaultPlaceElements(9) + QStringList{QStringLiteral("artnet_targets version=1"), QStringLiteral("osc_item version=1"), frame, mtc,
                                                       QStringLiteral("ltc_item ltc_enabled=1 ltc_jack_connections=system:playback_1 ltc_level_dbfs=-20.5 ltc_rise_time_us=25 version=1"), start};
    QTest::newRow("what ran at quit starts")
        << 16 << defaultPlaceElements(9) + QStringList{QStringLiteral("artnet_targets version=1"), QStringLiteral("osc_item version=1"), frame, mtc,
                                                       ltc, QStringLiteral("start_item start_source=2 version=1")};
}

void TestConfigFile::writesElementsWithoutDefaults()
{
    QFETCH(int, change);
    QFETCH(QStringList, expected);
    const auto record = defaultRecord();
    Playlist playlist(false);
    // The number picks the one change made to a default record. Each has its row in the table
    // above, and 0 falls to the default branch and changes nothing. A new case needs its row, and
    // the other way round.
    switch (change) {
    case 1: record->stItems[0] = placeOf(8, 30, 0, 23, 59, 59, 1); break;
    case 2: record->bArtnetProtocolOn = 0; break;
    case 3: record->bDmxInEnabled = 1; record->iDmxInUniverse = 12; break;
    case 4: record->iDmxInUniverse = 5; break;
    // Falls through on purpose: the rows with the playlist on and off share one entry and differ
    // in bEnabled alone.
    case 5: playlist.bEnabled = true; Q_FALLTHROUGH();
    case 6: playlist.appendItem(playlistEntry(PlaylistPlace::SystemTime, -1, -1, -1, -1, 10, 30)); break;
    case 7: record->stOsc = {true, 9000, QStringLiteral("192.168.1.0/24")}; break;
    case 8: record->stArtnetTargets = {true, QStringLiteral("10.0.0.5 10.0.0.6")}; break;
    case 9: record->stArtnetTargets = {false, QStringLiteral("10.0.0.5")}; break;
    case 10: record->stItems[1].sName = QStringLiteral("Act 1"); break;
    case 11: record->iFrameFormat = 2; break;
    case 12: record->iFrameFormat = 7; break;
    case 13: record->stMtc = {true, MtcOutputKind::Alsa, QString(), QStringLiteral("20:0")}; break;
    case 14: record->stMtc.sMtcJackConnections = QStringLiteral("a2j:*,system:midi_playback_1"); break;
    case 15: record->stLtc = {true, QStringLiteral("system:playback_1"), -20.5, 25}; break;
    case 16: record->startSource = StartSource::LastRunning; break;
    default: break;
    }
    QCOMPARE(elementsOf(CreateConfigDocument(QStringLiteral("/tmp/a.kvxml"), *record, &playlist)), expected);
}

void TestConfigFile::writesHeaderAndLayout()
{
    // The root carries the date and time of writing, so the clock is fixed. The time 9:05:07 also
    // shows that hour, minute and second are padded to two digits.
    ManualClock clock(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)));
    Clock::install(&clock);
    const auto record = defaultRecord();
    // The folder has a dot in its name and the playlist is null: the name attribute must hold the
    // file name alone, and a document can be written without a playlist.
    const QString text = CreateConfigDocument(QStringLiteral("/home/tech/show.2026/Concert.kvxml"), *record, nullptr);

    QVERIFY2(text.startsWith(QStringLiteral("<!DOCTYPE kelvane>\n<ArtnetKelvaneConfig ")), qPrintable(text.left(80)));
    // The text must hold no XML declaration, and children are indented by one space. Both are
    // checked on the text itself, because a parsed document no longer shows them.
    QVERIFY(!text.contains(QStringLiteral("<?xml")));
    QVERIFY(text.contains(QStringLiteral("\n <place_item ")));
    QDomDocument document;
    QVERIFY(document.setContent(text));
    QCOMPARE(document.doctype().name(), QStringLiteral("kelvane"));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("ArtnetKelvaneConfig"));
    QCOMPARE(root.attributes().count(), 6);
    QCOMPARE(root.attribute(QStringLiteral("name")), QStringLiteral("Concert.kvxml"));
    QCOMPARE(root.attribute(QStringLiteral("author")), QStringLiteral("ArtnetKelvane"));
    QCOMPARE(root.attribute(QStringLiteral("version")), QStringLiteral("1"));
    QCOMPARE(root.attribute(QStringLiteral("software_version")), QStringLiteral("2.1.0.0"));
    QCOMPARE(root.attribute(QStringLiteral("date")), QStringLiteral("2026/12/15"));
    QCOMPARE(root.attribute(QStringLiteral("time")), QStringLiteral("09:05:07"));
}

void TestConfigFile::nonAsciiFileNameIsWrittenAsCharacterReferences()
{
    const auto record = defaultRecord();
    // The last character before the extension lies outside the 16-bit range and takes two QChars,
    // a surrogate pair. It must come out as one reference to 1F3AD, because XML does not allow a
    // reference to one half of a pair.
    const QString name = QStringLiteral("Gr\u00f6\u00dfe B\u00fchne \U0001F3AD.kvxml");
    const QByteArray bytes = ConfigFileBytes(CreateConfigDocument(QStringLiteral("/tmp/") + name, *record, nullptr));
    // The cast is needed: where char is signed, a byte such as 0xC3 is negative and would pass a
    // plain comparison with 0x80.
    for (const char c : bytes)
        QVERIFY2(uchar(c) < 0x80, "only ASCII in the file");
    QVERIFY(bytes.contains("Gr&#xF6;&#xDF;e B&#xFC;hne &#x1F3AD;.kvxml"));
    // Reading the bytes back proves that the references stand for the same name, and that
    // ParseConfigFile() accepts them too.
    QDomDocument document;
    QVERIFY(document.setContent(bytes));
    QCOMPARE(document.documentElement().attribute(QStringLiteral("name")), name);
    ConfigFileContent content;
    QCOMPARE(ParseConfigFile(bytes, content), ConfigFileProblem::None);
}

void TestConfigFile::roundTrip_data()
{
    QTest::addColumn<int>("places");
    // Picks what roundTrip() sets in the source record and playlist; variant 0 matches none of the
    // branches there and leaves both at their defaults.
    QTest::addColumn<int>("variant");
    QTest::newRow("defaults") << 9 << 0;
    QTest::newRow("places, DMX, Art-Net off, OSC on, playlist on") << 9 << 1;
    QTest::newRow("playlist off with entries, Art-Net on, DMX universe only, OSC port only") << 9 << 2;
    // Place numbers 256, 300 and 502 do not fit in one byte, so this row fails if a number is cut
    // on the way out or in: 300 would turn into 44.
    QTest::newRow("502 places, playlist starts place 300 and the last") << 502 << 3;
}

void TestConfigFile::roundTrip()
{
    QFETCH(int, places);
    QFETCH(int, variant);
    // Comes before the records are made: variant 3 writes to stItems[501], which needs a record of
    // 502 places.
    PlacesLayout::apply(places, PlacesLayout::DefaultPerLine);
    const auto source = defaultRecord();
    Playlist sourcePlaylist(false);
    source->sArtnetInterfaceName = QStringLiteral("192.168.1.10");
    if (variant == 1) {
        source->stItems[0] = placeOf(8, 30, 0, 23, 59, 59, 1);
        source->stItems[1] = placeOf(20, 0, 5, 21, 15, 0, 0);
        // An end flag of 255 is no plain yes or no, yet it has to come back as 255 and not as 1.
        source->stItems[8] = placeOf(0, 0, 1, 0, 0, 2, 255);
        source->bDmxInEnabled = 1;
        source->iDmxInUniverse = 12;
        source->bArtnetProtocolOn = 0;
        // The tab and the line break test how attribute values are written: an XML parser turns
        // literal ones into spaces, so they come back unchanged only when they were written as
        // character references.
        source->stOsc = {true, 9001, QStringLiteral("192.168.1.0/24,\t10.0.0.5\n127.0.0.1")};
        source->stItems[1].sName = QStringLiteral("Akt 2 \"Finale\" <& Zugabe>");
        source->iFrameFormat = 3;
        source->stMtc = {true, MtcOutputKind::Alsa, QStringLiteral("system:midi_playback_*,\n\"x\" & <y>"),
                         QStringLiteral("USB MIDI Interface:0, 24:1")};
        source->stLtc = {true, QStringLiteral("system:playback_*, \"x\" & <y>"), -33.5, 0};
        source->startSource = StartSource::LastRunning;
        sourcePlaylist.bEnabled = true;
        sourcePlaylist.appendItem(playlistEntry(2, 2026, 12, 31, -1, 23, 59));
        sourcePlaylist.appendItem(playlistEntry(PlaylistPlace::SystemTime, -1, -1, -1, 6, 10, 30));
        sourcePlaylist.appendItem(playlistEntry(PlaylistPlace::Exit, -1, -1, -1, -1, 2, 0));
        // An entry with nothing set must survive as well, since it takes up a position in the
        // playlist.
        sourcePlaylist.appendItem(playlistEntry(PlaylistPlace::NotSet, -1, -1, -1, -1, -1, -1));
    } else if (variant == 2) {
        // Universe 1 with DMX still off: the lowest universe has to come back although the switch
        // beside it is at its default.
        source->iDmxInUniverse = 1;
        source->stOsc.iOscPort = 65535;
        sourcePlaylist.appendItem(playlistEntry(9, -1, 7, -1, -1, 12, 0));
    } else if (variant == 3) {
        source->stItems[299] = placeOf(1, 2, 3, 4, 5, 6, 1);
        source->stItems[501] = placeOf(0, 0, 0, 0, 0, 10, 0);
        source->stItems[501].sName = QStringLiteral("Gro\u00dfe B\u00fchne \U0001F3AD");
        source->iFrameFormat = 1;
        sourcePlaylist.bEnabled = true;
        sourcePlaylist.appendItem(playlistEntry(300, -1, -1, -1, -1, 19, 30));
        sourcePlaylist.appendItem(playlistEntry(256, -1, -1, -1, -1, 19, 45));
        sourcePlaylist.appendItem(playlistEntry(502, -1, -1, -1, -1, 20, 0));
    }

    const QByteArray bytes = ConfigFileBytes(CreateConfigDocument(QStringLiteral("/tmp/x.kvxml"), *source, &sourcePlaylist));
    ConfigFileContent content;
    QCOMPARE(ParseConfigFile(bytes, content), ConfigFileProblem::None);

    // The live side starts with something else everywhere.
    const auto live = defaultRecord();
    for (SettingStructItem &item : live->stItems)
        item = placeOf(1, 1, 1, 2, 2, 2, 1);
    live->bDmxInEnabled = 1;
    live->iDmxInUniverse = 99;
    live->bArtnetProtocolOn = 0;
    live->sArtnetInterfaceName = QStringLiteral("10.20.30.40");
    live->stOsc = {true, 7000, QStringLiteral("10.1.1.1")};
    live->iFrameFormat = 2;
    live->stMtc = {true, MtcOutputKind::Jack, QStringLiteral("live:in"), QStringLiteral("live:0")};
    live->stLtc = {true, QStringLiteral("live:ltc"), -6, 80};
    live->startSource = StartSource::SystemTime;
    Playlist livePlaylist(false);
    // The opposite of the source in every variant, so the switch has to be carried over each time.
    // The leftover entry for place 5 must disappear, because importing replaces the list instead
    // of adding to it.
    livePlaylist.bEnabled = !sourcePlaylist.bEnabled;
    livePlaylist.appendItem(playlistEntry(5, -1, -1, -1, -1, 1, 1));
    ApplyConfigFileContent(content, *live, &livePlaylist);

    source->sArtnetInterfaceName = QStringLiteral("255.255.255.255");
    QCOMPARE(describeLive(*live, livePlaylist), describeLive(*source, sourcePlaylist));
    for (size_t n = 0; n < source->stItems.size(); ++n)
        QCOMPARE(live->stItems[n].sName, source->stItems[n].sName);
}

void TestConfigFile::readsElements_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<QStringList>("expected");

    const QStringList d = defaultsOnly;
    // describeRecord() puts place lines first, so an expected place goes in front of the defaults.
    const auto with = [](const QString &line) { return QStringList{line} + defaultsOnly; };
    QTest::newRow("nothing known: full reset") << QStringLiteral("<other/>") << d;
    // Number 10 is a valid place number, but the test runs with 9 places, so the file is accepted
    // and the place has no effect. placeElement() checks the note that goes with it.
    QTest::newRow("place beyond the running count left out")
        << QStringLiteral(R"(<place_item version="1" place_number="10" start_hour="8"/>)") << d;
    QTest::newRow("file of 20 places: 1 to 9 taken")
        << QStringLiteral(R"(<place_item version="1" place_number="9" start_hour="9"/><place_item version="1" place_number="20" start_hour="20"/>)")
        << with(QStringLiteral("p9 9:0:0-23:59:59 x0"));
    QTest::newRow("place version 2 ignored")
        << QStringLiteral(R"(<place_item version="2" place_number="1" start_hour="8"/>)") << d;
    QTest::newRow("place without version ignored")
        << QStringLiteral(R"(<place_item place_number="1" start_hour="8"/>)") << d;
    // end_hour is missing on purpose and comes out as 23, its default, beside the values that are
    // written.
    QTest::newRow("the highest values")
        << QStringLiteral(R"(<place_item version="1" place_number="1" start_hour="23" start_min="59" start_sec="58" end_min="59" end_sec="59" close_at_end="1"/>)")
        << with(QStringLiteral("p1 23:59:58-23:59:59 x1"));
    QTest::newRow("the later of two places wins")
        << QStringLiteral(R"(<place_item version="1" place_number="2" start_hour="1"/><place_item version="1" place_number="2" start_hour="2"/>)")
        << with(QStringLiteral("p2 2:0:0-23:59:59 x0"));
    QTest::newRow("DMX element without values: off on 256")
        << QStringLiteral(R"(<dmx_in_item version="1"/>)") << d;
    // Adds one row per value, with DMX on so that the expected line differs from the default even
    // where the universe ends at 256.
    const auto universe = [](const char *value, int expected) {
        QTest::addRow("DMX universe %s", value)
            << QStringLiteral(R"(<dmx_in_item version="1" dmx_in_enabled="1" dmx_in_universe="%1"/>)").arg(value)
            << QStringList{QStringLiteral("dmx 1/%1").arg(expected), QStringLiteral("artnet 1"),
                           QStringLiteral("playlist off")};
    };
    // In range it is taken; beyond, clamped to 1 .. 256 as the store does;
    // negative or not a 32-bit number, the default as for every attribute.
    universe("1", 1);
    universe("256", 256);
    // 0 and -1 part ways: 0 is a usable number below the range and becomes 1, whereas -1 counts as
    // unusable and gives the default 256. For numbers beyond 32 bits the default and the clamped
    // value are the same.
    universe("0", 1);
    universe("257", 256);
    universe("70000", 256);
    universe("2147483647", 256);
    universe("2147483648", 256);
    universe("99999999999", 256);
    universe("-1", 256);
    universe("-2147483648", 256);
    universe("-2147483649", 256);
    QTest::newRow("Art-Net off") << QStringLiteral(R"(<protocol_artnet version="1" enable="0"/>)")
                                 << QStringList{QStringLiteral("dmx 0/256"), QStringLiteral("artnet 0"), QStringLiteral("playlist off")};
    QTest::newRow("Art-Net element without enable: on")
        << QStringLiteral(R"(<protocol_artnet version="1"/>)") << d;
    // Each playlist_item here yields an entry, whatever its content, so the later ones keep their
    // positions. "st" is read as ST, places 0 and x1 as not set, and month 13 is taken as it
    // stands. The entry of version 2 comes out with all fields unset, its hour 4 ignored.
    QTest::newRow("playlist entries: lower-case st, place 0, not a number, month 13, version 2")
        << QStringLiteral(R"(<playlist version="1"/><playlist_item version="1" place="st" hour="10"/>)"
                          R"(<playlist_item version="1" place="0"/><playlist_item version="1" place="x1" month="13"/>)"
                          R"(<playlist_item version="2" place="03" hour="4"/>)")
        << QStringList{QStringLiteral("dmx 0/256"), QStringLiteral("artnet 1"), QStringLiteral("playlist off"),
                       QStringLiteral("ST -1/-1/-1 wd-1 10:-1"), QStringLiteral("-- -1/-1/-1 wd-1 -1:-1"),
                       QStringLiteral("-- -1/13/-1 wd-1 -1:-1"), QStringLiteral("-- -1/-1/-1 wd-1 -1:-1")};
    // An entry need not be complete: minute 5 without an hour is read as it stands, and the hour
    // stays -1.
    QTest::newRow("playlist on")
        << QStringLiteral(R"(<playlist version="1" enabled="1"/><playlist_item version="1" place="EX" minute="5"/>)")
        << QStringList{QStringLiteral("dmx 0/256"), QStringLiteral("artnet 1"), QStringLiteral("playlist on"),
                       QStringLiteral("EX -1/-1/-1 wd-1 -1:5")};
    // Place 4 sits inside place 3 and is not taken, since elements count as places only directly
    // below the root.
    QTest::newRow("text, comments and children of known elements are skipped")
        << QStringLiteral(R"(text<!-- note --><place_item version="1" place_number="3" end_hour="22"><place_item version="1" place_number="4" start_hour="1"/></place_item>)")
        << with(QStringLiteral("p3 0:0:0-22:59:59 x0"));
}

void TestConfigFile::readsElements()
{
    QFETCH(QString, children);
    QFETCH(QStringList, expected);
    ConfigFileContent content;
    // QCOMPARE returns from the test when it fails, so the content is described only after a
    // successful parse.
    QCOMPARE(ParseConfigFile(fileWith(children), content), ConfigFileProblem::None);
    QCOMPARE(describeContent(content), expected);
}

// A place's times are what the show runs on: taken as written or refused,
// never read as another time. Places beyond this installation's count are
// left out, and the user is told.
void TestConfigFile::placeElement_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<ConfigFileProblem>("problem");
    QTest::addColumn<QString>("expected"); // place 1 as taken, the notes, or "refused"

    using P = ConfigFileProblem;
    const auto place = [](const char *attributes) {
        return QStringLiteral(R"(<place_item version="1" %1/>)").arg(QLatin1String(attributes));
    };
    // Times not named keep their defaults: with start_hour 8 and end_sec 30 the end becomes
    // 23:59:30.
    QTest::newRow("taken") << place(R"(place_number="1" start_hour="8" end_sec="30")") << P::None
                           << "p1 8:0:0-23:59:30 x0";
    QTest::newRow("end flag as a byte of the store")
        << place(R"(place_number="1" close_at_end="255")") << P::None << "p1 0:0:0-23:59:59 x255";
    // Some of these would turn into a valid time under a careless conversion: 264 is 8 when cut to
    // a byte, and 8.5 could be read as 8. An empty text is refused too, whereas a missing
    // attribute gives the default. 503 is the first number above the highest possible place, 502.
    for (const char *attributes :
         {R"(place_number="1" start_hour="25")", R"(place_number="1" end_hour="24")", R"(place_number="1" end_min="60")",
          R"(place_number="1" start_sec="60")", R"(place_number="1" start_hour="-5")", R"(place_number="1" end_hour="abc")",
          R"(place_number="1" start_hour="")", R"(place_number="1" start_hour="264")",
          R"(place_number="1" start_hour="99999999999999999999")", R"(place_number="1" start_hour="8.5")",
          R"(place_number="1" close_at_end="-1")", R"(place_number="1" close_at_end="x")",
          R"(place_number="1" close_at_end="256")", R"(place_number="0" start_hour="8")",
          R"(place_number="-1")", R"(place_number="9999" start_hour="8")", R"(place_number="503")",
          R"(place_number="99999999999999999999" start_hour="7")", R"(place_number="x")", R"(place_number="")"})
        QTest::addRow("refused: %s", attributes) << place(attributes) << P::BadPlace << "refused";
    // Numbers 10 and 502 are possible places that this installation lacks. The file is taken, and
    // the note says how many were dropped and gives the highest number, from which the user can
    // tell the count to set.
    QTest::newRow("beyond this installation's 9 places")
        << place(R"(place_number="10" start_hour="8")") + place(R"(place_number="502" start_hour="9")")
        << P::None
        << "Places of the file beyond the 9 of this installation were left out (2 of them, numbered up to 502): to "
           "take them, raise the count of places in the Settings window, restart and import the file again.";
}

void TestConfigFile::placeElement()
{
    QFETCH(QString, children);
    QFETCH(ConfigFileProblem, problem);
    QFETCH(QString, expected);
    ConfigFileContent content;
    const ConfigFileProblem found = ParseConfigFile(fileWith(children), content);
    // QVERIFY2 with the problem's text is used instead of QCOMPARE, so that a failure names the
    // problem that was found.
    QVERIFY2(found == problem, ConfigFileProblemText(found));
    const QString sNotes = ConfigFileNotes(content);
    // The expected column has three meanings: "refused" for a problem, the note if there is one,
    // otherwise the first line of the description. That is the line of place 1, provided its
    // values differ from the default.
    QCOMPARE(found != ConfigFileProblem::None ? QStringLiteral("refused")
             : sNotes.isEmpty()               ? describeContent(content).first()
                                              : sNotes,
             expected);
}

void TestConfigFile::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<ConfigFileProblem>("problem");
    QTest::addColumn<QStringList>("expected"); // what a taken file gives

    // Three rows expect exactly this result although their names tell of different encodings, so a
    // difference in one of them points at the decoding.
    const QStringList show{QStringLiteral("p1 8:30:0-23:59:59 x1"), QStringLiteral("p2 20:0:0-21:15:0 x0"),
                           QStringLiteral("dmx 1/12"), QStringLiteral("artnet 0"), QStringLiteral("playlist on"),
                           QStringLiteral("02 -1/-1/-1 wd-1 20:0"), QStringLiteral("ST -1/-1/-1 wd6 10:30")};
    using P = ConfigFileProblem;
    QTest::newRow("valid show") << "valid_show.kvxml" << P::None << show;
    QTest::newRow("locale-encoded file name of an older installation") << "legacy_latin1.kvxml" << P::None << show;
    QTest::newRow("UTF-16 with byte-order mark") << "utf16_bom.kvxml" << P::None << show;
    // The unset entry in the result matches readsElements_data(), where a playlist item of another
    // version gives an entry without values.
    QTest::newRow("wrong versions of the elements: defaults")
        << "wrong_item_versions.kvxml" << P::None
        << QStringList{QStringLiteral("dmx 0/256"), QStringLiteral("artnet 1"), QStringLiteral("playlist off"),
                       QStringLiteral("-- -1/-1/-1 wd-1 -1:-1")};
    QTest::newRow("numbers too large for an integer: defaults")
        << "huge_numbers.kvxml" << P::None
        << QStringList{QStringLiteral("dmx 1/256"), QStringLiteral("artnet 1"), QStringLiteral("playlist off"),
                       QStringLiteral("-- -1/-1/-1 wd-1 -1:-1")};
    QTest::newRow("truncated") << "truncated.kvxml" << P::NotWellFormed << QStringList();
    QTest::newRow("not well-formed") << "not_well_formed.kvxml" << P::NotWellFormed << QStringList();
    QTest::newRow("two roots") << "two_roots.kvxml" << P::NotWellFormed << QStringList();
    QTest::newRow("junk after the root") << "junk_after_root.kvxml" << P::NotWellFormed << QStringList();
    QTest::newRow("empty") << "empty.kvxml" << P::NotWellFormed << QStringList();
    QTest::newRow("binary junk") << "binary_junk.kvxml" << P::NotWellFormed << QStringList();
    QTest::newRow("other XML document") << "wrong_root.kvxml" << P::WrongRoot << QStringList();
    QTest::newRow("newer format version") << "wrong_root_version.kvxml" << P::WrongVersion << QStringList();
    // This row and the next three expect the same problem: an entity is a reason for refusal
    // whatever its kind, internal, external or parameter.
    QTest::newRow("external entity") << "external_entity.kvxml" << P::Entities << QStringList();
    QTest::newRow("billion laughs") << "billion_laughs.kvxml" << P::Entities << QStringList();
    QTest::newRow("internal entity") << "internal_entity.kvxml" << P::Entities << QStringList();
    QTest::newRow("external parameter entity") << "parameter_entities.kvxml" << P::Entities << QStringList();
    QTest::newRow("deep nesting") << "deep_nesting.kvxml" << P::TooDeep << QStringList();
    QTest::newRow("attribute flood") << "many_attributes.kvxml" << P::TooManyAttributes << QStringList();
    QTest::newRow("sender list that is no list") << "bad_osc_senders.kvxml" << P::BadOscValue << QStringList();
}

void TestConfigFile::fixtures()
{
    QFETCH(QString, file);
    QFETCH(ConfigFileProblem, problem);
    QFETCH(QStringList, expected);
    const QByteArray bytes = fixture(file);
    // Checked first, because the marker text would otherwise be refused as not well-formed, and
    // the rows that expect just that would pass without their file.
    QVERIFY(bytes != "missing fixture");
    ConfigFileContent content;
    content.stSettings.iDmxInUniverse = 4242; // must stay when refused
    const ConfigFileProblem found = ParseConfigFile(bytes, content);
    QVERIFY2(found == problem, ConfigFileProblemText(found));
    // A refused parse must leave the caller's content as it was, which the preset 4242 shows: it
    // lies outside 1 to 256, so no file could have put it there.
    if (problem == ConfigFileProblem::None)
        QCOMPARE(describeContent(content), expected);
    else
        QCOMPARE(content.stSettings.iDmxInUniverse, 4242);
}

void TestConfigFile::oscElement_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<ConfigFileProblem>("problem");
    QTest::addColumn<QString>("expected"); // the live OSC settings afterwards

    using P = ConfigFileProblem;
    const QString live = QStringLiteral(R"(osc on port 7000 from "10.1.1.1")");
    const QString defaults = QStringLiteral(R"(osc off port 8000 from "")");
    QTest::newRow("older file without the element: live settings stay") << QString() << P::None << live;
    QTest::newRow("element without values: defaults, listener off")
        << QStringLiteral(R"(<osc_item version="1"/>)") << P::None << defaults;
    QTest::newRow("every value")
        << QStringLiteral(R"(<osc_item version="1" osc_enabled="1" osc_port="9000" osc_allowed="10.0.0.0/8 192.168.1.20"/>)")
        << P::None << QStringLiteral(R"(osc on port 9000 from "10.0.0.0/8 192.168.1.20")");
    // Both elements are checked, and the later one replaces the earlier: port 1 has to be accepted
    // on the way for port 65535 to be the result.
    QTest::newRow("lowest and highest port")
        << QStringLiteral(R"(<osc_item version="1" osc_port="1"/><osc_item version="1" osc_port="65535"/>)")
        << P::None << QStringLiteral(R"(osc off port 65535 from "")");
    // Port 0 would be refused in version 1. An element of another version is passed over without
    // judging its values, so the file is still taken.
    QTest::newRow("other version passed over")
        << QStringLiteral(R"(<osc_item version="2" osc_enabled="1" osc_port="0" osc_allowed="all"/>)") << P::None << live;
    // A single unusable value refuses the file. An empty port is refused although a missing one
    // gives 8000; 10.1 is too short for an address, /33 too long for an IPv4 prefix, and .010 has
    // a leading zero, which the refusal text explains.
    const QStringList bad{R"(osc_port="0")", R"(osc_port="65536")", R"(osc_port="-1")", R"(osc_port="x")",
                          R"(osc_port="")", R"(osc_enabled="2")", R"(osc_enabled="yes")",
                          R"(osc_allowed="192.168.1.0/33")", R"(osc_allowed="everyone")",
                          R"(osc_allowed="10.0.0.1, 10.1")", R"(osc_allowed="10.77.0.010")"};
    for (const QString &attribute : bad)
        QTest::newRow(qPrintable(QStringLiteral("refused: ") + attribute))
            << QStringLiteral(R"(<osc_item version="1" %1/>)").arg(attribute) << P::BadOscValue
            << live;
}

void TestConfigFile::oscElement()
{
    QFETCH(QString, children);
    QFETCH(ConfigFileProblem, problem);
    QFETCH(QString, expected);
    const auto record = defaultRecord();
    record->stOsc = {true, 7000, QStringLiteral("10.1.1.1")};
    ConfigFileContent content;
    const ConfigFileProblem found = ParseConfigFile(fileWith(children), content);
    QVERIFY2(found == problem, ConfigFileProblemText(found));
    // Refused content is not applied, so for those rows the comparison below expects the live
    // record unchanged. The null playlist shows that settings can be applied without one.
    if (found == ConfigFileProblem::None)
        ApplyConfigFileContent(content, *record, nullptr);
    QCOMPARE(describeOsc(record->stOsc), expected);
}

void TestConfigFile::mtcElement_data()
{
    // There is no column for a problem, because every row expects the file to be taken. Unusable
    // numbers fall back to their defaults here, unlike those for OSC, the LTC level or the Art-Net
    // targets, which refuse the file.
    QTest::addColumn<QString>("children");
    QTest::addColumn<QString>("expected"); // the live MIDI time code settings afterwards

    const QString live = QStringLiteral(R"(mtc on alsa jack "live:in" alsa "24:0")");
    const QString defaults = QStringLiteral(R"(mtc off jack jack "" alsa "")");
    QTest::newRow("older file without the element: live settings stay") << QString() << live;
    QTest::newRow("element without values: defaults, off") << QStringLiteral(R"(<mtc_item version="1"/>)") << defaults;
    QTest::newRow("every value")
        << QStringLiteral(R"(<mtc_item version="1" mtc_enabled="1" mtc_output="0" mtc_jack_connections="a:in, b:*" mtc_alsa_destinations="20:0"/>)")
        << QStringLiteral(R"(mtc on jack jack "a:in, b:*" alsa "20:0")");
    QTest::newRow("other version passed over")
        << QStringLiteral(R"(<mtc_item version="2" mtc_enabled="0"/>)") << live;
    // Unusable numbers read as their defaults, as in the other elements.
    QTest::newRow("unusable output") << QStringLiteral(R"(<mtc_item version="1" mtc_enabled="1" mtc_output="7"/>)")
                                     << QStringLiteral(R"(mtc on jack jack "" alsa "")");
    // The attributes fall back one by one: "yes" reads as off, while the ALSA output beside it is
    // still taken.
    QTest::newRow("unusable switch") << QStringLiteral(R"(<mtc_item version="1" mtc_enabled="yes" mtc_output="1"/>)")
                                     << QStringLiteral(R"(mtc off alsa jack "" alsa "")");
    // The later element replaces the earlier one as a whole; mtc_enabled=1 from the first is not
    // kept, so the result is off.
    QTest::newRow("the last element wins")
        << QStringLiteral(R"(<mtc_item version="1" mtc_enabled="1"/><mtc_item version="1" mtc_output="1"/>)")
        << QStringLiteral(R"(mtc off alsa jack "" alsa "")");
}

void TestConfigFile::mtcElement()
{
    QFETCH(QString, children);
    QFETCH(QString, expected);
    const auto record = defaultRecord();
    record->stMtc = {true, MtcOutputKind::Alsa, QStringLiteral("live:in"), QStringLiteral("24:0")};
    ConfigFileContent content;
    QCOMPARE(ParseConfigFile(fileWith(children), content), ConfigFileProblem::None);
    ApplyConfigFileContent(content, *record, nullptr);
    QCOMPARE(describeMtc(record->stMtc), expected);
}

void TestConfigFile::ltcElement_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<ConfigFileProblem>("problem");
    QTest::addColumn<QString>("expected"); // the live LTC settings afterwards

    using P = ConfigFileProblem;
    const QString live = QStringLiteral(R"(ltc on "live:ltc" -6 dBFS 80 us)");
    QTest::newRow("older file without the element: live settings stay") << QString() << P::None << live;
    QTest::newRow("element without values: defaults, off")
        << QStringLiteral(R"(<ltc_item version="1"/>)") << P::None << QStringLiteral(R"(ltc off "" -18 dBFS 40 us)");
    QTest::newRow("every value")
        << QStringLiteral(R"(<ltc_item version="1" ltc_enabled="1" ltc_jack_connections="system:playback_1" ltc_level_dbfs="-24.5" ltc_rise_time_us="0"/>)")
        << P::None << QStringLiteral(R"(ltc on "system:playback_1" -24.5 dBFS 0 us)");
    QTest::newRow("other version passed over")
        << QStringLiteral(R"(<ltc_item version="2" ltc_enabled="0"/>)") << P::None << live;
    // The first element, with -36 and 200, must be accepted, or the file would be refused; the
    // second then wins with 0 and 0. The text 0.0 is printed as 0 by describeLtc().
    QTest::newRow("ends of the ranges")
        << QStringLiteral(R"(<ltc_item version="1" ltc_level_dbfs="-36" ltc_rise_time_us="200"/><ltc_item version="1" ltc_level_dbfs="0.0" ltc_rise_time_us="0"/>)")
        << P::None << QStringLiteral(R"(ltc off "" 0 dBFS 0 us)");
    // The switch is treated more mildly than the level and the rise time: "on" is not a usable
    // value and reads as off, and the file is still taken.
    QTest::newRow("unusable switch: off")
        << QStringLiteral(R"(<ltc_item version="1" ltc_enabled="on"/>)") << P::None
        << QStringLiteral(R"(ltc off "" -18 dBFS 40 us)");
    // The signal a desk gets is taken as written or not at all.
    for (const char *attribute : {R"(ltc_level_dbfs="-20,5")", R"(ltc_level_dbfs="6")", R"(ltc_level_dbfs="-90")",
                                  R"(ltc_level_dbfs="loud")", R"(ltc_level_dbfs="")", R"(ltc_rise_time_us="nan")",
                                  R"(ltc_rise_time_us="1000")", R"(ltc_rise_time_us="-5")"})
        QTest::addRow("refused: %s", attribute)
            << QStringLiteral(R"(<ltc_item version="1" ltc_enabled="0" %1/>)").arg(QLatin1String(attribute))
            << P::BadLtcValue << live;
}

void TestConfigFile::ltcElement()
{
    QFETCH(QString, children);
    QFETCH(ConfigFileProblem, problem);
    QFETCH(QString, expected);
    const auto record = defaultRecord();
    record->stLtc = {true, QStringLiteral("live:ltc"), -6, 80};
    ConfigFileContent content;
    const ConfigFileProblem found = ParseConfigFile(fileWith(children), content);
    QVERIFY2(found == problem, ConfigFileProblemText(found));
    if (found == ConfigFileProblem::None)
        ApplyConfigFileContent(content, *record, nullptr);
    QCOMPARE(describeLtc(record->stLtc), expected);
}

void TestConfigFile::artnetTargetsElement_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<ConfigFileProblem>("problem");
    QTest::addColumn<QString>("expected"); // the live targets afterwards

    using P = ConfigFileProblem;
    // Results are written as "on: list" or "off: list". An empty list leaves the blank after the
    // colon, which the expected text has to keep.
    const QString live = QStringLiteral("on: 10.1.1.1");
    QTest::newRow("older file without the element: live targets stay") << QString() << P::None << live;
    QTest::newRow("element without values: broadcast")
        << QStringLiteral(R"(<artnet_targets version="1"/>)") << P::None << QStringLiteral("off: ");
    QTest::newRow("every value")
        << QStringLiteral(R"(<artnet_targets version="1" enable="1" addresses="10.0.0.5, 192.168.1.20"/>)") << P::None
        << QStringLiteral("on: 10.0.0.5, 192.168.1.20");
    QTest::newRow("list kept while off")
        << QStringLiteral(R"(<artnet_targets version="1" enable="0" addresses="10.0.0.5"/>)") << P::None
        << QStringLiteral("off: 10.0.0.5");
    QTest::newRow("other version passed over")
        << QStringLiteral(R"(<artnet_targets version="2" enable="1" addresses="everyone"/>)") << P::None << live;
    const QStringList bad{R"(enable="2")", R"(enable="yes")", R"(enable="1")", R"(enable="1" addresses=" ")",
                          R"(addresses="10.1")", R"(addresses="10.0.0.0/8")", R"(addresses="224.0.0.1")",
                          R"(enable="1" addresses="10.0.0.5 console")", R"(enable="1" addresses="10.77.0.020")",
                          R"(enable="0" addresses="10.77.0.008")"};
    for (const QString &attribute : bad)
        QTest::newRow(qPrintable(QStringLiteral("refused: ") + attribute))
            << QStringLiteral(R"(<artnet_targets version="1" %1/>)").arg(attribute) << P::BadArtnetTargets << live;
}

void TestConfigFile::artnetTargetsElement()
{
    QFETCH(QString, children);
    QFETCH(ConfigFileProblem, problem);
    QFETCH(QString, expected);
    const auto record = defaultRecord();
    record->stArtnetTargets = {true, QStringLiteral("10.1.1.1")};
    ConfigFileContent content;
    const ConfigFileProblem found = ParseConfigFile(fileWith(children), content);
    QVERIFY2(found == problem, ConfigFileProblemText(found));
    if (found == ConfigFileProblem::None)
        ApplyConfigFileContent(content, *record, nullptr);
    QCOMPARE(QStringLiteral("%1: %2").arg(record->stArtnetTargets.bTargetsOn ? "on" : "off", record->stArtnetTargets.sTargets),
             expected);
}

void TestConfigFile::frameFormatElement_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<ConfigFileProblem>("problem");
    QTest::addColumn<int>("expected"); // the show's frame rate afterwards; the live one is 2

    using P = ConfigFileProblem;
    QTest::newRow("older file without the element: live rate stays") << QString() << P::None << 2;
    // The live rate is 2, so 0 here shows that the element was applied with its default rather
    // than passed over.
    QTest::newRow("element without value: 24 fps") << QStringLiteral(R"(<frame_format_item version="1"/>)") << P::None << 0;
    QTest::newRow("30 fps") << QStringLiteral(R"(<frame_format_item version="1" frame_format="3"/>)") << P::None << 3;
    QTest::newRow("the last one counts")
        << QStringLiteral(R"(<frame_format_item version="1" frame_format="3"/><frame_format_item version="1" frame_format="1"/>)")
        << P::None << 1;
    QTest::newRow("other version passed over")
        << QStringLiteral(R"(<frame_format_item version="2" frame_format="9"/>)") << P::None << 2;
    // Text that is not a whole number from 0 to 3 is refused, the empty one included, though a
    // missing attribute gives 0. The live rate 2 then stays.
    for (const char *value : {"4", "-1", "x", "", "1.5", "99999999999"})
        QTest::newRow(qPrintable(QStringLiteral("refused: \"%1\"").arg(QLatin1String(value))))
            << QStringLiteral(R"(<frame_format_item version="1" frame_format="%1"/>)").arg(QLatin1String(value))
            << P::BadFrameFormat << 2;
}

void TestConfigFile::frameFormatElement()
{
    QFETCH(QString, children);
    QFETCH(ConfigFileProblem, problem);
    QFETCH(int, expected);
    const auto record = defaultRecord();
    record->iFrameFormat = 2;
    ConfigFileContent content;
    const ConfigFileProblem found = ParseConfigFile(fileWith(children), content);
    QVERIFY2(found == problem, ConfigFileProblemText(found));
    if (found == ConfigFileProblem::None)
        ApplyConfigFileContent(content, *record, nullptr);
    QCOMPARE(record->iFrameFormat, expected);
}

// Unlike the other settings, an older file does not leave the source at
// start as it was: a show goes on air by itself only where its file says so.
void TestConfigFile::startElement_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<int>("expected"); // the live one is system time

    QTest::newRow("older file without the element: nothing") << QString() << int(StartSource::None);
    QTest::newRow("element without value: nothing") << QStringLiteral(R"(<start_item version="1"/>)") << int(StartSource::None);
    QTest::newRow("what ran at quit")
        << QStringLiteral(R"(<start_item version="1" start_source="2"/>)") << int(StartSource::LastRunning);
    QTest::newRow("system time")
        << QStringLiteral(R"(<start_item version="1" start_source="1"/>)") << int(StartSource::SystemTime);
    // An element of another version counts as absent, and absent means nothing to start here,
    // where other settings would keep their live value.
    QTest::newRow("other version: nothing")
        << QStringLiteral(R"(<start_item version="2" start_source="1"/>)") << int(StartSource::None);
    // Unusable numbers do not refuse the file; they read as nothing to start, the same as a
    // missing element. The live record holds system time, so the result None proves that it was
    // overwritten.
    for (const char *value : {"3", "-1", "x", ""})
        QTest::newRow(qPrintable(QStringLiteral("\"%1\": nothing").arg(QLatin1String(value))))
            << QStringLiteral(R"(<start_item version="1" start_source="%1"/>)").arg(QLatin1String(value))
            << int(StartSource::None);
}

void TestConfigFile::startElement()
{
    QFETCH(QString, children);
    QFETCH(int, expected);
    const auto record = defaultRecord();
    record->startSource = StartSource::SystemTime;
    ConfigFileContent content;
    QCOMPARE(ParseConfigFile(fileWith(children), content), ConfigFileProblem::None);
    ApplyConfigFileContent(content, *record, nullptr);
    QCOMPARE(int(record->startSource), expected);
}

// Every refusal names its reason, and where the text lets it, the line, the
// element and the attribute at fault.
void TestConfigFile::refusalSaysWhereAndWhy_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ConfigFileProblem>("problem");
    QTest::addColumn<QString>("reason");

    using P = ConfigFileProblem;
    // One byte over the limit and nothing but blanks. The size has to be judged first, since this
    // text is no well-formed XML either and could be refused for that.
    QTest::newRow("too large")
        << QByteArray(int(ConfigFileLimits::MaxFileBytes + 1), ' ') << P::TooLarge
        << "The file is larger than 16 MiB; a configuration file is far smaller.";
    // place_item is still open when the root's end tag comes. That tag is 22 characters long, and
    // the column points at its last one.
    QTest::newRow("not well-formed")
        << QByteArray("<!DOCTYPE kelvane>\n<ArtnetKelvaneConfig>\n<place_item version=\"1\">\n</ArtnetKelvaneConfig>\n")
        << P::NotWellFormed << "Line 4: It is not well-formed XML (column 22: Opening and ending tag mismatch.).";
    QTest::newRow("entity declared")
        << QByteArray("<!DOCTYPE kelvane [\n<!ENTITY lol \"lol\">\n]>\n<ArtnetKelvaneConfig/>") << P::Entities
        << "Line 3: It declares or uses the entity \"lol\"; configuration files use none.";
    // The root is level 1, so MaxDepth further elements end at level 33, one too many. They are
    // never closed; the depth is reported rather than the missing end tags.
    QTest::newRow("too deep")
        << fileWith(QString::fromLatin1(QByteArray("<a>").repeated(ConfigFileLimits::MaxDepth)))
        << P::TooDeep << "Line 3: Element <a> is nested deeper than 32 levels.";
    QByteArray flood = "<ArtnetKelvaneConfig>\n\n<place_item";
    for (int n = 0; n <= ConfigFileLimits::MaxAttributesPerTag; ++n)
        flood += " a" + QByteArray::number(n) + "=\"\"";
    QTest::newRow("too many attributes")
        << flood + "/></ArtnetKelvaneConfig>" << P::TooManyAttributes
        << "Line 3: Element <place_item> has more than 1000 attributes.";
    QTest::newRow("wrong root")
        << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>") << P::WrongRoot
        << "Line 2: Its root element is <html>, not <ArtnetKelvaneConfig>: it is no configuration file of ArtnetKelvane.";
    QTest::newRow("newer format")
        << QByteArray("<ArtnetKelvaneConfig version=\"2\"/>") << P::WrongVersion
        << "Line 1: Element <ArtnetKelvaneConfig> has version \"2\"; this version of ArtnetKelvane reads version 1 only.";
    QString entries;
    for (int n = 0; n <= PlaylistStore::MaxStoredItems; ++n)
        entries += QStringLiteral("<playlist_item version=\"1\"/>\n");
    QTest::newRow("too many playlist entries")
        << fileWith(entries) << P::TooManyEntries
        << "Line 10003: It has more than 10000 playlist entries (<playlist_item>).";
    QTest::newRow("OSC port")
        << fileWith(QStringLiteral("<place_item version=\"1\" place_number=\"1\"/>\n<osc_item version=\"1\" osc_port=\"70000\"/>"))
        << P::BadOscValue
        << "Line 4: Element <osc_item> has osc_port=\"70000\": OSC needs osc_enabled 0 or 1, a port from 1 to 65535 and "
           "allowed senders such as 192.168.1.0/24, 10.0.0.5.";
    QTest::newRow("OSC senders")
        << fileWith(QStringLiteral("<osc_item version=\"1\" osc_allowed=\"everyone\"/>")) << P::BadOscValue
        << "Line 3: Element <osc_item> has osc_allowed=\"everyone\": OSC needs osc_enabled 0 or 1, a port from 1 to "
           "65535 and allowed senders such as 192.168.1.0/24, 10.0.0.5.";
    QTest::newRow("Art-Net targets")
        << fileWith(QStringLiteral("<artnet_targets version=\"1\" enable=\"1\" addresses=\"somewhere\"/>"))
        << P::BadArtnetTargets
        << "Line 3: Element <artnet_targets> has addresses=\"somewhere\": time code targets need enable 0 or 1 and "
           "IPv4 addresses such as 192.168.1.20, 192.168.1.21.";
    // The general advice gives way to a particular one: the address with the leading zero is
    // picked out of the list and shown as it should be written, 020 as 20.
    QTest::newRow("Art-Net target with a leading zero")
        << fileWith(QStringLiteral("<artnet_targets version=\"1\" enable=\"1\" addresses=\"10.77.0.5, 10.77.0.020\"/>"))
        << P::BadArtnetTargets
        << "Line 3: Element <artnet_targets> has addresses=\"10.77.0.5, 10.77.0.020\": \"10.77.0.020\" has a number "
           "with a leading zero, which some programs read as octal: write 10.77.0.20.";
    // Just the address is named in the explanation, without the /8, and the proposal turns 010
    // into 10.
    QTest::newRow("OSC sender with a leading zero")
        << fileWith(QStringLiteral("<osc_item version=\"1\" osc_allowed=\"010.0.0.0/8\"/>")) << P::BadOscValue
        << "Line 3: Element <osc_item> has osc_allowed=\"010.0.0.0/8\": \"010.0.0.0\" has a number with a leading "
           "zero, which some programs read as octal: write 10.0.0.0.";
    QTest::newRow("hour of a place")
        << fileWith(QStringLiteral("<place_item version=\"1\" place_number=\"3\" start_hour=\"25\"/>")) << P::BadPlace
        << "Line 3: Element <place_item> has start_hour=\"25\": an hour is 0 to 23.";
    QTest::newRow("seconds of a place")
        << fileWith(QStringLiteral("<place_item version=\"1\" place_number=\"3\" end_sec=\"75\"/>")) << P::BadPlace
        << "Line 3: Element <place_item> has end_sec=\"75\": minutes and seconds are 0 to 59.";
    // The reason names 0 and 1 as the values to use, although placeElement_data() shows that 255
    // is taken as well; "yes" is no number at all.
    QTest::newRow("end flag of a place")
        << fileWith(QStringLiteral("<place_item version=\"1\" place_number=\"3\" close_at_end=\"yes\"/>"))
        << P::BadPlace
        << "Line 3: Element <place_item> has close_at_end=\"yes\": close_at_end is 0 (go on) or 1 (end the program).";
    QTest::newRow("number of a place")
        << fileWith(QStringLiteral("<place_item version=\"1\" place_number=\"9999\"/>")) << P::BadPlace
        << "Line 3: Element <place_item> has place_number=\"9999\": places are numbered from 1 to 502.";
    // The value is not read as -20 up to the comma: it is refused, and the reason asks for a
    // decimal point.
    QTest::newRow("LTC level with a decimal comma")
        << fileWith(QStringLiteral("<ltc_item version=\"1\" ltc_level_dbfs=\"-20,5\"/>")) << P::BadLtcValue
        << "Line 3: Element <ltc_item> has ltc_level_dbfs=\"-20,5\": the level is a number from -36 to 0 dBFS, "
           "with a decimal point.";
    // Many number parsers read 1e9 as a thousand million, far above 200; either way the value is
    // refused, and the reason gives the range.
    QTest::newRow("LTC rise time")
        << fileWith(QStringLiteral("<ltc_item version=\"1\" ltc_rise_time_us=\"1e9\"/>")) << P::BadLtcValue
        << "Line 3: Element <ltc_item> has ltc_rise_time_us=\"1e9\": the rise time is a number from 0 to 200 "
           "microseconds, with a decimal point.";
    // A value of 100 KB is quoted by its start and its length.
    QTest::newRow("a long target list")
        << fileWith(QStringLiteral("<artnet_targets version=\"1\" enable=\"1\" addresses=\"%1\"/>")
                        .arg(QStringLiteral("console ").repeated(12800)))
        << P::BadArtnetTargets
        << "Line 3: Element <artnet_targets> has addresses=\"console console console console console ... (102400 "
           "characters)\": time code targets need enable 0 or 1 and IPv4 addresses such as 192.168.1.20, "
           "192.168.1.21.";
    QTest::newRow("frame rate")
        << fileWith(QStringLiteral("<frame_format_item version=\"1\" frame_format=\"25\"/>")) << P::BadFrameFormat
        << "Line 3: Element <frame_format_item> has frame_format=\"25\": the frame rate is 0 (24 FPS), 1 (25 FPS), "
           "2 (30 Drop) or 3 (30 FPS).";
}

void TestConfigFile::refusalSaysWhereAndWhy()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ConfigFileProblem, problem);
    QFETCH(QString, reason);
    ConfigFileContent content;
    ConfigFileRefusal refusal;
    // The refusal is an optional third argument; other tests leave it out and look at the return
    // value alone. Both have to name the same problem.
    QCOMPARE(ParseConfigFile(bytes, content, &refusal), problem);
    QCOMPARE(refusal.problem, problem);
    QCOMPARE(ConfigFileRefusalReason(refusal), reason);
    // The message for the user is a fixed sentence with the path, then the reason on a line of its
    // own.
    QCOMPARE(ConfigFileRefusedMessage(QStringLiteral("/shows/a.kvxml"), refusal),
             QStringLiteral("Could not load file /shows/a.kvxml! It is not a valid Kelvane XML file (*.kvxml).\n")
                 + reason);
}

// Comments, character data, instructions and the document type may hold
// any number of '=': only a tag's attributes count.
void TestConfigFile::attributeGuardCountsTagsOnly_data()
{
    QTest::addColumn<QString>("children");
    QTest::addColumn<ConfigFileProblem>("problem");
    // One '=' more than the number of attributes allowed, so a count over the raw text would
    // refuse each of the rows that expect no problem.
    const QString many = QString(ConfigFileLimits::MaxAttributesPerTag + 1, QLatin1Char('='));
    using P = ConfigFileProblem;
    QTest::newRow("comment") << QStringLiteral("<!-- %1 -->").arg(many) << P::None;
    // The apostrophe must not open a quoted value, nor may the '>' end the comment.
    QTest::newRow("comment holding a quote and '>'") << QStringLiteral("<!-- it's > %1 -->").arg(many) << P::None;
    QTest::newRow("character data") << QStringLiteral("<![CDATA[ %1 ]]>").arg(many) << P::None;
    QTest::newRow("instruction") << QStringLiteral("<?note %1 ?>").arg(many) << P::None;
    QTest::newRow("text") << QStringLiteral("text %1").arg(many) << P::None;
    // The long run sits inside quotes and belongs to one attribute, so the tag has three
    // attributes in all. The extra attribute "note" does not make the file refused.
    QTest::newRow("in one attribute's value")
        << QStringLiteral(R"(<place_item version="1" place_number="1" note="%1"/>)").arg(many) << P::None;
    // The values are quoted with apostrophes and hold a '>'. A guard that took the first '>' for
    // the end of the tag would count one attribute and miss the flood.
    QString attributes;
    for (int n = 0; n <= ConfigFileLimits::MaxAttributesPerTag; ++n)
        attributes += QStringLiteral(" a%1='>'").arg(n);
    QTest::newRow("'>' in quoted values does not end the tag")
        << QStringLiteral("<place_item%1/>").arg(attributes) << P::TooManyAttributes;
    // The apostrophe inside the comment must not leave the guard waiting for a closing quote, or
    // the tag behind it would be taken for quoted text.
    QTest::newRow("after a comment, the tag still counts")
        << QStringLiteral("<!-- ' --><place_item%1/>").arg(attributes) << P::TooManyAttributes;
}

void TestConfigFile::attributeGuardCountsTagsOnly()
{
    QFETCH(QString, children);
    QFETCH(ConfigFileProblem, problem);
    ConfigFileContent content;
    const ConfigFileProblem found = ParseConfigFile(fileWith(children), content);
    QVERIFY2(found == problem, ConfigFileProblemText(found));
}

void TestConfigFile::refusesOversizedFileUnread()
{
    // A valid file padded with a comment up to the limit is still taken.
    QByteArray atLimit = fileWith(QStringLiteral("<protocol_artnet version=\"1\" enable=\"0\"/><!--"));
    // The closing root tag that fileWith() added is cut off while the comment is still open. The
    // padding then goes into the comment, and the comment and the root are closed again
    // afterwards.
    atLimit.chop(int(qstrlen("\n</ArtnetKelvaneConfig>\n")));
    const QByteArray end = "-->\n</ArtnetKelvaneConfig>\n";
    // The number of blanks is the limit less the start and the end, so the file has exactly
    // MaxFileBytes.
    atLimit += QByteArray(int(ConfigFileLimits::MaxFileBytes - atLimit.size() - end.size()), ' ') + end;
    QCOMPARE(atLimit.size(), ConfigFileLimits::MaxFileBytes);
    ConfigFileContent content;
    QBuffer buffer(&atLimit);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(ReadConfigFile(buffer, content), ConfigFileProblem::None);
    // The element in front of the comment was read, so the file was parsed and not just let
    // through by its size.
    QCOMPARE(content.stSettings.bArtnetProtocolOn, quint8(0));

    // A copy with one more blank inside the comment. It is still well-formed, so its size is the
    // only ground for refusal.
    QByteArray over = atLimit;
    over.insert(over.indexOf("-->"), ' ');
    QBuffer overBuffer(&over);
    QVERIFY(overBuffer.open(QIODevice::ReadOnly));
    QCOMPARE(ReadConfigFile(overBuffer, content), ConfigFileProblem::TooLarge);
    // Reading stops one byte past the limit, which is what it takes to tell a file that is too
    // large from one that fits exactly.
    QCOMPARE(overBuffer.pos(), ConfigFileLimits::MaxFileBytes + 1);
}

void TestConfigFile::refusesTooManyPlaylistEntries()
{
    QString entries;
    // Exactly the limit is accepted and stored in full; the entry added further down makes it one
    // too many. The two calls together pin the limit from both sides.
    for (int n = 0; n < PlaylistStore::MaxStoredItems; ++n)
        entries += QStringLiteral("<playlist_item version=\"1\"/>");
    ConfigFileContent content;
    QCOMPARE(ParseConfigFile(fileWith(entries), content), ConfigFileProblem::None);
    QCOMPARE(content.stPlaylist.stItems.size(), size_t(PlaylistStore::MaxStoredItems));
    entries += QStringLiteral("<playlist_item version=\"1\"/>");
    QCOMPARE(ParseConfigFile(fileWith(entries), content), ConfigFileProblem::TooManyEntries);
}

void TestConfigFile::refusesDeepNestingAndAttributeFloods()
{
    ConfigFileContent content;
    // The tags are closed properly, so depth is the only thing wrong. At 500000 levels, code that
    // recursed once per level could run out of stack, so the check has to come before any such
    // walk.
    const int depth = 500000;
    const QByteArray deep = "<ArtnetKelvaneConfig>" + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth)
        + "</ArtnetKelvaneConfig>";
    QCOMPARE(ParseConfigFile(deep, content), ConfigFileProblem::TooDeep);

    // The root counts as a level: with MaxDepth - 1 elements inside it, the deepest lies exactly
    // at the limit and is accepted.
    QByteArray nested = "<ArtnetKelvaneConfig>" + QByteArray("<a>").repeated(ConfigFileLimits::MaxDepth - 1)
        + QByteArray("</a>").repeated(ConfigFileLimits::MaxDepth - 1) + "</ArtnetKelvaneConfig>";
    QCOMPARE(ParseConfigFile(nested, content), ConfigFileProblem::None);

    // The parser compares every attribute of a tag with every other one.
    QByteArray flood = "<ArtnetKelvaneConfig><place_item";
    for (int n = 0; n < 200000; ++n)
        flood += " a" + QByteArray::number(n) + "=\"\"";
    flood += "/></ArtnetKelvaneConfig>";
    QCOMPARE(ParseConfigFile(flood, content), ConfigFileProblem::TooManyAttributes);
}

void TestConfigFile::appendsExtensionToFileNameOnly_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "/home/tech/show" << "/home/tech/show.kvxml";
    // A search for a dot in the whole path would find the one in show.2026 and leave the file
    // without an extension, so the file name has to be looked at alone.
    QTest::newRow("dot in a folder name only") << "/home/tech/show.2026/concert" << "/home/tech/show.2026/concert.kvxml";
    QTest::newRow("own extension") << "/home/tech/show.kvxml" << "/home/tech/show.kvxml";
    // An extension other than the program's own is left as typed, neither replaced nor added to.
    QTest::newRow("other extension") << "/home/tech/show.xml" << "/home/tech/show.xml";
}

void TestConfigFile::appendsExtensionToFileNameOnly()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(WithConfigFileExtension(chosen), written);
}

void TestConfigFile::exportImportFolder()
{
    TemporaryStore temporary;
    QTemporaryDir home;
    const QByteArray homeBefore = qgetenv("HOME");
    // On Unix, QDir::homePath() and QStandardPaths both start from HOME, so the test works in a
    // temporary folder instead of the user's. The variable belongs to the whole process, which is
    // why a guard puts it back even when a check returns early.
    qputenv("HOME", QFile::encodeName(home.path()));
    const auto restoreHome = qScopeGuard([&] { qputenv("HOME", homeBefore); });
    SettingsStore store;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/');
    const QString homeFolder = QDir::homePath() + QLatin1Char('/');
    // Confirms that the documents folder really lies in the temporary home before mkpath() creates
    // it.
    QVERIFY(documents.startsWith(homeFolder));

    // No documents folder on this computer: the home folder.
    QVERIFY(!QFileInfo::exists(documents));
    QCOMPARE(DefaultDocumentsFolder(), homeFolder);
    QCOMPARE(ExportImportFolder(store), homeFolder);
    // The answers follow the disk and are not remembered: as soon as the folder exists, both
    // functions change from the home to the documents folder.
    QVERIFY(QDir().mkpath(documents));
    QCOMPARE(DefaultDocumentsFolder(), documents);
    QCOMPARE(ExportImportFolder(store), documents);

    QTemporaryDir usb;
    // A subfolder is used so that it can be removed later while the temporary folder itself
    // remains.
    const QString sShows = usb.filePath(QStringLiteral("shows"));
    QVERIFY(QDir().mkpath(sShows));
    SaveExportImportFolder(store, sShows);
    // The path was handed over without a trailing slash and is stored with one, so a file name can
    // follow it directly.
    QCOMPARE(store.value(QStringLiteral("path_export_import")).toString(), sShows + QLatin1Char('/'));
    QCOMPARE(ExportImportFolder(store), sShows + QLatin1Char('/'));
    // The stick is pulled: the documents folder again, the stored one kept
    // for when it comes back.
    QVERIFY(QDir(sShows).removeRecursively());
    QCOMPARE(ExportImportFolder(store), documents);
    QCOMPARE(store.value(QStringLiteral("path_export_import")).toString(), sShows + QLatin1Char('/'));
}

// A QCoreApplication is enough, so the tests run without a display. The moc output is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
