<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutInfo</name>
    <message>
        <location filename="../../update/AboutInfo.cpp" line="32"/>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <location filename="../../update/AboutInfo.cpp" line="34"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../update/AboutInfo.cpp" line="36"/>
        <source>click OK to close this window</source>
        <translation>schließt dieses Fenster</translation>
    </message>
    <message>
        <location filename="../../update/AboutInfo.cpp" line="41"/>
        <source>&lt;center&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Version: %2&lt;br&gt;Date: %3&lt;br&gt;Developed by the Kelvane developers&lt;br&gt;%4&lt;br&gt;Translated by the Kelvane developers&lt;/center&gt;</source>
        <extracomment>Line 6 names the team that made this translation.</extracomment>
        <translation>&lt;center&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Version: %2&lt;br&gt;Datum: %3&lt;br&gt;Entwickelt von den Kelvane-Entwicklern&lt;br&gt;%4&lt;br&gt;Übersetzt von den Kelvane-Entwicklern&lt;/center&gt;</translation>
    </message>
    <message>
        <location filename="../../update/AboutInfo.cpp" line="64"/>
        <source>&lt;center&gt;Third Party&lt;br&gt;%1 under %2&lt;/center&gt;</source>
        <translation>&lt;center&gt;Software von Drittanbietern&lt;br&gt;%1 unter %2&lt;/center&gt;</translation>
    </message>
    <message>
        <location filename="../../update/AboutInfo.cpp" line="65"/>
        <source>QT (%1)</source>
        <translation>Qt (%1)</translation>
    </message>
    <message>
        <location filename="../../update/AboutInfo.cpp" line="66"/>
        <source>GNU LGPL version 3</source>
        <translation>GNU LGPL Version 3</translation>
    </message>
</context>
<context>
    <name>CheckSoftwareUpdate</name>
    <message>
        <location filename="../../update/CheckSoftwareUpdate.cpp" line="140"/>
        <source>No secure connection to the update server could be made, so nothing was asked:
%1</source>
        <translation>Zum Update-Server ließ sich keine sichere Verbindung aufbauen, daher wurde nichts abgefragt:
%1</translation>
    </message>
    <message>
        <location filename="../../update/CheckSoftwareUpdate.cpp" line="144"/>
        <source>The update server redirects the request in a loop; the check was stopped.</source>
        <translation>Der Update-Server leitet die Anfrage im Kreis weiter; die Prüfung wurde abgebrochen.</translation>
    </message>
    <message>
        <location filename="../../update/CheckSoftwareUpdate.cpp" line="147"/>
        <source>The update server redirected the request from https to an unencrypted http address; the check was stopped.</source>
        <translation>Der Update-Server hat die Anfrage von https auf eine unverschlüsselte http-Adresse umgeleitet; die Prüfung wurde abgebrochen.</translation>
    </message>
    <message>
        <location filename="../../update/CheckSoftwareUpdate.cpp" line="155"/>
        <source>There is no internet connection available to check for updates!</source>
        <translation>Keine Internetverbindung: Suche nach Updates nicht möglich!</translation>
    </message>
    <message>
        <location filename="../../update/CheckSoftwareUpdate.cpp" line="170"/>
        <source>There is no update available!</source>
        <translation>Kein Update verfügbar!</translation>
    </message>
</context>
<context>
    <name>ConfigFileLoad</name>
    <message>
        <location filename="../../showfile/ConfigFileLoad.cpp" line="31"/>
        <source>It is a folder, not a file</source>
        <translation>Es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileLoad.cpp" line="32"/>
        <source>It is not a regular file</source>
        <translation>Es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileLoad.cpp" line="130"/>
        <source>It did not answer within %1 s</source>
        <translation>Sie hat nicht innerhalb von %1 s geantwortet</translation>
    </message>
</context>
<context>
    <name>DottedQuad</name>
    <message>
        <location filename="../../base/DottedQuad.cpp" line="46"/>
        <source>&quot;%1&quot; has a number with a leading zero, which some programs read as octal: write %2</source>
        <translation>&quot;%1&quot; hat eine Zahl mit führender Null, die manche Programme oktal lesen: schreiben Sie %2</translation>
    </message>
</context>
<context>
    <name>EchoedText</name>
    <message>
        <location filename="../../base/EchoedText.cpp" line="21"/>
        <source>%1... (%2 characters)</source>
        <translation>%1... (%2 Zeichen)</translation>
    </message>
</context>
<context>
    <name>JackSession</name>
    <message>
        <location filename="../../app/core/JackSession.cpp" line="81"/>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <location filename="../../app/core/JackSession.cpp" line="91"/>
        <source>to %1 (no such JACK port; connected as soon as it appears)</source>
        <translation>An %1 (diesen JACK-Port gibt es nicht; wird verbunden, sobald er erscheint)</translation>
    </message>
    <message>
        <location filename="../../app/core/JackSession.cpp" line="92"/>
        <source>to %1 (no such JACK ports; connected as soon as they appear)</source>
        <translation>An %1 (diese JACK-Ports gibt es nicht; werden verbunden, sobald sie erscheinen)</translation>
    </message>
</context>
<context>
    <name>Kelvane</name>
    <message>
        <location filename="../../app/core/CommandLine.cpp" line="245"/>
        <source>skip unknown parameter &quot;%1&quot;</source>
        <translation>unbekannten Parameter &quot;%1&quot; übersprungen</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLine.cpp" line="321"/>
        <source>interface &quot;%1&quot; is neither an IPv4 address nor &quot;all&quot;</source>
        <translation>Schnittstelle &quot;%1&quot; ist weder eine IPv4-Adresse noch &quot;all&quot;</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLine.cpp" line="326"/>
        <source>targets &quot;%1&quot; is neither a list of IPv4 addresses to send to nor &quot;broadcast&quot;</source>
        <translation>Ziele &quot;%1&quot; sind weder eine Liste von IPv4-Adressen zum Senden noch &quot;broadcast&quot;</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="20"/>
        <location filename="../../app/core/CommandLineHelp.h" line="21"/>
        <source>this help</source>
        <comment>start option</comment>
        <translation>diese Hilfe</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="22"/>
        <source>get version</source>
        <comment>start option</comment>
        <translation>Version ausgeben</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="23"/>
        <source>activated system time (same as &quot;p0&quot;)</source>
        <comment>start option</comment>
        <translation>Systemzeit aktivieren (wie &quot;p0&quot;)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="24"/>
        <source>activated playlist</source>
        <comment>start option</comment>
        <translation>Playlist einschalten</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="25"/>
        <source>deactivated playlist</source>
        <comment>start option</comment>
        <translation>Playlist ausschalten</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="26"/>
        <source>disabled auto check for update</source>
        <comment>start option</comment>
        <translation>keine automatische Suche nach Updates</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="27"/>
        <source>activated 24 fps</source>
        <comment>start option</comment>
        <translation>24 fps aktivieren</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="28"/>
        <source>activated 25 fps</source>
        <comment>start option</comment>
        <translation>25 fps aktivieren</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="29"/>
        <source>activated 30 drop (29.97 fps, drop-frame)</source>
        <comment>start option</comment>
        <translation>30 Drop aktivieren (29,97 fps, Drop-Frame)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="30"/>
        <source>activated 30 fps</source>
        <comment>start option</comment>
        <translation>30 fps aktivieren</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="32"/>
        <source>activated place X (sample &quot;p4&quot;)
(&quot;p0&quot; same parameter as &quot;systemtime&quot;)</source>
        <comment>start option; keep the line feed, the second line is indented for you</comment>
        <translation>Platz X aktivieren (Beispiel &quot;p4&quot;)
