/*
 * Supplies the complete expected output of two command line options as byte arrays, ready to be
 * compared with what the program really prints. The functions take no input and share no state, so
 * they can be called in any order, and being inline they may be included by several sources
 * without clashing at link time. The help text opens with the same title line and empty line as
 * the version text, but repeats them as literals, so a change to the title has to be made in both.
 */
#pragma once

#include <QByteArray>

// What the version and help options print, byte for byte, written out here
// independently of the program's own strings.
namespace CommandLineExpected {

// The title is fixed text, build date included, and does not follow the day on which the tests are
// built. The output ends with an empty line, hence two newlines in a row.
inline QByteArray version()
{
    return QByteArrayLiteral("ArtnetKelvane v2.1 (2.1.0.0) compiled Jul 24 2016\n"
                             "\n");
}

// Option names are padded with spaces to 14 characters, followed by a dash and a space, so
// descriptions and continuation lines start after 16. The longest names, such as "noupdatecheck",
// have 13 characters. An escaped quote takes two characters in the source but one in the output,
// so judge the alignment by the output.
inline QByteArray help()
{
    // The order of the lines counts as much as their wording: a new option needs its line here at
    // the very position where the program prints it.
    return QByteArrayLiteral("ArtnetKelvane v2.1 (2.1.0.0) compiled Jul 24 2016\n"
                             "\n"
                             "?             - this help\n"
                             "help          - this help\n"
                             "version       - get version\n"
                             "systemtime    - activated system time (same as \"p0\")\n"
                             "playlist      - activated playlist\n"
                             "noplaylist    - deactivated playlist\n"
                             "noupdatecheck - disabled auto check for update\n"
                             "24fps         - activated 24 fps\n"
                             "25fps         - activated 25 fps\n"
                             "30drop        - activated 30 drop (29.97 fps, drop-frame)\n"
                             "30fps         - activated 30 fps\n"
                             "pX            - activated place X (sample \"p4\")\n"
                             "                (\"p0\" same parameter as \"systemtime\")\n"
                             "cX            - count of places is X (sample \"c10\")\n"
                             "lX            - count of places per line is X (sample \"l10\")\n"
                             "verbose       - more information at runtime\n"
                             "artnet        - activate trigger artnet (overwrite settings)\n"
                             "noartnet      - deactivate trigger artnet (overwrite settings)\n"
                             "mtc           - send MIDI time code (overwrite settings)\n"
                             "nomtc         - send no MIDI time code (overwrite settings)\n"
                             "mtcjack       - send MIDI time code through JACK or PipeWire\n"
                             "mtcalsa       - send MIDI time code through the ALSA sequencer\n"
                             "mtcto PORTS   - connect MIDI time code to PORTS (sample \"a2j:*,20:0\")\n"
                             "ltc           - send LTC through JACK or PipeWire (overwrite settings)\n"
                             "noltc         - send no LTC (overwrite settings)\n"
                             "ltcto PORTS   - connect LTC to PORTS (sample \"system:playback_1\")\n"
                             "osc           - obey OSC remote control (overwrite settings)\n"
                             "noosc         - ignore OSC remote control (overwrite settings)\n"
                             "oscport N     - listen for OSC on UDP port N (sample \"oscport 8000\")\n"
                             "oscfrom LIST  - obey OSC from these senders only\n"
                             "                (sample \"oscfrom 192.168.1.0/24,10.0.0.5\"; \"\": this computer only)\n"
                             "headless      - run without a window (no display needed)\n"
                             "import FILE   - store the configuration file FILE at start, as Import does\n"
                             "interface NET - broadcast time code on the interface on network NET\n"
                             "                (sample \"interface 192.168.1.0\"; \"all\": every interface)\n"
                             "targets LIST  - send time code to these addresses instead of broadcast\n"
                             "                (sample \"targets 192.168.1.20,192.168.1.21\"; \"broadcast\": broadcast again)\n"
                             "\n");
}

} // namespace CommandLineExpected
