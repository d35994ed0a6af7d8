// Costs of the skin on a whole applet over the simulated card: the full rebuild, one knob move
// with its readout, the indicator text, and a recolouring of every role.
#include <benchmark/benchmark.h>

#include "app/unMain.h"
#include "platform/registry/RegistryStore.h"
#include "platform/winmm/SimulatedCard.h"
#include "tests/support/HeadlessUi.h"

namespace {

struct TApplet {
    TApplet() : Card(winmm::SimProfile("full")), Installation(Card), Form(Application, Store) {
        Application.Run(Form.Window());
    }
    headless::THeadlessApplication Application;
    reg::TMemoryRegistryStore Store;
    winmm::TSimulatedCard Card;
    winmm::TMixerDriverInstallation Installation;
    TfmMain Form;
};

void RefreshDisplay(benchmark::State& state) {
    TApplet applet;
    for (auto _ : state)
        applet.Form.RefreshDisplay();
}
BENCHMARK(RefreshDisplay);

void KnobMoveWithReadout(benchmark::State& state) {
    TApplet applet;
    int step = 0;
    for (auto _ : state) {
        applet.Form.VolumeX = 30 + (step++ % 20);
        applet.Form.ShowVolume(true, true, true, true);
    }
}
BENCHMARK(KnobMoveWithReadout);

void DrawIndicatorText(benchmark::State& state) {
    TApplet applet;
    for (auto _ : state)
        applet.Form.DrawIndicatorText("Treble -14 @B");
}
BENCHMARK(DrawIndicatorText);

void RecolourAllRoles(benchmark::State& state) {
    TApplet applet;
    TfmMain& form = applet.Form;
    int round = 0;
    for (auto _ : state) {
        const gdi::TColor c = (round++ % 2) ? 0x102030 : 0x203040;
        form.SetBkgColor(c);
        form.SetPresetsColor(c);
        form.SetSliderColor(c);
        form.SetHighColor(c);
        form.SetMidColor(c);
        form.SetLowColor(c);
        form.SetIndicatorBkgColor(c);
        form.SetIndicatorFrgColor(c);
    }
}
BENCHMARK(RecolourAllRoles);

} // namespace

BENCHMARK_MAIN();