(&quot;p0&quot; wirkt wie &quot;systemtime&quot;)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="34"/>
        <source>count of places is X (sample &quot;c10&quot;)</source>
        <comment>start option</comment>
        <translation>Anzahl der Plätze: X (Beispiel &quot;c10&quot;)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="35"/>
        <source>count of places per line is X (sample &quot;l10&quot;)</source>
        <comment>start option</comment>
        <translation>Plätze pro Zeile: X (Beispiel &quot;l10&quot;)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="36"/>
        <source>more information at runtime</source>
        <comment>start option</comment>
        <translation>mehr Ausgaben zur Laufzeit</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="37"/>
        <source>activate trigger artnet (overwrite settings)</source>
        <comment>start option</comment>
        <translation>Art-Net-Senden einschalten (übergeht die Einstellungen)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="38"/>
        <source>deactivate trigger artnet (overwrite settings)</source>
        <comment>start option</comment>
        <translation>Art-Net-Senden ausschalten (übergeht die Einstellungen)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="39"/>
        <source>send MIDI time code (overwrite settings)</source>
        <comment>start option</comment>
        <translation>MIDI-Timecode senden (überschreibt die Einstellungen)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="40"/>
        <source>send no MIDI time code (overwrite settings)</source>
        <comment>start option</comment>
        <translation>keinen MIDI-Timecode senden (überschreibt die Einstellungen)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="41"/>
        <source>send MIDI time code through JACK or PipeWire</source>
        <comment>start option</comment>
        <translation>MIDI-Timecode über JACK oder PipeWire senden</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="42"/>
        <source>send MIDI time code through the ALSA sequencer</source>
        <comment>start option</comment>
        <translation>MIDI-Timecode über den ALSA-Sequencer senden</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="43"/>
        <source>connect MIDI time code to PORTS (sample &quot;a2j:*,20:0&quot;)</source>
        <comment>start option</comment>
        <translation>MIDI-Timecode mit PORTS verbinden (Beispiel &quot;a2j:*,20:0&quot;)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="44"/>
        <source>send LTC through JACK or PipeWire (overwrite settings)</source>
        <comment>start option</comment>
        <translation>LTC über JACK oder PipeWire senden (überschreibt die Einstellungen)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="45"/>
        <source>send no LTC (overwrite settings)</source>
        <comment>start option</comment>
        <translation>kein LTC senden (überschreibt die Einstellungen)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="46"/>
        <source>connect LTC to PORTS (sample &quot;system:playback_1&quot;)</source>
        <comment>start option</comment>
        <translation>LTC mit PORTS verbinden (Beispiel &quot;system:playback_1&quot;)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="53"/>
        <source>run without a window (no display needed)</source>
        <comment>start option</comment>
        <translation>ohne Fenster ausführen (keine Anzeige nötig)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="54"/>
        <source>store the configuration file FILE at start, as Import does</source>
        <comment>start option</comment>
        <translation>die Konfigurationsdatei FILE beim Start speichern, wie beim Import</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="56"/>
        <source>broadcast time code on the interface on network NET
(sample &quot;interface 192.168.1.0&quot;; &quot;all&quot;: every interface)</source>
        <comment>start option; keep the line feed, the second line is indented for you</comment>
        <translation>Timecode per Broadcast auf der Schnittstelle im Netz NET senden
(Beispiel &quot;interface 192.168.1.0&quot;; &quot;all&quot;: jede Schnittstelle)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="59"/>
        <source>send time code to these addresses instead of broadcast
(sample &quot;targets 192.168.1.20,192.168.1.21&quot;; &quot;broadcast&quot;: broadcast again)</source>
        <comment>start option; keep the line feed, the second line is indented for you</comment>
        <translation>Timecode an diese Adressen statt per Broadcast senden
