// The simulated sound card: its profiles and its answers to the mixer calls.
#include "platform/winmm/SimulatedCard.h"

#include <algorithm>
#include <cstring>

#include "platform/Exception.h"

namespace winmm {
namespace {

// Without the uniform flag a volume holds one value for each channel of its line, so `values`
// should match the line's channel count. TBackend's constructor pads or cuts it when it does not.
TSimControl Volume(std::vector<DWORD> values, DWORD flags = 0) {
    return {MIXERCONTROL_CONTROLTYPE_VOLUME, flags, 0, 65535, std::move(values), "Volume"};
}
// Uniform, so a single value serves the whole line, whatever its number of channels; 0 leaves the
// line audible.
TSimControl Mute(DWORD value = 0) {
    return {MIXERCONTROL_CONTROLTYPE_MUTE, MIXERCONTROL_CONTROLF_UNIFORM, 0, 1, {value}, "Mute"};
}
// 32768 is the middle of the range 0 to 65535, so the tone starts out flat.
TSimControl Treble() {
    return {MIXERCONTROL_CONTROLTYPE_TREBLE,
            MIXERCONTROL_CONTROLF_UNIFORM,
            0,
            65535,
            {32768},
            "Treble"};
}
TSimControl Bass() {
    return {
        MIXERCONTROL_CONTROLTYPE_BASS, MIXERCONTROL_CONTROLF_UNIFORM, 0, 65535, {32768}, "Bass"};
}

TSimLine Synth(DWORD channels) {
    return {MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
            channels,
            "SW Synth",
            {Volume(std::vector<DWORD>(channels, 40000)), Mute()},
            {}};
}

TSimLine Wave(DWORD channels) {
    return {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
            channels,
            "Wave",
            {Volume(std::vector<DWORD>(channels, 52000)), Mute()},
            {}};
}

// The recording destination has a volume but no mute, and its one source, Line In, likewise.
TSimLine Recording() {
    TSimLine lineIn{MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, "Line In", {Volume({30000, 30000})}, {}};
    return {MIXERLINE_COMPONENTTYPE_DST_WAVEIN,
            2,
            "Recording Control",
            {Volume({40000, 40000})},
            {lineIn}};
}

// The order built here is relied on by SimProfile: the speakers are Destinations[0], their volume
// is Controls[0], and Wave and Synth are Sources[0] and Sources[1].
TSimProfile FullProfile() {
    TSimLine speakers{MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                      2,
                      "Speakers",
                      {Volume({45000, 45000}), Mute(), Treble(), Bass()},
                      {Wave(2), Synth(2)}};
    return {"Simulated Sound Card", 1, 1, {speakers, Recording()}};
}

// Control ids are given out later, by TBackend's constructor, so a removal leaves no gap but
// shifts the ids after it. Without treble and bass the Wave volume is control 3 instead of 5;
// ControlId finds the right one in either case.
void RemoveControl(TSimLine& line, DWORD type) {
    std::erase_if(line.Controls, [type](const TSimControl& c) { return c.Type == type; });
}

} // namespace

// Each name here has its branch in SimProfile, which throws for any other, so a new profile has to
// be added in both places.
std::vector<std::string> SimProfileNames() {
    return {"full", "notone", "nobass", "nosynth", "mono", "quad", "uniform", "nocard"};
}

// Every profile starts as a copy of the full one, and its branch changes only what differs.
TSimProfile SimProfile(const std::string& name) {
    TSimProfile profile = FullProfile();
    // Refers into Destinations, so it must not be used once that vector is changed, as "nocard"
    // does by clearing it.
    TSimLine& speakers = profile.Destinations[0];
    if (name == "full") {
    } else if (name == "notone") {
        RemoveControl(speakers, MIXERCONTROL_CONTROLTYPE_TREBLE);
        RemoveControl(speakers, MIXERCONTROL_CONTROLTYPE_BASS);
    } else if (name == "nobass") {
        RemoveControl(speakers, MIXERCONTROL_CONTROLTYPE_BASS);
    } else if (name == "nosynth") {
        speakers.Sources = {Wave(2)};
    } else if (name == "mono") {
        speakers.Channels = 1;
        speakers.Controls[0].Values = {45000};
        speakers.Sources = {Wave(1), Synth(1)};
    } else if (name == "quad") {
        speakers.Channels = 4;
        speakers.Controls[0].Values = {45000, 45000, 45000, 45000};
        // The synthesizer stays stereo below four-channel speakers, so this profile has a source
        // with fewer channels than its destination.
        speakers.Sources = {Wave(4), Synth(2)};
    } else if (name == "uniform") {
        // Only the speakers and their two sources become uniform; the recording lines keep a value
        // for each channel.
        for (TSimLine* line : {&speakers, &speakers.Sources[0], &speakers.Sources[1]})
            for (TSimControl& control : line->Controls) {
                control.Flags |= MIXERCONTROL_CONTROLF_UNIFORM;
                // A uniform control holds exactly one value. The first one is kept: {45000, 45000}
                // becomes {45000}.
                control.Values.resize(1);
            }
    } else if (name == "nocard") {
        // With no devices the destinations go as well, so the backend is built with an empty
        // layout and no controls.
        profile.WaveDevices = 0;
        profile.MixerDevices = 0;
        profile.Destinations.clear();
    } else {
        throw Exception("Unknown simulated card \"" + name + "\"");
    }
    return profile;
}

namespace {

std::vector<TChannelPosition> Positions(DWORD channels) {
    switch (channels) {
    case 1:
        return {TChannelPosition::Mono};
    case 4:
        return {TChannelPosition::FrontLeft, TChannelPosition::FrontRight,
                TChannelPosition::RearLeft, TChannelPosition::RearRight};
    default:
        // Stereo gives front left and front right. For other counts the remaining channels are
        // Aux: six channels give the front pair and four Aux, three give the pair and one Aux.
        // Zero gives an empty list.
        std::vector<TChannelPosition> positions(channels, TChannelPosition::Aux);
        if (channels >= 2) {
            positions[0] = TChannelPosition::FrontLeft;
            positions[1] = TChannelPosition::FrontRight;
        }
        return positions;
    }
}

} // namespace

// The card's state: its layout and every control's values on every channel.
class TSimulatedCard::TBackend : public IMixerBackend {
public:
    explicit TBackend(const TSimProfile& profile);

