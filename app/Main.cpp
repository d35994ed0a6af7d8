// Program entry: options, the sound card driver, the settings file, the application object and
// the main window, then the message loop.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/SoundCard.h"
#include "app/unMain.h"
#include "options/qt/OptionsView.h"
#include "platform/Warnings.h"
#include "platform/qt/Desktop.h"
#include "platform/registry/FileRegistryStore.h"
#include "platform/ui/InstanceSocket.h"
#include "platform/winmm/SoundDevices.h"
#include "platform/winmm/alsa/AlsaCards.h"
#include "skin/SkinDump.h"

namespace {

// A variable that is set but empty counts as absent. QT_QPA_PLATFORM counts as a display too, so a
// start with a platform such as offscreen passes without an X or Wayland server.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

} // namespace

// Returns 0 when the work is done or left to a running applet, 1 when a command fails or there is
// no display, and 2 when the options, the skin dump or the sound driver throw.
int main(int argc, char** argv) {
    qtui::LoadTranslations();
    TCommandLine options;
    try {
        options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                   [](const char* name) { return std::getenv(name); });
        if (options.Help) {
            Print(STDOUT_FILENO, UsageText());
            return 0;
        }
        if (options.Version) {
            Print(STDOUT_FILENO, "kestrelwave " KESTRELWAVE_VERSION "\n");
            return 0;
        }
        if (!options.DumpSkin.empty()) {
            const int written = DumpSkin(options.DumpSkin);
            Print(STDOUT_FILENO,
                  std::to_string(written) + " images written to " + options.DumpSkin + "\n");
            return 0;
        }
    } catch (const std::exception& error) {
        StandardError().Warn(error.what());
        return 2;
    }
    const std::string settings =
        options.Registry.empty() ? reg::DefaultRegistryPath(StandardError()) : options.Registry;
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(settings, ignored);
    // Resolves links and dots even where the file does not exist yet, so that "s.reg" and
    // "./s.reg" give one key. The command below and the single-instance claim both depend on that
    // same key.
    const std::string key = std::filesystem::weakly_canonical(absolute, ignored).string();
    // A command goes to the applet that runs on the settings file, and is all this start does.
    if (!options.Command.empty()) {
        std::string answer;
        if (!ui::TInstanceSocket::Ask(qtui::InstanceName(key), options.Command, answer)) {
            StandardError().Warn("no applet is running for " + settings);
            return 1;
        }
        // RunCommand marks a failure with "error ", six characters: "error there is no microphone"
        // is warned as "there is no microphone". A plain "ok" prints nothing, while a status such
        // as "40 % muted" is printed.
        if (answer.rfind("error ", 0) == 0) {
            StandardError().Warn(answer.substr(6));
            return 1;
        }
        if (answer != "ok")
            Print(STDOUT_FILENO, answer + "\n");
        return 0;
    }
    // Checked only after the command branch, so a key binding can send its command from an
    // environment without a display.
    if (!options.DisplayGiven && !HasDisplay()) {
        StandardError().Warn(
            "no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 1;
    }

    auto application = qtui::CreateApplication(argc, argv);
    application->SetTitle("Kestrelwave");
    // One applet per settings file: a second start shows the running one and ends.
    if (!application->ClaimSingleInstance(key))
        return 0;
    reg::TFileRegistryStore registry(settings, StandardError());

    // The device: the option, else the one chosen in the menu, else the default.
    const TDriverFactory create = [&application](const std::string& choice) {
        return winmm::CreateDriver(choice, *application);
    };
    const TDriverFactory starting = [&application](const std::string& choice) {
        return winmm::CreateStartingDriver(choice, *application);
    };
    std::string device;
    std::unique_ptr<winmm::IMixerDriver> driver;
    try {
        // Sets `device` to the choice really in use, which is the default when a stored card is
        // gone. A device given by option has no such fallback: its exception ends the start here.
        driver = StartingDriver(options.Mixer, registry, starting, StandardError(), device);
    } catch (const std::exception& error) {
        StandardError().Warn(error.what());
        return 2;
    }
    // Declared after the driver it refers to, so it is destroyed first. The block below ends the
    // window, with any driver chosen later in the menu, before either goes.
    winmm::TMixerDriverInstallation installation(*driver);
    {
        // ALSA's cards are offered whichever sound system the face is on.
        winmm::TAlsaCardList cards(*application);
        TfmMain fmMain(*application, registry);
        fmMain.OptionsView = qtui::ShowOptionsDialog;
        fmMain.SoundDevice = device;
        // The absolute path keeps its meaning in another working directory: "--registry s.reg"
        // given in /home/u becomes "--registry", "/home/u/s.reg".
        if (!options.Registry.empty())
            fmMain.StartArguments = {"--registry", absolute.string()};
        if (!options.Mixer.empty())
            fmMain.StartArguments.push_back("--mixer=" + options.Mixer);
        fmMain.ListSoundDevices = [&cards] {
            return cards.Targets();
        };
        // Without this factory SelectSoundDevice does nothing, and the face cannot leave a stream
        // that has ended.
        fmMain.CreateSoundDriver = create;
        application->OnAnotherInstance = [&fmMain] {
            fmMain.RestoreWindow();
        };
        application->OnCommand = [&fmMain](const std::string& command) {
            return fmMain.RunCommand(command);
        };
        application->Run(fmMain.Window());
        // Both handlers hold a reference to fmMain, which dies with this block while the
        // application lives on, so they are cleared first.
        application->OnAnotherInstance = nullptr;
        application->OnCommand = nullptr;
    }
    return 0;
}
