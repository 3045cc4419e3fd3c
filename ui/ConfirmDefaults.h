#pragma once

#include <QStringList>

class QWidget;
struct SettingStruct;

// What restoring the defaults changes in what goes out now, one line for
// each output (and start setting) that changes, in the order of the
// settings window; empty when none does. The Art-Net interface is kept.
QStringList defaultsChangeOutputs(const SettingStruct &live);

// Asks before every stored setting (places and playlist included) is wiped
// for the defaults, naming every output the live configuration changes. No
// is the default answer, so a stray Enter keeps the show; true only for Yes.
bool confirmRestoreDefaults(QWidget *parent, const SettingStruct &live);