    // The card is ready at once, so the time allowed for waiting is ignored.
    TBackendOpen Open(int) override { return TBackendOpen::Ready; }
    void Close() override {}
    const TDeviceLayout& Layout() const override { return FLayout; }
    // The id must be one the constructor gave out: at() throws std::out_of_range for any other
    // instead of returning an error code.
    MMRESULT Read(DWORD controlId, std::vector<DWORD>& values) override {
        values = FValues.at(controlId);
        return MMSYSERR_NOERROR;
    }
    // Replaces the whole vector, so the caller must pass as many values as the control holds: one
    // when uniform, otherwise one for each channel. No Changed is raised from here.
    MMRESULT Write(DWORD controlId, const std::vector<DWORD>& values) override {
        FValues.at(controlId) = values;
        return MMSYSERR_NOERROR;
    }
    std::string Unavailable() const override { return {}; }
    // Reports a change made behind the device's back; without a listener in Events nothing
    // happens.
    void Changed(DWORD controlId) {
        if (Events)
            Events->Changed(controlId);
    }

    // Taken by value so that the setters below can pass FTargets itself: the copy is complete
    // before the member is assigned. The event is raised even when the state is equal to the
    // previous one.
    void SetTargets(TTargetState targets) {
        FTargets = std::move(targets);
        if (Events)
            Events->TargetsChanged();
    }
    // The pointer leads into FTargets.Targets and is good only until SetTargets replaces that
    // vector, so the setters edit the target first and call SetTargets last.
    TMixerTarget* Find(const std::string& choice) {
        for (TMixerTarget& target : FTargets.Targets)
            if (target.Choice == choice)
                return &target;
        return nullptr;
    }
    // An unknown stream changes nothing, yet the listener is still told.
    void SetStreamMute(const std::string& stream, bool mute) override {
        if (TMixerTarget* target = Find(stream))
            target->Muted = mute;
        SetTargets(FTargets);
    }
    void MoveStream(const std::string& stream, const std::string& output) override {
        if (TMixerTarget* target = Find(stream))
            target->Output = output;
        SetTargets(FTargets);
    }
    // Every stream follows to the new default. The output is taken as given, without looking for
    // it among the targets.
    void SetDefaultOutput(const std::string& output) override {
        FTargets.DefaultOutput = output;
        for (TMixerTarget& target : FTargets.Targets)
            if (target.Kind == TTargetKind::Stream)
                target.Output = output;
        SetTargets(FTargets);
    }
    void SetInputMute(bool mute) override {
        FTargets.InputMuted = mute;
        SetTargets(FTargets);
    }
    void SetVolumeLimits(TVolumeLimits limits) override { FLimits = std::move(limits); }
    // The limit function is asked anew on each call, with the name of the target controlled at
    // that moment. Without a function the limit is 100 percent.
    int VolumeLimit() const { return FLimits ? FLimits(FTargets.Controlled.Name) : 100; }

