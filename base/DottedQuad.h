#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

// An IPv4 address as people type it: four decimal numbers from 0 to 255
// with a dot between each two. Every address of the program is read here,
// wherever it comes from (the store, a configuration file, a start option,
// the Settings window). Shorter forms ("10.1", a single number) are no
// address here, and neither is a number with a leading zero: "010" is ten
// to the user and eight to the network library's octal reading.
struct DottedQuad
{
    enum class Problem {
        None,
        NotDottedQuad,
        LeadingZero, // four numbers otherwise; see leadingZeroText()
    };
    Problem problem = Problem::NotDottedQuad;
    quint32 iAddress = 0; // host order; only when problem is None

    bool isValid() const { return problem == Problem::None; }
};

DottedQuad parseDottedQuad(QStringView sText);

// For an address refused for its leading zeros: what is wrong and what to
// write instead, translated, for every message that refuses one.
QString leadingZeroText(QStringView sText);
