// Driver selection by name.
#include "platform/winmm/DriverSelection.h"

#include "platform/Exception.h"
#include "platform/winmm/SimulatedCard.h"

namespace winmm {

std::unique_ptr<IMixerDriver> CreateMixerDriver(const std::string& specification) {
    const auto colon = specification.find(':');
    const std::string kind = specification.substr(0, colon);
    const std::string detail = colon == std::string::npos ? "" : specification.substr(colon + 1);
    if (kind == "sim") {
        std::string profiles;
        for (const std::string& name : SimProfileNames())
            profiles += (profiles.empty() ? "" : ", ") + name;
        try {
            return std::make_unique<TSimulatedCard>(SimProfile(detail.empty() ? "full" : detail));
        } catch (const Exception& error) {
            throw Exception(error.Message() + "; the simulated cards are " + profiles);
        }
    }
    throw Exception("Unknown mixer \"" + specification + "\"; use sim or sim:PROFILE (see --help)");
}

} // namespace winmm
