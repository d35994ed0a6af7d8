// Parsing the options; the arguments win over the environment.
#include "app/CommandLine.h"
#include "platform/Translate.h"

#include <set>

#include "platform/Exception.h"

namespace {

// The options that Qt's application takes from the same command line, with one or two dashes.
const std::set<std::string> QtOptionsWithValue = {"-platform",        "-platformpluginpath",
                                                  "-platformtheme",   "-plugin",
                                                  "-qwindowgeometry", "-qwindowtitle",
                                                  "-qwindowicon",     "-display",
                                                  "-geometry",        "-name",
                                                  "-title",           "-visual",
                                                  "-style",           "-stylesheet",
                                                  "-session",         "-dialogs"};
// These stand alone. An option that takes a value must be in the set above instead, or its value
// would be parsed as an option of its own.
const std::set<std::string> QtFlags = {"-reverse", "-sync", "-nograb", "-dograb", "-widgetcount"};

// The value of --volume: +N, -N or N, a whole number of percent from 0 to 100.
std::string VolumeValue(const std::string& text) {
    // One sign is skipped and no more: "+5" starts its digits at 1, "5" at 0. For "++5" the result
    // is 0 as well, and the digit test below then meets the sign and refuses the text.
    const std::size_t digits = text.find_first_not_of("+-") == 1 ? 1 : 0;
    // The order matters: stoi is reached only with one to three digits, so it can neither find
    // nothing to convert nor overflow. "+100" passes, "1000" fails by its length and "101" by its
    // value.
    const bool number = !text.empty() && text.size() - digits <= 3 &&
                        text.find_first_not_of("0123456789", digits) == std::string::npos &&
                        text.size() > digits && std::stoi(text.substr(digits)) <= 100;
    if (!number)
        throw Exception(
            TrArg(Tr("Help", "%1 takes +N, -N or N, a whole number of percent from 0 to 100"),
                  {"--volume"}));
    // The sign is kept, for it tells a step from a level: "+5" turns the volume up, "5" sets it.
    return text;
}

// The value of a switch: on, off or toggle; toggle where none is given.
std::string SwitchValue(const std::string& option, const std::string& argument) {
    // A switch takes its value only after an equals sign, never from the next argument; in "--mute
    // on" the "on" is parsed by itself and refused as unknown.
    if (argument == option)
        return "toggle";
    // The caller has already matched the option followed by "=", so the cut lands just after that
    // sign: "--mute=off" gives "off". "--mute=" gives an empty value, which is refused.
    const std::string value = argument.substr(option.size() + 1);
    if (value != "on" && value != "off" && value != "toggle")
        throw Exception(TrArg(Tr("Help", "%1 takes on, off or toggle"), {option}));
    return value;
}

} // namespace

