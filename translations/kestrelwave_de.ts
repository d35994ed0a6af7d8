<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>About</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A skinned volume control for the desktop.</source>
        <translation>Eine Lautstärkeregelung mit eigenem Aussehen für den Desktop.</translation>
    </message>
    <message>
        <source>&amp;Web page</source>
        <translation>&amp;Webseite</translation>
    </message>
    <message>
        <source>&amp;Mail</source>
        <translation>&amp;E-Mail</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>the sound card has no volume</source>
        <translation>die Soundkarte hat keine Lautstärke</translation>
    </message>
    <message>
        <source>there is no microphone</source>
        <translation>es gibt kein Mikrofon</translation>
    </message>
    <message>
        <source>the sound card has no mute</source>
        <translation>die Soundkarte lässt sich nicht stummschalten</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>unbekannter Befehl „%1“</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>Unspecified error</source>
        <translation>Nicht näher bezeichneter Fehler</translation>
    </message>
    <message>
        <source>Device ID out of range</source>
        <translation>Gerätenummer außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>Driver failed enable</source>
        <translation>Der Treiber konnte nicht aktiviert werden</translation>
    </message>
    <message>
        <source>Device already allocated</source>
        <translation>Das Gerät ist bereits belegt</translation>
    </message>
    <message>
        <source>Device handle is invalid</source>
        <translation>Ungültiges Geräte-Handle</translation>
    </message>
    <message>
        <source>No device driver present</source>
        <translation>Kein Gerätetreiber vorhanden</translation>
    </message>
    <message>
        <source>Memory allocation error</source>
        <translation>Fehler beim Reservieren von Speicher</translation>
    </message>
    <message>
        <source>Function isn&apos;t supported</source>
        <translation>Die Funktion wird nicht unterstützt</translation>
    </message>
    <message>
        <source>Error value out of range</source>
        <translation>Fehlerwert außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>Invalid flag passed</source>
        <translation>Ungültiges Flag übergeben</translation>
    </message>
    <message>
        <source>Invalid parameter passed</source>
        <translation>Ungültiger Parameter übergeben</translation>
    </message>
    <message>
        <source>Handle being used simultaneously on another thread (eg callback)</source>
        <translation>Das Handle wird gleichzeitig von einem anderen Thread verwendet (z. B. einem Rückruf)</translation>
    </message>
    <message>
        <source>Specified alias not found</source>
        <translation>Der angegebene Alias wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Bad registry database</source>
        <translation>Die Registrierungsdatenbank ist beschädigt</translation>
    </message>
    <message>
        <source>Registry key not found</source>
        <translation>Registrierungsschlüssel nicht gefunden</translation>
    </message>
    <message>
        <source>Registry read error</source>
        <translation>Fehler beim Lesen der Registrierung</translation>
    </message>
    <message>
        <source>Registry write error</source>
        <translation>Fehler beim Schreiben der Registrierung</translation>
    </message>
    <message>
        <source>Registry delete error</source>
        <translation>Fehler beim Löschen aus der Registrierung</translation>
    </message>
    <message>
        <source>Registry value not found</source>
        <translation>Registrierungswert nicht gefunden</translation>
    </message>
    <message>
        <source>Driver does not call DriverCallback</source>
        <translation>Der Treiber ruft DriverCallback nicht auf</translation>
    </message>
    <message>
        <source>Invalid Mixer Line</source>
        <translation>Ungültige Mixer-Leitung</translation>
    </message>
    <message>
        <source>Invalid Mixer Control</source>
        <translation>Ungültiges Mixer-Steuerelement</translation>
    </message>
    <message>
        <source>Invalid Mixer Value</source>
        <translation>Ungültiger Mixer-Wert</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
    <message>
        <source>Multimedia System Error %1 - %2 in %3</source>
        <translation>Multimedia-Systemfehler %1 – %2 in %3</translation>
    </message>
    <message>
        <source>Multimedia Mixer Error %1 - %2 in %3</source>
        <translation>Multimedia-Mixerfehler %1 – %2 in %3</translation>
    </message>
    <message>
        <source>Multimedia Unknown Error %1 - %2 in %3</source>
        <translation>Unbekannter Multimedia-Fehler %1 – %2 in %3</translation>
    </message>
    <message>
        <source>Can&apos;t find audio output mixer line for %1</source>
        <translation>Für %1 gibt es keine Mixer-Leitung der Audioausgabe</translation>
    </message>
    <message>
        <source>Can&apos;t find MIDI output source line for %1</source>
        <translation>Für %1 gibt es keine Quellleitung der MIDI-Ausgabe</translation>
    </message>