    TDeviceLayout FLayout;
    // The current values by control id: one for a uniform control, otherwise one for each channel
    // of its line. Each control in FLayout has an entry here.
    std::map<DWORD, std::vector<DWORD>> FValues;
    TVolumeLimits FLimits;
};

TSimulatedCard::TBackend::TBackend(const TSimProfile& profile) {
    FLayout.ProductName = profile.ProductName;
    FLayout.WaveDevices = profile.WaveDevices;
    FLayout.MixerDevices = profile.MixerDevices;
    // Ids start at 1, which leaves 0 free for ControlId to mean that nothing was found.
    DWORD nextControlId = 1;
    // Converts one line without its sources. It also advances nextControlId and fills FValues, so
    // the order in which lines are passed decides the ids.
    auto line = [&](const TSimLine& definition) {
        TDeviceLine line{
            definition.ComponentType, definition.Name, Positions(definition.Channels), {}, {}};
        for (const TSimControl& control : definition.Controls) {
            const bool uniform = control.Flags & MIXERCONTROL_CONTROLF_UNIFORM;
            std::vector<DWORD> values = control.Values;
            // Fits the values to the channels by repeating the last one: {40000} on a stereo line
            // becomes {40000, 40000}. An empty list becomes zeros, and a uniform control is cut to
            // its first value.
            values.resize(uniform ? 1 : definition.Channels, values.empty() ? 0 : values.back());
            // The id is used here before the increment below, so the values and the control share
            // it.
            FValues[nextControlId] = values;
            line.Controls.push_back(
                {nextControlId++, control.Type, uniform, control.Min, control.Max, control.Name});
        }
        return line;
    };
    // A destination takes its ids before its sources do. In the full profile the speakers get 1 to
    // 4, Wave 5 and 6, Synth 7 and 8, Recording Control 9 and Line In 10. Sources of a source are
    // not visited.
    for (const TSimLine& destination : profile.Destinations) {
        FLayout.Destinations.push_back(line(destination));
        for (const TSimLine& source : destination.Sources)
            FLayout.Destinations.back().Sources.push_back(line(source));
    }
}

// FDevice owns the backend, and FCard is a plain pointer to the same object for reaching its state
// directly. FCard has to be initialized first, because FDevice takes the object over from it, and
// it must not be deleted or used after FDevice is gone.
TSimulatedCard::TSimulatedCard(TSimProfile profile, ui::IApplication* application)
    : FCard(new TBackend(profile)), FDevice(application, std::unique_ptr<IMixerBackend>(FCard)) {
    // As a copy: the handler may put another card in this one's place.
    FDevice.OnTargetsChange = [this] {
        // Looked up when the event arrives, so a handler may be set or replaced at any time after
        // construction.
        if (const std::function<void()> handler = OnTargetsChange)
            handler();
    };
}

void TSimulatedCard::SetTargets(TTargetState targets) {
    FCard->SetTargets(std::move(targets));
}

int TSimulatedCard::VolumeLimit() const {
    return FCard->VolumeLimit();
}

const std::string& TSimulatedCard::ProductName() const {
    return FCard->FLayout.ProductName;
}

// Counts calls by the name of the API function, such as "mixerOpen", including those that a
// planned fault made fail.
std::size_t TSimulatedCard::CountCalls(const std::string& name) const {
    return std::count_if(FCalls.begin(), FCalls.end(),
                         [&](const TSimCall& call) { return call.Name == name; });
}

// Lets `skip` calls of that name pass, then makes the next `times` fail with `code`; a negative
// `times` fails all from then on, and 0 none. With skip 1 and times 2, the first call passes, the
// second and third fail and the fourth passes. A new plan replaces the previous one for that name.
void TSimulatedCard::FailCall(const std::string& name, MMRESULT code, int skip, int times) {
    FFaults[name] = {code, skip, times};
}

// Records the call and decides whether a planned fault hits it. The wrappers below ask the device
// only when the returned result is zero, so a fault with the code MMSYSERR_NOERROR lets the call
// go through.
MMRESULT TSimulatedCard::Log(TSimCall call) {
    auto fault = FFaults.find(call.Name);
    if (fault != FFaults.end() && fault->second.Times != 0) {
        if (fault->second.Skip > 0) {
            --fault->second.Skip;
        } else {
            // Only a positive count runs down; a negative one is left alone and so never reaches
            // 0.
            if (fault->second.Times > 0)
                --fault->second.Times;
            call.Result = fault->second.Code;
            // A call failed here does not reach the device, so its record shows no values.
            call.Values.clear();
        }
    }
    FCalls.push_back(std::move(call));
    // Read from the list, because `call` has been moved from.
    return FCalls.back().Result;
}

UINT TSimulatedCard::WaveOutGetNumDevs() {
    // This call returns a number of devices, not an error code, so the result of Log is not used
    // and a planned fault shows only in the record.
    Log(TSimCall("waveOutGetNumDevs"));
    return FDevice.WaveOutGetNumDevs();
}

MMRESULT TSimulatedCard::Open(HMIXER* phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                              DWORD fdwOpen) {
    // On a planned fault the device never sees the call, so no handle is opened and *phmx is left
    // as it was. The other wrappers return early in the same way.
    if (const MMRESULT result = Log(TSimCall("mixerOpen", uMxId, fdwOpen)))
        return result;
    return Answer(FDevice.Open(phmx, uMxId, dwCallback, dwInstance, fdwOpen));
}

MMRESULT TSimulatedCard::Close(HMIXER hmx) {
    // The handle is narrowed to a DWORD for the record only; the device gets it whole.
    const auto handle = reinterpret_cast<std::uintptr_t>(hmx);
    if (const MMRESULT result = Log(TSimCall("mixerClose", static_cast<DWORD>(handle))))
        return result;
    return Answer(FDevice.Close(hmx));
}

MMRESULT TSimulatedCard::GetDevCaps(UINT_PTR uMxId, MIXERCAPSA* pmxcaps, UINT cbmxcaps) {
    if (const MMRESULT result = Log(TSimCall("mixerGetDevCaps", static_cast<DWORD>(uMxId))))
        return result;
    return Answer(FDevice.GetDevCaps(uMxId, pmxcaps, cbmxcaps));
}

MMRESULT TSimulatedCard::GetLineInfo(HMIXEROBJ hmxobj, MIXERLINEA* pmxl, DWORD fdwInfo) {
    // The record is read before the call because the device writes its answer into the same
    // structure. A query by line id is logged with that id, any other kind with dwDestination, and
    // a null record with 0. The mask keeps other flags out of the comparison.
    DWORD target = 0;
    if (pmxl)
        target = (fdwInfo & MIXER_GETLINEINFOF_QUERYMASK) == MIXER_GETLINEINFOF_LINEID
                     ? pmxl->dwLineID
                     : pmxl->dwDestination;
    if (const MMRESULT result = Log(TSimCall("mixerGetLineInfo", target, fdwInfo)))
        return result;
    return Answer(FDevice.GetLineInfo(hmxobj, pmxl, fdwInfo));
}

MMRESULT TSimulatedCard::GetLineControls(HMIXEROBJ hmxobj, MIXERLINECONTROLSA* pmxlc,
                                         DWORD fdwControls) {
    TSimCall call("mixerGetLineControls", pmxlc ? pmxlc->dwLineID : 0, fdwControls);
    if (const MMRESULT result = Log(call))
        return result;
    return Answer(FDevice.GetLineControls(hmxobj, pmxlc, fdwControls));
}

MMRESULT TSimulatedCard::GetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd,
                                           DWORD fdwDetails) {
    TSimCall call("mixerGetControlDetails", pmxcd ? pmxcd->dwControlID : 0, fdwDetails,
                  pmxcd ? pmxcd->cChannels : 0);
    if (const MMRESULT result = Log(call))
        return result;
    const MMRESULT result = Answer(FDevice.GetControlDetails(hmxobj, pmxcd, fdwDetails));
    // The values are known only after the device has answered, so they are added to the entry that
    // Log made. That entry must still be the last one: nothing may be logged in between.
    if (result == MMSYSERR_NOERROR) {
        const auto* out = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(pmxcd->paDetails);
        for (DWORD channel = 0; channel < pmxcd->cChannels; ++channel)
            FCalls.back().Values.push_back(out[channel].dwValue);
    }
    return result;
}

