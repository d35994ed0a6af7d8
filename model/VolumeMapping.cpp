// Pad and slider mappings. The channel pairs, turned by 45 degrees, fill a diamond; reading
// stretches the diamond onto the disc and writing puts the disc back onto the diamond.
#include "model/VolumeMapping.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

// Converts between mixer units and knob pixels without shared state: two functions serve the
// volume pad, two the tone sliders, and the rest round, normalize and size the wheel's step. Going
// to a knob divides by the step in whole numbers and going back multiplies by it, so a round trip
// can lose a remainder. With a range of 0 to 1000 and a step of 10, two channels at 1000 put the
// knob 70 pixels above the centre, which reads back as 995.
std::int32_t RoundHalfEven(double value) {
    // nearbyint rounds in the current mode, which is to nearest with ties to even.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

TKnob VolumeKnobFromChannels(std::int32_t left, std::int32_t right, const TVolumeRange& range,
                             bool reverse) {
    if (range.Step == 0)
        return {PadCentreX, PadCentreY};
    const double l = left - range.Min;
    const double r = right - range.Min;
    const double a = reverse ? l : r;
    const double b = reverse ? r : l;
    const double span = static_cast<std::int32_t>(range.Max) - range.Min;
    double x = MixingFactor * a - MixingFactor * b;
    double y = MixingFactor * a + MixingFactor * b - MixingFactor * span;
    // On an axis the sum and the distance are equal, so nothing needs stretching, and at the
    // centre the division would be by 0. Elsewhere the point moves out to the distance |x| + |y|:
    // (300, 300) becomes about (424, 424), 600 from the centre.
    if (x != 0 && y != 0) {
        const double n = std::fabs(x) + std::fabs(y);
        const double h = std::sqrt(x * x + y * y);
        x = n * x / h;
        y = n * y / h;
    }
    return {RoundHalfEven(x) / range.Step + PadCentreX, PadCentreY - RoundHalfEven(y) / range.Step};
}

TStereoValue ChannelsFromVolumeKnob(TKnob knob, const TVolumeRange& range, bool reverse) {
    double x = static_cast<double>(knob.X - PadCentreX) * range.Step;
    double y = static_cast<double>(PadCentreY - knob.Y) * range.Step;
    // The inverse of the stretch: |x| + |y| becomes the old distance, so (300, 300) shrinks to
    // about (212, 212).
    if (x != 0 && y != 0) {
        const double h = std::sqrt(x * x + y * y);
        const double s = std::fabs(x) + std::fabs(y);
        const double x0 = x, y0 = y;
        x = h * x0 / s;
        y = h * y0 / s;
    }
    y += MixingFactor * (static_cast<std::int32_t>(range.Max) - range.Min);
    const double p = MixingFactor * (x + y);
    const double q = MixingFactor * (y - x);
    auto channel = [&](double value) -> std::int32_t {
        const std::int32_t rounded = RoundHalfEven(value);
        // A knob outside the disc gives values beyond the range, so each channel is cut on its
        // own.
        if (rounded + range.Min > range.Max)
            return range.Max;
        if (rounded < 0)
            return range.Min;
        return rounded + range.Min;
    };
    return reverse ? TStereoValue{channel(p), channel(q)} : TStereoValue{channel(q), channel(p)};
}

std::int32_t ToneKnobFromValue(std::int32_t value, std::uint16_t min, std::uint16_t step) {
    if (step == 0)
        return ToneWithoutControl;
    return (value - min) / step + ToneOffset;
}

std::int32_t ToneValueFromKnob(std::int32_t x, std::uint16_t min, std::uint16_t step) {
    return step * (x - ToneOffset) + min;
}

TStereoValue NormalizedVolume(std::int32_t left, std::int32_t right, std::uint16_t min,
                              std::uint16_t max) {
    const std::int32_t half = (static_cast<std::int32_t>(max) - min) / 2;
    const std::int32_t average = (left + right) / 2;
    // Also keeps the division below from a zero divisor. With a range of 0 to 1000, channels of
    // 200 and 600 average 400, and the factor 1.25 makes them 250 and 750.
    if (average == 0)
        return {half, half};
    const double factor = static_cast<double>(half) / average;
    return {RoundHalfEven(factor * left), RoundHalfEven(factor * right)};
}

std::int32_t WheelStep(std::uint16_t min, std::uint16_t max) {
    // A range of 15 would divide to 0 and the wheel would do nothing, hence the lower bound.
    return std::max<std::int32_t>((static_cast<std::int32_t>(max) - min) / 20, 1);
}