</context>
<context>
    <name>Face</name>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>Treble</source>
        <translation>Höhen</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Bässe</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>toggle button</source>
        <translation>Umschaltknopf</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Option %1 needs a value</source>
        <translation>Die Option %1 braucht einen Wert</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;; see --help</source>
        <translation>Unbekannte Option „%1“; siehe --help</translation>
    </message>
    <message>
        <source>%1 takes +N, -N or N, a whole number of percent from 0 to 100</source>
        <translation>%1 nimmt +N, -N oder N, eine ganze Zahl von Prozent von 0 bis 100</translation>
    </message>
    <message>
        <source>%1 takes on, off or toggle</source>
        <translation>%1 nimmt on, off oder toggle</translation>
    </message>
    <message>
        <source>Only one of --volume, --mute, --mic-mute, --toggle-face and --status at a time</source>
        <translation>Nur eine der Optionen --volume, --mute, --mic-mute, --toggle-face und --status auf einmal</translation>
    </message>
    <message>
        <source>Usage: kestrelwave [OPTION]...
A skinned volume control for the desktop.

  --mixer=auto           the sound server where one runs, else ALSA&apos;s default
                         (the default, unless a sound card was chosen in the menu)
  --mixer=pulse[:SINK]   the sound server&apos;s sink (default: its default sink)
  --mixer=pulse-input[:SOURCE]
                         the sound server&apos;s source (default: its default source)
  --mixer=alsa[:DEVICE]  the ALSA control device (default: default)
  --mixer=alsa-input[:DEVICE]
                         the ALSA control device&apos;s capture (default: default)
  --mixer=sim[:PROFILE]  a simulated card instead: full, notone, nobass, nosynth,
                         mono, quad, uniform or nocard (also KESTRELWAVE_MIXER)
  --registry FILE        the settings file (also KESTRELWAVE_REGISTRY; default
                         $XDG_CONFIG_HOME/kestrelwave/registry.reg)
  --dump-skin DIR        write every skin image as a BMP file into DIR

Commands to the applet that runs on the same settings file, for key bindings:
  --volume=+N, --volume=-N
                         turn the volume up or down N percent (5 is a wheel notch)
  --volume=N             set the volume to N percent
  --mute[=on|off|toggle] mute, turn the sound on, or toggle (the default)
  --mic-mute[=on|off|toggle]
                         the same for the microphone
  --toggle-face          hide or show the window, as a click on the tray icon does
  --status               print the volume, as &quot;65 %&quot; or &quot;65 % muted&quot;
For example, in sway or i3: bindsym XF86AudioRaiseVolume exec kestrelwave --volume=+5
and in Hyprland: bind = , XF86AudioRaiseVolume, exec, kestrelwave --volume=+5
  -h, --help             this text
  -v, --version          the program&apos;s version

Qt&apos;s own options, such as -platform NAME and -display DISPLAY, are passed on to Qt.
</source>
        <translation>Aufruf: kestrelwave [OPTION]...
Eine Lautstärkeregelung mit eigenem Aussehen für den Desktop.

  --mixer=auto           der Soundserver, wo einer läuft, sonst das ALSA-Standardgerät
                         (die Vorgabe, sofern im Menü keine Soundkarte gewählt ist)
  --mixer=pulse[:SINK]   ein Ausgang des Soundservers (Vorgabe: sein Standardausgang)
  --mixer=pulse-input[:QUELLE]
                         ein Eingang des Soundservers (Vorgabe: sein Standardeingang)
  --mixer=alsa[:GERÄT]   das ALSA-Steuergerät (Vorgabe: default)
  --mixer=alsa-input[:GERÄT]
                         die Aufnahme des ALSA-Steuergeräts (Vorgabe: default)
  --mixer=sim[:PROFIL]   stattdessen eine simulierte Karte: full, notone, nobass,
                         nosynth, mono, quad, uniform oder nocard (auch KESTRELWAVE_MIXER)
  --registry DATEI       die Einstellungsdatei (auch KESTRELWAVE_REGISTRY; Vorgabe
                         $XDG_CONFIG_HOME/kestrelwave/registry.reg)
  --dump-skin ORDNER     jedes Bild der Oberfläche als BMP-Datei in ORDNER schreiben

