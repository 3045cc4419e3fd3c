/*
 * Feeds DMX frames to DmxRemoteControl::check() and compares the command that comes back for each
 * frame. FakeNode plays the input source and hands out prepared frames one by one, while the
 * caller keeps iDmxLastChannel between calls so that a held channel fires once. The remaining
 * tests cover the switched-off state and a source that reports more values than it was asked for.
 */
#include "app/core/DmxRemoteControl.h"

#include <QtTest>

#include <deque>
#include <vector>

using DmxRemoteControl::Action;
using DmxRemoteControl::Command;

namespace {
using Frame = std::vector<uchar>;
using Frames = QList<Frame>; // an empty frame stands for "no new frame"
using Commands = QList<Command>;

// A frame of 512 zeros with the given channels (1-based) set.
Frame frame(std::initializer_list<std::pair<int, uchar>> channels, int length = 512)
{
    // Sized to the requested length, so at() throws if a row names a channel beyond a shortened
    // frame.
    Frame values(size_t(length), 0);
    for (const auto &[channel, value] : channels)
        values.at(size_t(channel - 1)) = value;
    return values;
}

Command none() { return {}; }
// Clicks carry place -1, and the comparison with the real result covers this field too.
Command click(Action action) { return {action, -1}; }
Command place(int iPlace) { return {Action::SelectPlace, iPlace}; }

// Hands out each frame once, like the node: at most as many values as asked.
struct FakeNode
{
    std::deque<Frame> frames;
    int iAsked = 0;
    int iCalls = 0;

    // The length works both ways: the caller passes the room in its buffer and gets back the
    // number of values copied.
    bool getDmxIn(uchar *pBuffer, quint16 *piLength)
    {
        // Counted before the early returns, so a call that yields nothing still shows up.
        ++iCalls;
        iAsked = *piLength;
        if (frames.empty())
            return false;
        Frame next = frames.front();
        frames.pop_front();
        // The empty frame has already been taken off the queue, so it stands for exactly one call
        // without new data.
        if (next.empty())
            return false;
        // A frame of 512 values asked for with room for 19 is cut to 19; a frame of 4 stays at 4.
        const quint16 count = quint16(qMin<size_t>(*piLength, next.size()));
        std::copy_n(next.begin(), count, pBuffer);
        *piLength = count;
        return true;
    }
};
}

// QFETCH needs the element types declared; Qt then handles the QList of each by itself.
Q_DECLARE_METATYPE(Frame)
Q_DECLARE_METATYPE(Command)

namespace QTest {
// Gives a failed comparison readable text. Qt Test frees the result with delete[], so it has to be
// a qstrdup copy.
template <> char *toString(const Command &command)
{
    return qstrdup(QByteArray("action ") + QByteArray::number(int(command.action)) + " place "
                   + QByteArray::number(command.iPlace));
}
}

class TestDmxRemoteControl : public QObject
{
    Q_OBJECT

private slots:
    void framesGiveClicks_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<Frames>("frames");
        QTest::addColumn<Commands>("expected");

