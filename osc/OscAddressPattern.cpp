/*
 * Compiles a pattern into tokens once, then matches addresses against them. The constructor splits
 * the pattern at slashes and tokenizes each part; matches() splits the address the same way and
 * runs one PartMatcher per pair of parts. An empty sError is what marks a pattern as usable, and
 * the parts are emptied when tokenizing fails. Within a part the matcher backtracks, noting failed
 * states so that it never explores one twice.
 */
#include "osc/OscAddressPattern.h"

#include <vector>

namespace Osc {

struct PatternToken
{
    enum Kind { Char, AnyChar, AnyRun, Set, Words } kind = Char;
    char c = 0;              // Char
    bool bNegated = false;   // Set
    QByteArray sSet;         // Set: its characters and ranges, without '!'
    QList<QByteArray> words; // Words
};

namespace {

// The index of the closing character of a group opened at iOpen inside one
// part, or -1.
qsizetype closingOf(const QByteArray &sPart, qsizetype iOpen, char cClose)
{
    // For ']' the first one found closes the set, whatever stands before it.
    for (qsizetype i = iOpen + 1; i < sPart.size(); ++i) {
        if (sPart[i] == cClose)
            return i;
        if (cClose == '}' && (sPart[i] == '{' || sPart[i] == '[' || sPart[i] == '*' || sPart[i] == '?'))
            return -1; // the words inside braces are plain text
    }
    return -1;
}

// One part as tokens, or why it is no pattern.
QString tokenize(const QByteArray &sPart, QList<PatternToken> *pTokens)
{
    // Groups move i to their closing character, so the loop goes on behind them. "a[!0-9]*" gives
    // a Char, a negated Set "0-9" and an AnyRun. An empty part gives no tokens and so matches only
    // empty text.
    for (qsizetype i = 0; i < sPart.size(); ++i) {
        const char c = sPart[i];
        PatternToken token;
        switch (c) {
        case '?':
            token.kind = PatternToken::AnyChar;
            break;
        case '*':
            // "**" matches what "*" does; one token keeps the search small.
            if (!pTokens->isEmpty() && pTokens->last().kind == PatternToken::AnyRun)
                continue;
            token.kind = PatternToken::AnyRun;
            break;
        case '[': {
            const qsizetype iClose = closingOf(sPart, i, ']');
            if (iClose < 0)
                return QStringLiteral("'[' without ']'");
            QByteArray sSet = sPart.mid(i + 1, iClose - i - 1);
            // A '!' on its own is an ordinary member: "[!]" matches an exclamation mark.
            if (sSet.startsWith('!') && sSet.size() > 1) {
                token.bNegated = true;
                sSet.remove(0, 1);
            }
            if (sSet.isEmpty())
                return QStringLiteral("empty '[]'");
            token.kind = PatternToken::Set;
            token.sSet = sSet;
            i = iClose;
            break;
        }
        case '{': {
            const qsizetype iClose = closingOf(sPart, i, '}');
            if (iClose < 0)
                return QStringLiteral("'{' without '}', or a pattern inside braces");
            token.kind = PatternToken::Words;
            token.words = sPart.mid(i + 1, iClose - i - 1).split(',');
            i = iClose;
            break;
        }
        case ']':
        case '}':
            return QStringLiteral("'%1' without its opening").arg(QLatin1Char(c));
        default:
            token.c = c;
            break;
        }
        pTokens->append(token);
    }
    return {};
}

bool inSet(const PatternToken &token, char c)
{
    const QByteArray &sSet = token.sSet;
    bool bFound = false;
    for (qsizetype i = 0; i < sSet.size() && !bFound; ++i) {
        // A range takes three characters: i += 2 here and the loop's ++i. A '-' at the start or
        // end of the set has no such neighbours and stands for itself. Comparing as uchar keeps
        // bytes from 0x80 up in order where char is signed.
        if (i + 2 < sSet.size() && sSet[i + 1] == '-') {
            bFound = uchar(c) >= uchar(sSet[i]) && uchar(c) <= uchar(sSet[i + 2]);
            i += 2;
        } else {
            bFound = sSet[i] == c;
        }
    }
    // With bNegated set, the result is turned round.
    return bFound != token.bNegated;
}

// The tokens of one part against one part of an address. Every state
// (token, character) is tried at most once: a failed one is remembered.
class PartMatcher
{
public:
    // Keeps references to both arguments, which must outlive the matcher. The extra row and column
    // in failed are for the states past the last token and past the last character.
    PartMatcher(const QList<PatternToken> &tokens, const QByteArray &sText)
        : tokens(tokens), t(sText), failed(size_t((tokens.size() + 1) * (t.size() + 1)), false)
    {
    }