Befehle an die Anwendung, die mit derselben Einstellungsdatei läuft, für Tastenbelegungen:
  --volume=+N, --volume=-N
                         die Lautstärke um N Prozent erhöhen oder senken (5 ist eine
                         Rastung des Mausrads)
  --volume=N             die Lautstärke auf N Prozent stellen
  --mute[=on|off|toggle] stummschalten, den Ton einschalten oder umschalten (Vorgabe)
  --mic-mute[=on|off|toggle]
                         dasselbe für das Mikrofon
  --toggle-face          das Fenster ausblenden oder zeigen, wie ein Klick auf das
                         Symbol im Infobereich
  --status               die Lautstärke ausgeben, als „65 %“ oder „65 % muted“
Zum Beispiel in sway oder i3: bindsym XF86AudioRaiseVolume exec kestrelwave --volume=+5
und in Hyprland: bind = , XF86AudioRaiseVolume, exec, kestrelwave --volume=+5
  -h, --help             dieser Text
  -v, --version          die Version des Programms

Die Qt-eigenen Optionen wie -platform NAME und -display DISPLAY werden an Qt weitergegeben.
</translation>
    </message>
</context>
<context>
    <name>Hints</name>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Store...</source>
        <translation>Speichern …</translation>
    </message>
    <message>
        <source>Treble</source>
        <translation>Höhen</translation>
    </message>
    <message>
        <source>Treble - na</source>
        <translation>Höhen – nicht vorhanden</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Bässe</translation>
    </message>
    <message>
        <source>Bass - na</source>
        <translation>Bässe – nicht vorhanden</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Volume/Bal</source>
        <translation>Lautstärke/Balance</translation>
    </message>
    <message>
        <source>Drag</source>
        <translation>Ziehen</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Mixer</source>
        <translation>Mixer</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Sound card</source>
        <translation>Soundkarte</translation>
    </message>
    <message>
        <source>Start with the desktop</source>
        <translation>Mit dem Desktop starten</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über …</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>ALSA default</source>
        <translation>ALSA-Standard</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <source>Default output</source>
        <translation>Standardausgang</translation>
    </message>
    <message>
        <source>Mute microphone</source>
        <translation>Mikrofon stummschalten</translation>
    </message>
    <message>
        <source>Default input</source>
        <translation>Standardeingang</translation>
    </message>
    <message>
        <source>Control with the face</source>
        <translation>Mit der Oberfläche regeln</translation>
    </message>
    <message>
        <source>No application is playing</source>
        <translation>Keine Anwendung spielt</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Sound card not found</source>
        <translation>Keine Soundkarte gefunden</translation>
    </message>
    <message>
        <source>Cannot find the help file %1.</source>
        <translation>Die Hilfedatei %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Cannot open the help file %1 in a browser.</source>
        <translation>Die Hilfedatei %1 lässt sich in keinem Browser öffnen.</translation>
    </message>
    <message>
        <source>Cannot start %1 with the desktop: its path is not UTF-8, which a desktop entry cannot hold</source>
        <translation>%1 lässt sich nicht mit dem Desktop starten: Der Pfad ist kein UTF-8, und das kann ein Desktop-Eintrag nicht aufnehmen</translation>
    </message>
    <message>
        <source>Cannot start %1 with the desktop: its path has a control character, which a desktop entry cannot hold</source>
        <translation>%1 lässt sich nicht mit dem Desktop starten: Der Pfad enthält ein Steuerzeichen, und das kann ein Desktop-Eintrag nicht aufnehmen</translation>
    </message>
    <message>
        <source>Cannot remove %1: %2</source>
        <translation>%1 lässt sich nicht entfernen: %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 lässt sich nicht schreiben: %2</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Options</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source> Color scheme </source>
        <translation> Farbschema </translation>
    </message>
    <message>
        <source>Scheme name</source>
        <translation>Name des Schemas</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Zufällig</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source> Tray icon </source>
        <translation> Symbol im Systembereich </translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Muted</source>
        <translation>Stummgeschaltet</translation>
    </message>
    <message>
        <source> Main window </source>
        <translation> Hauptfenster </translation>
    </message>
    <message>
        <source> Normalize action </source>
        <translation> Zurücksetzen betrifft </translation>
    </message>
    <message>
        <source> Stereo </source>
        <translation> Stereo </translation>
    </message>
    <message>
        <source> Tray icon double-click action </source>
        <translation> Doppelklick auf das Symbol </translation>
    </message>
    <message>
        <source>Menu text:</source>
        <translation>Text im Menü:</translation>
    </message>
    <message>
        <source> Presets names </source>
        <translation> Namen der Speicherplätze </translation>
    </message>
    <message>
        <source>(Max length is 12 characters)</source>
        <translation>(höchstens 12 Zeichen)</translation>
    </message>
    <message>
        <source>Sound card:</source>
        <translation>Soundkarte:</translation>
    </message>
    <message>
        <source>Colors and icons</source>
        <translation>Farben und Symbole</translation>
    </message>
    <message>
        <source>Presets names</source>
        <translation>Speicherplätze</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Select the application file</source>
        <translation>Programmdatei auswählen</translation>
    </message>
    <message>
        <source>Executable (*.exe)</source>
        <translation>Programm (*.exe)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>High volume</source>
        <translation>Laut</translation>
    </message>
    <message>
        <source>Mid volume</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Low volume</source>
        <translation>Leise</translation>
    </message>
    <message>
        <source>Sliders</source>
        <translation>Regler</translation>
    </message>
    <message>
        <source>Indicator Bkg</source>
        <translation>Anzeigefläche</translation>
    </message>
    <message>
        <source>Indicator</source>
        <translation>Anzeigetext</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>Immer im Vordergrund</translation>
    </message>
    <message>
        <source>Show tooltips</source>
        <translation>Kurzinfos zeigen</translation>
    </message>
    <message>
        <source>Minimize in tray</source>
        <translation>In den Systembereich minimieren</translation>
    </message>
    <message>
        <source>Autominimize if lost focus</source>
        <translation>Ohne Fokus selbst minimieren</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Bässe</translation>
    </message>
    <message>
        <source>Treble</source>
        <translation>Höhen</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Kanäle tauschen</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm schalten</translation>
    </message>
    <message>
        <source>Launch the application: </source>
        <translation>Programm starten: </translation>
    </message>
    <message>
        <source>Take the keyboard&apos;s volume keys</source>
        <translation>Lautstärketasten der Tastatur verwenden</translation>
    </message>
    <message>
        <source>Show the volume in a notification while hidden</source>
        <translation>Lautstärke als Benachrichtigung zeigen, wenn das Fenster verborgen ist</translation>
    </message>
    <message>
        <source>Reverse the mouse wheel</source>
        <translation>Mausrad umkehren</translation>
    </message>
    <message>
        <source>Start with the desktop</source>
        <translation>Mit dem Desktop starten</translation>
    </message>
    <message>
        <source>Highest volume:</source>
        <translation>Höchste Lautstärke:</translation>
    </message>
    <message>
        <source>Application to launch</source>
        <translation>Zu startende Anwendung</translation>
    </message>
    <message>
        <source>Menu text</source>
        <translation>Menütext</translation>
    </message>
    <message>
        <source>Preset %1</source>
        <translation>Voreinstellung %1</translation>
    </message>
    <message>
        <source>This desktop lets no program have its keys: bind them in the compositor to kestrelwave --volume=+5, --volume=-5, --mute and --mic-mute</source>
        <translation>Dieser Desktop überlässt keinem Programm seine Tasten: Belegen Sie sie im Compositor mit kestrelwave --volume=+5, --volume=-5, --mute und --mic-mute</translation>
    </message>
    <message>
        <source>Taken by another program: %1</source>
        <translation>Von einem anderen Programm belegt: %1</translation>
    </message>
    <message>
        <source>Icon %1</source>
        <translation>Symbol %1</translation>
    </message>