        // Nine places use channels 1 to 19, the first ten being fixed functions. Place indexes
        // start at channel 11, so channel 15 gives 15 - 11 = 4. Channel 16 is high as well, but
        // the lowest high channel wins.
        QTest::newRow("N=9, channel 15 selects place 5, 20 and above are not looked at")
            << 9 << Frames{frame({{20, 255}}), frame({{15, 255}, {16, 255}})} << Commands{none(), place(4)};
        QTest::newRow("channel 10 is system time, channel 11 place 1")
            << 9 << Frames{frame({{10, 255}}), frame({{11, 255}})} << Commands{place(-3), place(0)};
        QTest::newRow("channel 19 is the last place of nine")
            << 9 << Frames{frame({{19, 255}})} << Commands{place(8)};
        // A low frame clears the memory, so the same channel can fire again afterwards.
        QTest::newRow("channel 8 held clicks play/pause once, again after a low frame")
            << 9 << Frames{frame({{8, 255}}), frame({{8, 255}}), frame({{8, 255}}), frame({}), frame({{8, 255}})}
            << Commands{click(Action::PlayPause), none(), none(), none(), click(Action::PlayPause)};
        QTest::newRow("channels 3 and 6 together: only 30 drop")
            << 9 << Frames{frame({{3, 200}, {6, 200}})} << Commands{click(Action::Frame30Drop)};
        // When 2 rises it becomes the remembered channel. After it falls, 6 is the lowest high
        // channel again and differs from the memory, so it fires although it was held throughout.
        QTest::newRow("6 held, 2 rises and falls: 25 fps, then reset again")
            << 9 << Frames{frame({{6, 200}}), frame({{6, 200}, {2, 200}}), frame({{6, 200}})}
            << Commands{click(Action::Reset), click(Action::Frame25), click(Action::Reset)};
        QTest::newRow("127 never fires, 128 does")
            << 9 << Frames{frame({{7, 127}}), frame({{7, 128}})} << Commands{none(), click(Action::Freeze)};
        // Channel 5 gives no command but still counts as the lowest high channel, so Reset on 6
        // stays silent in both frames.
        QTest::newRow("channel 5 is spare and blocks the channels above it")
            << 9 << Frames{frame({{5, 255}, {6, 255}}), frame({{5, 255}, {6, 255}})} << Commands{none(), none()};
        QTest::newRow("channel 9 is spare too")
            << 9 << Frames{frame({{9, 255}})} << Commands{none()};
        QTest::newRow("a frame of 4 values scans channels 1 to 4 only")
            << 9 << Frames{frame({{3, 127}}, 4), frame({{4, 255}}, 4)} << Commands{none(), click(Action::Frame30)};
        // If the missing frame cleared the memory, the held channel 1 would click a second time.
        QTest::newRow("no new frame does nothing, the memory stays")
            << 9 << Frames{frame({{1, 255}}), Frame(), frame({{1, 255}})}
            << Commands{click(Action::Frame24), none(), none()};
        // The largest case: 502 + 10 fills all 512 channels, and 512 - 11 = 501 is the last place.
        QTest::newRow("502 places reach channel 512")
            << 502 << Frames{frame({{512, 255}})} << Commands{place(501)};
    }

    void framesGiveClicks()
    {
        QFETCH(int, places);
        QFETCH(Frames, frames);
        QFETCH(Commands, expected);

        FakeNode node;
        node.frames.assign(frames.begin(), frames.end());
        const auto source = [&node](uchar *pBuffer, quint16 *piLength) { return node.getDmxIn(pBuffer, piLength); };
        // Starts with no channel remembered and lives outside the loop, since the frames of a row
        // build on each other.
        int iDmxLastChannel = -1;
        Commands actual;
        for (int i = 0; i < frames.size(); ++i)
            actual << DmxRemoteControl::check(true, places, source, iDmxLastChannel);
        QCOMPARE(actual, expected);
        // The room asked for must follow the number of places: 19 values for 9 places.
        QCOMPARE(node.iAsked, places + 10);
    }

    void nothingAtAllWhileSwitchedOff()
    {
        FakeNode node;
        node.frames = {frame({{8, 255}}), frame({{11, 255}})};
        int iDmxLastChannel = -1;
        const auto source = [&node](uchar *pBuffer, quint16 *piLength) { return node.getDmxIn(pBuffer, piLength); };
        QCOMPARE(DmxRemoteControl::check(false, 9, source, iDmxLastChannel), none());
        QCOMPARE(DmxRemoteControl::check(false, 9, source, iDmxLastChannel), none());
        QCOMPARE(node.iCalls, 0); // never asked, so the node's input stays inactive
        QCOMPARE(iDmxLastChannel, -1);
        // The first frame is still queued and channel 8 was not remembered while switched off, so
        // it clicks now.
        QCOMPARE(DmxRemoteControl::check(true, 9, source, iDmxLastChannel), click(Action::PlayPause));
    }

    void aSourceThatOverReportsIsNotReadPastTheBuffer()
    {
        int iDmxLastChannel = -1;
        // Writes a single value but claims 600, far more than the 19 asked for with nine places.
        const auto liar = [](uchar *pBuffer, quint16 *piLength) {
            pBuffer[0] = 0;
            *piLength = 600;
            return true;
        };
        QCOMPARE(DmxRemoteControl::check(true, 9, liar, iDmxLastChannel), none());
    }
};

// None of these tests needs an application object, so the main function is generated without one.
QTEST_APPLESS_MAIN(TestDmxRemoteControl)
#include "tst_dmxremotecontrol.moc"
