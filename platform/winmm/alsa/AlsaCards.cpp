// Listing the ALSA cards through the simple mixer of each, again when /dev/snd changes.
#include "platform/winmm/alsa/AlsaCards.h"
#include "platform/Translate.h"

#include <alsa/asoundlib.h>
#include <cstdlib>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/winmm/alsa/AlsaApi.h"

namespace winmm {
namespace {

struct TVolumes {
    bool Playback = false, Capture = false;
};

TVolumes VolumesOf(const std::string& device) {
    TVolumes found;
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return found;
    if (snd_mixer_attach(mixer, device.c_str()) == 0 &&
        snd_mixer_selem_register(mixer, nullptr, nullptr) == 0 && snd_mixer_load(mixer) == 0)
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e)) {
            if (!snd_mixer_selem_is_active(e))
                continue;
            found.Playback = found.Playback || snd_mixer_selem_has_playback_volume(e);
            found.Capture = found.Capture || snd_mixer_selem_has_capture_volume(e);
        }
    snd_mixer_close(mixer);
    return found;
}

} // namespace

TAlsaCardList::TAlsaCardList(ui::IApplication& application) : FApplication(application) {
    // The probe opens every card's mixer: not in the way of the window's first showing.
    FFirstProbe = FApplication.CreateTimer();
    FFirstProbe->SetInterval(1);
    FFirstProbe->OnTimer = [this] {
        FFirstProbe->SetEnabled(false);
        Probe();
    };
    FFirstProbe->SetEnabled(true);
    FNotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // A machine without sound devices has no folder to watch; its list is ALSA's default.
    if (FNotify >= 0 && inotify_add_watch(FNotify, "/dev/snd", IN_CREATE | IN_DELETE) >= 0)
        FWatch = FApplication.WatchReadable(FNotify, [this] { OnCardsChanged(); });
}

TAlsaCardList::~TAlsaCardList() {
    FWatch.reset();
    if (FNotify >= 0)
        ::close(FNotify);
}

void TAlsaCardList::OnCardsChanged() {
    alignas(inotify_event) char events[4096];
    while (::read(FNotify, events, sizeof events) > 0) {
    }
    Probe();
}

void TAlsaCardList::Probe() {
    SystemAlsaApi(); // which keeps libasound's own messages off the terminal
    std::vector<TMixerTarget> outputs = {
        {TTargetKind::Output, "alsa:default", "default", Tr("Menu", "ALSA default")}};
    std::vector<TMixerTarget> inputs;
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) {
        const std::string device = "hw:" + std::to_string(card);
        const TVolumes volumes = VolumesOf(device);
        char* name = nullptr;
        std::string shown = device;
        if (snd_card_get_name(card, &name) == 0 && name) {
            shown = name;
            std::free(name);
        }
        if (volumes.Playback)
            outputs.push_back({TTargetKind::Output, "alsa:" + device, device, shown});
        if (volumes.Capture)
            inputs.push_back({TTargetKind::Input, "alsa-input:" + device, device, shown});
    }
    outputs.insert(outputs.end(), inputs.begin(), inputs.end());
    FTargets = std::move(outputs);
}

} // namespace winmm
