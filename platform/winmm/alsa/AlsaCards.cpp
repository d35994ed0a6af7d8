// Listing the ALSA cards through the simple mixer of each.
#include "platform/winmm/alsa/AlsaCards.h"
#include "platform/Translate.h"

#include <alsa/asoundlib.h>
#include <cstdlib>

#include "platform/winmm/alsa/AlsaApi.h"

namespace winmm {
namespace {

// Opens a mixer just to answer this question and closes it before returning; a failure at any step
// from open to load counts as no playback volume, so the card stays off the list.
bool HasPlaybackVolume(const std::string& device) {
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return false;
    bool found = false;
    // The order matters: loading creates the elements of the attached device through the
    // registered simple element class, so there is nothing to walk before it succeeds.
    if (snd_mixer_attach(mixer, device.c_str()) == 0 &&
        snd_mixer_selem_register(mixer, nullptr, nullptr) == 0 && snd_mixer_load(mixer) == 0)
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e && !found;
             e = snd_mixer_elem_next(e))
            found = snd_mixer_selem_is_active(e) && snd_mixer_selem_has_playback_volume(e);
    snd_mixer_close(mixer);
    return found;
}

} // namespace

std::vector<TSoundDeviceChoice> AlsaCards() {
    SystemAlsaApi(); // which keeps libasound's own messages off the terminal
    std::vector<TSoundDeviceChoice> cards = {{"alsa:default", Tr("Menu", "ALSA default")}};
    // Passing -1 asks for the first card, and the library sets -1 again after the last one, which
    // ends the loop.
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) {
        const std::string device = "hw:" + std::to_string(card);
        if (!HasPlaybackVolume(device))
            continue;
        char* name = nullptr;
        std::string shown = device;
        if (snd_card_get_name(card, &name) == 0 && name) {
            shown = name;
            // The library allocates the name and leaves freeing it to the caller.
            std::free(name);
        }
        cards.push_back({"alsa:" + device, shown});
    }
    return cards;
}

} // namespace winmm
