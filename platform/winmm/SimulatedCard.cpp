// The simulated sound card: its profiles and its answers to the mixer calls.
#include "platform/winmm/SimulatedCard.h"

#include <algorithm>
#include <cstring>

#include "platform/Exception.h"

namespace winmm {
namespace {

TSimControl Volume(std::vector<DWORD> values, DWORD flags = 0) {
    return {MIXERCONTROL_CONTROLTYPE_VOLUME, flags, 0, 65535, std::move(values), "Volume"};
}
TSimControl Mute(DWORD value = 0) {
    return {MIXERCONTROL_CONTROLTYPE_MUTE, MIXERCONTROL_CONTROLF_UNIFORM, 0, 1, {value}, "Mute"};
}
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

TSimLine Recording() {
    TSimLine lineIn{MIXERLINE_COMPONENTTYPE_SRC_LINE, 2, "Line In", {Volume({30000, 30000})}, {}};
    return {MIXERLINE_COMPONENTTYPE_DST_WAVEIN,
            2,
            "Recording Control",
            {Volume({40000, 40000})},
            {lineIn}};
}

TSimProfile FullProfile() {
    TSimLine speakers{MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                      2,
                      "Speakers",
                      {Volume({45000, 45000}), Mute(), Treble(), Bass()},
                      {Wave(2), Synth(2)}};
    return {"Simulated Sound Card", 1, 1, {speakers, Recording()}};
}

void RemoveControl(TSimLine& line, DWORD type) {
    std::erase_if(line.Controls, [type](const TSimControl& c) { return c.Type == type; });
}

} // namespace

std::vector<std::string> SimProfileNames() {
    return {"full", "notone", "nobass", "nosynth", "mono", "quad", "uniform", "nocard"};
}

TSimProfile SimProfile(const std::string& name) {
    TSimProfile profile = FullProfile();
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
        speakers.Sources = {Wave(4), Synth(2)};
    } else if (name == "uniform") {
        for (TSimLine* line : {&speakers, &speakers.Sources[0], &speakers.Sources[1]})
            for (TSimControl& control : line->Controls) {
                control.Flags |= MIXERCONTROL_CONTROLF_UNIFORM;
                control.Values.resize(1);
            }
    } else if (name == "nocard") {
        profile.WaveDevices = 0;
        profile.MixerDevices = 0;
        profile.Destinations.clear();
    } else {
        throw Exception("Unknown simulated card \"" + name + "\"");
    }
    return profile;
}

TSimulatedCard::TSimulatedCard(TSimProfile profile) : FProfile(std::move(profile)) {
    DWORD nextControlId = 1;
    auto addLine = [&](const TSimLine& definition, DWORD lineId, DWORD destination, DWORD source,
                       bool isSource) {
        TLine line{lineId, destination, source, isSource, &definition, {}};
        for (const TSimControl& controlDefinition : definition.Controls) {
            const bool uniform = controlDefinition.Flags & MIXERCONTROL_CONTROLF_UNIFORM;
            std::vector<DWORD> values = controlDefinition.Values;
            values.resize(uniform ? 1 : definition.Channels, values.empty() ? 0 : values.back());
            FControls.push_back(
                {nextControlId, lineId, definition.Channels, controlDefinition, values});
            line.ControlIds.push_back(nextControlId++);
        }
        FLines.push_back(std::move(line));
    };
    for (DWORD d = 0; d < FProfile.Destinations.size(); ++d) {
        const TSimLine& destination = FProfile.Destinations[d];
        addLine(destination, 0xFFFF0000 | d, d, 0, false);
        for (DWORD s = 0; s < destination.Sources.size(); ++s)
            addLine(destination.Sources[s], ((s + 1) << 16) | d, d, s, true);
    }
}

std::size_t TSimulatedCard::CountCalls(const std::string& name) const {
    return std::count_if(FCalls.begin(), FCalls.end(),
                         [&](const TSimCall& call) { return call.Name == name; });
}

void TSimulatedCard::FailCall(const std::string& name, MMRESULT code, int skip, int times) {
    FFaults[name] = {code, skip, times};
}

