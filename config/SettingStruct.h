#pragma once

#include "config/LtcSettings.h"
#include "config/MtcSettings.h"
#include "config/ArtnetTargets.h"
#include "config/OscSettings.h"
#include "config/SettingsStoreWrite.h"
#include "config/StartSource.h"

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <vector>

class QSettings;

// One place: start code, end code, whether the program exits when the end
// code is passed, and the name the technician gave it. A plain value; ranges
// are not checked here (see PlaceCheck.h).
struct SettingStructItem
{
    quint8 StartHour = 0;
    quint8 StartMinute = 0;
    quint8 StartSeconds = 0;
    quint8 EndHour = 23;
    quint8 EndMinute = 59;
    quint8 EndSeconds = 59;
    quint8 ExitsAtEnd = 0;
    // Empty for a place known by its number alone; see PlaceName.
    QString sName;

    bool hasStartCode() const { return StartHour || StartMinute || StartSeconds; }
    // 23:59:59 is the default that means "no end code".
    bool hasEndCode() const { return !(EndHour == 23 && EndMinute == 59 && EndSeconds == 59); }

    bool operator==(const SettingStructItem &other) const
    {
        return StartHour == other.StartHour && StartMinute == other.StartMinute && StartSeconds == other.StartSeconds
               && EndHour == other.EndHour && EndMinute == other.EndMinute && EndSeconds == other.EndSeconds
               && ExitsAtEnd == other.ExitsAtEnd && sName == other.sName;
    }
    bool operator!=(const SettingStructItem &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(SettingStructItem *)

// The universe as the settings window offers it; the node gets one less.
constexpr int MinDmxInUniverse = 1;
constexpr int MaxDmxInUniverse = 256;

// The configuration record: iCountOfPlaces places plus the DMX, Art-Net,
// OSC, MIDI time code and LTC settings and the frame rate and source the show
// starts with. stItems[n] holds place n + 1.
struct SettingStruct
{
    std::vector<SettingStructItem> stItems;
    quint8 bDmxInEnabled = 0;
    qint32 iDmxInUniverse = 256;
    quint8 bArtnetProtocolOn = 1;
    QString sArtnetInterfaceName = QStringLiteral("255.255.255.255");
    ArtnetTargetSettingStruct stArtnetTargets;
    OscSettingStruct stOsc;
    // "FrameFormat": a TimeCodeFormat, kept as stored even outside 0 .. 3
    // (then the run starts at 24 fps and no frame-rate button is checked).
    int iFrameFormat = 0;
    MtcSettingStruct stMtc;
    LtcSettingStruct stLtc;
    // "start_source": what a run starts by itself.
    StartSource startSource = StartSource::None;
};

// Every operation does nothing for a null pointer.
void SetDefaultItem(SettingStructItem *item);
void CopyItem(SettingStructItem *destination, const SettingStructItem *source);
// Copies stItems[n] for 0 <= n < iCountOfPlaces, else leaves destination alone.
void GetItem(SettingStructItem *destination, int n, const SettingStruct *record);

// A new record with iCountOfPlaces places; follow with SetDefault or Copy.
SettingStruct *CreateSettingStruct();
void DeleteSettingStruct(SettingStruct *&record);
void SetDefaultSettingStruct(SettingStruct *record);
void CopySettingStruct(SettingStruct *destination, const SettingStruct *source);

// Place times keep their low 8 bits, flags read as storedFlag says (1 or
// 0), the universe is clamped to its range, names are cleaned as PlaceName
// says; an absent key leaves the field as it is.
void ReadSettingStruct(const QSettings &store, SettingStruct *record);
void WriteSettingStruct(QSettings &store, const SettingStruct *record);
// The same on the per-user store, written in one step (SettingsStoreWrite.h).
void ReadSettingStruct(SettingStruct *record);
StoreWriteOutcome WriteSettingStruct(const SettingStruct *record);
