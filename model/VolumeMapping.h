// The arithmetic between knob positions and mixer values: the volume pad (height is loudness,
// the horizontal place the balance) and the tone sliders, in both directions.
#pragma once

#include <cstdint>

#include "mixer/cmpMidiMixer.h"
#include "skin/SkinRects.h"

// Rounds to the nearest integer, halves to the even neighbour.
std::int32_t RoundHalfEven(double value);

constexpr double MixingFactor = 0.707;

// The wheel's step of the master volume: a twentieth of the range a notch, at least 1.
std::int32_t WheelStep(std::uint16_t min, std::uint16_t max);

struct TVolumeRange {
    std::uint16_t Min = 0;
    std::uint16_t Max = 0;
    std::uint16_t Step = 0; // mixer units per pad pixel
};

struct TKnob {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const TKnob&) const = default;
};

// The knob for two channel values; a step of 0 (a range too narrow to divide) puts the knob at
// the pad's centre.
TKnob VolumeKnobFromChannels(std::int32_t left, std::int32_t right, const TVolumeRange& range,
                             bool reverse);
// The channel values for a knob, each within the range.
TStereoValue ChannelsFromVolumeKnob(TKnob knob, const TVolumeRange& range, bool reverse);

// The slider x for a tone value; a step of 0 gives the middle of the track.
std::int32_t ToneKnobFromValue(std::int32_t value, std::uint16_t min, std::uint16_t step);
// The tone value for a slider x, without clamping.
std::int32_t ToneValueFromKnob(std::int32_t x, std::uint16_t min, std::uint16_t step);

// Both channels scaled so that their average becomes half the range; with an average of 0 the
// ratio is lost anyway, so both become half the range.
TStereoValue NormalizedVolume(std::int32_t left, std::int32_t right, std::uint16_t min,
                              std::uint16_t max);
