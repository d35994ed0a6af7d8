// Driver selection with the real drivers.
#include "platform/winmm/SoundDevices.h"
#include "platform/Translate.h"

#include <chrono>
#include <thread>

#include "platform/winmm/DriverSelection.h"
#include "platform/winmm/alsa/AlsaCard.h"
#include "platform/winmm/alsa/AlsaCards.h"
#include "platform/winmm/pulse/PulseCard.h"

namespace winmm {
namespace {

// How long "auto" waits for a sound server to answer; a local one answers at once.
constexpr int ServerAnswerTime = 1000;
// How long the start waits for a server that does not listen yet, asking again and again.
constexpr auto ServerStartTime = std::chrono::seconds(10);
constexpr auto ServerRetryTime = std::chrono::milliseconds(200);

// Asks until a server answers or the wait is over; a server that answers without the sink
// asked for is no reason to wait.
bool AwaitServer(TPulseCard& server) {
    const auto deadline = std::chrono::steady_clock::now() + ServerStartTime;
    while (!server.Connect(ServerAnswerTime)) {
        if (!server.NoServer() || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(ServerRetryTime);
    }
    return true;
}

// The part after "kind:", or the default when there is none.
bool Named(const std::string& choice, const std::string& kind, std::string& name,
           const char* unnamed) {
    if (choice == kind) {
        name = unnamed;
        return true;
    }
    if (choice.rfind(kind + ":", 0) == 0 && choice.size() > kind.size() + 1) {
        name = choice.substr(kind.size() + 1);
        return true;
    }
    return false;
}

} // namespace

std::unique_ptr<IMixerDriver> CreateDriver(const std::string& choice,
                                           ui::IApplication& application) {
    std::string name;
    if (Named(choice, "alsa", name, "default"))
        return std::make_unique<TAlsaCard>(application, name);
    if (Named(choice, "pulse", name, ""))
        return std::make_unique<TPulseCard>(application, name);
    if (choice == "auto") {
        // Nothing is said when no server answers: ALSA is then what the machine has.
        auto server = std::make_unique<TPulseCard>(application, "");
        if (server->Connect(ServerAnswerTime))
            return server;
        return std::make_unique<TAlsaCard>(application, "default");
    }
    return CreateMixerDriver(choice);
}

std::unique_ptr<IMixerDriver> CreateStartingDriver(const std::string& choice,
                                                   ui::IApplication& application) {
    std::string name;
    if (Named(choice, "pulse", name, "")) {
        auto server = std::make_unique<TPulseCard>(application, name);
        AwaitServer(*server);
        return server;
    }
    if (choice != "auto")
        return CreateDriver(choice, application);
    auto server = std::make_unique<TPulseCard>(application, "");
    if (server->Connect(ServerAnswerTime))
        return server;
    // A machine without a server has its card in ALSA, which needs no wait.
    auto card = std::make_unique<TAlsaCard>(application, "default");
    if (!server->NoServer() || card->Connect(ServerAnswerTime))
        return card;
    card.reset(); // ALSA's default may be the server too, which must not stay half open
    if (AwaitServer(*server))
        return server;
    return std::make_unique<TAlsaCard>(application, "default");
}

std::vector<TSoundDeviceChoice> ListSoundDevices(ui::IApplication& application) {
    std::vector<TSoundDeviceChoice> devices = {{DefaultSoundDevice, Tr("Menu", "Default")}};
    TPulseBackend server(application, "");
    const std::vector<TPulseSinkName> sinks = server.Sinks(ServerAnswerTime);
    const std::vector<std::string> captions = SinkCaptions(sinks);
    for (std::size_t i = 0; i < sinks.size(); ++i)
        devices.push_back({"pulse:" + sinks[i].Name, captions[i]});
    for (TSoundDeviceChoice& card : AlsaCards())
        devices.push_back(std::move(card));
    return devices;
}

} // namespace winmm
