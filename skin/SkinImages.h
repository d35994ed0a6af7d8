// The skin's images: grey templates drawn once, the working images recoloured from them, the
// image lists the composition draws through masks, the knobs' save-under buffers and the back
// buffer the window is painted from.
#pragma once

#include <array>

#include "platform/gdi/Bitmap24.h"
#include "platform/gdi/ImageList.h"

// The eight colour roles, in the order the skin is prepared with them.
enum TColourRole {
    crBkg,
    crPresets,
    crSlider,
    crHigh,
    crMid,
    crLow,
    crIndicatorBkg,
    crIndicatorFrg,
};
constexpr int ColourRoles = 8;
using TSkinColours = std::array<gdi::TColor, ColourRoles>;

struct TSkinImages {
    // Draws the templates and masks; the working images stay black until Prepare.
    TSkinImages();

    // The skin set-up of the start: dial and tone bars, character set, buttons, knob, face.
    void Prepare(const TSkinColours& colours);

    gdi::TBitmap24 imPreBkg, imBkg{80, 134};
    gdi::TBitmap24 imPrePresets, imPresets{70, 20};
    gdi::TBitmap24 imPreMinimize, imMinimize{14, 18};
    gdi::TBitmap24 imPreNormalize, imPreNormalizePressed, imNormalize{14, 14},
        imNormalizePressed{14, 14}, imNormalizeMask;
    gdi::TBitmap24 imPreMute, imPreMutePressed, imMute{14, 14}, imMutePressed{14, 14}, imMuteMask;
    gdi::TBitmap24 imPreKnob, imKnob{7, 7}, imKnobMask;
    gdi::TBitmap24 imVolume{64, 64}, imVolumeMask;
    gdi::TBitmap24 imTone{64, 3}, imToneMuted{64, 3};
    gdi::TBitmap24 imPreCharset, imCharset{160, 16};
    gdi::TBitmap24 imTrebleRem{7, 7}, imBassRem{7, 7}, imVolumeRem{7, 7};
    gdi::TBitmap24 imBuffer{80, 134};
    gdi::TImageList ilVolume, ilKnob, ilNormalize, ilMute;
    gdi::TImageList ilOriginal{16, 16}, ilMuted{16, 16};

    // Recolouring of the pieces that more than one operation makes again.
    void ColourKnob(gdi::TColor slider);
    void ColourCornerButtons(gdi::TColor slider);
    void ColourDial(gdi::TColor high, gdi::TColor mid, gdi::TColor low);
};
