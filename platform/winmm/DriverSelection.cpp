// Driver selection by name.
#include "platform/winmm/DriverSelection.h"

#include <utility>

#include "platform/Exception.h"
#include "platform/winmm/SimulatedCard.h"

namespace winmm {

// Only the first colon divides the choice, so the name may hold more of them: "alsa:hw:1" gives
// the system "alsa" and the name "hw:1". Without a colon the whole text is the system and the name
// is empty.
TDeviceChoice ParseDeviceChoice(const std::string& choice) {
    const auto colon = choice.find(':');
    TDeviceChoice parsed{choice.substr(0, colon), TTargetKind::Output,
                         colon == std::string::npos ? "" : choice.substr(colon + 1)};
    for (const auto& [suffix, kind] : {std::pair{std::string("-input"), TTargetKind::Input},
                                       std::pair{std::string("-stream"), TTargetKind::Stream}}) {
        std::string& system = parsed.System;
        // The comparison is strict so that a system is never left empty: "-input" alone stays as
        // it is and counts as an output.
        if (system.size() > suffix.size() &&
            system.compare(system.size() - suffix.size(), suffix.size(), suffix) == 0) {
            system.resize(system.size() - suffix.size());
            parsed.Kind = kind;
        }
    }
    return parsed;
}

std::unique_ptr<IMixerDriver> CreateMixerDriver(const std::string& choice) {
    const auto colon = choice.find(':');
    const std::string kind = choice.substr(0, colon);
    const std::string detail = colon == std::string::npos ? "" : choice.substr(colon + 1);
    if (kind == "sim") {
        std::string profiles;
        for (const std::string& name : SimProfileNames())
            profiles += (profiles.empty() ? "" : ", ") + name;
        try {
            // Both "sim" and "sim:" take the profile "full". An exception raised here is raised
            // again with the list of profiles added, so the user sees what could have been asked
            // for.
            return std::make_unique<TSimulatedCard>(SimProfile(detail.empty() ? "full" : detail));
        } catch (const Exception& error) {
            throw Exception(error.Message() + "; the simulated cards are " + profiles);
        }
    }
    // Only "sim" is built here, so the other names that the message lists end in this exception
    // too.
    throw Exception(
        "Unknown mixer \"" + choice +
        "\"; use auto, pulse[:SINK], pulse-input[:SOURCE], pulse-stream:INDEX, alsa[:DEVICE], "
        "alsa-input[:DEVICE], sim or sim:PROFILE (see --help)");
}

} // namespace winmm
