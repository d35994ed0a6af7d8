// Driver selection with the real drivers: one row for each sound system.
#include "platform/winmm/SoundDevices.h"

#include <chrono>
#include <thread>

#include "platform/winmm/alsa/AlsaCard.h"
#include "platform/winmm/pulse/PulseCard.h"

namespace winmm {
namespace {

// How long "auto" waits for a sound server to answer; a local one answers at once.
constexpr int ServerAnswerTime = 1000;
// How long the start waits for a server that does not listen yet, asking again and again.
constexpr auto ServerStartTime = std::chrono::seconds(30);
constexpr auto ServerRetryTime = std::chrono::milliseconds(200);

using TMake = std::unique_ptr<IMixerDriver> (*)(ui::IApplication&, TTargetKind,
                                                const std::string& choice, const std::string& name);

// A sound system: its name in the choices, the kinds of target it has, whether a session may
// start it after the applet, and a driver on one of its targets.
struct TSystem {
    const char* Name;
    bool Inputs, Streams, Late;
    TMake Make;
};

const TSystem Systems[] = {
    {"pulse", true, true, true,
     [](ui::IApplication& application, TTargetKind kind, const std::string&,
        const std::string& name) -> std::unique_ptr<IMixerDriver> {
         return PulseCard(application, kind, name);
     }},
    {"alsa", true, false, false,
     [](ui::IApplication& application, TTargetKind kind, const std::string&,
        const std::string& name) -> std::unique_ptr<IMixerDriver> {
         return AlsaCard(application, name.empty() ? "default" : name, kind);
     }},
    {"sim", false, false, false,
     [](ui::IApplication&, TTargetKind, const std::string& choice, const std::string&) {
         return CreateMixerDriver(choice);
     }},
};

// Asks until the device answers or the wait is over; a server that answers without the object
// asked for is no reason to wait.
bool Await(IMixerDriver& device) {
    const auto deadline = std::chrono::steady_clock::now() + ServerStartTime;
    while (!device.Connect(ServerAnswerTime)) {
        if (!device.NotYet() || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(ServerRetryTime);
    }
    return true;
}

// The driver of the choice's system, waited for at the start where the system may come late.
std::unique_ptr<IMixerDriver> Make(const std::string& choice, ui::IApplication& application,
                                   bool starting) {
    const TDeviceChoice parsed = ParseDeviceChoice(choice);
    for (const TSystem& system : Systems) {
        if (parsed.System != system.Name || (parsed.Kind == TTargetKind::Input && !system.Inputs) ||
            (parsed.Kind == TTargetKind::Stream && (!system.Streams || parsed.Name.empty())))
            continue;
        std::unique_ptr<IMixerDriver> driver =
            system.Make(application, parsed.Kind, choice, parsed.Name);
        if (starting && system.Late)
            Await(*driver);
        return driver;
    }
    // Which raises, naming every choice there is.
    return CreateMixerDriver(choice);
}

} // namespace

std::unique_ptr<IMixerDriver> CreateDriver(const std::string& choice,
                                           ui::IApplication& application) {
    if (choice != DefaultSoundDevice)
        return Make(choice, application, false);
    // Nothing is said when no server answers: ALSA is then what the machine has.
    auto server = PulseCard(application, TTargetKind::Output, "");
    if (server->Connect(ServerAnswerTime))
        return server;
    return AlsaCard(application, "default");
}

std::unique_ptr<IMixerDriver> CreateStartingDriver(const std::string& choice,
                                                   ui::IApplication& application) {
    if (choice != DefaultSoundDevice)
        return Make(choice, application, true);
    auto server = PulseCard(application, TTargetKind::Output, "");
    if (server->Connect(ServerAnswerTime))
        return server;
    // A machine without a server has its card in ALSA, which needs no wait.
    auto card = AlsaCard(application, "default");
    if (!server->NotYet() || card->Connect(ServerAnswerTime))
        return card;
    card.reset(); // ALSA's default may be the server too, which must not stay half open
    if (Await(*server))
        return server;
    return AlsaCard(application, "default");
}

} // namespace winmm
