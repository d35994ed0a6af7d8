// The ALSA driver: the simple mixer's elements as lines and controls, values scaled to 0 to
// 65535 (perceptually where the element has a dB range), events from the mixer's poll
// descriptors, and a lost device closed, reported once and reopened with a growing delay.
#include "platform/winmm/alsa/AlsaCard.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ostream>
#include <poll.h>

namespace winmm {
namespace {

constexpr std::int32_t Full = 65535;
constexpr unsigned FirstRetry = 500;
constexpr unsigned LastRetry = 16000;
constexpr int AllChannels = -1; // a write of every channel at once

// The synthesizer source's controls; all others belong to the speakers line.
bool OnSynthesizerLine(DWORD controlId) {
    return controlId == acSynthVolume || controlId == acSynthMute;
}

bool NameIs(const char* name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [name](const char* n) { return std::strcmp(name, n) == 0; });
}

} // namespace

double PerceivedFromDecibels(double decibels, double minDecibels, double maxDecibels) {
    if (decibels <= minDecibels)
        return 0;
    if (decibels >= maxDecibels)
        return 1;
    const double floor = std::pow(10.0, (minDecibels - maxDecibels) / 60.0);
    return (std::pow(10.0, (decibels - maxDecibels) / 60.0) - floor) / (1 - floor);
}

double DecibelsFromPerceived(double perceived, double minDecibels, double maxDecibels) {
    if (perceived <= 0)
        return minDecibels;
    if (perceived >= 1)
        return maxDecibels;
    const double floor = std::pow(10.0, (minDecibels - maxDecibels) / 60.0);
    return maxDecibels + 60.0 * std::log10(perceived * (1 - floor) + floor);
}

MMRESULT ResultOfAlsaError(int error) {
    switch (-error) {
    case 0:
        return MMSYSERR_NOERROR;
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return MMSYSERR_NODRIVER;
    case EBUSY:
        return MMSYSERR_ALLOCATED;
    case ENOMEM:
        return MMSYSERR_NOMEM;
    case EINVAL:
        return MMSYSERR_INVALPARAM;
    case EACCES:
    case EPERM:
        return MMSYSERR_NOTENABLED;
    default:
        return MMSYSERR_ERROR;
    }
}

TAlsaCard::TAlsaCard(ui::IApplication& application, std::string device, const TAlsaApi& api,
                     std::ostream& warnings)
    : FApplication(application), FDevice(std::move(device)), A(api), FWarnings(warnings),
      FNotices(application) {}

TAlsaCard::~TAlsaCard() {
    Unload();
}

