// Writes the manual page kelvane(1). Its option list comes from the table the
// help text is built from, in the untranslated English.
//
// Usage: kelvane_manpage OUTPUT TRANSLATIONS_DIRECTORY

#include "app/core/CommandLineHelp.h"
#include "base/Version.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Text for the body of a line: backslashes and hyphens literal, no line
// taken for a request.
std::string escaped(const std::string &text)
{
    std::string result;
    for (const char c : text) {
        // roff may set a bare hyphen as a typographic one, which no longer works when an option is
        // copied from the page; \- gives the minus sign.
        if (c == '\\')
            result += "\\e";
        else if (c == '-')
            result += "\\-";
        else
            result += c;
    }
    // Looks at the first character only, so a caller with several lines has to pass them one by
    // one, as description does. The escapes added above start with a backslash and cannot match;
    // \& prints nothing and keeps the character from the start of the line.
    if (!result.empty() && (result.front() == '.' || result.front() == '\''))
        result.insert(0, "\\&");
    return result;
}

// "pX" shows the placeholder in italics.
std::string optionTag(const std::string &option)
{
    // "import FILE": the word, then its argument in italics.
    const std::string::size_type space = option.find(' ');
    // "import FILE" becomes .BI "import " FILE. The macro joins its arguments without a space, so
    // the space stays with the word, and the quotes keep it there.
    if (space != std::string::npos)
        return ".BI \"" + escaped(option.substr(0, space + 1)) + "\" " + escaped(option.substr(space + 1));
    // "pX" becomes .BI p X; the length check leaves a lone X as a plain bold word.
    if (option.size() > 1 && option.back() == 'X')
        return ".BI " + escaped(option.substr(0, option.size() - 1)) + " X";
    return ".B " + escaped(option);
}

// Turns the line breaks of the help text into .br requests, as roff would otherwise fill the lines
// together: a, newline, b gives a, .br and b on three lines.
std::string description(const char *text)
{
    std::string result;
    std::string line;
    for (const char *c = text;; ++c) {
        // The closing zero is handled like a line break, so the last line is added too before the
        // loop ends.
        if (*c == '\n' || *c == '\0') {
            result += (result.empty() ? "" : "\n.br\n") + escaped(line);
            line.clear();
            if (*c == '\0')
                break;
        } else {
            line += *c;
        }
    }
    return result;
}

std::string versionNumber()
{
    return std::to_string(KelvaneVersion::Major) + '.' + std::to_string(KelvaneVersion::Minor) + '.'
           + std::to_string(KelvaneVersion::Release) + '.' + std::to_string(KelvaneVersion::Build);
}

} // namespace

int main(int argc, char *argv[])
{
    // The program's own name counts as well, so 3 means two arguments. Status 2 stands for wrong
    // usage, 1 further down for a failed write.
    if (argc != 3) {
        std::fputs("usage: kelvane_manpage OUTPUT TRANSLATIONS_DIRECTORY\n", stderr);
        return 2;
    }
    // Only printed under FILES; the directory is not opened or checked.
    const std::string translations = argv[2];
    // The tilde is text for the reader of the page and is not expanded.
    const std::string settings = std::string("~/.config/") + KelvaneVersion::OrganisationName + '/'
                                 + KelvaneVersion::ApplicationName + ".conf";

    // Binary mode keeps the line ends as they are written. A failed open is not reported here: the
    // stream then ignores the writes, and the check after close finds it.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    // Macro lines bypass escaped, which would turn their leading dot into text; their hyphens are
    // escaped by hand.
    out << ".TH KELVANE 1 \"\" \"Kelvane " << versionNumber() << "\" \"User Commands\"\n"
        << ".SH NAME\n"
        << "kelvane \\- Art\\-Net time code generator for show control\n"
        << ".SH SYNOPSIS\n"
        << ".B kelvane\n"
        << ".RI [ option \" ...]\"\n"
        << ".SH DESCRIPTION\n"
        << ".B kelvane\n"
        << escaped("produces a running time code (hours, minutes, seconds and frames at 24, 25, "
                   "\"30 Drop\" (29.97 drop-frame) or 30 frames per second) from the computer's clock, from numbered "
                   "places or as a free counter, shows it in large digits and sends every new value "
                   "as an Art-Net ArtTimeCode packet over UDP port 6454 to the local network. "
                   "It answers Art-Net polls like any node, takes remote control from one DMX "
                   "universe and starts places from a date and time playlist.")
        << "\n.PP\n"
        << escaped("Options are words, matched exactly and case-sensitively; most also take a "
                   "leading \"/\" and one of \"-\" or \"--\" (/p4, -24fps, --verbose, --help). "
                   "They change this run only, except import, which stores the file. A later option overrides an earlier one; an unknown "
                   "word is reported on standard error and skipped.")
        << "\n.SH OPTIONS\n";
    // .TP takes the next line as the tag and what follows as the indented text, so optionTag has
    // to return exactly one line.
    for (const CommandLineHelpStructItem &item : CommandLineHelpItems)
        out << ".TP\n" << optionTag(item.sOption) << '\n' << description(item.description.sSource) << '\n';
    out << ".SH OSC REMOTE CONTROL\n"
        << escaped("Switched on in the settings or with osc, the program takes OSC 1.0 over UDP on its "
                   "port (oscport) from the allowed senders (oscfrom). Buttons act on no argument or 1 (or true); 0 (or false) is a release and "
                   "does nothing: /kelvane/play, /kelvane/pause, /kelvane/toggle, /kelvane/reset, "
                   "/kelvane/freeze, /kelvane/systemtime, /kelvane/fps/24, /kelvane/fps/25, "
                   "/kelvane/fps/30drop, /kelvane/fps/30, /kelvane/place/N (0 is system time). "
                   "States take 1 or 0 and both act: /kelvane/playing, /kelvane/frozen. Values: "
                   "/kelvane/fps (24, 25, 30drop or 30), /kelvane/place (0 is system time), "
                   "/kelvane/goto (\"hh:mm:ss:ff\"), /kelvane/state (none, 1, or a reply port 1024 to "
                   "65535) answers with the state and pushes changes for ten seconds. Address patterns "
                   "(? * [a-z] [!a-z] {a,b}) reach every address they match. Other values are rejected.")
        << '\n'
        << ".SH EXIT STATUS\n"
        << ".TP\n.B 0\n"
        << escaped("version or help was printed, or the program ended normally: its window was closed, "
                   "Quit was chosen, SIGINT or SIGTERM arrived, or a place or playlist entry with "
                   "\"exit\" ended it.")
        << "\n.TP\n.B 1\n"
        << escaped("the program could not start: time code is on but no network interface apart from "
                   "loopback is up, OSC remote control is on and its port is held by another program, "
                   "the limit of open files is too low, or the system gave no thread.")
        << "\n.TP\n.B 2\n"
        << escaped("import could not read the file or it is no configuration file; nothing was stored.")
        << '\n'
        << ".SH FILES\n"
        << ".TP\n.I " << escaped(settings) << '\n'
        << escaped("the settings: places, frame rate, Art-Net and DMX choices, playlist.") << '\n'
        << ".TP\n.I " << escaped(translations) << '\n'
        << escaped("translations of the user interface, Kelvane_ followed by the language; a "
                   "file of that name beside the program takes precedence.")
        << '\n';
    // Closing writes out what is still buffered and can fail itself, on a full disk for instance.
    // The stream's error state lasts, so one check covers opening, writing and closing.
    out.close();
    if (!out) {
        std::fprintf(stderr, "kelvane_manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
