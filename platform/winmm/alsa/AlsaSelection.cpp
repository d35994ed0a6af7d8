// Driver selection with the ALSA driver.
#include "platform/winmm/alsa/AlsaSelection.h"

#include "platform/winmm/DriverSelection.h"
#include "platform/winmm/alsa/AlsaCard.h"

namespace winmm {

std::unique_ptr<IMixerDriver> CreateDriver(const std::string& choice,
                                           ui::IApplication& application) {
    if (choice == "alsa")
        return std::make_unique<TAlsaCard>(application, "default");
    // The prefix "alsa:" has 5 characters, so "alsa:hw:0" opens "hw:0", while a bare "alsa:" names
    // no device and falls through to CreateMixerDriver like an unknown choice.
    if (choice.rfind("alsa:", 0) == 0 && choice.size() > 5)
        return std::make_unique<TAlsaCard>(application, choice.substr(5));
    return CreateMixerDriver(choice);
}

} // namespace winmm