(Beispiel &quot;targets 192.168.1.20,192.168.1.21&quot;; &quot;broadcast&quot;: wieder Broadcast)</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="63"/>
        <location filename="../../ui/ConfigFileDialogs.cpp" line="46"/>
        <source>ArtnetKelvane</source>
        <translation>ArtnetKelvane</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="82"/>
        <source>Ctrl+R - resets the Start Code</source>
        <translation>Strg+R - setzt den Startcode zurück</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="87"/>
        <source>Ctrl+F - freezes the System Time or Start Code</source>
        <translation>Strg+F - friert Systemzeit oder Startcode ein</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="94"/>
        <source>Space Key - starts/pauses the Start Code</source>
        <translation>Leertaste - startet/pausiert den Startcode</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="100"/>
        <source>Ctrl+0 - initializes Systemtime</source>
        <translation>Strg+0 - schaltet auf Systemzeit</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="120"/>
        <source>Ctrl+E - opens the settings window</source>
        <translation>Strg+E - öffnet die Einstellungen</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="128"/>
        <source>Ctrl+O - switches the playlist on or off</source>
        <translation>Strg+O - schaltet die Playlist ein oder aus</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="155"/>
        <location filename="../../app/KelvaneLayout.cpp" line="159"/>
        <source>--:--:--:--</source>
        <translation>--:--:--:--</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="182"/>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="192"/>
        <source>Visit the homepage to access software updates and the help.</source>
        <translation>Updates und Hilfe gibt es auf der Website.</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="24"/>
        <source>New Settings</source>
        <translation>Neue Einstellungen</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="25"/>
        <source>Ctrl+N New Configuration</source>
        <translation>Strg+N Neue Einstellungen</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="26"/>
        <source>Import Settings</source>
        <translation>Einstellungen importieren</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="27"/>
        <source>Ctrl+L Import Configuration</source>
        <translation>Strg+L Einstellungen importieren</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="28"/>
        <source>Export Settings</source>
        <translation>Einstellungen exportieren</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="29"/>
        <source>Ctrl+S Export Configuration</source>
        <translation>Strg+S Einstellungen exportieren</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="30"/>
        <source>Playlist On/Off</source>
        <translation>Playlist ein/aus</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="31"/>
        <source>Ctrl+O - enable/disable play list triggering</source>
        <translation>Strg+O - schaltet die Playlist ein/aus</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="32"/>
        <source>Edit Configuration</source>
        <translation>Einstellungen bearbeiten</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="33"/>
        <source>Ctrl+E Edit Configuration</source>
        <translation>Strg+E Einstellungen bearbeiten</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="34"/>
        <location filename="../../update/UpdateCheckController.cpp" line="117"/>
        <location filename="../../update/UpdateCheckController.cpp" line="201"/>
        <source>Check for Updates</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="35"/>
        <source>checks if a newer software version is available online</source>
        <translation>prüft online, ob es eine neuere Version gibt</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="37"/>
        <source>Help...</source>
        <translation>Hilfe...</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="37"/>
        <source>opens the Help</source>
        <translation>öffnet die Hilfe</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="39"/>
        <source>About %1...</source>
        <translation>Über %1...</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="39"/>
        <source>opens the About window</source>
        <translation>öffnet das Info-Fenster</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="41"/>
        <source>About Qt...</source>
        <translation>Über Qt...</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="41"/>
        <source>opens the About Qt window</source>
        <translation>öffnet das Info-Fenster zu Qt</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="43"/>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="43"/>
        <source>exits this software</source>
        <translation>beendet das Programm</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="71"/>
        <source>Ctrl+Alt+1 - sending with 24 frames</source>
        <translation>Strg+Alt+1 - sendet 24 fps</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="73"/>
        <source>Ctrl+Alt+2 - sending with 25 frames</source>
        <translation>Strg+Alt+2 - sendet 25 fps</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="75"/>
        <source>Ctrl+Alt+3 - sending 29.97 fps drop-frame</source>
        <translation>Strg+Alt+3 - sendet 29,97 fps Drop-Frame</translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="78"/>
        <source>Ctrl+Alt+4 - sending with 30 frames</source>
        <translation>Strg+Alt+4 - sendet 30 fps</translation>
    </message>
    <message>
        <location filename="../../app/TimecodeDisplay.cpp" line="24"/>
        <source>%1%2:%3%4:%5%6:%7%8</source>
        <translation>%1%2:%3%4:%5%6:%7%8</translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="74"/>
        <source>Ctrl+%1</source>
        <translation>Strg+%1</translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="75"/>
        <location filename="../../app/PlaceHighlight.cpp" line="79"/>
        <source> - </source>
        <comment>placeholder between CTRL+? and StartCode</comment>
        <translation> - </translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="82"/>
        <source>Start Code %1:%2:%3</source>
        <translation>Startcode %1:%2:%3</translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="86"/>
        <source> - Stop Code %1:%2:%3</source>
        <translation> - Endcode %1:%2:%3</translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="89"/>
        <source> - and exit software</source>
        <translation> - danach Programm beenden</translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="93"/>
        <source>Cannot be started: %1.</source>
        <translation>Kann nicht gestartet werden: %1.</translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="102"/>
        <source>its start code %1 is no time of day</source>
        <translation>sein Startcode %1 ist keine Uhrzeit</translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="104"/>
        <source>its end code %1 is no time of day</source>
        <translation>sein Endcode %1 ist keine Uhrzeit</translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="106"/>
        <source>its start code %1 is not before its end code %2</source>
        <translation>sein Startcode %1 liegt nicht vor seinem Endcode %2</translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="116"/>
        <source>%1 (%2)</source>
        <comment>place number (place name)</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="121"/>
        <source>Place %1 was not started: %2. Correct it in the settings (Ctrl+E).</source>
        <translation>Platz %1 wurde nicht gestartet: %2. Korrigieren Sie ihn in den Einstellungen (Strg+E).</translation>
    </message>
    <message>
        <location filename="../../update/AboutWindowKeeper.cpp" line="23"/>
        <source>Art-Net Version : </source>
        <translation>Art-Net-Version: </translation>
    </message>
    <message>
        <location filename="../../update/HelpMessage.cpp" line="18"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../../update/HelpMessage.cpp" line="19"/>
        <source>&lt;b&gt;Help&lt;/b&gt;&lt;br&gt;Please use the online help on the website:&lt;br&gt;%1</source>
        <translation>&lt;b&gt;Hilfe&lt;/b&gt;&lt;br&gt;Bitte nutzen Sie die Online-Hilfe auf der Website:&lt;br&gt;%1</translation>
    </message>
    <message>
        <location filename="../../update/UpdateCheckController.cpp" line="94"/>
        <source>&lt;center&gt;A new version %1 is available!&lt;/b&gt;&lt;br&gt;Download the update here :&lt;br&gt;%2&lt;/center&gt;</source>
        <translation>&lt;center&gt;Eine neue Version %1 ist verfügbar!&lt;/b&gt;&lt;br&gt;Das Update gibt es hier:&lt;br&gt;%2&lt;/center&gt;</translation>
    </message>
    <message>
        <location filename="../../update/UpdateCheckController.cpp" line="118"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../../update/UpdateCheckController.cpp" line="131"/>
        <source>Checking for updates at %1 ...</source>
        <translation>Suche nach Updates bei %1 ...</translation>
    </message>
    <message>
        <location filename="../../app/core/HeadlessRunner.cpp" line="23"/>
        <location filename="../../app/main.cpp" line="29"/>
        <source>Kelvane cannot start: %1</source>
        <translation>Kelvane kann nicht starten: %1</translation>
    </message>
    <message>
        <location filename="../../app/core/HeadlessRunner.cpp" line="63"/>
        <source>no network interface to send time code on</source>
        <translation>keine Netzwerkschnittstelle, um Timecode zu senden</translation>
    </message>
    <message>
        <location filename="../../app/core/HeadlessRunner.cpp" line="73"/>
        <source>time code targets: %1</source>
        <translation>Timecode-Ziele: %1</translation>
    </message>
    <message>
        <location filename="../../app/core/HeadlessRunner.cpp" line="78"/>
        <source>no network interface on %1</source>
        <translation>keine Netzwerkschnittstelle im Netz %1</translation>
    </message>
    <message>
        <location filename="../../app/core/HeadlessRunner.cpp" line="194"/>
        <source>OSC remote control: %1</source>
        <translation>OSC-Fernsteuerung: %1</translation>
    </message>
    <message>
        <location filename="../../app/core/StartupImport.cpp" line="19"/>
        <source>The start option &quot;import&quot; needs a file name.</source>
        <translation>Die Startoption &quot;import&quot; benötigt einen Dateinamen.</translation>
    </message>
    <message>
        <location filename="../../app/core/StartupImport.cpp" line="23"/>
        <location filename="../../app/core/StartupImport.cpp" line="27"/>
        <location filename="../../ui/ConfigFileDialogs.cpp" line="47"/>
        <source>The file %1 could not be read!
%2.</source>
        <translation>Die Datei %1 konnte nicht gelesen werden!
%2.</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="16"/>
        <source>Element &lt;%1&gt; has %2=&quot;%3&quot;: %4.</source>
        <translation>Element &lt;%1&gt; hat %2=&quot;%3&quot;: %4.</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="26"/>
        <source>The file is larger than %1 MiB; a configuration file is far smaller.</source>
        <translation>Die Datei ist größer als %1 MiB; eine Konfigurationsdatei ist weit kleiner.</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="29"/>
        <source>It is not well-formed XML (column %1: %2).</source>
        <translation>Sie ist kein wohlgeformtes XML (Spalte %1: %2).</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="31"/>
        <source>It declares or uses the entity &quot;%1&quot;; configuration files use none.</source>
        <translation>Sie deklariert oder verwendet die Entität „%1“; Konfigurationsdateien verwenden keine.</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="33"/>
        <source>Element &lt;%1&gt; is nested deeper than %2 levels.</source>
        <translation>Element &lt;%1&gt; ist tiefer als %2 Ebenen verschachtelt.</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="37"/>
        <source>Element &lt;%1&gt; has more than %2 attributes.</source>
        <translation>Element &lt;%1&gt; hat mehr als %2 Attribute.</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="41"/>
        <source>Its root element is &lt;%1&gt;, not &lt;ArtnetKelvaneConfig&gt;: it is no configuration file of %2.</source>
        <translation>Ihr Wurzelelement ist &lt;%1&gt;, nicht &lt;ArtnetKelvaneConfig&gt;: Sie ist keine Konfigurationsdatei von %2.</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="44"/>
        <source>Element &lt;%1&gt; has version &quot;%2&quot;; this version of %3 reads version 1 only.</source>
        <translation>Element &lt;%1&gt; hat die Version „%2“; diese Version von %3 liest nur Version 1.</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="47"/>
        <source>It has more than %1 playlist entries (&lt;%2&gt;).</source>
        <translation>Sie hat mehr als %1 Playlist-Einträge (&lt;%2&gt;).</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="53"/>
        <source>Element &lt;%1&gt; has %2=&quot;%3&quot;: OSC needs osc_enabled 0 or 1, a port from 1 to 65535 and allowed senders such as 192.168.1.0/24, 10.0.0.5.</source>
        <translation>Element &lt;%1&gt; hat %2=&quot;%3&quot;: OSC braucht osc_enabled 0 oder 1, einen Port von 1 bis 65535 und erlaubte Sender wie 192.168.1.0/24, 10.0.0.5.</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="59"/>
        <source>Element &lt;%1&gt; has %2=&quot;%3&quot;: time code targets need enable 0 or 1 and IPv4 addresses such as 192.168.1.20, 192.168.1.21.</source>
        <translation>Element &lt;%1&gt; hat %2=&quot;%3&quot;: Zeitcode-Ziele brauchen enable 0 oder 1 und IPv4-Adressen wie 192.168.1.20, 192.168.1.21.</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="100"/>
        <source>Places of the file beyond the %1 of this installation were left out (%2 of them, numbered up to %3): to take them, raise the count of places in the Settings window, restart and import the file again.</source>
        <translation>Plätze der Datei über die %1 dieser Installation hinaus wurden ausgelassen (%2, mit Nummern bis %3): Um sie zu übernehmen, erhöhen Sie die Anzahl der Plätze im Einstellungsfenster, starten neu und importieren die Datei noch einmal.</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="63"/>
        <source>Element &lt;%1&gt; has %2=&quot;%3&quot;: the frame rate is 0 (24 FPS), 1 (25 FPS), 2 (30 Drop) or 3 (30 FPS).</source>
        <translation>Element &lt;%1&gt; hat %2=&quot;%3&quot;: die Bildrate ist 0 (24 FPS), 1 (25 FPS), 2 (30 Drop) oder 3 (30 FPS).</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="85"/>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigFileMessage.cpp" line="90"/>
        <source>Could not load file %1! It is not a valid Kelvane XML file (*.kvxml).</source>
        <translation>Die Datei %1 konnte nicht geladen werden! Sie ist keine gültige Kelvane-XML-Datei (*.kvxml).</translation>
    </message>
    <message>
        <location filename="../../app/core/StartupImport.cpp" line="49"/>
        <source>The file %1 was not imported.</source>
        <translation>Die Datei %1 wurde nicht importiert.</translation>
    </message>
    <message>
        <location filename="../../ui/ConfigFileDialogs.cpp" line="24"/>
        <source>Kelvane XML Files (*.kvxml);;All Files (*)</source>
        <translation>Kelvane-XML-Dateien (*.kvxml);;Alle Dateien (*)</translation>
    </message>
    <message>
        <location filename="../../ui/ConfigFileDialogs.cpp" line="40"/>
        <source>The file %1 could not be written!
