<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>About</name>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A skinned volume control for the desktop.</source>
        <translation>Un réglage du volume à l’habillage personnalisé pour le bureau.</translation>
    </message>
    <message>
        <source>&amp;Web page</source>
        <translation>Page &amp;web</translation>
    </message>
    <message>
        <source>&amp;Mail</source>
        <translation>&amp;Courriel</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>the sound card has no volume</source>
        <translation>la carte son n’a pas de volume</translation>
    </message>
    <message>
        <source>there is no microphone</source>
        <translation>il n’y a pas de micro</translation>
    </message>
    <message>
        <source>the sound card has no mute</source>
        <translation>la carte son ne peut pas couper le son</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>commande inconnue « %1 »</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>Unspecified error</source>
        <translation>Erreur non précisée</translation>
    </message>
    <message>
        <source>Device ID out of range</source>
        <translation>Numéro de périphérique hors limites</translation>
    </message>
    <message>
        <source>Driver failed enable</source>
        <translation>Le pilote n’a pas pu être activé</translation>
    </message>
    <message>
        <source>Device already allocated</source>
        <translation>Le périphérique est déjà utilisé</translation>
    </message>
    <message>
        <source>Device handle is invalid</source>
        <translation>Descripteur de périphérique non valide</translation>
    </message>
    <message>
        <source>No device driver present</source>
        <translation>Aucun pilote de périphérique présent</translation>
    </message>
    <message>
        <source>Memory allocation error</source>
        <translation>Erreur d’allocation de mémoire</translation>
    </message>
    <message>
        <source>Function isn&apos;t supported</source>
        <translation>La fonction n’est pas prise en charge</translation>
    </message>
    <message>
        <source>Error value out of range</source>
        <translation>Valeur d’erreur hors limites</translation>
    </message>
    <message>
        <source>Invalid flag passed</source>
        <translation>Indicateur non valide transmis</translation>
    </message>
    <message>
        <source>Invalid parameter passed</source>
        <translation>Paramètre non valide transmis</translation>
    </message>
    <message>
        <source>Handle being used simultaneously on another thread (eg callback)</source>
        <translation>Le descripteur est utilisé en même temps par un autre thread (un rappel, par exemple)</translation>
    </message>
    <message>
        <source>Specified alias not found</source>
        <translation>L’alias indiqué est introuvable</translation>
    </message>
    <message>
        <source>Bad registry database</source>
        <translation>La base de registre est endommagée</translation>
    </message>
    <message>
        <source>Registry key not found</source>
        <translation>Clé de registre introuvable</translation>
    </message>
    <message>
        <source>Registry read error</source>
        <translation>Erreur de lecture du registre</translation>
    </message>
    <message>
        <source>Registry write error</source>
        <translation>Erreur d’écriture du registre</translation>
    </message>
    <message>
        <source>Registry delete error</source>
        <translation>Erreur de suppression dans le registre</translation>
    </message>
    <message>
        <source>Registry value not found</source>
        <translation>Valeur de registre introuvable</translation>
    </message>
    <message>
        <source>Driver does not call DriverCallback</source>
        <translation>Le pilote n’appelle pas DriverCallback</translation>
    </message>
    <message>
        <source>Invalid Mixer Line</source>
        <translation>Ligne de mixage non valide</translation>
    </message>
    <message>
        <source>Invalid Mixer Control</source>
        <translation>Commande de mixage non valide</translation>
    </message>
    <message>
        <source>Invalid Mixer Value</source>
        <translation>Valeur de mixage non valide</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
    <message>
        <source>Multimedia System Error %1 - %2 in %3</source>
        <translation>Erreur système multimédia %1 – %2 dans %3</translation>
    </message>
    <message>
        <source>Multimedia Mixer Error %1 - %2 in %3</source>
        <translation>Erreur de mixage multimédia %1 – %2 dans %3</translation>
    </message>
    <message>
        <source>Multimedia Unknown Error %1 - %2 in %3</source>
        <translation>Erreur multimédia inconnue %1 – %2 dans %3</translation>
    </message>
    <message>
        <source>Can&apos;t find audio output mixer line for %1</source>
        <translation>Aucune ligne de mixage de sortie audio pour %1</translation>
    </message>
    <message>
        <source>Can&apos;t find MIDI output source line for %1</source>
        <translation>Aucune ligne source de sortie MIDI pour %1</translation>
    </message>
