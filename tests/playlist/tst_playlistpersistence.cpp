/*
 * Checks that playlist entries and the on/off flag survive the settings store and the XML export,
 * and how bad stored input is read. Store tests write keys directly or through writeSettings, then
 * load them into a playlist with readSettings. Export tests pass writeXml's document through text
 * and back into elements, which a temporary playlist reads before the live one takes it over. Each
 * test function and data row starts with a new temporary store.
 */
#include "config/PlacesLayout.h"
#include "playlist/Playlist.h"
#include "playlist/PlaylistPersistence.h"
#include "PlaylistTestSupport.h"
#include "config/SettingsStore.h"
#include "StoreFixture.h"

#include <QDomDocument>
#include <QtTest>

#include <memory>

namespace {

QDomElement parseElement(const QString &xml)
{
    QDomDocument document;
    if (!document.setContent(xml))
        return QDomElement();
    return document.documentElement();
}

// Attributes of an element as "name=value", sorted, for exact comparison.
QStringList attributesOf(const QDomElement &element)
{
    QStringList result;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int n = 0; n < attributes.count(); ++n) {
        const QDomAttr attribute = attributes.item(n).toAttr();
        result << attribute.name() + QLatin1Char('=') + attribute.value();
    }
    // QDomNamedNodeMap gives its nodes in no particular order; without the sort a comparison with
    // a fixed list could fail by chance.
    result.sort();
    return result;
}

QList<QDomElement> childElements(const QDomNode &parent)
{
    QList<QDomElement> result;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        result << e;
    return result;
}

// The import as the configuration file drives it: a temporary playlist gets
// every root child, then the live one takes it over.
void importInto(Playlist &live, const QDomElement &root)
{
    // Starts switched off, so a document without a playlist element hands over an off flag along
    // with its entries.
    Playlist temporary(false);
    // readXml's result is dropped: for an element it does not take, such as configuration, it
    // returns false and adds no entry, so all root children can be offered to it.
    for (const QDomElement &element : childElements(root))
        temporary.readXml(element);
    live.takeOver(&temporary);
}

} // namespace

class TestPlaylistPersistence : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryStore> store;