%2.</source>
        <translation>Die Datei %1 konnte nicht geschrieben werden!
%2.</translation>
    </message>
    <message>
        <location filename="../../ui/ConfigFileDialogs.cpp" line="96"/>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <location filename="../../ui/ConfigFileDialogs.cpp" line="144"/>
        <source>XML-Error</source>
        <translation>XML-Fehler</translation>
    </message>
    <message>
        <location filename="../../ui/ConfigFileDialogs.cpp" line="95"/>
        <location filename="../../ui/ConfigFileDialogs.cpp" line="163"/>
        <source>Export File</source>
        <translation>Datei exportieren</translation>
    </message>
    <message>
        <location filename="../../ui/ConfigFileDialogs.cpp" line="188"/>
        <source>Choose a File to Open for Import</source>
        <translation>Wählen Sie eine Datei für den Import</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneSettings.cpp" line="110"/>
        <source>Playlist on</source>
        <translation>Playlist ein</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneSettings.cpp" line="110"/>
        <source>Playlist off</source>
        <translation>Playlist aus</translation>
    </message>
    <message>
        <location filename="../../app/Kelvane.cpp" line="42"/>
        <source>skip %1</source>
        <translation>übersprungen: %1</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneSettings.cpp" line="131"/>
        <source>Exported %1 to %2</source>
        <comment>file name, folder</comment>
        <translation>%1 nach %2 exportiert</translation>
    </message>
    <message>
        <location filename="../../app/KelvaneSettings.cpp" line="148"/>
        <source>Imported %1 from %2</source>
        <comment>file name, folder</comment>
        <translation>%1 aus %2 importiert</translation>
    </message>
    <message>
        <location filename="../../app/Kelvane.cpp" line="136"/>
        <source>Quit - %1</source>
        <translation>Beenden - %1</translation>
    </message>
    <message>
        <location filename="../../app/Kelvane.cpp" line="137"/>
        <source>Time code is running. Quit anyway?</source>
        <translation>Der Timecode läuft. Trotzdem beenden?</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="47"/>
        <source>obey OSC remote control (overwrite settings)</source>
        <comment>start option</comment>
        <translation>OSC-Fernsteuerung befolgen (überschreibt die Einstellungen)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="48"/>
        <source>ignore OSC remote control (overwrite settings)</source>
        <comment>start option</comment>
        <translation>OSC-Fernsteuerung ignorieren (überschreibt die Einstellungen)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="49"/>
        <source>listen for OSC on UDP port N (sample &quot;oscport 8000&quot;)</source>
        <comment>start option</comment>
        <translation>OSC auf UDP-Port N empfangen (Beispiel &quot;oscport 8000&quot;)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLineHelp.h" line="51"/>
        <source>obey OSC from these senders only
(sample &quot;oscfrom 192.168.1.0/24,10.0.0.5&quot;; &quot;&quot;: this computer only)</source>
        <comment>start option; keep the line feed, the second line is indented for you</comment>
        <translation>OSC nur von diesen Sendern befolgen
(Beispiel &quot;oscfrom 192.168.1.0/24,10.0.0.5&quot;; &quot;&quot;: nur dieser Computer)</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLine.cpp" line="331"/>
        <source>oscport &quot;%1&quot; is no UDP port from %2 to %3</source>
        <translation>oscport &quot;%1&quot; ist kein UDP-Port von %2 bis %3</translation>
    </message>
    <message>
        <location filename="../../app/core/CommandLine.cpp" line="336"/>
        <source>oscfrom &quot;%1&quot; is no list of IPv4 addresses or subnets such as 192.168.1.0/24</source>
        <translation>oscfrom &quot;%1&quot; ist keine Liste von IPv4-Adressen oder Subnetzen wie 192.168.1.0/24</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigItems.cpp" line="96"/>
        <source>an hour is 0 to 23</source>
        <translation>eine Stunde ist 0 bis 23</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigItems.cpp" line="98"/>
        <source>minutes and seconds are 0 to 59</source>
        <translation>Minuten und Sekunden sind 0 bis 59</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigItems.cpp" line="99"/>
        <source>close_at_end is 0 (go on) or 1 (end the program)</source>
        <translation>close_at_end ist 0 (weiterlaufen) oder 1 (Programm beenden)</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigItems.cpp" line="111"/>
        <source>places are numbered from 1 to %1</source>
        <translation>Plätze sind von 1 bis %1 nummeriert</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigItems.cpp" line="403"/>
        <source>the level is a number from %1 to %2 dBFS, with a decimal point</source>
        <translation>der Pegel ist eine Zahl von %1 bis %2 dBFS, mit Dezimalpunkt</translation>
    </message>
    <message>
        <location filename="../../showfile/ConfigItems.cpp" line="414"/>
        <source>the rise time is a number from %1 to %2 microseconds, with a decimal point</source>
        <translation>die Anstiegszeit ist eine Zahl von %1 bis %2 Mikrosekunden, mit Dezimalpunkt</translation>
    </message>
</context>
<context>
    <name>LinearTimeCode</name>
    <message>
        <location filename="../../app/core/LinearTimeCode.cpp" line="83"/>
        <source>no JACK server. Trying again every second.</source>
        <translation>Kein JACK-Server. Neuer Versuch jede Sekunde.</translation>
    </message>
    <message>
        <location filename="../../app/core/LinearTimeCode.cpp" line="86"/>
        <source>the JACK server went away. Trying again every second.</source>
        <translation>Der JACK-Server ist weg. Neuer Versuch jede Sekunde.</translation>
    </message>