MMRESULT TAlsaCard::Load() {
    snd_mixer_t* mixer = nullptr;
    int error = A.mixer_open(&mixer, 0);
    FLoadError = error;
    if (error < 0)
        return ResultOfAlsaError(error);
    auto fail = [&](int code) {
        A.mixer_close(mixer);
        FLoadError = code;
        return ResultOfAlsaError(code);
    };
    if ((error = A.mixer_attach(mixer, FDevice.c_str())) < 0)
        return fail(error);
    if ((error = A.mixer_selem_register(mixer, nullptr, nullptr)) < 0)
        return fail(error);
    if ((error = A.mixer_load(mixer)) < 0)
        return fail(error);

    snd_mixer_elem_t *master = nullptr, *firstWithVolume = nullptr, *treble = nullptr,
                     *bass = nullptr, *synth = nullptr;
    for (snd_mixer_elem_t* e = A.mixer_first_elem(mixer); e; e = A.mixer_elem_next(e)) {
        if (!A.selem_is_active(e) || !A.selem_has_playback_volume(e))
            continue;
        const char* name = A.selem_get_name(e);
        if (!firstWithVolume)
            firstWithVolume = e;
        if (!master && NameIs(name, {"Master"}))
            master = e;
        else if (!treble && NameIs(name, {"Tone Control - Treble", "Treble"}))
            treble = e;
        else if (!bass && NameIs(name, {"Tone Control - Bass", "Bass"}))
            bass = e;
        else if (!synth && NameIs(name, {"Synth", "MIDI"}))
            synth = e;
    }
    if (!master)
        master = firstWithVolume;
    if (!master)
        return fail(-ENODEV);

    FMixer = mixer;
    FMaster = master;
    FSynth = synth == master ? nullptr : synth;
    FControls.clear();
    FControls.push_back({acMasterVolume, MIXERCONTROL_CONTROLTYPE_VOLUME, master, false, false});
    if (A.selem_has_playback_switch(master))
        FControls.push_back({acMasterMute, MIXERCONTROL_CONTROLTYPE_MUTE, master, true, true});
    if (treble && treble != master)
        FControls.push_back({acTreble, MIXERCONTROL_CONTROLTYPE_TREBLE, treble, false, true});
    if (bass && bass != master)
        FControls.push_back({acBass, MIXERCONTROL_CONTROLTYPE_BASS, bass, false, true});
    if (FSynth) {
        FControls.push_back({acSynthVolume, MIXERCONTROL_CONTROLTYPE_VOLUME, FSynth, false, false});
        if (A.selem_has_playback_switch(FSynth))
            FControls.push_back({acSynthMute, MIXERCONTROL_CONTROLTYPE_MUTE, FSynth, true, true});
    }
    FSeen.clear();
    for (const TControl& control : FControls) {
        A.mixer_elem_set_callback(control.Element, &TAlsaCard::ElementChanged);
        A.mixer_elem_set_callback_private(control.Element, this);
        Remember(control);
    }

    FProductName = FDevice;
    snd_hctl_t* hctl = nullptr;
    snd_ctl_card_info_t* info = nullptr;
    if (A.mixer_get_hctl(mixer, FDevice.c_str(), &hctl) == 0 &&
        A.ctl_card_info_malloc(&info) == 0) {
        if (A.ctl_card_info(A.hctl_ctl(hctl), info) == 0 && *A.ctl_card_info_get_name(info))
            FProductName = A.ctl_card_info_get_name(info);
        A.ctl_card_info_free(info);
    }
    Watch();
    return MMSYSERR_NOERROR;
}

void TAlsaCard::Unload() {
    FWatches.clear();
    if (FMixer)
        A.mixer_close(FMixer);
    FMixer = nullptr;
    FMaster = FSynth = nullptr;
    for (TControl& control : FControls)
        control.Element = nullptr;
}

void TAlsaCard::Watch() {
    const int count = A.mixer_poll_descriptors_count(FMixer);
    if (count <= 0)
        return;
    std::vector<pollfd> fds(static_cast<std::size_t>(count));
    const int filled = A.mixer_poll_descriptors(FMixer, fds.data(), fds.size());
    for (int i = 0; i < filled; ++i)
        FWatches.push_back(FApplication.WatchReadable(fds[i].fd, [this] { OnReadable(); }));
}

void TAlsaCard::OnReadable() {
    if (!FMixer)
        return;
    FElementRemoved = false;
    const int count = A.mixer_poll_descriptors_count(FMixer);
    std::vector<pollfd> fds(static_cast<std::size_t>(std::max(count, 0)));
    const int filled = count > 0 ? A.mixer_poll_descriptors(FMixer, fds.data(), fds.size()) : 0;
    if (filled > 0)
        ::poll(fds.data(), static_cast<nfds_t>(filled), 0);
    unsigned short revents = 0;
    if (filled > 0 &&
        A.mixer_poll_descriptors_revents(FMixer, fds.data(), static_cast<unsigned>(filled),
                                         &revents) == 0 &&
        (revents & (POLLERR | POLLHUP | POLLNVAL))) {
        Lose();
        return;
    }
    if (A.mixer_handle_events(FMixer) < 0 || FElementRemoved)
        Lose();
}

int TAlsaCard::ElementChanged(snd_mixer_elem_t* element, unsigned int mask) {
    // The card rides on the element's callback-private pointer. This is the one call made
    // outside the table: the callback has no card to take the table from until it has made it.
    auto* card = static_cast<TAlsaCard*>(snd_mixer_elem_get_callback_private(element));
    if (!card)
        return 0;
    if (mask == SND_CTL_EVENT_MASK_REMOVE)
        card->FElementRemoved = true;
    else if (mask & SND_CTL_EVENT_MASK_VALUE)
        card->NotifyElement(element);
    return 0;
}

bool TAlsaCard::ReadAll(const TControl& control, std::vector<std::int32_t>& values) const {
    const DWORD channels = Channels(control.Element);
    values.assign(channels, 0);
    for (DWORD c = 0; c < channels; ++c)
        if (ReadValue(control, static_cast<int>(c), values[c]) < 0)
            return false;
    return true;
}