</context>
<context>
    <name>Face</name>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>Treble</source>
        <translation>Aigus</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Graves</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Store</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>toggle button</source>
        <translation>bouton bascule</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Option %1 needs a value</source>
        <translation>L’option %1 demande une valeur</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;; see --help</source>
        <translation>Option « %1 » inconnue ; voir --help</translation>
    </message>
    <message>
        <source>%1 takes +N, -N or N, a whole number of percent from 0 to 100</source>
        <translation>%1 prend +N, -N ou N, un nombre entier de pour cent de 0 à 100</translation>
    </message>
    <message>
        <source>%1 takes on, off or toggle</source>
        <translation>%1 prend on, off ou toggle</translation>
    </message>
    <message>
        <source>Only one of --volume, --mute, --mic-mute, --toggle-face and --status at a time</source>
        <translation>Une seule des options --volume, --mute, --mic-mute, --toggle-face et --status à la fois</translation>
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
        <translation>Utilisation : kestrelwave [OPTION]...
Un réglage du volume à l’habillage personnalisé pour le bureau.

  --mixer=auto           le serveur de son s’il en tourne un, sinon le périphérique
                         ALSA par défaut (le choix par défaut, sauf si une carte son
                         a été choisie dans le menu)
  --mixer=pulse[:SORTIE] une sortie du serveur de son (par défaut : sa sortie par défaut)
  --mixer=pulse-input[:SOURCE]
                         une entrée du serveur de son (par défaut : son entrée par défaut)
  --mixer=alsa[:PÉRIPH]  le périphérique de contrôle ALSA (par défaut : default)
  --mixer=alsa-input[:PÉRIPH]
                         l’enregistrement du périphérique ALSA (par défaut : default)
  --mixer=sim[:PROFIL]   une carte simulée à la place : full, notone, nobass, nosynth,
                         mono, quad, uniform ou nocard (aussi KESTRELWAVE_MIXER)
  --registry FICHIER     le fichier des réglages (aussi KESTRELWAVE_REGISTRY ; par défaut
                         $XDG_CONFIG_HOME/kestrelwave/registry.reg)
  --dump-skin DOSSIER    écrire chaque image de l’habillage en fichier BMP dans DOSSIER

Commandes à l’applet qui tourne sur le même fichier de réglages, pour les raccourcis :
  --volume=+N, --volume=-N
                         monter ou baisser le volume de N pour cent (5 est un cran de
                         la molette)
  --volume=N             régler le volume à N pour cent
  --mute[=on|off|toggle] couper le son, le rétablir, ou basculer (par défaut)
  --mic-mute[=on|off|toggle]
                         de même pour le micro
  --toggle-face          masquer ou montrer la fenêtre, comme un clic sur l’icône
  --status               afficher le volume, comme « 65 % » ou « 65 % muted »
Par exemple, dans sway ou i3 : bindsym XF86AudioRaiseVolume exec kestrelwave --volume=+5
et dans Hyprland : bind = , XF86AudioRaiseVolume, exec, kestrelwave --volume=+5
  -h, --help             ce texte
  -v, --version          la version du programme

Les options propres à Qt, comme -platform NOM et -display ÉCRAN, sont transmises à Qt.
</translation>
    </message>