</context>
<context>
    <name>MidiTimeCode</name>
    <message>
        <location filename="../../app/core/MidiTimeCode.cpp" line="114"/>
        <source>no JACK server. Trying again every second.</source>
        <translation>Kein JACK-Server. Neuer Versuch jede Sekunde.</translation>
    </message>
    <message>
        <location filename="../../app/core/MidiTimeCode.cpp" line="117"/>
        <source>the JACK server went away. Trying again every second.</source>
        <translation>Der JACK-Server ist weg. Neuer Versuch jede Sekunde.</translation>
    </message>
    <message>
        <location filename="../../app/core/MidiTimeCode.cpp" line="132"/>
        <source>no ALSA sequencer. Trying again every second.</source>
        <translation>Kein ALSA-Sequencer. Neuer Versuch jede Sekunde.</translation>
    </message>
    <message>
        <location filename="../../app/core/MidiTimeCode.cpp" line="135"/>
        <source>ALSA destination &quot;%1&quot; not there. Trying again every second.</source>
        <translation>ALSA-Ziel &quot;%1&quot; nicht da. Neuer Versuch jede Sekunde.</translation>
    </message>
</context>
<context>
    <name>NodeStatusLine</name>
    <message>
        <location filename="../../app/NodeStatusLine.cpp" line="35"/>
        <source>type %1</source>
        <translation>Typ %1</translation>
    </message>
    <message>
        <location filename="../../app/NodeStatusLine.cpp" line="79"/>
        <source>this computer</source>
        <translation>dieser Computer</translation>
    </message>
    <message>
        <location filename="../../app/NodeStatusLine.cpp" line="174"/>
        <source>Art-Net port 6454 is held by another program: no time code is sent. Trying again every second.</source>
        <translation>Der Art-Net-Port 6454 ist von einem anderen Programm belegt: Es wird kein Timecode gesendet. Neuer Versuch jede Sekunde.</translation>
    </message>
    <message>
        <location filename="../../app/NodeStatusLine.cpp" line="176"/>
        <source>The Art-Net network %1 is gone: no time code goes out until it is back.</source>
        <translation>Das Art-Net-Netzwerk %1 ist weg: Bis es wieder da ist, geht kein Timecode hinaus.</translation>
    </message>
    <message>
        <location filename="../../app/NodeStatusLine.cpp" line="178"/>
        <source>The time code targets cannot be used, time code is broadcast instead: %1</source>
        <translation>Die Timecode-Ziele sind nicht verwendbar, der Timecode wird stattdessen per Broadcast gesendet: %1</translation>
    </message>
    <message>
        <location filename="../../app/NodeStatusLine.cpp" line="180"/>
        <source>Time code targets that do not answer on the network: %1</source>
        <translation>Timecode-Ziele, die im Netzwerk nicht antworten: %1</translation>
    </message>
    <message>
        <location filename="../../app/NodeStatusLine.cpp" line="182"/>
        <source>Another Art-Net time code source: %1</source>
        <translation>Eine weitere Art-Net-Timecode-Quelle: %1</translation>
    </message>
    <message>
        <location filename="../../app/NodeStatusLine.cpp" line="184"/>
        <source>OSC remote control is not listening: %1</source>
        <translation>OSC-Fernsteuerung empfängt nicht: %1</translation>
    </message>
    <message>
        <location filename="../../app/NodeStatusLine.cpp" line="188"/>
        <source>No MIDI time code: %1</source>
        <translation>Kein MIDI-Timecode: %1</translation>
    </message>
    <message>
        <location filename="../../app/NodeStatusLine.cpp" line="190"/>
        <source>No LTC: %1</source>
        <translation>Kein LTC: %1</translation>
    </message>
</context>
<context>
    <name>Playlist</name>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="8"/>
        <source>Monday</source>
        <translation>Montag</translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="8"/>
        <source>Tuesday</source>
        <translation>Dienstag</translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="9"/>
        <source>Wednesday</source>
        <translation>Mittwoch</translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="9"/>
        <source>Thursday</source>
        <translation>Donnerstag</translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="10"/>
        <source>Friday</source>
        <translation>Freitag</translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="10"/>
        <source>Saturday</source>
        <translation>Samstag</translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="11"/>
        <source>Sunday</source>
        <translation>Sonntag</translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="43"/>
        <source>---------</source>
        <translation>---------</translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="45"/>
        <source>#########</source>
        <translation>#########</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../../base/TimeCode.h" line="101"/>
        <source>24 FPS</source>
        <translation>24 FPS</translation>
    </message>
    <message>
        <location filename="../../base/TimeCode.h" line="102"/>
        <source>25 FPS</source>
        <translation>25 FPS</translation>
    </message>
    <message>
        <location filename="../../base/TimeCode.h" line="103"/>
        <source>30 Drop</source>
        <translation>30 Drop</translation>
    </message>
    <message>
        <location filename="../../base/TimeCode.h" line="104"/>
        <source>30 FPS</source>
        <translation>30 FPS</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="80"/>
        <source>Restore defaults - %1</source>
        <translation>Standardwerte wiederherstellen - %1</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="72"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="112"/>
        <source>Channel %1 = time code place %2,
</source>
        <comment>normal line</comment>
        <translation>Kanal %1 = Timecode-Platz %2,
</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="114"/>
        <location filename="../../ui/Settings.cpp" line="121"/>
        <source>Channel %1 = time code place %2</source>
        <comment>last line (no comma, no new line)</comment>
        <translation>Kanal %1 = Timecode-Platz %2</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="125"/>
        <source>Channels %1 to %2 = time code places %3 to %4</source>
        <comment>last line when more places follow</comment>
        <translation>Kanäle %1 bis %2 = Timecode-Plätze %3 bis %4</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="130"/>
        <source>Enable/Disable DMX Remote Control,
Channel 1 = 24fps,
Channel 2 = 25fps,
Channel 3 = 30drop,
Channel 4 = 30fps,
Channel 5 = spare,
Channel 6 = reset,
Channel 7 = freeez,
Channel 8 = play/pause,
Channel 9 = spare,
Channel 10 = systemtime place 0,
%1</source>
        <translation>DMX-Fernsteuerung ein/aus,
Kanal 1 = 24fps,
Kanal 2 = 25fps,
Kanal 3 = 30drop,
Kanal 4 = 30fps,
Kanal 5 = frei,
Kanal 6 = Zurücksetzen,
Kanal 7 = Einfrieren,
Kanal 8 = Start/Pause,
Kanal 9 = frei,
Kanal 10 = Systemzeit Platz 0,
%1</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="139"/>
        <source>Change count of Places, if changed must restart the %1</source>
        <translation>Anzahl der Plätze; eine Änderung gilt erst nach einem Neustart von %1</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="142"/>
        <source>Change count of Places per Line, if changed must restart the %1</source>
        <translation>Plätze pro Zeile; eine Änderung gilt erst nach einem Neustart von %1</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="145"/>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="145"/>
        <source>click for export configuration</source>
        <translation>exportiert die Einstellungen in eine Datei</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="146"/>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="146"/>
        <source>click for import configuiration</source>
        <translation>importiert die Einstellungen aus einer Datei</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="147"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="147"/>
        <source>click OK to apply the changes</source>
        <translation>übernimmt die Änderungen</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="148"/>
        <source>Defaults</source>
        <translation>Standardwerte</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="148"/>
        <source>click Defaults to restore the default settings</source>
        <translation>stellt die Standardeinstellungen wieder her</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="150"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="150"/>
        <source>click Cancel to discard any changes</source>
        <translation>verwirft alle Änderungen</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="161"/>
        <source>ArtNet</source>
        <translation>Art-Net</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="162"/>
        <source>Trigger</source>
        <translation>Senden</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="172"/>
        <source>DMX Remote Control on Universe:</source>
        <translation>DMX-Fernsteuerung auf Universe:</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="180"/>
        <source>Universe for DMX Remote Control</source>
        <translation>Universe für die DMX-Fernsteuerung</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="186"/>
        <source>Patch this on the console or controller that sends the DMX remote control:
