// A whole applet for integration tests: TfmMain over the simulated card, an in-memory registry
// and the headless desktop, started and ended as the program entry does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/RegistryLayout.h"
#include "app/unMain.h"
#include "platform/registry/Registry.h"
#include "platform/winmm/SimulatedCard.h"
#include "tests/support/HeadlessUi.h"

class AppletTest : public testing::Test {
protected:
    AppletTest() { Application.SetTitle("Kestrelwave"); }

    void UseCard(const std::string& profile) {
        Installation.reset();
        Card = std::make_unique<winmm::TSimulatedCard>(winmm::SimProfile(profile));
        Installation = std::make_unique<winmm::TMixerDriverInstallation>(*Card);
    }
    // Creates the main window (running FormCreate) and enters the message loop.
    TfmMain& Start(reg::IRegistryStore* store = nullptr) {
        if (!Card)
            UseCard("full");
        Form = std::make_unique<TfmMain>(Application, store ? *store : Store);
        Application.Run(Form->Window());
        return *Form;
    }
    // Exit from the menu, then the destruction of the window, as the program entry ends.
    void Exit() {
        Form->miExitClick();
        Form.reset();
    }
    headless::THeadlessMainWindow& Window() { return *Application.MainWindow(); }

    // Values of the store, by key below HKEY_LOCAL_MACHINE.
    const reg::TRegKey* Key(const std::string& path) const {
        return Store.Data.Find("HKEY_LOCAL_MACHINE\\" + path);
    }
    const reg::TRegValue* Value(const std::string& path, const std::string& name) const {
        const reg::TRegKey* key = Key(path);
        return key ? key->Find(name) : nullptr;
    }
    void Set(const std::string& path, const std::string& name, reg::TRegValue value) {
        Store.Data.Create("HKEY_LOCAL_MACHINE\\" + path).Set(name, std::move(value));
    }
    void SetProgramValue(const std::string& name, reg::TRegValue value) {
        Set(layout::ProgramKey, name, std::move(value));
    }

    headless::THeadlessApplication Application;
    reg::TMemoryRegistryStore Store;
    std::unique_ptr<winmm::TSimulatedCard> Card;
    std::unique_ptr<winmm::TMixerDriverInstallation> Installation;
    std::unique_ptr<TfmMain> Form;
};