</context>
<context>
    <name>Hints</name>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Store...</source>
        <translation>Enregistrer…</translation>
    </message>
    <message>
        <source>Treble</source>
        <translation>Aigus</translation>
    </message>
    <message>
        <source>Treble - na</source>
        <translation>Aigus – indisponibles</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Graves</translation>
    </message>
    <message>
        <source>Bass - na</source>
        <translation>Graves – indisponibles</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Volume/Bal</source>
        <translation>Volume/Balance</translation>
    </message>
    <message>
        <source>Drag</source>
        <translation>Déplacer</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source>Mixer</source>
        <translation>Mélangeur</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Options…</translation>
    </message>
    <message>
        <source>Sound card</source>
        <translation>Carte son</translation>
    </message>
    <message>
        <source>Start with the desktop</source>
        <translation>Démarrer avec le bureau</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>À propos…</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>ALSA default</source>
        <translation>ALSA par défaut</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Applications</source>
        <translation>Applications</translation>
    </message>
    <message>
        <source>Default output</source>
        <translation>Sortie par défaut</translation>
    </message>
    <message>
        <source>Mute microphone</source>
        <translation>Couper le micro</translation>
    </message>
    <message>
        <source>Default input</source>
        <translation>Entrée par défaut</translation>
    </message>
    <message>
        <source>Control with the face</source>
        <translation>Régler avec la fenêtre</translation>
    </message>
    <message>
        <source>No application is playing</source>
        <translation>Aucune application ne joue</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Sound card not found</source>
        <translation>Carte son introuvable</translation>
    </message>
    <message>
        <source>Cannot find the help file %1.</source>
        <translation>Le fichier d’aide %1 est introuvable.</translation>
    </message>
    <message>
        <source>Cannot open the help file %1 in a browser.</source>
        <translation>Impossible d’ouvrir le fichier d’aide %1 dans un navigateur.</translation>
    </message>
    <message>
        <source>Cannot start %1 with the desktop: its path is not UTF-8, which a desktop entry cannot hold</source>
        <translation>Impossible de démarrer %1 avec le bureau : son chemin n’est pas en UTF-8, ce qu’une entrée de bureau ne peut pas contenir</translation>
    </message>
    <message>
        <source>Cannot start %1 with the desktop: its path has a control character, which a desktop entry cannot hold</source>
        <translation>Impossible de démarrer %1 avec le bureau : son chemin contient un caractère de contrôle, ce qu’une entrée de bureau ne peut pas contenir</translation>
    </message>
    <message>
        <source>Cannot remove %1: %2</source>
        <translation>Impossible de supprimer %1 : %2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>Impossible d’écrire %1 : %2</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source> Color scheme </source>
        <translation> Jeu de couleurs </translation>
    </message>
    <message>
        <source>Scheme name</source>
        <translation>Nom du jeu</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Au hasard</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source> Tray icon </source>
        <translation> Icône de la zone de notification </translation>
    </message>
    <message>
        <source>Original</source>
        <translation>Normale</translation>
    </message>
    <message>
        <source>Muted</source>
        <translation>Muet</translation>
    </message>
    <message>
        <source> Main window </source>
        <translation> Fenêtre principale </translation>
    </message>
    <message>
        <source> Normalize action </source>
        <translation> La réinitialisation porte sur </translation>
    </message>
    <message>
        <source> Stereo </source>
        <translation> Stéréo </translation>
    </message>
    <message>
        <source> Tray icon double-click action </source>
        <translation> Double-clic sur l’icône </translation>
    </message>
    <message>
        <source>Menu text:</source>
        <translation>Texte du menu :</translation>
    </message>
    <message>
        <source> Presets names </source>
        <translation> Noms des préréglages </translation>
    </message>
    <message>
        <source>(Max length is 12 characters)</source>
        <translation>(12 caractères au plus)</translation>
    </message>
    <message>
        <source>Sound card:</source>
        <translation>Carte son :</translation>
    </message>
    <message>
        <source>Colors and icons</source>
        <translation>Couleurs et icônes</translation>
    </message>
    <message>
        <source>Presets names</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Select the application file</source>
        <translation>Choisir le programme</translation>
    </message>
    <message>
        <source>Executable (*.exe)</source>
        <translation>Programme (*.exe)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Tous les fichiers (*.*)</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Arrière-plan</translation>
    </message>
    <message>
        <source>High volume</source>
        <translation>Volume élevé</translation>
    </message>
    <message>
        <source>Mid volume</source>
        <translation>Volume moyen</translation>
    </message>
    <message>
        <source>Low volume</source>
        <translation>Volume faible</translation>
    </message>
    <message>
        <source>Sliders</source>
        <translation>Curseurs</translation>
    </message>
    <message>
        <source>Indicator Bkg</source>
        <translation>Fond de l’afficheur</translation>
    </message>
    <message>
        <source>Indicator</source>
        <translation>Texte de l’afficheur</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>Boutons</translation>
    </message>
    <message>
        <source>Always on top</source>
        <translation>Toujours au premier plan</translation>
    </message>
    <message>
        <source>Show tooltips</source>
        <translation>Afficher les infobulles</translation>
    </message>
    <message>
        <source>Minimize in tray</source>
        <translation>Réduire dans la zone de notification</translation>
    </message>
    <message>
        <source>Autominimize if lost focus</source>
        <translation>Réduire en perdant le focus</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>Bass</source>
        <translation>Graves</translation>
    </message>
    <message>
        <source>Treble</source>
        <translation>Aigus</translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation>Inverser les canaux</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Couper le son</translation>
    </message>
    <message>
        <source>Launch the application: </source>
        <translation>Lancer le programme : </translation>
    </message>
    <message>
        <source>Take the keyboard&apos;s volume keys</source>
        <translation>Utiliser les touches de volume du clavier</translation>
    </message>
    <message>
        <source>Show the volume in a notification while hidden</source>
        <translation>Afficher le volume dans une notification quand la fenêtre est masquée</translation>
    </message>
    <message>
        <source>Reverse the mouse wheel</source>
        <translation>Inverser la molette de la souris</translation>
    </message>
    <message>
        <source>Start with the desktop</source>
        <translation>Démarrer avec le bureau</translation>
    </message>
    <message>
        <source>Highest volume:</source>
        <translation>Volume le plus haut :</translation>
    </message>
    <message>
        <source>Application to launch</source>
        <translation>Application à lancer</translation>
    </message>
    <message>
        <source>Menu text</source>
        <translation>Texte du menu</translation>
    </message>
    <message>
        <source>Preset %1</source>
        <translation>Préréglage %1</translation>
    </message>
    <message>
        <source>This desktop lets no program have its keys: bind them in the compositor to kestrelwave --volume=+5, --volume=-5, --mute and --mic-mute</source>
        <translation>Ce bureau ne laisse ses touches à aucun programme : associez-les dans le compositeur à kestrelwave --volume=+5, --volume=-5, --mute et --mic-mute</translation>
    </message>
    <message>
        <source>Taken by another program: %1</source>
        <translation>Prise par un autre programme : %1</translation>
    </message>
    <message>
        <source>Icon %1</source>
        <translation>Icône %1</translation>
    </message>