Net:Sub-Net:Universe, or the Port-Address, both counted from 0.</source>
        <translation>Dies am Pult oder Controller patchen, das die DMX-Fernsteuerung sendet:
Net:Sub-Net:Universe oder die Port-Address, beide ab 0 gezählt.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="197"/>
        <source>Places</source>
        <translation>Plätze</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="198"/>
        <source>Playlist</source>
        <translation>Playlist</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="205"/>
        <source>Art-Net %1:%2:%3, Port-Address %4</source>
        <translation>Art-Net %1:%2:%3, Port-Address %4</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="256"/>
        <source>Senders whose OSC commands are obeyed: IPv4 addresses or subnets such as
192.168.1.20, 192.168.1.0/24 or 10.0.0.0/8, separated by commas, semicolons or spaces.
Empty: this computer only. Commands from any other sender are ignored.</source>
        <translation>Absender, deren OSC-Befehle befolgt werden: IPv4-Adressen oder Subnetze wie
192.168.1.20, 192.168.1.0/24 oder 10.0.0.0/8, getrennt durch Kommas, Semikolons oder Leerzeichen.
Leer: nur dieser Computer. Befehle aller anderen Absender werden ignoriert.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="264"/>
        <source>MIDI Time Code</source>
        <translation>MIDI-Timecode</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="265"/>
        <source>Send MIDI Time Code through:</source>
        <translation>MIDI-Timecode senden über:</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="267"/>
        <source>Enable/Disable MIDI time code from the same clock as the Art-Net time code</source>
        <translation>MIDI-Timecode aus demselben Takt wie der Art-Net-Timecode ein-/ausschalten</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="273"/>
        <source>JACK (or PipeWire)</source>
        <translation>JACK (oder PipeWire)</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="274"/>
        <source>ALSA Sequencer</source>
        <translation>ALSA-Sequencer</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="280"/>
        <location filename="../../ui/Settings.cpp" line="330"/>
        <source>none: connect in a patchbay</source>
        <translation>keine: in einer Patchbay verbinden</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="281"/>
        <source>JACK ports the port &quot;mtc&quot; is connected to, separated by commas:
full names such as system:midi_playback_1, or patterns with * and ?
such as a2j:*. Kept when the JACK server restarts.</source>
        <translation>JACK-Ports, mit denen der Port &quot;mtc&quot; verbunden wird, getrennt durch Kommas:
volle Namen wie system:midi_playback_1 oder Muster mit * und ?
wie a2j:*. Bleiben erhalten, wenn der JACK-Server neu startet.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="288"/>
        <source>none: others subscribe to the port</source>
        <translation>keine: andere abonnieren den Port</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="289"/>
        <source>ALSA sequencer ports the port &quot;mtc&quot; is connected to, separated by commas:
client:port by number or name, such as 20:0 or &quot;USB MIDI Interface:0&quot;
(aconnect -o lists them).</source>
        <translation>ALSA-Sequencer-Ports, mit denen der Port &quot;mtc&quot; verbunden wird, getrennt durch Kommas:
Client:Port als Nummer oder Name, wie 20:0 oder &quot;USB MIDI Interface:0&quot;
(aconnect -o listet sie auf).</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="299"/>
        <source>LTC</source>
        <translation>LTC</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="300"/>
        <source>Send LTC on the JACK port &quot;ltc&quot;</source>
        <translation>LTC auf dem JACK-Port &quot;ltc&quot; senden</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="302"/>
        <source>Enable/Disable LTC (linear time code) audio from the same clock as the Art-Net time code,
through JACK or PipeWire, for time code inputs of desks, recorders and consoles</source>
        <translation>LTC (Linear Time Code) als Audio aus derselben Uhr wie der Art-Net-Timecode ein/aus,
über JACK oder PipeWire, für Timecode-Eingänge von Pulten, Recordern und Konsolen</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="312"/>
        <source> dBFS</source>
        <translation> dBFS</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="314"/>
        <source>Peak level of the LTC wave. -18 dBFS is 0 dBu on an EBU-aligned input;
lower it when the input distorts, raise it when it reads no time code.</source>
        <translation>Spitzenpegel des LTC-Signals. -18 dBFS entspricht 0 dBu an einem nach EBU eingemessenen Eingang;
leiser stellen, wenn der Eingang verzerrt, lauter, wenn er keinen Timecode liest.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="323"/>
        <source> µs</source>
        <translation> µs</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="325"/>
        <source>Rise time of the wave&apos;s edges: 40 µs as SMPTE asks, 0 for a square wave.</source>
        <translation>Anstiegszeit der Flanken: 40 µs wie von SMPTE verlangt, 0 für ein Rechtecksignal.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="331"/>
        <source>JACK ports the port &quot;ltc&quot; is connected to, separated by commas:
full names such as system:playback_1, or patterns with * and ?.
Kept when the JACK server restarts.</source>
        <translation>JACK-Ports, mit denen der Port &quot;ltc&quot; verbunden wird, durch Kommas getrennt:
volle Namen wie system:playback_1 oder Muster mit * und ?.
Bleibt erhalten, wenn der JACK-Server neu startet.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="344"/>
        <source>LTC is now connected to nothing.</source>
        <translation>LTC ist jetzt mit nichts verbunden.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="345"/>
        <source>LTC is now connected to %1.</source>
        <translation>LTC ist jetzt verbunden mit %1.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="359"/>
        <source>OSC</source>
        <translation>OSC</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="360"/>
        <source>OSC Remote Control on Port:</source>
        <translation>OSC-Fernsteuerung auf Port:</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="362"/>
        <source>Enable/Disable OSC Remote Control (UDP)</source>
        <translation>OSC-Fernsteuerung (UDP) ein-/ausschalten</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="366"/>
        <source>UDP port for OSC Remote Control</source>
        <translation>UDP-Port für die OSC-Fernsteuerung</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="373"/>
        <source>this computer only</source>
        <translation>nur dieser Computer</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="385"/>
        <source>Send each time code frame once to each of these IPv4 addresses instead of broadcasting it,
such as 192.168.1.20, 192.168.1.21, separated by commas, semicolons or spaces.
Fewer devices are disturbed than by broadcast, as Art-Net 4 recommends.</source>
        <translation>Jeden Timecode-Frame einmal an jede dieser IPv4-Adressen senden statt per Broadcast,
