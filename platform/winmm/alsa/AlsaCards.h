// The ALSA cards a person can choose from, kept live: probed once the loop runs, and again
// whenever a card comes or goes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/winmm/MixerTargets.h"

namespace winmm {

class TAlsaCardList {
public:
    explicit TAlsaCardList(ui::IApplication& application);
    ~TAlsaCardList();
    TAlsaCardList(const TAlsaCardList&) = delete;
    TAlsaCardList& operator=(const TAlsaCardList&) = delete;

    // ALSA's "default" device, every card with an active element that has a playback volume
    // ("alsa:hw:N"), and every card with one that has a capture volume ("alsa-input:hw:N"),
    // each with the card's name.
    const std::vector<TMixerTarget>& Targets() const { return FTargets; }

private:
    void Probe();
    void OnCardsChanged();

    ui::IApplication& FApplication;
    std::vector<TMixerTarget> FTargets;
    std::unique_ptr<ui::ITimer> FFirstProbe;
    int FNotify = -1; // inotify on the folder of the cards' devices
    std::unique_ptr<ui::IFdWatch> FWatch;
};

} // namespace winmm
