/*
 * Holds the wording of the start options as constant data, one row for each listed option. A
 * reader walks the table, pads the option word to the fixed width and looks up the translation of
 * the description. The rows carry the English source text only, so translation happens where a row
 * is shown and follows the language in effect then. Nothing here parses: a new row describes an
 * option but does not make it work.
 */
#pragma once

#include <QtGlobal>

// The start options as the help text and the manual page list them: one table
// for both, so they never tell different stories. The parser in
// CommandLine.cpp also accepts forms with "/", "-" or "--" that neither lists.
struct CommandLineHelpStructItem
{
    // The word as it has to be typed, so it is not translated. Capitals such as PORTS or LIST
    // stand for a value the user supplies.
    const char *sOption;
    // Translated for the help text. A line feed starts a continuation line.
    struct
    {
        // English text and lookup key in one: changing a single letter here detaches the existing
        // translations until they are updated too.
        const char *sSource;
        // A hint for the translator, and part of the lookup key as well: Qt tells equal source
        // texts apart by it, so the lookup passes it along with sSource.
        const char *sComment;
    } description;
};

// QT_TRANSLATE_NOOP3 expands to a braced pair of source text and comment, which fills the nested
// description. Its context "Kelvane" is not stored in the row, so the lookup has to name the same
// context again. The longest words, "noupdatecheck" and "interface NET", have 13 characters and
// leave one space at the width of 14; a longer word needs a larger CommandLineHelpOptionWidth to
// keep the descriptions in line.
inline constexpr CommandLineHelpStructItem CommandLineHelpItems[] = {
    {"?", QT_TRANSLATE_NOOP3("Kelvane", "this help", "start option")},
    {"help", QT_TRANSLATE_NOOP3("Kelvane", "this help", "start option")},
    {"version", QT_TRANSLATE_NOOP3("Kelvane", "get version", "start option")},
    {"systemtime", QT_TRANSLATE_NOOP3("Kelvane", "activated system time (same as \"p0\")", "start option")},
    {"playlist", QT_TRANSLATE_NOOP3("Kelvane", "activated playlist", "start option")},
    {"noplaylist", QT_TRANSLATE_NOOP3("Kelvane", "deactivated playlist", "start option")},
    {"noupdatecheck", QT_TRANSLATE_NOOP3("Kelvane", "disabled auto check for update", "start option")},
    {"24fps", QT_TRANSLATE_NOOP3("Kelvane", "activated 24 fps", "start option")},
    {"25fps", QT_TRANSLATE_NOOP3("Kelvane", "activated 25 fps", "start option")},
    {"30drop", QT_TRANSLATE_NOOP3("Kelvane", "activated 30 drop (29.97 fps, drop-frame)", "start option")},
    {"30fps", QT_TRANSLATE_NOOP3("Kelvane", "activated 30 fps", "start option")},
    {"pX",
     QT_TRANSLATE_NOOP3("Kelvane", "activated place X (sample \"p4\")\n(\"p0\" same parameter as \"systemtime\")",
                        "start option; keep the line feed, the second line is indented for you")},
    {"cX", QT_TRANSLATE_NOOP3("Kelvane", "count of places is X (sample \"c10\")", "start option")},
    {"lX", QT_TRANSLATE_NOOP3("Kelvane", "count of places per line is X (sample \"l10\")", "start option")},
    {"verbose", QT_TRANSLATE_NOOP3("Kelvane", "more information at runtime", "start option")},
    {"artnet", QT_TRANSLATE_NOOP3("Kelvane", "activate trigger artnet (overwrite settings)", "start option")},
    {"noartnet", QT_TRANSLATE_NOOP3("Kelvane", "deactivate trigger artnet (overwrite settings)", "start option")},
    {"mtc", QT_TRANSLATE_NOOP3("Kelvane", "send MIDI time code (overwrite settings)", "start option")},
    {"nomtc", QT_TRANSLATE_NOOP3("Kelvane", "send no MIDI time code (overwrite settings)", "start option")},
    {"mtcjack", QT_TRANSLATE_NOOP3("Kelvane", "send MIDI time code through JACK or PipeWire", "start option")},
    {"mtcalsa", QT_TRANSLATE_NOOP3("Kelvane", "send MIDI time code through the ALSA sequencer", "start option")},
    {"mtcto PORTS", QT_TRANSLATE_NOOP3("Kelvane", "connect MIDI time code to PORTS (sample \"a2j:*,20:0\")", "start option")},
    {"ltc", QT_TRANSLATE_NOOP3("Kelvane", "send LTC through JACK or PipeWire (overwrite settings)", "start option")},
    {"noltc", QT_TRANSLATE_NOOP3("Kelvane", "send no LTC (overwrite settings)", "start option")},
    {"ltcto PORTS", QT_TRANSLATE_NOOP3("Kelvane", "connect LTC to PORTS (sample \"system:playback_1\")", "start option")},
    {"osc", QT_TRANSLATE_NOOP3("Kelvane", "obey OSC remote control (overwrite settings)", "start option")},
    {"noosc", QT_TRANSLATE_NOOP3("Kelvane", "ignore OSC remote control (overwrite settings)", "start option")},
    {"oscport N", QT_TRANSLATE_NOOP3("Kelvane", "listen for OSC on UDP port N (sample \"oscport 8000\")", "start option")},
    {"oscfrom LIST",
     QT_TRANSLATE_NOOP3("Kelvane", "obey OSC from these senders only\n(sample \"oscfrom 192.168.1.0/24,10.0.0.5\"; \"\": this computer only)",
                        "start option; keep the line feed, the second line is indented for you")},
    {"headless", QT_TRANSLATE_NOOP3("Kelvane", "run without a window (no display needed)", "start option")},
    {"import FILE", QT_TRANSLATE_NOOP3("Kelvane", "store the configuration file FILE at start, as Import does", "start option")},
    {"interface NET",
     QT_TRANSLATE_NOOP3("Kelvane", "broadcast time code on the interface on network NET\n(sample \"interface 192.168.1.0\"; \"all\": every interface)",
                        "start option; keep the line feed, the second line is indented for you")},
    {"targets LIST",
     QT_TRANSLATE_NOOP3("Kelvane", "send time code to these addresses instead of broadcast\n(sample \"targets 192.168.1.20,192.168.1.21\"; \"broadcast\": broadcast again)",
                        "start option; keep the line feed, the second line is indented for you")},
};

// The help text pads each option word to this width, then "- " and the description.
inline constexpr int CommandLineHelpOptionWidth = 14;
