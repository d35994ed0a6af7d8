// Commands that another start of the program sends over the single-instance socket, for the key
// bindings of a compositor or window manager: they act as the volume keys do.
#include <charconv>

#include "app/unMain.h"
#include "model/VolumeMapping.h"
#include "platform/Translate.h"

namespace {

// "on", "off" or "toggle" against the present state: the state wanted.
bool Wanted(const std::string& value, bool now) {
    return value == "toggle" ? !now : value == "on";
}

} // namespace

std::string TfmMain::RunCommand(const std::string& command) {
    const std::size_t space = command.find(' ');
    const std::string verb = command.substr(0, space);
    const std::string value = space == std::string::npos ? "" : command.substr(space + 1);
    if (verb == "status") {
        if (!Has(mcMasterVolume) || !RangesSet)
            return "error " + Tr("Commands", "the sound card has no volume");
        return std::to_string(VolumeLevel()) + " %" + (FMuted ? " muted" : "");
    }
    if (verb == "toggle-face") {
        miMinimizeClick();
        return "ok";
    }
    if (verb == "mic-mute" && (value == "on" || value == "off" || value == "toggle")) {
        if (TargetState().DefaultInput.empty())
            return "error " + Tr("Commands", "there is no microphone");
        if (Wanted(value, TargetState().InputMuted) != TargetState().InputMuted)
            ToggleMicMute();
        return "ok";
    }
    if (verb == "mute" && (value == "on" || value == "off" || value == "toggle")) {
        if (!Has(mcMasterMute))
            return "error " + Tr("Commands", "the sound card has no mute");
        if (Wanted(value, FMuted) != FMuted)
            ToggleMute();
        NotifyLevel();
        return "ok";
    }
    int percent = 0;
    const char* first = value.data() + (value.rfind('+', 0) == 0 ? 1 : 0);
    const auto [end, error] = std::from_chars(first, value.data() + value.size(), percent);
    if (verb == "volume" && error == std::errc() && end == value.data() + value.size() &&
        percent >= -100 && percent <= 100) {
        if (!Has(mcMasterVolume) || !RangesSet)
            return "error " + Tr("Commands", "the sound card has no volume");
        // A signed value is a turn, five percent a wheel notch; a bare one the level itself.
        if (value[0] == '+' || value[0] == '-')
            TurnVolume(RoundHalfEven(percent * WheelStep(VolumeMin, VolumeMax) / 5.0));
        else
            SetVolumePercent(percent);
        NotifyLevel();
        return "ok";
    }
    return "error " + TrArg(Tr("Commands", "unknown command \"%1\""), {command});
}