    bool match(qsizetype pi, qsizetype ti)
    {
        // One row per token: with three characters of text, token 1 at character 2 is entry 1 * 4
        // + 2 = 6.
        const size_t iState = size_t(pi * (t.size() + 1) + ti);
        if (failed[iState])
            return false;
        const bool bMatched = step(pi, ti);
        if (!bMatched)
            failed[iState] = true;
        return bMatched;
    }

private:
    bool step(qsizetype pi, qsizetype ti)
    {
        // Out of tokens: a match only if the text is used up as well.
        if (pi == tokens.size())
            return ti == t.size();
        const PatternToken &token = tokens[pi];
        const bool bMore = ti < t.size();
        switch (token.kind) {
        case PatternToken::AnyRun:
            // Tries the empty run first, then lets '*' swallow one character and stay on the same
            // token.
            return match(pi + 1, ti) || (bMore && match(pi, ti + 1));
        case PatternToken::AnyChar:
            return bMore && match(pi + 1, ti + 1);
        case PatternToken::Set:
            return bMore && inSet(token, t[ti]) && match(pi + 1, ti + 1);
        case PatternToken::Words:
            for (const QByteArray &word : token.words) {
                // ti never exceeds the text's size, so sliced() stays in range. An empty word
                // matches without using text, but pi still advances, so the recursion ends. Trying
                // the next word after a failure lets "{a,ab}c" match "abc".
                if (QByteArrayView(t).sliced(ti).startsWith(word) && match(pi + 1, ti + word.size()))
                    return true;
            }
            return false;
        case PatternToken::Char:
            return bMore && t[ti] == token.c && match(pi + 1, ti + 1);
        }
        return false;
    }

    const QList<PatternToken> &tokens;
    const QByteArray &t;
    std::vector<bool> failed;
};

} // namespace

bool isAddressPattern(const QByteArray &sAddress)
{
    for (const char c : sAddress) {
        if (c == '?' || c == '*' || c == '[' || c == ']' || c == '{' || c == '}')
            return true;
    }
    return false;
}

QString addressPatternError(const QByteArray &sPattern)
{
    return AddressPattern(sPattern).error();
}

AddressPattern::AddressPattern(const QByteArray &sPattern)
{
    if (sPattern.size() > MaxPatternLength) {
        sError = QStringLiteral("pattern longer than %1 characters").arg(MaxPatternLength);
        return;
    }
    if (!sPattern.startsWith('/')) {
        sError = QStringLiteral("does not begin with '/'");
        return;
    }
    // The leading '/' makes the first part empty, in pattern and address alike. Splitting comes
    // before tokenizing, so a group cannot span a slash: "/{a/b}" fails as an unclosed '{'.
    for (const QByteArray &sPart : sPattern.split('/')) {
        QList<PatternToken> tokens;
        sError = tokenize(sPart, &tokens);
        if (!sError.isEmpty()) {
            parts.clear();
            return;
        }
        parts.append(tokens);
    }
}

// Defaulted here, where PatternToken is a complete type; the header only declares it.
AddressPattern::~AddressPattern() = default;

bool AddressPattern::matches(const QByteArray &sAddress) const
{
    if (!sError.isEmpty())
        return false;
    const QList<QByteArray> addressParts = sAddress.split('/');
    if (parts.size() != addressParts.size())
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!PartMatcher(parts[i], addressParts[i]).match(0, 0))
            return false;
    }
    return true;
}

} // namespace Osc
