// The applet's two channels on sinks of a private sound server with real channel maps: a written
// pair reaches every position as the server's own scaling and balance would set it (libpulse's
// channel-map helpers are the yardstick), the knob reads back the loudest of each side, and a
// switch of the default sink to one with other channels is followed whole.
#include <gtest/gtest.h>

#include <pulse/channelmap.h>
#include <pulse/volume.h>
#include <sstream>

#include "mixer/cmpMidiMixer.h"
#include "tests/pulse/PulseFace.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace winmm;

struct TMapSink {
    const char* Sink;
    const char* Map;
    const char* Volumes; // the channels before the write, as pactl takes them
};

const TMapSink Sinks[] = {
    {"km_stereo", "front-left,front-right", "50% 50%"},
    {"km_reversed", "front-right,front-left", "50% 50%"},
    {"km_centre", "front-center,front-left,front-right", "60% 40% 40%"},
    {"km_surround", "surround-51", "60% 60% 30% 30% 60% 60%"},
    {"km_mono", "mono", "50%"},
    {"km_aux", "aux0,aux1", "30% 60%"},
};

// Sets each channel of the sink, the volumes given as pactl takes them, one a word.
void SetSinkVolumes(const std::string& sink, const std::string& volumes) {
    std::vector<std::string> arguments = {"pactl", "set-sink-volume", sink};
    std::istringstream words(volumes);
    for (std::string word; words >> word;)
        arguments.push_back(word);
    RunProgram(arguments);
}

pa_cvolume SinkVolume(const std::string& sink) {
    pa_cvolume volume{};
    for (long value : SinkChannelVolumes(sink))
        if (volume.channels < PA_CHANNELS_MAX)
            volume.values[volume.channels++] = static_cast<pa_volume_t>(value);
    return volume;
}

// The knob's two channels over a sink's volumes: the loudest channel of each side, the loudest
// of all on both where the map has no sides.
std::pair<DWORD, DWORD> Knob(const char* map, const pa_cvolume& volume) {
    pa_channel_map channels{};
    pa_channel_map_parse(&channels, map);
    const DWORD loudest = MixerFromPulseVolume(pa_cvolume_max(&volume));
    if (!pa_channel_map_can_balance(&channels))
        return {loudest, loudest};
    const auto side = [&](std::initializer_list<pa_channel_position_t> positions) {
        pa_channel_position_mask_t mask = 0;
        for (pa_channel_position_t position : positions)
            mask |= PA_CHANNEL_POSITION_MASK(position);
        return MixerFromPulseVolume(pa_cvolume_max_mask(&volume, &channels, mask));
    };
    return {side({PA_CHANNEL_POSITION_FRONT_LEFT, PA_CHANNEL_POSITION_REAR_LEFT,
                  PA_CHANNEL_POSITION_SIDE_LEFT, PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER}),
            side({PA_CHANNEL_POSITION_FRONT_RIGHT, PA_CHANNEL_POSITION_REAR_RIGHT,
                  PA_CHANNEL_POSITION_SIDE_RIGHT, PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER})};
}

// What the server's own helpers make of `before` for the pair: scaled to the louder of the pair,
// then the pair's balance.
pa_cvolume Expected(const char* map, pa_cvolume before, DWORD left, DWORD right) {
    pa_channel_map channels{};
    pa_channel_map_parse(&channels, map);
    pa_cvolume_scale(&before, PulseVolumeFromMixer(std::max(left, right)));
    if (pa_channel_map_can_balance(&channels)) {
        const double balance = left == right  ? 0
                               : left > right ? -1.0 + double(right) / left
                                              : 1.0 - double(left) / right;
        pa_cvolume_set_balance(&before, &channels, static_cast<float>(balance));
    }
    return before;
}