MMRESULT TSimulatedCard::Log(TSimCall call) {
    auto fault = FFaults.find(call.Name);
    if (fault != FFaults.end() && fault->second.Times != 0) {
        if (fault->second.Skip > 0) {
            --fault->second.Skip;
        } else {
            if (fault->second.Times > 0)
                --fault->second.Times;
            call.Result = fault->second.Code;
            call.Values.clear();
        }
    }
    FCalls.push_back(std::move(call));
    return FCalls.back().Result;
}

bool TSimulatedCard::ResolveDevice(HMIXEROBJ hmxobj, DWORD flags) const {
    const auto value = reinterpret_cast<std::uintptr_t>(hmxobj);
    if (FHandles.count(value))
        return true;
    if (flags & MIXER_OBJECTF_HANDLE)
        return false;
    // A null object is a handle that was never opened or was closed, not device 0.
    return value != 0 && value < FProfile.MixerDevices;
}

const TSimulatedCard::TLine* TSimulatedCard::FindLine(DWORD lineId) const {
    for (const TLine& line : FLines)
        if (line.Id == lineId)
            return &line;
    return nullptr;
}

TSimulatedCard::TControl* TSimulatedCard::FindControl(DWORD controlId) {
    for (TControl& control : FControls)
        if (control.Id == controlId)
            return &control;
    return nullptr;
}

const TSimulatedCard::TLine* TSimulatedCard::Destination(DWORD index) const {
    for (const TLine& line : FLines)
        if (!line.IsSource && line.Destination == index)
            return &line;
    return nullptr;
}

const TSimulatedCard::TLine* TSimulatedCard::Source(DWORD destination, DWORD index) const {
    for (const TLine& line : FLines)
        if (line.IsSource && line.Destination == destination && line.Source == index)
            return &line;
    return nullptr;
}

UINT TSimulatedCard::WaveOutGetNumDevs() {
    Log(TSimCall("waveOutGetNumDevs"));
    return FProfile.WaveDevices;
}

MMRESULT TSimulatedCard::Open(HMIXER* phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD_PTR,
                              DWORD fdwOpen) {
    MMRESULT result = Log(TSimCall("mixerOpen", uMxId, fdwOpen));
    if (result != MMSYSERR_NOERROR)
        return FCalls.back().Result;
    auto fail = [this](MMRESULT code) {
        return FCalls.back().Result = code;
    };
    if (!phmx)
        return fail(MMSYSERR_INVALPARAM);
    const DWORD callbackType = fdwOpen & CALLBACK_TYPEMASK;
    if (callbackType != CALLBACK_NULL && callbackType != CALLBACK_WINDOW)
        return fail(MMSYSERR_INVALFLAG);
    if (callbackType == CALLBACK_WINDOW && dwCallback == 0)
        return fail(MMSYSERR_INVALPARAM);
    const DWORD objectType = fdwOpen & MIXER_OBJECTF_TYPEMASK;
    if (objectType == MIXER_OBJECTF_MIXER) {
        if (uMxId >= FProfile.MixerDevices)
            return fail(MMSYSERR_BADDEVICEID);
    } else if (objectType == MIXER_OBJECTF_MIDIOUT) {
        // The one MIDI output, and the MIDI mapper (-1), play through mixer 0.
        if (FProfile.MixerDevices == 0 || (uMxId != 0 && uMxId != 0xFFFFFFFF))
            return fail(MMSYSERR_BADDEVICEID);
    } else {
        return fail(MMSYSERR_INVALFLAG);
    }
    const std::uintptr_t handle = FNextHandle++;
    FHandles[handle] = {callbackType == CALLBACK_WINDOW ? reinterpret_cast<ui::HWND>(dwCallback)
                                                        : nullptr};
    *phmx = reinterpret_cast<HMIXER>(handle);
    return MMSYSERR_NOERROR;
}

MMRESULT TSimulatedCard::Close(HMIXER hmx) {
    const auto handle = reinterpret_cast<std::uintptr_t>(hmx);
    MMRESULT result = Log(TSimCall("mixerClose", static_cast<DWORD>(handle)));
    if (result != MMSYSERR_NOERROR)
        return result;
    if (FHandles.erase(handle) == 0)
        return FCalls.back().Result = MMSYSERR_INVALHANDLE;
    return MMSYSERR_NOERROR;
}

