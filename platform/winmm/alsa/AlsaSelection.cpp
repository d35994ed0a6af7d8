// Driver selection with the ALSA driver.
#include "platform/winmm/alsa/AlsaSelection.h"

#include "platform/winmm/DriverSelection.h"
#include "platform/winmm/alsa/AlsaCard.h"

namespace winmm {

std::unique_ptr<IMixerDriver> CreateDriver(const std::string& specification,
                                           ui::IApplication& application) {
    if (specification == "alsa")
        return std::make_unique<TAlsaCard>(application, "default");
    if (specification.rfind("alsa:", 0) == 0 && specification.size() > 5)
        return std::make_unique<TAlsaCard>(application, specification.substr(5));
    return CreateMixerDriver(specification);
}

} // namespace winmm
