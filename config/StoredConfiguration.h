#pragma once

#include <QByteArray>

class QSettings;

// A digest of the configuration as the store holds it: places, DMX, Art-Net,
// OSC, layout, frame rate and source at start and playlist, not the keys the
// program keeps for itself (display, update check, export folder, what runs
// now). Two digests differ when another program (or another window of this
// one) stored a different configuration in between.
QByteArray StoredConfigurationDigest(const QSettings &store);
QByteArray StoredConfigurationDigest();