void TAlsaCard::Remember(const TControl& control) {
    // Read into the values kept, so that a write in a drag allocates nothing once it has run.
    if (!ReadAll(control, FSeen[control.Id]))
        FSeen.erase(control.Id);
}

void TAlsaCard::NotifyElement(snd_mixer_elem_t* element) {
    // The sound server reports an element once or twice per change, and for all of its
    // controls: only a control whose values really changed is notified.
    for (const TControl& control : FControls) {
        if (control.Element != element)
            continue;
        std::vector<std::int32_t> values;
        const bool read = ReadAll(control, values);
        const auto seen = FSeen.find(control.Id);
        if (read && seen != FSeen.end() && seen->second == values)
            continue;
        if (read)
            FSeen[control.Id] = values;
        FNotices.Notify(control.Id);
    }
}

void TAlsaCard::Lose() {
    const bool anyControl = !FControls.empty();
    const DWORD first = anyControl ? FControls.front().Id : 0;
    Unload();
    // One notification, so the applet learns of the loss once: its read of the control fails.
    if (anyControl)
        FNotices.Notify(first);
    if (!FRetry) {
        FRetry = FApplication.CreateTimer();
        FRetry->OnTimer = [this] {
            TryReopen();
        };
    }
    FRetry->SetInterval(FirstRetry);
    FRetry->SetEnabled(true);
}

void TAlsaCard::TryReopen() {
    if (Load() == MMSYSERR_NOERROR) {
        FRetry->SetEnabled(false);
        // Everything may have changed while the device was away.
        for (const TControl& control : FControls)
            FNotices.Notify(control.Id);
        return;
    }
    FRetry->SetInterval(std::min(FRetry->Interval() * 2, LastRetry));
}

unsigned TAlsaCard::RetryDelay() const {
    return FRetry && FRetry->Enabled() ? FRetry->Interval() : 0;
}

const TAlsaCard::TControl* TAlsaCard::FindControl(DWORD id) const {
    for (const TControl& control : FControls)
        if (control.Id == id)
            return &control;
    return nullptr;
}

DWORD TAlsaCard::Channels(snd_mixer_elem_t* element) const {
    if (!element || A.selem_is_playback_mono(element))
        return 1;
    DWORD channels = 0;
    for (int c = SND_MIXER_SCHN_FRONT_LEFT; c <= SND_MIXER_SCHN_LAST; ++c)
        if (A.selem_has_playback_channel(element, static_cast<snd_mixer_selem_channel_id_t>(c)))
            ++channels;
    return std::max<DWORD>(channels, 1);
}

DWORD TAlsaCard::LineChannels(bool source) const {
    return source ? (FSynth ? Channels(FSynth) : 2) : Channels(FMaster);
}

int TAlsaCard::ReadValue(const TControl& control, int channel, std::int32_t& value) const {
    snd_mixer_elem_t* e = control.Element;
    const auto c = static_cast<snd_mixer_selem_channel_id_t>(channel);
    int error = 0;
    if (control.Switch) {
        int on = 1;
        if ((error = A.selem_get_playback_switch(e, c, &on)) < 0)
            return error;
        value = on ? 0 : 1;
        return 0;
    }
    // An element without a dB range is read on its raw range instead.
    long minDb = 0, maxDb = 0;
    if (A.selem_get_playback_dB_range(e, &minDb, &maxDb) == 0 && minDb < maxDb) {
        long db = minDb;
        if ((error = A.selem_get_playback_dB(e, c, &db)) < 0)
            return error;
        value = static_cast<std::int32_t>(
            std::lround(Full * PerceivedFromDecibels(db / 100.0, minDb / 100.0, maxDb / 100.0)));
        return 0;
    }
    long min = 0, max = 0, raw = 0;
    if ((error = A.selem_get_playback_volume_range(e, &min, &max)) < 0 ||
        (error = A.selem_get_playback_volume(e, c, &raw)) < 0)
        return error;
    value =
        max <= min
            ? 0
            : static_cast<std::int32_t>(std::lround(double(raw - min) * Full / double(max - min)));
    return 0;
}

