#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// OSC 1.0 address patterns: '?' one character, '*' any run of characters,
// "[a-z]" and "[!a-z]" one character of a set or outside it, "{play,pause}"
// one of the words. Each part between slashes matches one part of the
// address, so '*' never reaches across a '/'. Pure, and bounded in time for
// any pattern: failed states are remembered, so "{,}{,}{,}..." cannot make
// the search explode.
namespace Osc {

// Patterns longer than this are refused; every address we have is short.
constexpr int MaxPatternLength = 256;

// True when the address holds one of the characters that make a pattern.
bool isAddressPattern(const QByteArray &sAddress);

// Empty when the pattern can be matched; else why not (an unclosed '[' or
// '{', a '{' inside braces, too long), for the log.
QString addressPatternError(const QByteArray &sPattern);

// One element of a part: a character, '?', '*', a set or a choice of words.
struct PatternToken;

// A pattern checked and read once, for matching many addresses.
class AddressPattern
{
public:
    explicit AddressPattern(const QByteArray &sPattern);
    ~AddressPattern();
    // As addressPatternError().
    const QString &error() const { return sError; }
    // False for a pattern with an error.
    bool matches(const QByteArray &sAddress) const;

private:
    QList<QList<PatternToken>> parts;
    QString sError;
};

inline bool matchesAddressPattern(const QByteArray &sPattern, const QByteArray &sAddress)
{
    return AddressPattern(sPattern).matches(sAddress);
}

} // namespace Osc
