<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Kelvane</name>
    <message>
        <location filename="../../app/CommandLine.cpp" line="181"/>
        <source>skip unknown parameter &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="20"/>
        <location filename="../../app/CommandLineHelp.h" line="21"/>
        <source>this help</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="22"/>
        <source>get version</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="23"/>
        <source>activated system time (same as &quot;p0&quot;)</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="24"/>
        <source>activated playlist</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="25"/>
        <source>deactivated playlist</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="26"/>
        <source>disabled auto check for update</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="27"/>
        <source>activated 24 fps</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="28"/>
        <source>activated 25 fps</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="29"/>
        <source>activated 30 drop</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="30"/>
        <source>activated 30 fps</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="32"/>
        <source>activated place X (sample &quot;p4&quot;)
(&quot;p0&quot; same parameter as &quot;systemtime&quot;)</source>
        <comment>start option; keep the line feed, the second line is indented for you</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="34"/>
        <source>count of places is X (sample &quot;c10&quot;)</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="35"/>
        <source>count of places per line is X (sample &quot;l10&quot;)</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="36"/>
        <source>more information at runtime</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="37"/>
        <source>activate trigger artnet (overwrite settings)</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/CommandLineHelp.h" line="38"/>
        <source>deactivate trigger artnet (overwrite settings)</source>
        <comment>start option</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="54"/>
        <source>ArtnetKelvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="73"/>
        <source>Ctrl+R - resets the Start Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="78"/>
        <source>Ctrl+F - freezes the System Time or Start Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="85"/>
        <source>Space Key - starts/pauses the Start Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="91"/>
        <source>Ctrl+0 - initializes Systemtime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="111"/>
        <source>Ctrl+E - opens the settings window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="139"/>
        <location filename="../../app/KelvaneLayout.cpp" line="143"/>
        <source>--:--:--:--</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="166"/>
        <source>%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/KelvaneLayout.cpp" line="176"/>
        <source>Visit the homepage to access software updates and the help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="24"/>
        <source>New Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="25"/>
        <source>Ctrl+N New Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="26"/>
        <source>Import Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="27"/>
        <source>Ctrl+L Import Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="28"/>
        <source>Export Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="29"/>
        <source>Ctrl+S Export Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="30"/>
        <source>Playlist On/Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="31"/>
        <source>Ctrl+O - enable/disable play list triggering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="32"/>
        <source>Edit Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="33"/>
        <source>Ctrl+E Edit Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="34"/>
        <source>Check for Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="35"/>
        <source>checks if a newer software version is available online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="37"/>
        <source>Help...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="37"/>
        <source>opens the Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="39"/>
        <source>About %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="39"/>
        <source>opens the About window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="41"/>
        <source>About Qt...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="41"/>
        <source>opens the About Qt window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="43"/>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="43"/>
        <source>exits this software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="71"/>
        <source>Ctrl+Alt+1 - sending with 24 frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="73"/>
        <source>Ctrl+Alt+2 - sending with 25 frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="75"/>
        <source>Ctrl+Alt+3 - sending with 30 dropped frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/MainWindowLayout.cpp" line="78"/>
        <source>Ctrl+Alt+4 - sending with 30 frames</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/TimecodeDisplay.cpp" line="18"/>
        <source>%1%2:%3%4:%5%6:%7%8</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlaceHighlight</name>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="61"/>
        <source>Ctrl+%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="62"/>
        <source> - </source>
        <comment>placeholder between CTRL+? and StartCode</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="65"/>
        <source>Start Code %1:%2:%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="69"/>
        <source> - Stop Code %1:%2:%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../app/PlaceHighlight.cpp" line="72"/>
        <source> - and exit software</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Playlist</name>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="8"/>
        <source>Monday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="8"/>
        <source>Tuesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="9"/>
        <source>Wednesday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="9"/>
        <source>Thursday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="10"/>
        <source>Friday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="10"/>
        <source>Saturday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="11"/>
        <source>Sunday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="43"/>
        <source>---------</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../playlist/PlaylistText.cpp" line="45"/>
        <source>#########</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsPlaces</name>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="45"/>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="45"/>
        <source>information about state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="46"/>
        <source>time start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="46"/>
        <source>time code range start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="47"/>
        <source>time end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="47"/>
        <source>time code range end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="49"/>
        <source>at end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="49"/>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="112"/>
        <source>exit software at end of time code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="111"/>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="172"/>
        <source>start time code out of range
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="176"/>
        <source>end time code out of range
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="183"/>
        <source>start time code greater then end time code
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../config/ui/SettingsPlaces.cpp" line="199"/>
        <source>ok</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>artnet</name>
    <message>
        <location filename="../../artnet/ArtnetInterfaces.cpp" line="96"/>
        <source>lo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../artnet/ArtnetNode.cpp" line="151"/>
        <source>all</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