</context>
<context>
    <name>Schemes</name>
    <message>
        <source>Save KestrelWave color scheme file</source>
        <translation>Enregistrer un jeu de couleurs KestrelWave</translation>
    </message>
    <message>
        <source>KestrelWave color scheme</source>
        <translation>Jeu de couleurs KestrelWave</translation>
    </message>
    <message>
        <source>Cannot save the color scheme to %1: %2</source>
        <translation>Impossible d’enregistrer le jeu de couleurs dans %1 : %2</translation>
    </message>
    <message>
        <source>Open KestrelWave color scheme file</source>
        <translation>Ouvrir un jeu de couleurs KestrelWave</translation>
    </message>
    <message>
        <source>KestrelWave color schemes (*.kcs)</source>
        <translation>Jeux de couleurs KestrelWave (*.kcs)</translation>
    </message>
    <message>
        <source>%1 is not a color scheme.</source>
        <translation>%1 n’est pas un jeu de couleurs.</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>The operating system is out of memory or resources</source>
        <translation>Le système d’exploitation manque de mémoire ou de ressources</translation>
    </message>
    <message>
        <source>The specified file was not found</source>
        <translation>Le fichier indiqué est introuvable</translation>
    </message>
    <message>
        <source>The specified path was not found</source>
        <translation>Le chemin indiqué est introuvable</translation>
    </message>
    <message>
        <source>The operating system denied access to the specified file</source>
        <translation>Le système d’exploitation refuse l’accès au fichier indiqué</translation>
    </message>
    <message>
        <source>There was not enough memory to complete the operation</source>
        <translation>La mémoire ne suffit pas pour terminer l’opération</translation>
    </message>
    <message>
        <source>The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)</source>
        <translation>Le fichier .EXE n’est pas valide (ce n’est pas un programme Win32, ou son image est erronée)</translation>
    </message>
    <message>
        <source>A sharing violation occurred</source>
        <translation>Une violation de partage s’est produite</translation>
    </message>
    <message>
        <source>The filename association is incomplete or invalid</source>
        <translation>L’association de fichier est incomplète ou non valide</translation>
    </message>
    <message>
        <source>The DDE transaction could not be completed because the request timed out</source>
        <translation>La transaction DDE n’a pas pu aboutir : le délai de la demande est dépassé</translation>
    </message>
    <message>
        <source>The DDE transaction failed</source>
        <translation>La transaction DDE a échoué</translation>
    </message>
    <message>
        <source>The DDE transaction could not be completed because other DDE transactions were being processed</source>
        <translation>La transaction DDE n’a pas pu aboutir : d’autres transactions DDE étaient en cours</translation>
    </message>
    <message>
        <source>There is no application associated with the given filename extension</source>
        <translation>Aucun programme n’est associé à cette extension de fichier</translation>
    </message>
    <message>
        <source>The specified dynamic-link library was not found</source>
        <translation>La bibliothèque DLL indiquée est introuvable</translation>
    </message>
    <message>
        <source>Can&apos;t execute %1</source>
        <translation>Impossible d’exécuter %1</translation>
    </message>
    <message>
        <source>None is installed of %1</source>
        <translation>Aucun de ces programmes n’est installé : %1</translation>
    </message>
</context>
<context>
    <name>Shortcuts</name>
    <message>
        <source>Raise the volume</source>
        <translation>Augmenter le volume</translation>
    </message>
    <message>
        <source>Lower the volume</source>
        <translation>Baisser le volume</translation>
    </message>
    <message>
        <source>Mute or unmute</source>
        <translation>Couper ou rétablir le son</translation>
    </message>
    <message>
        <source>Mute or unmute the microphone</source>
        <translation>Couper ou rétablir le micro</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>Muted</source>
        <translation>Son coupé</translation>
    </message>
    <message>
        <source>Volume %1 %</source>
        <translation>Volume %1 %</translation>
    </message>
    <message>
        <source>Microphone muted</source>
        <translation>Micro coupé</translation>
    </message>
    <message>
        <source>Microphone on</source>
        <translation>Micro actif</translation>
    </message>
</context>
</TS>