int TAlsaCard::WriteValue(const TControl& control, int channel, std::int32_t value) {
    snd_mixer_elem_t* e = control.Element;
    const auto c = static_cast<snd_mixer_selem_channel_id_t>(channel);
    long min = 0, max = 0, minDb = 0, maxDb = 0;
    if (const int error = A.selem_get_playback_volume_range(e, &min, &max); error < 0)
        return error;
    if (value > 0 && A.selem_get_playback_dB_range(e, &minDb, &maxDb) == 0 && minDb < maxDb) {
        const long db = std::lround(
            100 * DecibelsFromPerceived(value / double(Full), minDb / 100.0, maxDb / 100.0));
        return channel == AllChannels ? A.selem_set_playback_dB_all(e, db, 1)
                                      : A.selem_set_playback_dB(e, c, db, 1);
    }
    const long raw = min + std::lround(double(value) * (max - min) / Full);
    return channel == AllChannels ? A.selem_set_playback_volume_all(e, raw)
                                  : A.selem_set_playback_volume(e, c, raw);
}

int TAlsaCard::WriteAll(const TControl& control, std::int32_t value) {
    if (control.Switch)
        return A.selem_set_playback_switch_all(control.Element, value ? 0 : 1);
    // One operation for every channel, so the device changes once.
    return WriteValue(control, AllChannels, value);
}

UINT TAlsaCard::WaveOutGetNumDevs() {
    if (FMixer)
        return 1;
    // A device counts when it answers and has something to turn up or down.
    // The device stays open for the activation that follows, so the start opens it once.
    if (Load() == MMSYSERR_NOERROR)
        return 1;
    // The box says there is no sound card; this says which device failed and why.
    FWarnings << "kestrelwave: the ALSA device \"" << FDevice
              << "\" cannot be opened: " << A.strerror(FLoadError) << std::endl;
    return 0;
}

MMRESULT TAlsaCard::Open(HMIXER* phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD_PTR, DWORD fdwOpen) {
    ui::HWND window = nullptr;
    if (const MMRESULT result = CheckOpen(phmx, uMxId, dwCallback, fdwOpen, window))
        return result;
    if (!FMixer) {
        const MMRESULT result = Load();
        if (result != MMSYSERR_NOERROR)
            return result;
    }
    *phmx = FNotices.Open(window);
    return MMSYSERR_NOERROR;
}

MMRESULT TAlsaCard::Close(HMIXER hmx) {
    if (!FNotices.Close(hmx))
        return MMSYSERR_INVALHANDLE;
    if (FNotices.Empty()) {
        Unload();
        FRetry.reset();
    }
    return MMSYSERR_NOERROR;
}

MMRESULT TAlsaCard::GetDevCaps(UINT_PTR uMxId, MIXERCAPSA* pmxcaps, UINT cbmxcaps) {
    if (uMxId != 0 && !FNotices.Known(reinterpret_cast<HMIXEROBJ>(uMxId)))
        return MMSYSERR_BADDEVICEID;
    return FillCaps(pmxcaps, cbmxcaps, FProductName);
}

MMRESULT TAlsaCard::GetLineInfo(HMIXEROBJ hmxobj, MIXERLINEA* pmxl, DWORD fdwInfo) {
    if (!FNotices.Known(hmxobj))
        return MMSYSERR_INVALHANDLE;
    if (!pmxl || pmxl->cbStruct != sizeof(MIXERLINEA))
        return MMSYSERR_INVALPARAM;
    if (!FMixer)
        return MMSYSERR_NODRIVER;
    bool source = false;
    if (const MMRESULT result = QueriedLine(*pmxl, fdwInfo, source))
        return result;
    FillLine(*pmxl, source, LineChannels(source),
             static_cast<DWORD>(std::count_if(
                 FControls.begin(), FControls.end(),
                 [source](const TControl& c) { return OnSynthesizerLine(c.Id) == source; })),
             FProductName);
    return MMSYSERR_NOERROR;
}