etwa 192.168.1.20, 192.168.1.21, getrennt durch Kommas, Semikolons oder Leerzeichen.
So werden weniger Geräte gestört als durch Broadcast, wie Art-Net 4 es empfiehlt.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="393"/>
        <source>broadcast on the interface</source>
        <translation>Broadcast auf der Schnittstelle</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="395"/>
        <source>these addresses:</source>
        <translation>diese Adressen:</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="431"/>
        <source>&quot;%1&quot; is no IPv4 address to send time code to. OK is refused until the list of addresses is corrected.</source>
        <translation>&quot;%1&quot; ist keine IPv4-Adresse, an die Timecode gesendet werden kann. OK wird abgelehnt, bis die Adressliste korrigiert ist.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="434"/>
        <source>%1. OK is refused until the list of addresses is corrected.</source>
        <translation>%1. OK wird abgelehnt, bis Sie die Liste der Adressen korrigiert haben.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="437"/>
        <source>More than %1 addresses: use broadcast instead.</source>
        <translation>Mehr als %1 Adressen: bitte stattdessen Broadcast verwenden.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="440"/>
        <source>Enter at least one address to send time code to, or choose broadcast.</source>
        <translation>Geben Sie mindestens eine Adresse für den Timecode ein, oder wählen Sie Broadcast.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="456"/>
        <source>&quot;%1&quot; is no IPv4 address or subnet (such as 192.168.1.0/24). OK is refused until the list of allowed senders is corrected.</source>
        <translation>&quot;%1&quot; ist keine IPv4-Adresse und kein Subnetz (wie 192.168.1.0/24). OK wird abgelehnt, bis Sie die Liste der erlaubten Absender korrigiert haben.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="459"/>
        <source>%1. OK is refused until the list of allowed senders is corrected.</source>
        <translation>%1. OK wird abgelehnt, bis Sie die Liste der erlaubten Absender korrigiert haben.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="491"/>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="508"/>
        <source>Send to:</source>
        <translation>Senden an:</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="521"/>
        <source>Allowed Senders:</source>
        <translation>Erlaubte Absender:</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="532"/>
        <location filename="../../ui/Settings.cpp" line="551"/>
        <source>Connect to:</source>
        <translation>Verbinden mit:</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="543"/>
        <source>Level:</source>
        <translation>Pegel:</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="547"/>
        <source>Rise time:</source>
        <translation>Anstiegszeit:</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="558"/>
        <source>Count of Places</source>
        <translation>Anzahl der Plätze</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="563"/>
        <source>Places per Line</source>
        <translation>Plätze pro Zeile</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="567"/>
        <source>Frame rate at start:</source>
        <translation>Bildrate beim Start:</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="656"/>
        <source>Restart %1</source>
        <translation>%1 neu starten</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="657"/>
        <source>You must restart %1, before changed count of places or places per line</source>
        <translation>Eine geänderte Anzahl der Plätze oder Plätze pro Zeile gilt erst nach einem Neustart von %1.</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmOverwrite.cpp" line="10"/>
        <source>Settings changed elsewhere - %1</source>
        <translation>Einstellungen anderswo geändert - %1</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmOverwrite.cpp" line="11"/>
        <source>The stored settings were changed since this window opened, by another window or program of %1.
Replace them with the settings of this window?</source>
        <translation>Die gespeicherten Einstellungen wurden geändert, seit dieses Fenster geöffnet wurde, von einem anderen Fenster oder Programm von %1.
Sollen sie durch die Einstellungen dieses Fensters ersetzt werden?</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="222"/>
        <source>Frame rate at every start of %1 (stored as the show&apos;s frame rate).
A rate chosen here runs from OK on, as if its frame-rate button were pressed.
The frame-rate buttons of the main window change the running rate only.</source>
        <translation>Bildrate bei jedem Start von %1 (als Bildrate der Show gespeichert).
Eine hier gewählte Bildrate gilt ab OK, als wäre ihre Bildraten-Schaltfläche gedrückt.
Die Bildraten-Schaltflächen des Hauptfensters ändern nur die laufende Bildrate.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="241"/>
        <source>What %1 sends by itself when it starts, so that a computer that restarts after a power cut
is back on air without a hand on it. A place or &quot;systemtime&quot; among the start options comes first.
The place running at quit starts again at its start code; nothing runs again after a pause or a reset.</source>
        <translation>Was %1 beim Start von selbst sendet, damit ein Computer nach einem Stromausfall
ohne Handgriff wieder sendet. Ein Platz oder &quot;systemtime&quot; unter den Startoptionen geht vor.
Der beim Beenden laufende Platz beginnt wieder bei seinem Startcode; nach Pause oder Reset läuft nichts.</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="245"/>
        <source>nothing</source>
        <translation>nichts</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="246"/>
        <source>system time</source>
        <translation>Systemzeit</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="247"/>
        <source>what ran at quit</source>
        <translation>was beim Beenden lief</translation>
    </message>
    <message>
        <location filename="../../ui/Settings.cpp" line="571"/>
        <source>Source at start:</source>
        <translation>Quelle beim Start:</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="31"/>
        <source>Art-Net time code: on, broadcast on the interface in use</source>
        <translation>Art-Net-Timecode: ein, per Broadcast auf der gewählten Schnittstelle</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="33"/>
        <source>Art-Net time code: broadcast on the interface in use, no longer sent to %1</source>
        <translation>Art-Net-Timecode: per Broadcast auf der gewählten Schnittstelle, nicht mehr an %1</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="37"/>
        <source>DMX remote control on universe %1: off</source>
        <translation>DMX-Fernsteuerung auf Universe %1: aus</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="40"/>
        <source>OSC remote control on port %1: off</source>
        <translation>OSC-Fernsteuerung auf Port %1: aus</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="45"/>
        <source>MIDI time code: off, no longer connected to %1</source>
        <translation>MIDI-Timecode: aus, nicht mehr mit %1 verbunden</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="48"/>
        <source>MIDI time code: off</source>
        <translation>MIDI-Timecode: aus</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="51"/>
        <source>LTC: off, no longer connected to %1</source>
        <translation>LTC: aus, nicht mehr mit %1 verbunden</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="53"/>
        <source>LTC: off</source>
        <translation>LTC: aus</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="55"/>
        <source>Frame rate: %1 from now on, also at start</source>
        <translation>Bildrate: ab jetzt %1, auch beim Start</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="58"/>
        <source>Source at start: nothing</source>
        <translation>Quelle beim Start: nichts</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="65"/>
        <source>Restore the default settings?
Every stored setting of %1 but the Art-Net interface is removed: the places with their names, the playlist, the Art-Net, DMX, OSC, MIDI time code and LTC settings, the frame rate and the source at start, the count of places and places per line (from the next start), the display choice and the folder of the last export or import. This cannot be undone.</source>
        <translation>Standardwerte wiederherstellen?
Alle gespeicherten Einstellungen von %1 außer der Art-Net-Schnittstelle werden gelöscht: die Plätze mit ihren Namen, die Playlist, die Art-Net-, DMX-, OSC-, MIDI-Timecode- und LTC-Einstellungen, die Bildrate und die Quelle beim Start, die Anzahl der Plätze und der Plätze pro Zeile (ab dem nächsten Start), die Wahl der Anzeige und der Ordner des letzten Exports oder Imports. Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <location filename="../../ui/ConfirmDefaults.cpp" line="77"/>
        <source>What goes out changes at once:</source>
        <translation>Was gesendet wird, ändert sich sofort:</translation>
    </message>
</context>
<context>
    <name>SettingsPlaces</name>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="57"/>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="57"/>
        <source>information about state</source>
        <translation>Statusinformation</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="58"/>
        <source>time start</source>
        <translation>Startcode</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="58"/>
        <source>time code range start</source>
        <translation>Beginn des Timecode-Bereichs</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="59"/>
        <source>time end</source>
        <translation>Endcode</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="59"/>
        <source>time code range end</source>
        <translation>Ende des Timecode-Bereichs</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="61"/>
        <source>at end</source>
        <translation>am Ende</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="61"/>
        <location filename="../../ui/SettingsPlaces.cpp" line="131"/>
        <source>exit software at end of time code</source>
        <translation>Programm am Ende des Timecodes beenden</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="63"/>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="63"/>
        <source>name of the place, such as &quot;Act 1&quot;: shown on its button and in the playlist (at most %1 characters)</source>
        <translation>Name des Platzes, etwa „Akt 1“: steht auf seiner Schaltfläche und in der Playlist (höchstens %1 Zeichen)</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="130"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="138"/>
        <source>Double-click or F2 to name place %1</source>
        <translation>Doppelklick oder F2 benennt Platz %1</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="216"/>
        <source>start time code out of range
</source>
        <translation>Startcode außerhalb des Bereichs
</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="220"/>
        <source>end time code out of range
</source>
        <translation>Endcode außerhalb des Bereichs
</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="227"/>
        <source>start time code greater then end time code
</source>
        <translation>Startcode liegt nach dem Endcode
