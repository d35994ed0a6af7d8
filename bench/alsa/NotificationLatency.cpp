// The delay from a change made by another ALSA client to the mixer component's notification,
// over 100 changes, on a PulseAudio null sink started for the measurement.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "mixer/cmpMidiMixer.h"
#include "platform/winmm/alsa/AlsaCard.h"
#include "tests/alsa/PulseServer.h"
#include "tests/support/HeadlessUi.h"
#include "tests/support/TempFolder.h"

// Times each change inside one process: a second mixer handle writes the Master volume, and the
// loop waits until the TMidiMixer's OnControlChange handler sets a shared flag. The sound server
// is started before the card and the second handle are created, and the handler is in place before
// the mixer is activated. A change that goes unanswered leaves no sample, so the exit status is 0
// only when all 100 were noticed.
int main() {
    using Clock = std::chrono::steady_clock;
    TTempFolder folder;
    TPulseServer pulse(folder.Path());
    pulse.Start();

    headless::THeadlessApplication application;
    auto card = winmm::AlsaCard(application, "default");
    winmm::TMixerDriverInstallation installation(*card);
    TMidiMixer mixer(application);
    mixer.BeginLoading();
    mixer.SetActive(false);
    mixer.SetMidiDeviceID(-2);
    mixer.Loaded();
    bool notified = false;
    mixer.OnControlChange = [&](TMidiMixer&, TMixerControlType) {
        notified = true;
    };
    mixer.SetActive(true);

    // The other program: a client of its own on the same device.
    snd_mixer_t* other = nullptr;
    snd_mixer_open(&other, 0);
    snd_mixer_attach(other, "default");
    snd_mixer_selem_register(other, nullptr, nullptr);
    snd_mixer_load(other);
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_malloc(&id);
    snd_mixer_selem_id_set_name(id, "Master");
    snd_mixer_elem_t* master = snd_mixer_find_selem(other, id);

    std::vector<double> delays;
    for (int i = 0; i < 100; ++i) {
        // Comes before the flag is cleared, so a late notification handled here is not counted for
        // the next change.
        application.WaitForEvents(20);
        notified = false;
        const auto start = Clock::now();
        // Runs from 10000 to 49600, so no write repeats the volume before it.
        snd_mixer_selem_set_playback_volume_all(master, 10000 + 400 * i);
        // The two-second limit is checked only between waits.
        while (!notified && Clock::now() - start < std::chrono::seconds(2))
            application.WaitForEvents(100);
        if (notified)
            delays.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    snd_mixer_selem_id_free(id);
    snd_mixer_close(other);
    std::sort(delays.begin(), delays.end());
    if (delays.empty()) {
        std::printf("no notification arrived\n");
        return 1;
    }
    // With 100 samples the median is index 50, the upper of the two middle values.
    std::printf("notification delay over %zu of 100 changes: min %.2f ms, median %.2f ms, "
                "max %.2f ms\n",
                delays.size(), delays.front(), delays[delays.size() / 2], delays.back());
    return delays.size() == 100 ? 0 : 1;
}