MMRESULT TSimulatedCard::GetDevCaps(UINT_PTR uMxId, MIXERCAPSA* pmxcaps, UINT cbmxcaps) {
    MMRESULT result = Log(TSimCall("mixerGetDevCaps", static_cast<DWORD>(uMxId)));
    if (result != MMSYSERR_NOERROR)
        return result;
    if (uMxId >= FProfile.MixerDevices && !FHandles.count(uMxId))
        return FCalls.back().Result = MMSYSERR_BADDEVICEID;
    if (!pmxcaps || cbmxcaps != sizeof(MIXERCAPSA))
        return FCalls.back().Result = MMSYSERR_INVALPARAM;
    std::memset(pmxcaps, 0, sizeof(MIXERCAPSA));
    pmxcaps->wMid = 1;
    pmxcaps->wPid = 1;
    pmxcaps->vDriverVersion = 0x0100;
    std::strncpy(pmxcaps->szPname, FProfile.ProductName.c_str(), MAXPNAMELEN - 1);
    pmxcaps->cDestinations = static_cast<DWORD>(FProfile.Destinations.size());
    return MMSYSERR_NOERROR;
}

void TSimulatedCard::FillLine(const TLine& line, MIXERLINEA& record) const {
    const DWORD cbStruct = record.cbStruct;
    std::memset(&record, 0, sizeof(record));
    record.cbStruct = cbStruct;
    record.dwDestination = line.Destination;
    record.dwSource = line.Source;
    record.dwLineID = line.Id;
    record.fdwLine = MIXERLINE_LINEF_ACTIVE | (line.IsSource ? MIXERLINE_LINEF_SOURCE : 0);
    record.dwComponentType = line.Definition->ComponentType;
    record.cChannels = line.Definition->Channels;
    record.cConnections = static_cast<DWORD>(line.Definition->Sources.size());
    record.cControls = static_cast<DWORD>(line.ControlIds.size());
    std::strncpy(record.szShortName, line.Definition->Name.c_str(), MIXER_SHORT_NAME_CHARS - 1);
    std::strncpy(record.szName, line.Definition->Name.c_str(), MIXER_LONG_NAME_CHARS - 1);
    std::strncpy(record.Target.szPname, FProfile.ProductName.c_str(), MAXPNAMELEN - 1);
}

MMRESULT TSimulatedCard::GetLineInfo(HMIXEROBJ hmxobj, MIXERLINEA* pmxl, DWORD fdwInfo) {
    const DWORD query = fdwInfo & MIXER_GETLINEINFOF_QUERYMASK;
    DWORD target = 0;
    if (pmxl)
        target = query == MIXER_GETLINEINFOF_LINEID ? pmxl->dwLineID : pmxl->dwDestination;
    MMRESULT result = Log(TSimCall("mixerGetLineInfo", target, fdwInfo));
    if (result != MMSYSERR_NOERROR)
        return result;
    auto fail = [this](MMRESULT code) {
        return FCalls.back().Result = code;
    };
    if (!ResolveDevice(hmxobj, fdwInfo))
        return fail(MMSYSERR_INVALHANDLE);
    if (!pmxl || pmxl->cbStruct != sizeof(MIXERLINEA))
        return fail(MMSYSERR_INVALPARAM);
    const TLine* line = nullptr;
    switch (query) {
    case MIXER_GETLINEINFOF_DESTINATION:
        line = Destination(pmxl->dwDestination);
        break;
    case MIXER_GETLINEINFOF_SOURCE:
        line = Source(pmxl->dwDestination, pmxl->dwSource);
        break;
    case MIXER_GETLINEINFOF_LINEID:
        line = FindLine(pmxl->dwLineID);
        if (!line)
            return fail(MIXERR_INVALLINE);
        break;
    default:
        return fail(MMSYSERR_INVALFLAG);
    }
    if (!line)
        return fail(MMSYSERR_INVALPARAM);
    FillLine(*line, *pmxl);
    return MMSYSERR_NOERROR;
}