private slots:
    void init()
    {
        store = std::make_unique<TemporaryStore>();
        // Nine places are what the import tests count on: the text "9" is a valid place and "10"
        // is not.
        PlacesLayout::apply(9, 5);
    }
    // Drops the store before the next init runs; otherwise make_unique there would build the new
    // store while the old one still existed.
    void cleanup() { store.reset(); }

    void twoEntriesOnGiveSixteenKeys()
    {
        Playlist playlist(false);
        playlist.appendItem(itemOf(entry(3, -1, -1, -1, -1, 10, 30)));
        playlist.appendItem(itemOf(entry(-3, 2026, 12, 14, 0, 8, 5)));
        playlist.bEnabled = true;
        playlist.writeSettings();

        const SettingsStore settings;
        QStringList keys = settings.allKeys();
        keys.sort();
        // Seven fields for each of two entries make 14 keys, and the count and the flag make 16.
        // Fields set to -1 get a key too.
        QStringList expected{"playlist_count", "playlist_enabled"};
        for (const char *field : {"place", "year", "month", "day", "weekday", "hour", "minute"})
            for (int index : {0, 1})
                expected << QStringLiteral("playlist_%1_%2").arg(QLatin1String(field)).arg(index);
        expected.sort();
        QCOMPARE(keys, expected);

        const auto value = [&settings](const char *key) { return settings.value(QLatin1String(key)); };
        QCOMPARE(value("playlist_count").toInt(), 2);
        QCOMPARE(value("playlist_enabled").toInt(), 1);
        const int first[] = {3, -1, -1, -1, -1, 10, 30};
        const int second[] = {-3, 2026, 12, 14, 0, 8, 5};
        int n = 0;
        for (const char *field : {"place", "year", "month", "day", "weekday", "hour", "minute"}) {
            QCOMPARE(settings.value(QStringLiteral("playlist_%1_0").arg(QLatin1String(field))).toInt(), first[n]);
            QCOMPARE(settings.value(QStringLiteral("playlist_%1_1").arg(QLatin1String(field))).toInt(), second[n]);
            ++n;
        }

        Playlist reread(false);
        // With the first argument false the stored flag decides and the second argument is
        // ignored; onOffFlag covers the other cases.
        reread.readSettings(false, false);
        QVERIFY(reread.bEnabled);
        QCOMPARE(reread.itemCount(), 2);
        QCOMPARE(reread.item(0).stTime, entry(3, -1, -1, -1, -1, 10, 30));
        QCOMPARE(reread.item(1).stTime, entry(-3, 2026, 12, 14, 0, 8, 5));
    }

    void shrinkingLeavesOldKeysUnread()
    {
        Playlist playlist(false);
        for (int n = 1; n <= 5; ++n)
            playlist.appendItem(itemOf(entry(n, -1, -1, -1, -1, n, 0)));
        playlist.writeSettings();
        // Five entries less three leaves two. The second write lowers the count but does not
        // delete the keys with index 2 to 4.
        for (int n = 0; n < 3; ++n)
            playlist.removeLastItem();
        playlist.writeSettings();

        {
            const SettingsStore settings;
            QCOMPARE(settings.value("playlist_count").toInt(), 2);
            QCOMPARE(settings.value("playlist_enabled").toInt(), 0);
            // Index 4 is the fifth entry of the first write, place 5. Its key is still there, and
            // only playlist_count keeps readSettings from loading it.
            QCOMPARE(settings.value("playlist_place_4").toInt(), 5);
        }
        Playlist reread(false);
        reread.readSettings(false, false);
        QCOMPARE(reread.itemCount(), 2);
        QCOMPARE(reread.item(1).stTime, entry(2, -1, -1, -1, -1, 2, 0));
    }

    void onOffFlag_data()
    {
        // An invalid QVariant stands for a missing key. In the unforced rows with a stored 0 or
        // "false", forcedValue is true, to show that it has no effect.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("forcedValue");
        QTest::addColumn<bool>("expected");

        QTest::newRow("absent") << QVariant() << false << false << false;
        QTest::newRow("stored on") << QVariant(1) << false << false << true;
        QTest::newRow("stored off") << QVariant(0) << false << true << false;
        // The text "true" converts to the integer 0, so reading the flag with toInt alone would
        // turn this row off.
        QTest::newRow("stored true") << QVariant("true") << false << false << true;
        QTest::newRow("stored false") << QVariant("false") << false << true << false;
        // QVariant's own toBool would make "yes" true; here a text that is neither a number nor
        // true or false must read as off.
        QTest::newRow("not a number") << QVariant("yes") << false << false << false;
        QTest::newRow("noplaylist over stored on") << QVariant(1) << true << false << false;
        QTest::newRow("playlist over stored off") << QVariant(0) << true << true << true;
        QTest::newRow("playlist over absent") << QVariant() << true << true << true;
    }

    void onOffFlag()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, forced);
        QFETCH(bool, forcedValue);
        QFETCH(bool, expected);
        if (stored.isValid())
            SettingsStore().setValue("playlist_enabled", stored);

        Playlist playlist(false);
        playlist.readSettings(forced, forcedValue);
        QCOMPARE(playlist.bEnabled.load(), expected);

        // The run's flag reaches the store the next time it is written.
        playlist.writeSettings();
        QCOMPARE(SettingsStore().value("playlist_enabled").toInt(), expected ? 1 : 0);
    }

    void readSettingsDefaults_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<int>("count");
        QTest::addColumn<PlaylistStructTime>("first");
        QTest::addColumn<PlaylistStructTime>("last");

        // A default entry, with -1 in all fields. It is also what item returns for an index
        // outside the list.
        const PlaylistStructTime fresh;
        QTest::newRow("empty store") << QVariantMap{} << 0 << fresh << fresh;
        // Only index 0 has keys. The count still makes three entries: the first takes place 4 and
        // hour 7 with -1 for the missing fields, the other two stay at their defaults.
        QTest::newRow("count above the stored entries")
            << QVariantMap{{"playlist_count", 3}, {"playlist_place_0", 4}, {"playlist_hour_0", 7}} << 3
            << entry(4, -1, -1, -1, -1, 7, -1) << fresh;
        // A key that exists but holds no number gives 0, unlike a missing key, which gives -1. So
        // "half" becomes minute 0, a real time, and not an open field.
        QTest::newRow("not a number reads as 0")
            << QVariantMap{{"playlist_count", 1}, {"playlist_minute_0", "half"}} << 1
            << entry(-1, -1, -1, -1, -1, -1, 0) << entry(-1, -1, -1, -1, -1, -1, 0);
        // The count is treated as 0, so the stored place 4 is not read.
        QTest::newRow("negative count") << QVariantMap{{"playlist_count", -4}, {"playlist_place_0", 4}} << 0
                                        << fresh << fresh;
        // The store reader does not check places: 0 stays 0, while the XML reader turns the text
        // "0" into -1.
        QTest::newRow("place 0 is read as it is")
            << QVariantMap{{"playlist_count", 1}, {"playlist_place_0", 0}, {"playlist_hour_0", 9}} << 1
            << entry(0, -1, -1, -1, -1, 9, -1) << entry(0, -1, -1, -1, -1, 9, -1);
        // Wider than the fields: saturated, so never "any" and never a real hour.
        QTest::newRow("wild values saturate")
            << QVariantMap{{"playlist_count", 1}, {"playlist_place_0", 70000}, {"playlist_year_0", 65535},
                           {"playlist_month_0", 255}, {"playlist_day_0", -300}, {"playlist_hour_0", 266}}
            << 1 << entry(32767, 32767, 127, -128, -1, 127, -1) << entry(32767, 32767, 127, -128, -1, 127, -1);
        // A count this large would otherwise ask for over two billion entries; it is cut to
        // MaxStoredItems, and with no field keys all of them are defaults.
        QTest::newRow("corrupt count is bounded")
            << QVariantMap{{"playlist_count", 2147483647}} << PlaylistStore::MaxStoredItems << fresh << fresh;
        // Read 32 bits wide, 2^32 + 1 wrapped to 1 entry and a field of
        // 2^32 + 5 to hour 5.
        QTest::newRow("count beyond 32 bits is bounded")
            << QVariantMap{{"playlist_count", "4294967297"}} << PlaylistStore::MaxStoredItems << fresh << fresh;
        // -4294967294 is -2^32 + 2, which cut to 32 bits would pass as place 2. Reading it wide
        // and saturating gives -32768, the lowest qint16, and the hour goes to 127, the highest
        // qint8.
        QTest::newRow("field beyond 32 bits saturates")
            << QVariantMap{{"playlist_count", 1}, {"playlist_hour_0", "4294967301"}, {"playlist_place_0", "-4294967294"}}
            << 1 << entry(-32768, -1, -1, -1, -1, 127, -1) << entry(-32768, -1, -1, -1, -1, 127, -1);
    }

    void readSettingsDefaults()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(int, count);
        QFETCH(PlaylistStructTime, first);
        QFETCH(PlaylistStructTime, last);
        {
            SettingsStore settings;
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                settings.setValue(it.key(), it.value());
        }
        Playlist playlist(false);
        playlist.readSettings(false, false);
        QCOMPARE(playlist.itemCount(), count);
        QCOMPARE(playlist.item(0).stTime, first);
        QCOMPARE(playlist.item(count - 1).stTime, last);
        QVERIFY(!playlist.bEnabled);
    }

    // readSettings adds to the entries already present instead of replacing them, so loading into
    // a used playlist keeps the old ones in front.
    void readSettingsAppends()
    {
        SettingsStore().setValue("playlist_count", 1);
        Playlist playlist(false);
        playlist.appendItem(itemOf(entry(2, -1, -1, -1, -1, 1, 1)));
        playlist.readSettings(false, false);
        QCOMPARE(playlist.itemCount(), 2);
        QCOMPARE(playlist.item(0).stTime, entry(2, -1, -1, -1, -1, 1, 1));
    }

    void placesAbove127SurviveStoreAndFile()
    {
        // Replaces the 9 places set by init. The XML reader turns a place above the count into -1,
        // so 502 would be lost without this.
        PlacesLayout::apply(502, 20);
        // Numbers that an 8-bit field would change: 253, 254 and 255 would become -3, -2 and -1,
        // the codes for ST, EX and not set, 256 would become 0 and 383 would become 127.
        const QList<int> places{128, 200, 253, 254, 255, 256, 383, 502};
        Playlist playlist(false);
        for (int place : places)
            playlist.appendItem(itemOf(entry(place, -1, -1, -1, -1, 10, 0)));
        playlist.writeSettings();

        Playlist fromStore(false);
        fromStore.readSettings(false, false);

        QDomDocument document;
        QDomElement root = document.createElement("ArtnetKelvaneConfig");
        document.appendChild(root);
        playlist.writeXml(document, root);
        Playlist fromFile(false);
        importInto(fromFile, parseElement(document.toString()));

        QCOMPARE(fromStore.itemCount(), places.size());
        QCOMPARE(fromFile.itemCount(), places.size());
        for (int n = 0; n < places.size(); ++n) {
            QCOMPARE(int(fromStore.item(n).stTime.iPlace), places.at(n));
            QCOMPARE(int(fromFile.item(n).stTime.iPlace), places.at(n));
        }
    }

    void exportWhileOffHasNoPlaylistElement()
    {
        Playlist playlist(false);
        playlist.appendItem(itemOf(entry(-3, -1, -1, -1, -1, 10, 30)));
        playlist.appendItem(itemOf(entry(-1, -1, -1, -1, -1, -1, -1)));
        playlist.appendItem(itemOf(entry(4, 2026, 12, 14, 0, 0, 0)));

        QDomDocument document;
        QDomElement root = document.createElement("ArtnetKelvaneConfig");
        document.appendChild(root);
        playlist.writeXml(document, root);

        const QList<QDomElement> elements = childElements(root);
        QCOMPARE(elements.size(), 3);
        for (const QDomElement &element : elements)
            QCOMPARE(element.tagName(), QStringLiteral("playlist_item"));
        // Fields at -1 are left out, so the second entry, all -1, keeps only its version. A 0 is a
        // real value and is written, as hour, minute and weekday of the third entry show. Places
        // get two digits or the codes ST and EX.
        QCOMPARE(attributesOf(elements.at(0)), (QStringList{"hour=10", "minute=30", "place=ST", "version=1"}));
        QCOMPARE(attributesOf(elements.at(1)), QStringList{"version=1"});
        QCOMPARE(attributesOf(elements.at(2)), (QStringList{"day=14", "hour=0", "minute=0", "month=12", "place=04",
                                                            "version=1", "weekday=0", "year=2026"}));

        Playlist live(false);
        live.bEnabled = true;
        live.appendItem(itemOf(entry(9, -1, -1, -1, -1, 1, 1)));
        importInto(live, parseElement(document.toString()));
        QVERIFY(!live.bEnabled);
        QCOMPARE(live.itemCount(), 3);
        for (int n = 0; n < 3; ++n)
            QCOMPARE(live.item(n).stTime, playlist.item(n).stTime);
    }

    void exportWhileOnLeadsWithPlaylistElement()
    {
        Playlist playlist(false);
        playlist.bEnabled = true;
        playlist.appendItem(itemOf(entry(-2, -1, -1, -1, 6, 23, 59)));

        QDomDocument document;
        QDomElement root = document.createElement("ArtnetKelvaneConfig");
        document.appendChild(root);
        // A foreign element in front: it shifts the playlist element to index 1, and the import
        // must pass over it without adding an entry.
        root.appendChild(document.createElement("configuration"));
        playlist.writeXml(document, root);

        const QList<QDomElement> elements = childElements(root);
        QCOMPARE(elements.size(), 3);
        QCOMPARE(elements.at(1).tagName(), QStringLiteral("playlist"));
        QCOMPARE(attributesOf(elements.at(1)), (QStringList{"enabled=1", "version=1"}));
        QCOMPARE(attributesOf(elements.at(2)), (QStringList{"hour=23", "minute=59", "place=EX", "version=1", "weekday=6"}));

        Playlist live(false);
        importInto(live, parseElement(document.toString()));
        QVERIFY(live.bEnabled);
        QCOMPARE(live.itemCount(), 1);
        QCOMPARE(live.item(0).stTime, entry(-2, -1, -1, -1, 6, 23, 59));
    }

    void placeFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");

        QTest::newRow("ST") << "ST" << -3;
        QTest::newRow("st") << "st" << -3;
        QTest::newRow("sT") << "sT" << -3;
        QTest::newRow("-3") << "-3" << -3;
        QTest::newRow("EX") << "EX" << -2;
        QTest::newRow("ex") << "ex" << -2;
        QTest::newRow("-2") << "-2" << -2;
        QTest::newRow("--") << "--" << -1;
        QTest::newRow("-1") << "-1" << -1;
        QTest::newRow("03") << "03" << 3;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("the count") << "9" << 9;
        QTest::newRow("above the count") << "10" << -1;
        // Only -3 to -1 and 1 up to the place count have a meaning; other numbers and texts fall
        // back to -1, not set.
        QTest::newRow("0") << "0" << -1;
        QTest::newRow("-4") << "-4" << -1;
        QTest::newRow("text") << "three" << -1;
        QTest::newRow("hexadecimal") << "0x3" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void placeFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(int(Playlist::placeFromText(text)), expected);
    }

    void readItem_data()
    {
        QTest::addColumn<QString>("xml");
        // Tells whether the tag is playlist_item, not whether the content was usable: unknown
        // versions are taken too but leave a default entry.
        QTest::addColumn<bool>("taken");
        QTest::addColumn<PlaylistStructTime>("expected");

        const PlaylistStructTime fresh;
        QTest::newRow("system time at 10:30") << R"(<playlist_item version="1" place="ST" hour="10" minute="30"/>)"
                                              << true << entry(-3, -1, -1, -1, -1, 10, 30);
        QTest::newRow("every field") << R"(<playlist_item version="1" place="07" year="2026" month="12" day="14" )"
                                        R"(weekday="0" hour="8" minute="5"/>)"
                                     << true << entry(7, 2026, 12, 14, 0, 8, 5);
        QTest::newRow("lower-case st") << R"(<playlist_item version="1" place="st" minute="0"/>)" << true
                                       << entry(-3, -1, -1, -1, -1, -1, 0);
        QTest::newRow("place 0") << R"(<playlist_item version="1" place="0" minute="0"/>)" << true
                                 << entry(-1, -1, -1, -1, -1, -1, 0);
        QTest::newRow("place text") << R"(<playlist_item version="1" place="three" minute="0"/>)" << true
                                    << entry(-1, -1, -1, -1, -1, -1, 0);
        QTest::newRow("place above the count") << R"(<playlist_item version="1" place="10" minute="0"/>)" << true
                                               << entry(-1, -1, -1, -1, -1, -1, 0);
        QTest::newRow("version 2") << R"(<playlist_item version="2" place="03" hour="10" minute="30"/>)" << true
                                   << fresh;
        QTest::newRow("no version") << R"(<playlist_item place="03" hour="10" minute="30"/>)" << true << fresh;
        // The reader does not check the calendar, so month 13 is kept. The scheduler then finds no
        // month that matches it.
        QTest::newRow("month 13") << R"(<playlist_item version="1" place="03" month="13"/>)" << true
                                  << entry(3, -1, 13, -1, -1, -1, -1);
        // A negative year, a word, an empty text and a fraction are not whole numbers from 0 up,
        // so each field stays at -1.
        QTest::newRow("bad values stay any")
            << R"(<playlist_item version="1" place="03" year="-2026" hour="ten" minute="" day="1.5"/>)" << true
            << entry(3, -1, -1, -1, -1, -1, -1);
        QTest::newRow("wide values saturate") << R"(<playlist_item version="1" place="03" hour="266" year="70000"/>)"
                                              << true << entry(3, 32767, -1, -1, -1, 127, -1);
        QTest::newRow("other element") << R"(<configuration version="1" place="03" hour="10"/>)" << false << fresh;
    }

    void readItem()
    {
        QFETCH(QString, xml);
        QFETCH(bool, taken);
        QFETCH(PlaylistStructTime, expected);

        const QDomElement element = parseElement(xml);
        QVERIFY(!element.isNull());
        PlaylistStructItem stItem;
        QCOMPARE(Playlist::readItemXml(element, stItem), taken);
        QCOMPARE(stItem.stTime, expected);

        // The same element again through readXml, which must agree with readItemXml and append one
        // entry or none. When none is added, item(0) is outside the list and gives the default.
        Playlist playlist(false);
        QCOMPARE(playlist.readXml(element), taken);
        QCOMPARE(playlist.itemCount(), taken ? 1 : 0);
        QCOMPARE(playlist.item(0).stTime, expected);
        QVERIFY(!playlist.bEnabled);
    }

    void readPlaylistElement_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");

        QTest::newRow("enabled 1") << R"(<playlist version="1" enabled="1"/>)" << false << true;
        QTest::newRow("enabled 0") << R"(<playlist version="1" enabled="0"/>)" << true << false;
        // A missing attribute switches the playlist off, whereas a text that is no number, in the
        // next row, leaves it on.
        QTest::newRow("enabled missing") << R"(<playlist version="1"/>)" << true << false;
        QTest::newRow("enabled not a number") << R"(<playlist version="1" enabled="on"/>)" << true << true;
        // Only version 1 is obeyed: enabled="1" has no effect with version 2 or none, although
        // readXml still reports the element as taken.
        QTest::newRow("version 2") << R"(<playlist version="2" enabled="1"/>)" << false << false;
        QTest::newRow("no version") << R"(<playlist enabled="1"/>)" << false << false;
    }

    void readPlaylistElement()
    {
        QFETCH(QString, xml);
        QFETCH(bool, before);
        QFETCH(bool, after);

        Playlist playlist(false);
        playlist.bEnabled = before;
        QVERIFY(playlist.readXml(parseElement(xml)));
        QCOMPARE(playlist.bEnabled.load(), after);
        QCOMPARE(playlist.itemCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPlaylistPersistence)
#include "tst_playlistpersistence.moc"
