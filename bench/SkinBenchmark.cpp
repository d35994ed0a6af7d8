// Costs of the skin on a whole applet over the simulated card: the full rebuild, one knob move
// with its readout, the indicator text, a recolouring of every role, and one step of a drag.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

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

// One step of a drag on the pad, as the pointer delivers it: the hit test, the knob under the
// pointer, its redraw with the readout, the writes to the card and the repaint of the window.
void PadDragStep(benchmark::State& state) {
    TApplet applet;
    headless::THeadlessMainWindow& window = *applet.Application.MainWindow();
    window.Press(39, 94);
    int step = 0;
    for (auto _ : state) {
        window.Move(30 + (step % 20), 70 + (step % 7));
        // The card's call log would otherwise grow for ever.
        if (++step % 4096 == 0)
            applet.Card.ClearCalls();
    }
    window.Release(39, 94);
}
BENCHMARK(PadDragStep);

// The yardstick of the drag step: one copy of the whole 80 x 134 frame of three bytes a pixel.
void FrameCopy(benchmark::State& state) {
    std::vector<unsigned char> from(80 * 134 * 3), to(80 * 134 * 3);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FrameCopy);

} // namespace

BENCHMARK_MAIN();
