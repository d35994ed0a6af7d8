// A wheel's turns in eighths of a degree as whole notches: a notch is 120, and the steps of a
// finer wheel add up until they make one.
#pragma once

namespace qtui {

class TWheelNotches {
public:
    // The whole notches the turn completes, up positive; what is short of one is kept. A turn
    // of any size is at most MaxNotches, each way: more is beyond the volume's whole range.
    int Add(int eighths) {
        constexpr int most = MaxNotches * Notch;
        FEighths += eighths < -most ? -most : eighths > most ? most : eighths;
        const int notches = FEighths / Notch;
        FEighths -= notches * Notch;
        return notches;
    }

    static constexpr int Notch = 120;
    static constexpr int MaxNotches = 40;

private:
    int FEighths = 0;
};

} // namespace qtui
