// The skin's images: templates from the artwork, and the preparation of the working images.
#include "skin/SkinImages.h"

#include "skin/Recolour.h"
#include "skin/artwork/Artwork.h"
#include "skin/artwork/TrayIcons.h"

// Holds the skin in two stages: the constructor draws the templates and masks and fills the tray
// lists, then Prepare derives the working images from them by role colour. Recolouring reads the
// templates without changing them, so a new colour starts from the same greys and rounding does
// not add up. Within each step an image is coloured before it is added to its list together with
// its mask.
TSkinImages::TSkinImages()
    : imPreBkg(artwork::WindowFace()), imPrePresets(artwork::PresetStrip()),
      imPreMinimize(artwork::MinimizeButton()), imPreNormalize(artwork::NormalizeButton(false)),
      imPreNormalizePressed(artwork::NormalizeButton(true)),
      imNormalizeMask(artwork::NormalizeMask()), imPreMute(artwork::MuteButton(false)),
      imPreMutePressed(artwork::MuteButton(true)), imMuteMask(artwork::MuteMask()),
      imPreKnob(artwork::Knob()), imKnobMask(artwork::KnobMask()),
      imVolumeMask(artwork::DialMask()), imPreCharset(artwork::Charset()) {
    artwork::AddTrayIcons(ilOriginal, ilMuted);
}

void TSkinImages::ColourDial(gdi::TColor high, gdi::TColor mid, gdi::TColor low) {
    ilVolume.SetSize(64, 64);
    BuildVolumeImage(imVolume, imTone, high, mid, low);
    // The bright dial has to go in before BuildMutedImages dims imVolume in place; the dimmed one
    // follows it, which gives the order bright, then muted.
    ilVolume.Add(imVolume, imVolumeMask);
    BuildMutedImages(imVolume, imTone, imToneMuted);
    ilVolume.Add(imVolume, imVolumeMask);
}

void TSkinImages::ColourKnob(gdi::TColor slider) {
    Colorize(imPreKnob, imKnob, slider);
    // The white point is set after Colorize, which rewrites the whole knob and would otherwise
    // remove it.
    imKnob.SetPixel(2, 2, gdi::Rgb(255, 255, 255));
    ilKnob.SetSize(7, 7);
    ilKnob.Add(imKnob, imKnobMask);
}

void TSkinImages::ColourCornerButtons(gdi::TColor slider) {
    Colorize(imPreNormalize, imNormalize, slider);
    Colorize(imPreNormalizePressed, imNormalizePressed, slider);
    ilNormalize.SetSize(14, 14);
    // Released goes in before pressed, and the mute list below keeps the same order. Both states
    // share one mask, since the outline does not change when the button goes down.
    ilNormalize.Add(imNormalize, imNormalizeMask);
    ilNormalize.Add(imNormalizePressed, imNormalizeMask);
    Colorize(imPreMute, imMute, slider);
    Colorize(imPreMutePressed, imMutePressed, slider);
    ilMute.SetSize(14, 14);
    ilMute.Add(imMute, imMuteMask);
    ilMute.Add(imMutePressed, imMuteMask);
}

void TSkinImages::Prepare(const TSkinColours& colours) {
    ColourDial(colours[crHigh], colours[crMid], colours[crLow]);
    // Background and ink cover complementary pixels of the template, so together these two calls
    // colour the whole character set.
    SetCharsetBackground(imPreCharset, imCharset, colours[crIndicatorBkg]);
    SetCharsetForeground(imPreCharset, imCharset, colours[crIndicatorFrg]);
    Colorize(imPrePresets, imPresets, colours[crPresets]);
    Colorize(imPreMinimize, imMinimize, colours[crPresets]);
    ColourKnob(colours[crSlider]);
    Colorize(imPreBkg, imBkg, colours[crBkg]);
    ColourCornerButtons(colours[crSlider]);
}
