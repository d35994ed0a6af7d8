// TMidiMixer: six controls of the sound card's speakers line and its MIDI synthesizer source as
// cached slots, written back on demand and refreshed when the driver reports a change.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Application.h"
#include "platform/winmm/mmsystem.h"

enum TMixerControlType {
    mcMidiVolume,
    mcMasterVolume,
    mcMidiMute,
    mcMasterMute,
    mcTreble,
    mcBass,
};
constexpr int MixerControlCount = 6;

// Two channel values: first (left), second (right).
struct TStereoValue {
    std::int32_t Left = 0;
    std::int32_t Right = 0;
};

class TMidiMixer;
using TMixerNotifyEvent = std::function<void(TMidiMixer& sender, TMixerControlType control)>;

class TMidiMixer {
public:
    // The component as created: no device open, Active true and MidiDeviceID -1 as stored
    // defaults, everything else zero.
    explicit TMidiMixer(ui::IApplication& application);
    ~TMidiMixer();
    TMidiMixer(const TMidiMixer&) = delete;
    TMidiMixer& operator=(const TMidiMixer&) = delete;

    // Streaming from a form: between BeginLoading and Loaded the properties are only stored;
    // Loaded then opens a component that was stored active.
    void BeginLoading() { FLoading = true; }
    void Loaded();

    bool Active() const { return FActive; }
    void SetActive(bool value);
    // -2 opens mixer device 0; any other value is a MIDI output device (-1: the MIDI mapper).
    int MidiDeviceID() const { return FMidiDeviceID; }
    void SetMidiDeviceID(int value);

    TMixerNotifyEvent OnControlChange;
    // The device reported that its lines changed (another device, other channels): what was
    // found at opening no longer holds.
    std::function<void(TMidiMixer& sender)> OnLineChange;

    bool HasControl(TMixerControlType slot) const { return FFound[slot]; }
    std::int32_t ControlMin(TMixerControlType slot) const {
        return FControls[slot].Bounds.lMinimum;
    }
    std::int32_t ControlMax(TMixerControlType slot) const {
        return FControls[slot].Bounds.lMaximum;
    }
    // The cached value; the device is not asked.
    std::int32_t GetControlValue(TMixerControlType slot, int channel) const {
        return FValues[slot].at(channel);
    }
    // Writes the slot only when the value differs from the cached one.
    void SetControlValue(TMixerControlType slot, int channel, std::int32_t value);
    // Always writes the slot.
    void SetStereoValue(TMixerControlType slot, TStereoValue value);

    void ReadControl(TMixerControlType slot, DWORD channels);
    void WriteControl(TMixerControlType slot, DWORD channels);

private:
    void OpenMixer();
    void CloseMixer();
    bool FindControl(const MIXERLINEA& line, DWORD controlType, TMixerControlType slot);
    void WndProc(ui::TMessage& message);
    void ControlChanged(DWORD controlId);
    DWORD SlotChannels(TMixerControlType slot) const;
    DWORD TransferChannels(TMixerControlType slot, DWORD channels) const;
    MIXERCONTROLDETAILS Details(TMixerControlType slot, DWORD transfer,
                                MIXERCONTROLDETAILS_UNSIGNED* values) const;
    std::string ProductName() const;

    ui::IApplication& FApplication;
    std::unique_ptr<ui::IMessageWindow> FWindow;
    HMIXER FMixer = nullptr;
    MIXERCAPSA FCaps{};
    MIXERLINEA FSourceLine{};
    MIXERLINEA FDestinationLine{};
    bool FActive = true;
    int FMidiDeviceID = -1;
    std::array<MIXERCONTROLA, MixerControlCount> FControls{};
    std::array<bool, MixerControlCount> FFound{};
    std::array<std::array<std::int32_t, 2>, MixerControlCount> FValues{};
    bool FLoading = false;
    bool FDestroying = false;
    // The error a notification reported; its box goes once a notification reads again.
    std::string FReported;
};