MMRESULT TSimulatedCard::SetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd,
                                           DWORD fdwDetails) {
    TSimCall call("mixerSetControlDetails", pmxcd ? pmxcd->dwControlID : 0, fdwDetails,
                  pmxcd ? pmxcd->cChannels : 0);
    // The values the caller sent, when its record describes them.
    if (pmxcd && pmxcd->cbStruct == sizeof(MIXERCONTROLDETAILS) && pmxcd->paDetails &&
        pmxcd->cbDetails == sizeof(MIXERCONTROLDETAILS_UNSIGNED) && pmxcd->cChannels <= 2) {
        // At most two values are read from the caller's memory; a record that claims three or more
        // channels is logged without values.
        const auto* in = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(pmxcd->paDetails);
        for (DWORD channel = 0; channel < pmxcd->cChannels; ++channel)
            call.Values.push_back(in[channel].dwValue);
    }
    if (const MMRESULT result = Log(call))
        return result;
    return Answer(FDevice.SetControlDetails(hmxobj, pmxcd, fdwDetails));
}

// Plays the part of another program moving a control. The values go straight into the card, past
// the device and the call log, so the device hears of it only through Changed, which must come
// after the values are stored.
void TSimulatedCard::ChangeFromOutside(DWORD controlId, const std::vector<DWORD>& values) {
    const auto control = FCard->FValues.find(controlId);
    // An empty list is refused too: there would be no last value to repeat below, and size() - 1
    // would wrap around.
    if (control == FCard->FValues.end() || values.empty())
        throw Exception("The simulated card has no control " + std::to_string(controlId));
    // Missing channels repeat the last value and surplus values are dropped: on a stereo control
    // {100} sets both channels to 100, and {1, 2, 3} sets 1 and 2.
    for (std::size_t channel = 0; channel < control->second.size(); ++channel)
        control->second[channel] = values[std::min(channel, values.size() - 1)];
    FCard->Changed(controlId);
}

// Returns the first match in layout order, a destination before its own sources, or 0 when the
// profile has no such control, as for bass in "nobass".
DWORD TSimulatedCard::ControlId(DWORD lineComponentType, DWORD controlType) const {
    auto find = [&](const TDeviceLine& line) -> DWORD {
        if (line.ComponentType == lineComponentType)
            for (const TDeviceControl& control : line.Controls)
                if (control.Type == controlType)
                    return control.Id;
        return 0;
    };
    for (const TDeviceLine& destination : FCard->FLayout.Destinations) {
        if (const DWORD id = find(destination))
            return id;
        for (const TDeviceLine& source : destination.Sources)
            if (const DWORD id = find(source))
                return id;
    }
    return 0;
}

// A copy of what the card holds now, read without a logged call. An unknown id gives an empty list
// here, where the backend's Read would throw.
std::vector<DWORD> TSimulatedCard::Values(DWORD controlId) const {
    const auto control = FCard->FValues.find(controlId);
    return control == FCard->FValues.end() ? std::vector<DWORD>{} : control->second;
}

} // namespace winmm