</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="238"/>
        <source>at 30 Drop the start code runs from %1;02: drop-frame has no %1;00</source>
        <translation>bei 30 Drop läuft der Startcode ab %1;02: Drop-Frame hat kein %1;00</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="241"/>
        <source>at 30 Drop the end code is %1;02: drop-frame has no %1;00</source>
        <translation>bei 30 Drop ist der Endcode %1;02: Drop-Frame hat kein %1;00</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaces.cpp" line="261"/>
        <source>ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>SettingsPlaylist</name>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="35"/>
        <source>Place</source>
        <translation>Platz</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="36"/>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="37"/>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="38"/>
        <source>Day</source>
        <translation>Tag</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="39"/>
        <source>Weekday</source>
        <translation>Wochentag</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="40"/>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="41"/>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="49"/>
        <source>select place or exit software</source>
        <translation>Platz wählen oder Programm beenden</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="50"/>
        <source>select year</source>
        <translation>Jahr wählen</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="51"/>
        <source>select month</source>
        <translation>Monat wählen</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="52"/>
        <source>select day</source>
        <translation>Tag wählen</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="53"/>
        <source>select week day</source>
        <translation>Wochentag wählen</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="54"/>
        <source>select hour</source>
        <translation>Stunde wählen</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="55"/>
        <source>select minute</source>
        <translation>Minute wählen</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="67"/>
        <source>system time</source>
        <translation>Systemzeit</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="108"/>
        <source>place %1</source>
        <comment>place number</comment>
        <translation>Platz %1</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="112"/>
        <source>%1 - %2</source>
        <comment>place number - place name</comment>
        <translation>%1 - %2</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistColumns.cpp" line="70"/>
        <source>Exit software</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaylist.cpp" line="41"/>
        <source>Ctrl+O - enable/disable play list triggering</source>
        <translation>Strg+O - schaltet die Playlist ein/aus</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaylist.cpp" line="44"/>
        <source>Ctrl+Ins - add a new line at end</source>
        <translation>Strg+Einfg - fügt am Ende eine Zeile an</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaylist.cpp" line="46"/>
        <source>Ctrl+Del - delete last or selected line</source>
        <translation>Strg+Entf - löscht die gewählte oder letzte Zeile</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaylist.cpp" line="49"/>
        <source>Ctrl+U - shift selected line up</source>
        <translation>Strg+U - schiebt die gewählte Zeile nach oben</translation>
    </message>
    <message>
        <location filename="../../ui/SettingsPlaylist.cpp" line="51"/>
        <source>Ctrl+D - shift selected line down</source>
        <translation>Strg+D - schiebt die gewählte Zeile nach unten</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistDeleteTarget.cpp" line="15"/>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistDeleteTarget.cpp" line="26"/>
        <source>Delete last row (%1)</source>
        <translation>Letzte Zeile (%1) löschen</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistDeleteTarget.cpp" line="28"/>
        <source>Delete row %1</source>
        <translation>Zeile %1 löschen</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistDeleteTarget.cpp" line="30"/>
        <source>Delete rows %1 and %2</source>
        <translation>Zeilen %1 und %2 löschen</translation>
    </message>
    <message>
        <location filename="../../ui/PlaylistDeleteTarget.cpp" line="34"/>
        <source>Delete %1 rows</source>
        <translation>%1 Zeilen löschen</translation>
    </message>
</context>
<context>
    <name>SettingsStoreCheck</name>
    <message>
        <location filename="../../config/SettingsStoreCheck.cpp" line="103"/>
        <source>The settings file %1 is a folder, not a file: no settings can be read from it or stored in it. The program runs on its defaults.</source>
        <translation>Die Einstellungsdatei %1 ist ein Ordner, keine Datei: Aus ihr können keine Einstellungen gelesen und in ihr keine gespeichert werden. Das Programm läuft mit seinen Voreinstellungen.</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreCheck.cpp" line="108"/>
        <source>The settings file %1 is larger than %2 MiB, far more than this program ever writes, and could not be moved aside. Reading it may hold up the start.</source>
        <translation>Die Einstellungsdatei %1 ist größer als %2 MiB, weit mehr, als dieses Programm je schreibt, und konnte nicht beiseitegelegt werden. Sie zu lesen kann den Start verzögern.</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreCheck.cpp" line="115"/>
        <source>The settings file %1 is larger than %2 MiB, far more than this program ever writes, and was not read. It is kept as %3. The program runs on its defaults.</source>
        <translation>Die Einstellungsdatei %1 ist größer als %2 MiB, weit mehr, als dieses Programm je schreibt, und wurde nicht gelesen. Sie wird als %3 aufbewahrt. Das Programm läuft mit seinen Voreinstellungen.</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreCheck.cpp" line="125"/>
        <source>The settings file %1 could not be read completely, and no copy of it could be kept. The program runs on what could be read.</source>
        <translation>Die Einstellungsdatei %1 konnte nicht vollständig gelesen werden, und es konnte keine Kopie von ihr aufbewahrt werden. Das Programm arbeitet mit dem, was gelesen werden konnte.</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreCheck.cpp" line="129"/>
        <source>The settings file %1 could not be read completely. The file as it was is kept as %2. The program runs on what could be read.</source>
        <translation>Die Einstellungsdatei %1 konnte nicht vollständig gelesen werden. Die Datei bleibt unverändert als %2 erhalten. Das Programm arbeitet mit dem, was gelesen werden konnte.</translation>
    </message>
</context>
<context>
    <name>SettingsStoreWrite</name>
    <message>
        <location filename="../../config/SettingsStoreWrite.cpp" line="23"/>
        <source>Another program stored other settings since these were read; they were left as they are</source>
        <translation>Ein anderes Programm hat seit dem Lesen andere Einstellungen gespeichert; sie bleiben, wie sie sind</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreWrite.cpp" line="58"/>
        <location filename="../../config/SettingsStoreWrite.cpp" line="72"/>
        <source>The disk is full</source>
        <translation>Der Datenträger ist voll</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreWrite.cpp" line="59"/>
        <source>The file could not be written whole</source>
        <translation>Die Datei konnte nicht vollständig geschrieben werden</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreWrite.cpp" line="66"/>
        <source>Another program keeps it locked</source>
        <translation>Ein anderes Programm hält sie gesperrt</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreWrite.cpp" line="68"/>
        <source>Its folder is read-only</source>
        <translation>Ihr Ordner ist schreibgeschützt</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreWrite.cpp" line="74"/>
        <source>Its lock file cannot be made</source>
        <translation>Ihre Sperrdatei kann nicht angelegt werden</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreWrite.cpp" line="123"/>
        <source>It is a folder, not a file</source>
        <translation>Es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreWrite.cpp" line="125"/>
        <source>It is read-only</source>
        <translation>Sie ist schreibgeschützt</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreWrite.cpp" line="128"/>
        <source>Its folder cannot be made</source>
        <translation>Ihr Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreWrite.cpp" line="142"/>
        <source>It is larger than %1 MiB</source>
        <translation>Sie ist größer als %1 MiB</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreWrite.cpp" line="232"/>
        <source>The settings store refused the write</source>
        <translation>Der Einstellungsspeicher hat das Schreiben verweigert</translation>
    </message>
    <message>
        <location filename="../../config/SettingsStoreWrite.cpp" line="250"/>
        <source>The settings could not be stored in %1!
%2.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden!
%2.</translation>
    </message>
</context>
<context>
    <name>WholeFileWrite</name>
    <message>
        <location filename="../../base/WholeFileWrite.cpp" line="43"/>
        <source>The disk took only part of the file</source>
        <translation>Der Datenträger hat nur einen Teil der Datei aufgenommen</translation>
    </message>
</context>
<context>
    <name>artnet</name>
    <message>
        <location filename="../../artnet/ArtnetInterfaces.cpp" line="101"/>
        <source>lo</source>
        <translation>lo</translation>
    </message>
    <message>
        <location filename="../../artnet/ArtnetNode.cpp" line="369"/>
        <source>all</source>
        <translation>alle</translation>
    </message>
</context>
</TS>
