// Driver selection by name.
#include "platform/winmm/DriverSelection.h"

#include "platform/Exception.h"
#include "platform/winmm/SimulatedCard.h"

namespace winmm {

// Splits the choice at its first colon into a kind and a detail, and builds a simulated card when
// the kind is "sim". "sim" and "sim:" both leave the detail empty and take the profile "full". An
// unknown kind raises Exception.
std::unique_ptr<IMixerDriver> CreateMixerDriver(const std::string& choice) {
    const auto colon = choice.find(':');
    const std::string kind = choice.substr(0, colon);
    const std::string detail = colon == std::string::npos ? "" : choice.substr(colon + 1);
    if (kind == "sim") {
        std::string profiles;
        for (const std::string& name : SimProfileNames())
            profiles += (profiles.empty() ? "" : ", ") + name;
        try {
            return std::make_unique<TSimulatedCard>(SimProfile(detail.empty() ? "full" : detail));
        } catch (const Exception& error) {
            // The profile's own error is raised again with the known names added.
            throw Exception(error.Message() + "; the simulated cards are " + profiles);
        }
    }
    throw Exception(
        "Unknown mixer \"" + choice +
        "\"; use auto, pulse, pulse:SINK, alsa, alsa:DEVICE, sim or sim:PROFILE (see --help)");
}

} // namespace winmm