void TSimulatedCard::FillControl(const TControl& control, MIXERCONTROLA& record) const {
    std::memset(&record, 0, sizeof(record));
    record.cbStruct = sizeof(MIXERCONTROLA);
    record.dwControlID = control.Id;
    record.dwControlType = control.Definition.Type;
    record.fdwControl = control.Definition.Flags;
    std::strncpy(record.szShortName, control.Definition.Name.c_str(), MIXER_SHORT_NAME_CHARS - 1);
    std::strncpy(record.szName, control.Definition.Name.c_str(), MIXER_LONG_NAME_CHARS - 1);
    record.Bounds.lMinimum = control.Definition.Min;
    record.Bounds.lMaximum = control.Definition.Max;
    record.Metrics.cSteps = static_cast<DWORD>(control.Definition.Max - control.Definition.Min);
}

MMRESULT TSimulatedCard::GetLineControls(HMIXEROBJ hmxobj, MIXERLINECONTROLSA* pmxlc,
                                         DWORD fdwControls) {
    const DWORD query = fdwControls & MIXER_GETLINECONTROLSF_QUERYMASK;
    TSimCall call("mixerGetLineControls", pmxlc ? pmxlc->dwLineID : 0, fdwControls);
    MMRESULT result = Log(call);
    if (result != MMSYSERR_NOERROR)
        return result;
    auto fail = [this](MMRESULT code) {
        return FCalls.back().Result = code;
    };
    if (!ResolveDevice(hmxobj, fdwControls))
        return fail(MMSYSERR_INVALHANDLE);
    if (!pmxlc || pmxlc->cbStruct != sizeof(MIXERLINECONTROLSA) ||
        pmxlc->cbmxctrl != sizeof(MIXERCONTROLA) || !pmxlc->pamxctrl)
        return fail(MMSYSERR_INVALPARAM);
    if (query == MIXER_GETLINECONTROLSF_ONEBYID) {
        TControl* control = FindControl(pmxlc->dwControlID);
        if (!control)
            return fail(MIXERR_INVALCONTROL);
        pmxlc->dwLineID = control->LineId;
        FillControl(*control, pmxlc->pamxctrl[0]);
        return MMSYSERR_NOERROR;
    }
    const TLine* line = FindLine(pmxlc->dwLineID);
    if (!line)
        return fail(MIXERR_INVALLINE);
    if (query == MIXER_GETLINECONTROLSF_ONEBYTYPE) {
        for (DWORD id : line->ControlIds) {
            TControl* control = FindControl(id);
            if (control->Definition.Type == pmxlc->dwControlType) {
                FillControl(*control, pmxlc->pamxctrl[0]);
                return MMSYSERR_NOERROR;
            }
        }
        return fail(MIXERR_INVALCONTROL);
    }
    if (query != MIXER_GETLINECONTROLSF_ALL)
        return fail(MMSYSERR_INVALFLAG);
    if (pmxlc->cControls != line->ControlIds.size())
        return fail(MMSYSERR_INVALPARAM);
    for (std::size_t i = 0; i < line->ControlIds.size(); ++i)
        FillControl(*FindControl(line->ControlIds[i]), pmxlc->pamxctrl[i]);
    return MMSYSERR_NOERROR;
}

MMRESULT TSimulatedCard::CheckDetails(const MIXERCONTROLDETAILS* details, TControl*& control) {
    if (!details || details->cbStruct != sizeof(MIXERCONTROLDETAILS) || !details->paDetails ||
        details->cbDetails != sizeof(MIXERCONTROLDETAILS_UNSIGNED))
        return MMSYSERR_INVALPARAM;
    control = FindControl(details->dwControlID);
    if (!control)
        return MIXERR_INVALCONTROL;
    const bool uniform = control->Definition.Flags & MIXERCONTROL_CONTROLF_UNIFORM;
    if (details->cChannels != 1 && (uniform || details->cChannels != control->LineChannels))
        return MMSYSERR_INVALPARAM;
    return MMSYSERR_NOERROR;
}

