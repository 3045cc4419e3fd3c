/*
 * Gives the names under which settings are stored, as character arrays that callers turn into a
 * QString. A changed spelling makes values saved under the old one unreachable, so existing names
 * have to stay as they are.
 */
#pragma once

// Every key of the settings store, each spelt once. Keys ending in '_' or
// holding %1 take a table index.
namespace SettingsKey {
// These two are read before a configuration record exists, since the count decides how many of the
// numbered place keys are visited.
inline constexpr char PlacesCount[] = "places_count";
inline constexpr char PlacesPerLine[] = "places_per_line";
// QString::arg() puts the index in for %1, counted from 0: "start_minute_4" belongs to place 5.
inline constexpr char StartHour[] = "start_hour_%1";
inline constexpr char StartMinute[] = "start_minute_%1";
inline constexpr char StartSeconds[] = "start_seconds_%1";
inline constexpr char EndHour[] = "end_hour_%1";
inline constexpr char EndMinute[] = "end_minute_%1";
inline constexpr char EndSeconds[] = "end_seconds_%1";
inline constexpr char ExitsAtEnd[] = "exits_at_end_%1";
// Stored only for a place that has a name; saving an empty name removes the key.
inline constexpr char PlaceName[] = "place_name_%1";
inline constexpr char DmxInEnabled[] = "dmx_in_enabled";
// Holds 1 to 256 as the settings window shows it, one more than the node's universe.
inline constexpr char DmxInUniverse[] = "dmx_in_universe";
inline constexpr char ArtnetProtocolOn[] = "artnet_protocol_on";
inline constexpr char ArtnetInterfaceName[] = "artnet_interface_name";
inline constexpr char ArtnetTargetsOn[] = "artnet_targets_on";
inline constexpr char ArtnetTargets[] = "artnet_targets";
inline constexpr char OscEnabled[] = "osc_enabled";
inline constexpr char OscPort[] = "osc_port";
inline constexpr char OscAllowed[] = "osc_allowed";
inline constexpr char MtcEnabled[] = "mtc_enabled";
inline constexpr char MtcOutput[] = "mtc_output";
inline constexpr char MtcJackConnections[] = "mtc_jack_connections";
inline constexpr char MtcAlsaDestinations[] = "mtc_alsa_destinations";
inline constexpr char LtcEnabled[] = "ltc_enabled";
inline constexpr char LtcJackConnections[] = "ltc_jack_connections";
inline constexpr char LtcLevelDbfs[] = "ltc_level_dbfs";
inline constexpr char LtcRiseTimeMicros[] = "ltc_rise_time_us";
inline constexpr char StartSource[] = "start_source";
inline constexpr char RunningSource[] = "running_source";

// Mixed case, unlike the keys above. QSettings tells upper from lower case on some platforms, so
// the letters must match exactly.
inline constexpr char UseLcd[] = "UseLcd";
inline constexpr char FrameFormat[] = "FrameFormat";
inline constexpr char UpdateCheckLast[] = "UpdateCheckLast";
inline constexpr char PathExportImport[] = "path_export_import";

inline constexpr char PlaylistCount[] = "playlist_count";
inline constexpr char PlaylistEnabled[] = "playlist_enabled";
// No %1 here, so QString::arg() would find nothing to replace; the index is appended instead, as
// in "playlist_place_3".
inline constexpr char PlaylistPlace[] = "playlist_place_";
inline constexpr char PlaylistYear[] = "playlist_year_";
inline constexpr char PlaylistMonth[] = "playlist_month_";
inline constexpr char PlaylistDay[] = "playlist_day_";
inline constexpr char PlaylistWeekday[] = "playlist_weekday_";
inline constexpr char PlaylistHour[] = "playlist_hour_";
inline constexpr char PlaylistMinute[] = "playlist_minute_";
}