// The environment fills the fields first and the arguments then overwrite them. The list must not
// contain the program's own name, since parsing starts at index 0 and would refuse it as an
// unknown option.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                              const TEnvironment& environment) {
    TCommandLine options;
    // A variable that is set but empty counts as not set.
    if (const char* mixer = environment("KESTRELWAVE_MIXER"); mixer && *mixer)
        options.Mixer = mixer;
    if (const char* registry = environment("KESTRELWAVE_REGISTRY"); registry && *registry)
        options.Registry = registry;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the text after "=" where there is one, else the next argument, moving i past it.
        // That argument is taken even when it begins with a dash, which lets "--volume -5" work.
        // "--mixer=" gives an empty value, while "--mixer" as the last argument raises.
        auto value = [&](const std::string& option) -> std::string {
            if (argument.size() > option.size() && argument[option.size()] == '=')
                return argument.substr(option.size() + 1);
            if (argument == option && i + 1 < arguments.size())
                return arguments[++i];
            throw Exception(TrArg(Tr("Help", "Option %1 needs a value"), {option}));
        };
        // The name must end at the argument's end or at "=", so a longer word that merely begins
        // like an option, such as "--mixers", is not matched.
        auto is = [&](const std::string& option) {
            return argument == option || argument.rfind(option + "=", 0) == 0;
        };
        auto command = [&](const std::string& line) {
            // The field holds a single command line, so a second command raises even when it
            // repeats the first.
            if (!options.Command.empty())
                throw Exception(Tr("Help", "Only one of --volume, --mute, --mic-mute, "
                                           "--toggle-face and --status at a time"));
            options.Command = line;
        };
        // Both spellings are brought to one dash, the form in the sets: "--platform" is looked up
        // as "-platform". The argument itself is left as typed for the tests below.
        const std::string qt = argument.rfind("--", 0) == 0 ? argument.substr(1) : argument;
        if (QtOptionsWithValue.count(qt)) {
            if (i + 1 >= arguments.size())
                throw Exception(TrArg(Tr("Help", "Option %1 needs a value"), {argument}));
            // The value is stepped over unread, as Qt takes it from the same command line;
            // otherwise it would be refused as an unknown option. A flag from QtFlags reaches the
            // empty branch below and leaves no trace in the result.
            ++i;
            options.DisplayGiven = options.DisplayGiven || qt == "-platform" || qt == "-display";
        } else if (QtFlags.count(qt)) {
        } else if (argument == "--help" || argument == "-h")
            options.Help = true;
        else if (argument == "--version" || argument == "-v")
            options.Version = true;
        else if (is("--mixer"))
            options.Mixer = value("--mixer");
        else if (is("--registry"))
            options.Registry = value("--registry");
        else if (is("--dump-skin"))
            options.DumpSkin = value("--dump-skin");
        else if (is("--volume"))
            command("volume " + VolumeValue(value("--volume")));
        else if (is("--mute"))
            command("mute " + SwitchValue("--mute", argument));
        else if (is("--mic-mute"))
            command("mic-mute " + SwitchValue("--mic-mute", argument));
        else if (argument == "--toggle-face")
            command("toggle-face");
        else if (argument == "--status")
            command("status");
        else
            throw Exception(TrArg(Tr("Help", "Unknown option \"%1\"; see --help"), {argument}));
    }
    // --help and --version do not end the parsing, so a wrong option after them still raises.
    return options;
}

// The literals join into one string, translated as a whole. The parser does not read this text, so
// a change to an option, its values or its default has to be made here by hand too.
std::string UsageText() {
    return Tr(
        "Help",
        "Usage: kestrelwave [OPTION]...\n"
        "A skinned volume control for the desktop.\n"
        "\n"
        "  --mixer=auto           the sound server where one runs, else ALSA's default\n"
        "                         (the default, unless a sound card was chosen in the menu)\n"
        "  --mixer=pulse[:SINK]   the sound server's sink (default: its default sink)\n"
        "  --mixer=pulse-input[:SOURCE]\n"
        "                         the sound server's source (default: its default source)\n"
        "  --mixer=alsa[:DEVICE]  the ALSA control device (default: default)\n"
        "  --mixer=alsa-input[:DEVICE]\n"
        "                         the ALSA control device's capture (default: default)\n"
        "  --mixer=sim[:PROFILE]  a simulated card instead: full, notone, nobass, nosynth,\n"
        "                         mono, quad, uniform or nocard (also KESTRELWAVE_MIXER)\n"
        "  --registry FILE        the settings file (also KESTRELWAVE_REGISTRY; default\n"
        "                         $XDG_CONFIG_HOME/kestrelwave/registry.reg)\n"
        "  --dump-skin DIR        write every skin image as a BMP file into DIR\n"
        "\n"
        "Commands to the applet that runs on the same settings file, for key bindings:\n"
        "  --volume=+N, --volume=-N\n"
        "                         turn the volume up or down N percent (5 is a wheel notch)\n"
        "  --volume=N             set the volume to N percent\n"
        "  --mute[=on|off|toggle] mute, turn the sound on, or toggle (the default)\n"
        "  --mic-mute[=on|off|toggle]\n"
        "                         the same for the microphone\n"
        "  --toggle-face          hide or show the window, as a click on the tray icon does\n"
        "  --status               print the volume, as \"65 %\" or \"65 % muted\"\n"
        "For example, in sway or i3: bindsym XF86AudioRaiseVolume exec kestrelwave --volume=+5\n"
        "and in Hyprland: bind = , XF86AudioRaiseVolume, exec, kestrelwave --volume=+5\n"
        "  -h, --help             this text\n"
        "  -v, --version          the program's version\n"
        "\n"
        "Qt's own options, such as -platform NAME and -display DISPLAY, are passed on to Qt.\n");
}