MMRESULT TSimulatedCard::GetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd,
                                           DWORD fdwDetails) {
    TSimCall call("mixerGetControlDetails", pmxcd ? pmxcd->dwControlID : 0, fdwDetails,
                  pmxcd ? pmxcd->cChannels : 0);
    MMRESULT result = Log(call);
    if (result != MMSYSERR_NOERROR)
        return result;
    if (!ResolveDevice(hmxobj, fdwDetails))
        return FCalls.back().Result = MMSYSERR_INVALHANDLE;
    if ((fdwDetails & MIXER_CONTROLDETAILSF_QUERYMASK) != MIXER_GETCONTROLDETAILSF_VALUE)
        return FCalls.back().Result = MMSYSERR_NOTSUPPORTED;
    TControl* control = nullptr;
    result = CheckDetails(pmxcd, control);
    if (result != MMSYSERR_NOERROR)
        return FCalls.back().Result = result;
    auto* out = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(pmxcd->paDetails);
    for (DWORD channel = 0; channel < pmxcd->cChannels; ++channel) {
        out[channel].dwValue =
            control->Values[std::min<std::size_t>(channel, control->Values.size() - 1)];
        FCalls.back().Values.push_back(out[channel].dwValue);
    }
    return MMSYSERR_NOERROR;
}

MMRESULT TSimulatedCard::SetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd,
                                           DWORD fdwDetails) {
    TSimCall call("mixerSetControlDetails", pmxcd ? pmxcd->dwControlID : 0, fdwDetails,
                  pmxcd ? pmxcd->cChannels : 0);
    TControl* control = nullptr;
    const MMRESULT check = CheckDetails(pmxcd, control);
    if (check == MMSYSERR_NOERROR) {
        const auto* in = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(pmxcd->paDetails);
        for (DWORD channel = 0; channel < pmxcd->cChannels; ++channel)
            call.Values.push_back(in[channel].dwValue);
    }
    MMRESULT result = Log(call);
    if (result != MMSYSERR_NOERROR)
        return result;
    if (!ResolveDevice(hmxobj, fdwDetails))
        return FCalls.back().Result = MMSYSERR_INVALHANDLE;
    if ((fdwDetails & MIXER_CONTROLDETAILSF_QUERYMASK) != MIXER_SETCONTROLDETAILSF_VALUE)
        return FCalls.back().Result = MMSYSERR_NOTSUPPORTED;
    if (check != MMSYSERR_NOERROR)
        return FCalls.back().Result = check;
    for (DWORD value : FCalls.back().Values)
        if (static_cast<LONG>(value) < control->Definition.Min ||
            static_cast<LONG>(value) > control->Definition.Max)
            return FCalls.back().Result = MIXERR_INVALVALUE;
    if (pmxcd->cChannels == 1)
        std::fill(control->Values.begin(), control->Values.end(), FCalls.back().Values[0]);
    else
        control->Values = FCalls.back().Values;
    Notify(control->Id);
    return MMSYSERR_NOERROR;
}

void TSimulatedCard::Notify(DWORD controlId) {
    for (const auto& [handle, state] : FHandles)
        if (state.Callback)
            state.Callback->Post(MM_MIXM_CONTROL_CHANGE, handle, controlId);
}

void TSimulatedCard::ChangeFromOutside(DWORD controlId, const std::vector<DWORD>& values) {
    TControl* control = FindControl(controlId);
    if (!control || values.empty())
        throw Exception("The simulated card has no control " + std::to_string(controlId));
    for (std::size_t channel = 0; channel < control->Values.size(); ++channel)
        control->Values[channel] = values[std::min(channel, values.size() - 1)];
    Notify(controlId);
}

DWORD TSimulatedCard::ControlId(DWORD lineComponentType, DWORD controlType) const {
    for (const TLine& line : FLines)
        if (line.Definition->ComponentType == lineComponentType)
            for (DWORD id : line.ControlIds)
                for (const TControl& control : FControls)
                    if (control.Id == id && control.Definition.Type == controlType)
                        return id;
    return 0;
}

std::vector<DWORD> TSimulatedCard::Values(DWORD controlId) const {
    for (const TControl& control : FControls)
        if (control.Id == controlId)
            return control.Values;
    return {};
}

} // namespace winmm
