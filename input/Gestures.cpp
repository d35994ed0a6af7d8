// Pointer gestures on the skin: press, drag and release turned into button feedback, window
// dragging, minimizing, presets, normalize, mute, and live changes of the controls; hover sets
// the hint.
#include <cstdlib>

#include "app/unMain.h"
#include "platform/Translate.h"
#include "skin/SkinRects.h"

std::string TfmMain::HintOf(THitRegion region) const {
    switch (region) {
    case hrMinimize:
        return TrNoop("Hints", "Minimize");
    case hrStore:
        return TrNoop("Hints", "Store...");
    case hrPreset1:
    case hrPreset2:
    case hrPreset3:
    case hrPreset4:
        return FPresetNames[PresetOf(region)];
    case hrTreble:
        return Has(mcTreble) ? TrNoop("Hints", "Treble") : TrNoop("Hints", "Treble - na");
    case hrBass:
        return Has(mcBass) ? TrNoop("Hints", "Bass") : TrNoop("Hints", "Bass - na");
    case hrNormalize:
        return TrNoop("Hints", "Normalize");
    case hrMute:
        return TrNoop("Hints", "Mute");
    case hrVolume:
        return TrNoop("Hints", "Volume/Bal");
    case hrDrag:
        break;
    }
    return TrNoop("Hints", "Drag");
}

void TfmMain::SetTrebleFromX(int x) {
    TrebleX = TrackX(x);
}

void TfmMain::SetBassFromX(int x) {
    BassX = TrackX(x);
}

void TfmMain::SetVolumeFromPoint(int x, int y) {
    const TKnob knob = PadPoint(x, y);
    VolumeX = knob.X;
    VolumeY = knob.Y;
}

gdi::TRect TfmMain::KnobRect(THitRegion track) const {
    if (track == hrTreble)
        return {DrawnTrebleX - 4, SkinRects[rcTreble].Top, DrawnTrebleX + 3,
                SkinRects[rcTreble].Bottom};
    if (track == hrBass)
        return {DrawnBassX - 4, SkinRects[rcBass].Top, DrawnBassX + 3, SkinRects[rcBass].Bottom};
    return {DrawnVolumeX - 3, DrawnVolumeY - 3, DrawnVolumeX + 4, DrawnVolumeY + 4};
}

bool TfmMain::MoveKnob(THitRegion track, int x, int y) {
    const TMixerControlType control = track == hrTreble ? mcTreble
                                      : track == hrBass ? mcBass
                                                        : mcMasterVolume;
    if (!Has(control))
        return false;
    const gdi::TRect before = KnobRect(track);
    // The readout goes to the screen with the knob, in the step's one paint.
    FIndicatorDeferred = true;
    if (track == hrTreble) {
        SetTrebleFromX(x);
        ShowTreble(true, true, true, true);
    } else if (track == hrBass) {
        SetBassFromX(x);
        ShowBass(true, true, true, true);
    } else {
        SetVolumeFromPoint(x, y);
        ShowVolume(true, true, true, true);
    }
    FIndicatorDeferred = false;
    const gdi::TRect after = KnobRect(track);
    ApplyToMixer();
    // Only what changed is painted: the knob's old and new places and the readout.
    FWindow->Repaint({before, after, SkinRects[rcIndicator]});
    return true;
}

void TfmMain::FormMouseDown(ui::TMouseButton button, ui::TShiftState, int x, int y) {
    if (button != ui::TMouseButton::mbLeft)
        return;
    MouseIsDown = true;
    PressedRegion = HitTest(x, y);
    switch (PressedRegion) {
    case hrDrag:
        FWindow->StartSystemMove();
        break;
    case hrStore:
        ToggleStoreMode();
        break;
    case hrTreble:
    case hrBass:
    case hrVolume:
        if (MoveKnob(PressedRegion, x, y))
            return;
        break;
    default:
        DrawButton(PressedRegion, true);
        break;
    }
    FWindow->Repaint();
}

void TfmMain::FormMouseMove(ui::TShiftState shift, int x, int y) {
    // The live state: after a window drag the window system kept the release to itself.
    MouseIsDown = FWindow->IsLeftButtonDown();
    if (!MouseIsDown) {
        HoverRegion = HitTest(x, y);
        FWindow->SetHint(HintOf(HoverRegion));
        if (HoverRegion != HintRegion) {
            FWindow->RestartTooltip();
            HintRegion = HoverRegion;
        }
        return;
    }
    DragOverRegion = HitTest(x, y);
    switch (PressedRegion) {
    case hrDrag:
    case hrStore:
        break;
    case hrTreble:
    case hrBass:
        if (MoveKnob(PressedRegion, x, y))
            return;
        break;
    case hrVolume: {
        // Shift keeps the knob's column; near the middle it snaps onto the centre column.
        int px = x;
        if (shift & ui::ssShift)
            px = VolumeX;
        else if (std::abs(x - PadCentreX) < 5)
            px = PadCentreX;
        if (MoveKnob(hrVolume, px, y))
            return;
        break;
    }
    default:
        // A pressed button pops out while the pointer is off it.
        DrawButton(PressedRegion, DragOverRegion == PressedRegion);
        break;
    }
    FWindow->Repaint();
}

void TfmMain::FormMouseUp(ui::TMouseButton button, ui::TShiftState, int x, int y) {
    if (button != ui::TMouseButton::mbLeft)
        return;
    MouseIsDown = false;
    ReleaseRegion = HitTest(x, y);
    switch (PressedRegion) {
    case hrMinimize:
        DrawButton(hrMinimize, false);
        if (ReleaseRegion == PressedRegion)
            MinimizeToTray();
        break;
    case hrPreset1:
    case hrPreset2:
    case hrPreset3:
    case hrPreset4:
        DrawButton(PressedRegion, false);
        PressPreset(PresetOf(PressedRegion));
        break;
    case hrNormalize:
        DrawButton(hrNormalize, false);
        Normalize();
        break;
    case hrMute:
        if (ReleaseRegion == PressedRegion) {
            DrawButton(hrMute, false);
            ToggleMute();
        }
        break;
    case hrTreble:
    case hrBass:
    case hrVolume:
        // The knob stays where it was drawn and written: a tone click after a release off the
        // pad must not write the volume from a point that was never shown.
    case hrDrag:
    case hrStore:
        break;
    }
    SettleAfterGesture();
    FWindow->Repaint();
}

void TfmMain::SettleAfterGesture() {
    // The notifications of the gesture's own writes came while the button was held and were
    // dropped; none may come later, so the face settles once on what the mixer reports. The
    // indicator keeps what the gesture showed unless the mute look changed.
    ShowMixerState();
    if (FMuted != DrawnMuted)
        ShowMuted();
    switch (PressedRegion) {
    case hrTreble:
        ShowTreble(false, false, false, true);
        break;
    case hrBass:
        ShowBass(false, false, false, true);
        break;
    case hrVolume:
        ShowVolume(false, false, false, true);
        break;
    default:
        break;
    }
}