</context>
<context>
    <name>Schemes</name>
    <message>
        <source>Save KestrelWave color scheme file</source>
        <translation>KestrelWave-Farbschema speichern</translation>
    </message>
    <message>
        <source>KestrelWave color scheme</source>
        <translation>KestrelWave-Farbschema</translation>
    </message>
    <message>
        <source>Cannot save the color scheme to %1: %2</source>
        <translation>Das Farbschema lässt sich nicht in %1 speichern: %2</translation>
    </message>
    <message>
        <source>Open KestrelWave color scheme file</source>
        <translation>KestrelWave-Farbschema öffnen</translation>
    </message>
    <message>
        <source>KestrelWave color schemes (*.kcs)</source>
        <translation>KestrelWave-Farbschemata (*.kcs)</translation>
    </message>
    <message>
        <source>%1 is not a color scheme.</source>
        <translation>%1 ist kein Farbschema.</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>The operating system is out of memory or resources</source>
        <translation>Dem Betriebssystem fehlt es an Speicher oder Ressourcen</translation>
    </message>
    <message>
        <source>The specified file was not found</source>
        <translation>Die angegebene Datei wurde nicht gefunden</translation>
    </message>
    <message>
        <source>The specified path was not found</source>
        <translation>Der angegebene Pfad wurde nicht gefunden</translation>
    </message>
    <message>
        <source>The operating system denied access to the specified file</source>
        <translation>Das Betriebssystem verweigert den Zugriff auf die angegebene Datei</translation>
    </message>
    <message>
        <source>There was not enough memory to complete the operation</source>
        <translation>Für diesen Vorgang reicht der Speicher nicht aus</translation>
    </message>
    <message>
        <source>The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)</source>
        <translation>Die .EXE-Datei ist ungültig (kein Win32-Programm oder ein Fehler im Programmabbild)</translation>
    </message>
    <message>
        <source>A sharing violation occurred</source>
        <translation>Eine Freigabeverletzung ist aufgetreten</translation>
    </message>
    <message>
        <source>The filename association is incomplete or invalid</source>
        <translation>Die Dateizuordnung ist unvollständig oder ungültig</translation>
    </message>
    <message>
        <source>The DDE transaction could not be completed because the request timed out</source>
        <translation>Die DDE-Transaktion konnte nicht abgeschlossen werden, weil die Anfrage zu lange dauerte</translation>
    </message>
    <message>
        <source>The DDE transaction failed</source>
        <translation>Die DDE-Transaktion ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>The DDE transaction could not be completed because other DDE transactions were being processed</source>
        <translation>Die DDE-Transaktion konnte nicht abgeschlossen werden, weil gerade andere DDE-Transaktionen laufen</translation>
    </message>
    <message>
        <source>There is no application associated with the given filename extension</source>
        <translation>Dieser Dateiendung ist kein Programm zugeordnet</translation>
    </message>
    <message>
        <source>The specified dynamic-link library was not found</source>
        <translation>Die angegebene DLL wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Can&apos;t execute %1</source>
        <translation>%1 lässt sich nicht ausführen</translation>
    </message>
    <message>
        <source>None is installed of %1</source>
        <translation>Keines dieser Programme ist installiert: %1</translation>
    </message>
</context>
<context>
    <name>Shortcuts</name>
    <message>
        <source>Raise the volume</source>
        <translation>Lautstärke erhöhen</translation>
    </message>
    <message>
        <source>Lower the volume</source>
        <translation>Lautstärke verringern</translation>
    </message>
    <message>
        <source>Mute or unmute</source>
        <translation>Stumm schalten oder Ton wieder an</translation>
    </message>
    <message>
        <source>Mute or unmute the microphone</source>
        <translation>Mikrofon stumm- oder einschalten</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>Muted</source>
        <translation>Stummgeschaltet</translation>
    </message>
    <message>
        <source>Volume %1 %</source>
        <translation>Lautstärke %1 %</translation>
    </message>
    <message>
        <source>Microphone muted</source>
        <translation>Mikrofon stummgeschaltet</translation>
    </message>
    <message>
        <source>Microphone on</source>
        <translation>Mikrofon an</translation>
    </message>
</context>
</TS>