class ChannelMaps : public TPulseFace {
protected:
    static void SetUpTestSuite() {
        Pulse.Make().Start();
        for (const TMapSink& sink : Sinks)
            RunProgram({"pactl", "load-module", "module-null-sink",
                        std::string("sink_name=") + sink.Sink,
                        std::string("channel_map=") + sink.Map});
    }
    void Activate(const std::string& sink) {
        Open(TTargetKind::Output, sink);
        // As the main window does: lines that changed are found again.
        Mixer->OnLineChange = [this](TMidiMixer& mixer) {
            ++LineChanges;
            mixer.SetActive(false);
            mixer.SetActive(true);
        };
    }
    // Writes the pair and checks every channel of the sink and the values read back.
    void ExpectWrite(const TMapSink& sink, DWORD left, DWORD right) {
        SetSinkVolumes(sink.Sink, sink.Volumes);
        ASSERT_TRUE(Application.RunUntil([&] {
            const auto [left, right] = Knob(sink.Map, SinkVolume(sink.Sink));
            return std::int64_t(left) == Mixer->GetControlValue(mcMasterVolume, 0) &&
                   std::int64_t(right) == Mixer->GetControlValue(mcMasterVolume, 1);
        })) << sink.Sink
            << ": the outside change reached the applet";
        // A mono line is one channel to the component, which sends it the first value only.
        const pa_cvolume before = SinkVolume(sink.Sink);
        const pa_cvolume want =
            Expected(sink.Map, before, left, before.channels == 1 ? left : right);
        Mixer->SetStereoValue(mcMasterVolume, {std::int32_t(left), std::int32_t(right)});
        ASSERT_TRUE(Application.RunUntil([&] {
            const pa_cvolume got = SinkVolume(sink.Sink);
            if (got.channels != want.channels)
                return false;
            for (unsigned c = 0; c < got.channels; ++c)
                if (std::abs(long(got.values[c]) - long(want.values[c])) > 3)
                    return false;
            return true;
        })) << sink.Sink
            << " (" << sink.Map << ") after " << left << "/" << right;
        // The knob reads the loudest channel of each side.
        const auto [wantLeft, wantRight] = Knob(sink.Map, want);
        Mixer->SetActive(false);
        Mixer->SetActive(true);
        EXPECT_NEAR(Mixer->GetControlValue(mcMasterVolume, 0), wantLeft, 2) << sink.Sink;
        EXPECT_NEAR(Mixer->GetControlValue(mcMasterVolume, 1), wantRight, 2) << sink.Sink;
    }

    int LineChanges = 0;
};

// The pad's right rim, its left half, and its centre line.
const std::pair<DWORD, DWORD> Pairs[] = {{655, 64880}, {40000, 20000}, {30000, 30000}};

TEST_F(ChannelMaps, EveryPositionGetsWhatTheServersBalanceGivesIt) {
    for (const TMapSink& sink : Sinks) {
        Activate(sink.Sink);
        for (const auto& [left, right] : Pairs)
            ExpectWrite(sink, left, right);
        TearDown();
    }
}

TEST_F(ChannelMaps, ASwitchOfTheDefaultSinkIsFollowedWhole) {
    const TMapSink& mono = Sinks[4];
    const TMapSink& stereo = Sinks[0];
    const TMapSink& surround = Sinks[3];
    RunProgram({"pactl", "set-default-sink", mono.Sink});
    Activate("");
    for (const TMapSink* sink : {&stereo, &surround, &stereo, &mono}) {
        const int before = LineChanges;
        RunProgram({"pactl", "set-default-sink", sink->Sink});
        ASSERT_TRUE(Application.RunUntil(
            [&] { return Card->Targets().Targets().Controlled.Name == sink->Sink; }));
        Application.RunUntil([&] { return LineChanges > before; }, 500);
        // The right rim on each, as a fresh start on that sink would write it.
        ExpectWrite(*sink, 655, 64880);
    }
    EXPECT_GE(LineChanges, 3) << "mono to stereo to 5.1 and back change what the line holds";
}

} // namespace

namespace {

// Turned down to nothing and up again, as the wheel does, each channel keeps its relation to
// the others: a 5.1 sink's rear and centre, an aux sink's two channels.
TEST_F(ChannelMaps, EveryChannelKeepsItsShareThroughSilence) {
    for (const auto& [sink, volumes] :
         {std::pair{"km_surround", "20% 40% 10% 20% 30% 30%"}, std::pair{"km_aux", "30% 60%"}}) {
        SetSinkVolumes(sink, volumes);
        const pa_cvolume before = SinkVolume(sink);
        Activate(sink);
        const std::int32_t left = Mixer->GetControlValue(mcMasterVolume, 0),
                           right = Mixer->GetControlValue(mcMasterVolume, 1);
        Mixer->SetStereoValue(mcMasterVolume, {0, 0});
        const auto loudest = [&] {
            const pa_cvolume now = SinkVolume(sink);
            return pa_cvolume_max(&now);
        };
        ASSERT_TRUE(Application.RunUntil([&] { return loudest() == 0; })) << sink;
        Mixer->SetStereoValue(mcMasterVolume, {left, right});
        ASSERT_TRUE(Application.RunUntil([&] { return loudest() > 0; }));
        const pa_cvolume after = SinkVolume(sink);
        ASSERT_EQ(after.channels, before.channels) << sink;
        for (unsigned c = 0; c < before.channels; ++c)
            EXPECT_NEAR(long(after.values[c]), long(before.values[c]), 3)
                << sink << " channel " << c;
        TearDown();
    }
}

} // namespace