MMRESULT TAlsaCard::GetLineControls(HMIXEROBJ hmxobj, MIXERLINECONTROLSA* pmxlc,
                                    DWORD fdwControls) {
    if (!FNotices.Known(hmxobj))
        return MMSYSERR_INVALHANDLE;
    if (!ControlQueryFits(pmxlc))
        return MMSYSERR_INVALPARAM;
    if (!FMixer)
        return MMSYSERR_NODRIVER;
    if ((fdwControls & MIXER_GETLINECONTROLSF_QUERYMASK) != MIXER_GETLINECONTROLSF_ONEBYTYPE)
        return MMSYSERR_NOTSUPPORTED;
    if (pmxlc->dwLineID != SpeakersLine && pmxlc->dwLineID != SynthesizerLine)
        return MIXERR_INVALLINE;
    const bool source = pmxlc->dwLineID == SynthesizerLine;
    for (const TControl& control : FControls) {
        const bool onSource = OnSynthesizerLine(control.Id);
        if (onSource != source || control.Type != pmxlc->dwControlType)
            continue;
        MIXERCONTROLA& record = pmxlc->pamxctrl[0];
        std::memset(&record, 0, sizeof(record));
        record.cbStruct = sizeof(MIXERCONTROLA);
        record.dwControlID = control.Id;
        record.dwControlType = control.Type;
        record.fdwControl = control.Uniform ? MIXERCONTROL_CONTROLF_UNIFORM : 0;
        const char* name = A.selem_get_name(control.Element);
        std::strncpy(record.szShortName, name, MIXER_SHORT_NAME_CHARS - 1);
        std::strncpy(record.szName, name, MIXER_LONG_NAME_CHARS - 1);
        record.Bounds.lMinimum = 0;
        record.Bounds.lMaximum = control.Switch ? 1 : Full;
        record.Metrics.cSteps = static_cast<DWORD>(record.Bounds.lMaximum);
        return MMSYSERR_NOERROR;
    }
    return MIXERR_INVALCONTROL;
}

MMRESULT TAlsaCard::CheckDetails(HMIXEROBJ hmxobj, const MIXERCONTROLDETAILS* pmxcd,
                                 const TControl*& control) const {
    if (!FNotices.Known(hmxobj))
        return MMSYSERR_INVALHANDLE;
    if (!DetailsFit(pmxcd))
        return MMSYSERR_INVALPARAM;
    if (!FMixer)
        return MMSYSERR_NODRIVER;
    control = FindControl(pmxcd->dwControlID);
    return control ? MMSYSERR_NOERROR : MIXERR_INVALCONTROL;
}

MMRESULT TAlsaCard::GetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd, DWORD) {
    const TControl* control = nullptr;
    if (const MMRESULT result = CheckDetails(hmxobj, pmxcd, control))
        return result;
    auto* values = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(pmxcd->paDetails);
    const DWORD channels = Channels(control->Element);
    for (DWORD c = 0; c < pmxcd->cChannels; ++c) {
        std::int32_t value = 0;
        if (const int error =
                ReadValue(*control, static_cast<int>(std::min(c, channels - 1)), value);
            error < 0)
            return ResultOfAlsaError(error);
        values[c].dwValue = static_cast<DWORD>(value);
    }
    return MMSYSERR_NOERROR;
}

MMRESULT TAlsaCard::SetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd, DWORD) {
    const TControl* control = nullptr;
    if (const MMRESULT result = CheckDetails(hmxobj, pmxcd, control))
        return result;
    const auto* values = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(pmxcd->paDetails);
    const std::int32_t max = control->Switch ? 1 : Full;
    for (DWORD c = 0; c < pmxcd->cChannels; ++c)
        if (values[c].dwValue > static_cast<DWORD>(max))
            return MIXERR_INVALVALUE;
    int result = 0;
    const bool equal = std::all_of(values, values + pmxcd->cChannels,
                                   [&](const auto& v) { return v.dwValue == values[0].dwValue; });
    if (pmxcd->cChannels == 1 || control->Uniform || equal) {
        result = WriteAll(*control, static_cast<std::int32_t>(values[0].dwValue));
    } else {
        const DWORD channels = std::min<DWORD>(pmxcd->cChannels, Channels(control->Element));
        for (DWORD c = 0; c < channels && result >= 0; ++c)
            result = WriteValue(*control, static_cast<int>(c),
                                static_cast<std::int32_t>(values[c].dwValue));
    }
    if (result < 0)
        return ResultOfAlsaError(result);
    // The device echoes neither this client's own writes nor writes that change nothing, and
    // every handle is owed a notification of each write; its echo, if any, then changes nothing.
    Remember(*control);
    FNotices.Notify(control->Id);
    return MMSYSERR_NOERROR;
}

} // namespace winmm
