// The ALSA driver: the simple mixer's elements as lines and controls, values scaled to 0 to
// 65535 (perceptually where the element has a dB range), events from the mixer's poll
// descriptors, and a lost device closed, reported once and reopened with a growing delay.
#include "platform/winmm/alsa/AlsaCard.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <poll.h>

namespace winmm {
namespace {

// Turns a mixer device's elements into numbered controls and carries values and changes between
// them and the owner of the backend. Open runs Load, which picks the elements, fills FControls and
// FLayout, hooks the element callbacks and starts the watches. A readable descriptor leads through
// OnReadable and ElementChanged to Events->Changed, or through Lose to Events->Lost. Read and
// Write find a control by identifier and convert its values. FMixer is the shared state: while it
// is null there is no device, and the element pointers must not be used.
constexpr DWORD Full = 65535;

// SND_MIXER_SCHN_MONO has the same value as FRONT_LEFT, so mono cannot be recognised here;
// ChannelsOf deals with it first.
TChannelPosition PositionOf(snd_mixer_selem_channel_id_t channel) {
    switch (channel) {
    case SND_MIXER_SCHN_FRONT_LEFT:
        return TChannelPosition::FrontLeft;
    case SND_MIXER_SCHN_FRONT_RIGHT:
        return TChannelPosition::FrontRight;
    case SND_MIXER_SCHN_REAR_LEFT:
        return TChannelPosition::RearLeft;
    case SND_MIXER_SCHN_REAR_RIGHT:
        return TChannelPosition::RearRight;
    case SND_MIXER_SCHN_FRONT_CENTER:
        return TChannelPosition::FrontCenter;
    case SND_MIXER_SCHN_WOOFER:
        return TChannelPosition::Lfe;
    case SND_MIXER_SCHN_SIDE_LEFT:
        return TChannelPosition::SideLeft;
    case SND_MIXER_SCHN_SIDE_RIGHT:
        return TChannelPosition::SideRight;
    case SND_MIXER_SCHN_REAR_CENTER:
        return TChannelPosition::RearCenter;
    default:
        return TChannelPosition::Aux;
    }
}

// Compares whole names with case: "Master Mono" is not "Master".
bool NameIs(const char* name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(),
                       [name](const char* n) { return std::strcmp(name, n) == 0; });
}

} // namespace

// Equal bounds never reach the division, because one of the two early returns takes them.
double PerceivedFromDecibels(double decibels, double minDecibels, double maxDecibels) {
    if (decibels <= minDecibels)
        return 0;
    if (decibels >= maxDecibels)
        return 1;
    // The cube root of the amplitude, shifted and stretched so that the bottom of the range gives
    // 0. For -60 to 0 dB the floor is 0.1, and -30 dB gives (0.316 - 0.1) / 0.9, about 0.24.
    const double floor = std::pow(10.0, (minDecibels - maxDecibels) / 60.0);
    return (std::pow(10.0, (decibels - maxDecibels) / 60.0) - floor) / (1 - floor);
}

// The inverse of PerceivedFromDecibels: over -60 to 0 dB, 0.5 becomes 60 * log10(0.55), about
// -15.6 dB.
double DecibelsFromPerceived(double perceived, double minDecibels, double maxDecibels) {
    if (perceived <= 0)
        return minDecibels;
    if (perceived >= 1)
        return maxDecibels;
    const double floor = std::pow(10.0, (minDecibels - maxDecibels) / 60.0);
    return maxDecibels + 60.0 * std::log10(perceived * (1 - floor) + floor);
}

// Takes libasound's negative errno codes. A device that has gone gives MMSYSERR_NODRIVER, the same
// answer Read and Write give while no mixer is open.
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

// Opens nothing yet. The direction is chosen here once by reference, and FindElements later
// recognises an input by that address, so it must point into the same table.
TAlsaBackend::TAlsaBackend(ui::IApplication& application, std::string device, TTargetKind kind,
                           const TAlsaApi& api)
    : FApplication(application), FDevice(std::move(device)), A(api),
      D(kind == TTargetKind::Input ? api.Capture : api.Playback) {
    FTargets.Controlled = {kind, (kind == TTargetKind::Input ? "alsa-input:" : "alsa:") + FDevice,
                           FDevice, FDevice};
}

std::unique_ptr<TMixerDevice> AlsaCard(ui::IApplication& application, std::string device,
                                       TTargetKind kind, const TAlsaApi& api, IWarnings& warnings) {
    return std::make_unique<TMixerDevice>(
        &application, std::make_unique<TAlsaBackend>(application, std::move(device), kind, api),
        warnings);
}

TAlsaBackend::~TAlsaBackend() {
    Unload();
}

// The wait is not used: the answer is Ready or Failed at once. A mixer that is already open is
// kept, not loaded again.
TBackendOpen TAlsaBackend::Open(int) {
    if (FMixer || Load() == 0)
        return TBackendOpen::Ready;
    return TBackendOpen::Failed;
}

void TAlsaBackend::Close() {
    Unload();
}

// Words the code left by the last Load.
std::string TAlsaBackend::Unavailable() const {
    return "the ALSA device \"" + FDevice + "\" cannot be opened: " + A.strerror(FLoadError);
}

// Fills two parallel lists, identifiers for the calls and positions for the layout. They are never
// empty: a null element or one without channels counts as mono, so callers can rely on a first
// channel.
void TAlsaBackend::ChannelsOf(snd_mixer_elem_t* element,
                              std::vector<snd_mixer_selem_channel_id_t>& ids,
                              std::vector<TChannelPosition>& positions) const {
    ids.clear();
    positions.clear();
    if (element && D.is_mono(element)) {
        ids.push_back(SND_MIXER_SCHN_MONO);
        positions.push_back(TChannelPosition::Mono);
        return;
    }
    for (int c = SND_MIXER_SCHN_FRONT_LEFT; element && c <= SND_MIXER_SCHN_LAST; ++c) {
        const auto id = static_cast<snd_mixer_selem_channel_id_t>(c);
        if (D.has_channel(element, id)) {
            ids.push_back(id);
            positions.push_back(PositionOf(id));
        }
    }
    if (ids.empty()) {
        ids.push_back(SND_MIXER_SCHN_MONO);
        positions.push_back(TChannelPosition::Mono);
    }
}

// Takes the first match for each role among active elements that have a volume in this direction.
TAlsaBackend::TElements TAlsaBackend::FindElements(snd_mixer_t* mixer) const {
    // An input has its capture element alone: no tone controls, no synthesizer.
    const bool input = &D == &A.Capture;
    TElements found;
    snd_mixer_elem_t* firstWithVolume = nullptr;
    for (snd_mixer_elem_t* e = A.mixer_first_elem(mixer); e; e = A.mixer_elem_next(e)) {
        if (!A.selem_is_active(e) || !D.has_volume(e))
            continue;
        const char* name = A.selem_get_name(e);
        if (!firstWithVolume)
            firstWithVolume = e;
        if (!found.Master && NameIs(name, {input ? "Capture" : "Master"}))
            found.Master = e;
        else if (input)
            continue;
        else if (!found.Treble && NameIs(name, {"Tone Control - Treble", "Treble"}))
            found.Treble = e;
        else if (!found.Bass && NameIs(name, {"Tone Control - Bass", "Bass"}))
            found.Bass = e;
        else if (!found.Synth && NameIs(name, {"Synth", "MIDI"}))
            found.Synth = e;
    }
    // A card with "PCM" and "Synth" but no "Master" is controlled through whichever comes first.
    if (!found.Master)
        found.Master = firstWithVolume;
    // An element chosen as the fallback master must not appear again as the synthesizer.
    if (found.Synth == found.Master)
        found.Synth = nullptr;
    return found;
}

// Returns 0 or a negative code, which also stays in FLoadError. Members other than that are
// untouched until a master element is found, so a failed load leaves no half-open mixer behind.
int TAlsaBackend::Load() {
    snd_mixer_t* mixer = nullptr;
    int error = A.mixer_open(&mixer, 0);
    FLoadError = error;
    if (error < 0)
        return error;
    // From here on the local handle must be closed on failure, as FMixer does not hold it yet.
    auto fail = [&](int code) {
        A.mixer_close(mixer);
        FLoadError = code;
        return code;
    };
    if ((error = A.mixer_attach(mixer, FDevice.c_str())) < 0)
        return fail(error);
    if ((error = A.mixer_selem_register(mixer, nullptr, nullptr)) < 0)
        return fail(error);
    if ((error = A.mixer_load(mixer)) < 0)
        return fail(error);

    const auto [master, treble, bass, synth] = FindElements(mixer);
    // A device without any volume in this direction is treated as absent.
    if (!master)
        return fail(-ENODEV);

    FMixer = mixer;
    FControls.clear();
    auto add = [&](DWORD id, DWORD type, snd_mixer_elem_t* element, bool isSwitch, bool uniform) {
        TControl control{id, type, element, isSwitch, uniform, {}};
        std::vector<TChannelPosition> positions;
        ChannelsOf(element, control.Channels, positions);
        // A uniform control is read through its first channel and written to all of them.
        if (uniform)
            control.Channels.resize(1);
        FControls.push_back(std::move(control));
    };
    add(acMasterVolume, MIXERCONTROL_CONTROLTYPE_VOLUME, master, false, false);
    if (D.has_switch(master))
        add(acMasterMute, MIXERCONTROL_CONTROLTYPE_MUTE, master, true, true);
    // The fallback master may itself be the treble or bass element, which then gets no second
    // control.
    if (treble && treble != master)
        add(acTreble, MIXERCONTROL_CONTROLTYPE_TREBLE, treble, false, true);
    if (bass && bass != master)
        add(acBass, MIXERCONTROL_CONTROLTYPE_BASS, bass, false, true);
    if (synth) {
        add(acSynthVolume, MIXERCONTROL_CONTROLTYPE_VOLUME, synth, false, false);
        if (D.has_switch(synth))
            add(acSynthMute, MIXERCONTROL_CONTROLTYPE_MUTE, synth, true, true);
    }

    FLayout = {};
    FLayout.ProductName = FDevice;
    snd_hctl_t* hctl = nullptr;
    snd_ctl_card_info_t* info = nullptr;
    // The name points into info, so it is copied into FLayout before info is freed. An empty name
    // leaves the device's own.
    if (A.mixer_get_hctl(mixer, FDevice.c_str(), &hctl) == 0 &&
        A.ctl_card_info_malloc(&info) == 0) {
        if (A.ctl_card_info(A.hctl_ctl(hctl), info) == 0 && *A.ctl_card_info_get_name(info))
            FLayout.ProductName = A.ctl_card_info_get_name(info);
        A.ctl_card_info_free(info);
    }
    TDeviceLine speakers{MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Master", {}, {}, {}};
    TDeviceLine synthesizer{MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, "Synth", {}, {}, {}};
    std::vector<snd_mixer_selem_channel_id_t> ids;
    ChannelsOf(master, ids, speakers.Channels);
    // Without a synthesizer element its line still exists, as stereo with no controls.
    if (synth)
        ChannelsOf(synth, ids, synthesizer.Channels);
    else
        synthesizer.Channels = {TChannelPosition::FrontLeft, TChannelPosition::FrontRight};
    // Named as the card names itself, the device's name where it has none.
    FTargets.Controlled.Caption = FLayout.ProductName;
    // Volume and mute may share an element; setting its callback twice is harmless, as both times
    // store the same function and backend.
    for (const TControl& control : FControls) {
        TDeviceLine& line = control.Element == synth ? synthesizer : speakers;
        line.Controls.push_back({control.Id, control.Type, control.Uniform, 0,
                                 control.Switch ? 1 : LONG(Full),
                                 A.selem_get_name(control.Element)});
        A.mixer_elem_set_callback(control.Element, &TAlsaBackend::ElementChanged);
        A.mixer_elem_set_callback_private(control.Element, this);
    }
    // Moved only after the loop, which still adds controls to the synthesizer's line.
    speakers.Sources.push_back(std::move(synthesizer));
    FLayout.Destinations.push_back(std::move(speakers));
    Watch();
    return 0;
}

// Watches go first because they use the mixer's descriptors. Closing frees the elements, so the
// pointers in FControls are cleared too.
void TAlsaBackend::Unload() {
    FWatches.clear();
    if (FMixer)
        A.mixer_close(FMixer);
    FMixer = nullptr;
    for (TControl& control : FControls)
        control.Element = nullptr;
}

// Without descriptors the device still works, but changes from outside are not reported.
void TAlsaBackend::Watch() {
    const int count = A.mixer_poll_descriptors_count(FMixer);
    if (count <= 0)
        return;
    std::vector<pollfd> fds(static_cast<std::size_t>(count));
    const int filled = A.mixer_poll_descriptors(FMixer, fds.data(), fds.size());
    for (int i = 0; i < filled; ++i)
        FWatches.push_back(FApplication.WatchReadable(fds[i].fd, [this] { OnReadable(); }));
}

void TAlsaBackend::OnReadable() {
    if (!FMixer)
        return;
    // ElementChanged sets this during the event handling below, so an earlier value must not
    // count.
    FElementRemoved = false;
    const int count = A.mixer_poll_descriptors_count(FMixer);
    // A negative count would otherwise become an enormous size.
    std::vector<pollfd> fds(static_cast<std::size_t>(std::max(count, 0)));
    const int filled = count > 0 ? A.mixer_poll_descriptors(FMixer, fds.data(), fds.size()) : 0;
    // Polled again without waiting, because the watch does not pass on the error bits checked
    // next.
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
    // A removal is acted on only after the handler returns; closing the mixer inside the callback
    // would free elements still in use.
    if (A.mixer_handle_events(FMixer) < 0 || FElementRemoved)
        Lose();
}

// Unloaded before the report, so that a listener that reopens at once gets a fresh load instead of
// Ready for the dead mixer.
void TAlsaBackend::Lose() {
    Unload();
    if (Events)
        Events->Lost();
}

int TAlsaBackend::ElementChanged(snd_mixer_elem_t* element, unsigned int mask) {
    // The backend rides on the element's callback-private pointer. This is the one call made
    // outside the table: the callback has no backend to take the table from until it has it.
    auto* backend = static_cast<TAlsaBackend*>(snd_mixer_elem_get_callback_private(element));
    if (!backend)
        return 0;
    // The removal mask has all bits set, the value bit included, so it must be compared whole and
    // first.
    if (mask == SND_CTL_EVENT_MASK_REMOVE)
        backend->FElementRemoved = true;
    else if (mask & SND_CTL_EVENT_MASK_VALUE)
        backend->NotifyElement(element);
    return 0;
}

// Stops at the first error, which may leave the list partly filled.
int TAlsaBackend::ReadAll(const TControl& control, std::vector<DWORD>& values) const {
    values.resize(control.Channels.size());
    for (std::size_t c = 0; c < control.Channels.size(); ++c)
        if (const int error = ReadValue(control, control.Channels[c], values[c]); error < 0)
            return error;
    return 0;
}

// Goes through all controls without stopping, since a volume and a mute can sit on the same
// element.
void TAlsaBackend::NotifyElement(snd_mixer_elem_t* element) {
    for (const TControl& control : FControls)
        if (control.Element == element && Events)
            Events->Changed(control.Id);
}

// The pointer holds until the next Load rebuilds FControls.
const TAlsaBackend::TControl* TAlsaBackend::FindControl(DWORD id) const {
    for (const TControl& control : FControls)
        if (control.Id == id)
            return &control;
    return nullptr;
}

int TAlsaBackend::ReadValue(const TControl& control, snd_mixer_selem_channel_id_t c,
                            DWORD& value) const {
    snd_mixer_elem_t* e = control.Element;
    int error = 0;
    if (control.Switch) {
        int on = 1;
        if ((error = D.get_switch(e, c, &on)) < 0)
            return error;
        // ALSA's switch is on when sound passes, while the control is a mute, hence the inversion.
        value = on ? 0 : 1;
        return 0;
    }
    // An element without a dB range is read on its raw range instead.
    long minDb = 0, maxDb = 0;
    if (D.get_dB_range(e, &minDb, &maxDb) == 0 && minDb < maxDb) {
        long db = minDb;
        if ((error = D.get_dB(e, c, &db)) < 0)
            return error;
        // ALSA counts in hundredths of a dB: -3000 in a range of -6000 to 0 gives 0.24025 * 65535,
        // rounded to 15745.
        value = static_cast<DWORD>(
            std::lround(Full * PerceivedFromDecibels(db / 100.0, minDb / 100.0, maxDb / 100.0)));
        return 0;
    }
    long min = 0, max = 0, raw = 0;
    if ((error = D.get_volume_range(e, &min, &max)) < 0 || (error = D.get_volume(e, c, &raw)) < 0)
        return error;
    // Step 16 of 0 to 31 gives 33825; an empty range gives 0 instead of dividing by zero.
    value = max <= min
                ? 0
                : static_cast<DWORD>(std::lround(double(raw - min) * Full / double(max - min)));
    return 0;
}

int TAlsaBackend::WriteValue(const TControl& control, const snd_mixer_selem_channel_id_t* c,
                             DWORD value) {
    // No channel: every channel at once, so the device changes once.
    snd_mixer_elem_t* e = control.Element;
    if (control.Switch) // a switch is one value for the element
        return D.set_switch_all(e, value ? 0 : 1);
    long min = 0, max = 0, minDb = 0, maxDb = 0;
    if (const int error = D.get_volume_range(e, &min, &max); error < 0)
        return error;
    // Zero skips the dB path and is written as the lowest raw step.
    if (value > 0 && D.get_dB_range(e, &minDb, &maxDb) == 0 && minDb < maxDb) {
        const long db = std::lround(
            100 * DecibelsFromPerceived(value / double(Full), minDb / 100.0, maxDb / 100.0));
        // The final 1 rounds up to the next step the device has, so a small value above zero does
        // not fall to the step below.
        return c ? D.set_dB(e, *c, db, 1) : D.set_dB_all(e, db, 1);
    }
    // Undoes the raw reading: 33825 over 0 to 31 returns to step 16.
    const long raw = min + std::lround(double(value) * (max - min) / Full);
    return c ? D.set_volume(e, *c, raw) : D.set_volume_all(e, raw);
}

MMRESULT TAlsaBackend::Read(DWORD controlId, std::vector<DWORD>& values) {
    const TControl* control = FMixer ? FindControl(controlId) : nullptr;
    if (!control)
        return MMSYSERR_NODRIVER;
    return ResultOfAlsaError(ReadAll(*control, values));
}

MMRESULT TAlsaBackend::Write(DWORD controlId, const std::vector<DWORD>& values) {
    const TControl* control = FMixer ? FindControl(controlId) : nullptr;
    if (!control || values.empty())
        return MMSYSERR_NODRIVER;
    // Equal channels go out in one call: {40000, 40000} is one change, {40000, 20000} is two.
    const bool equal =
        std::all_of(values.begin(), values.end(), [&](DWORD value) { return value == values[0]; });
    // Channel writes stop at the first error, keeping those already made. Surplus values are
    // ignored, and channels without a value stay as they are.
    int result = 0;
    if (control->Uniform || equal)
        result = WriteValue(*control, nullptr, values[0]);
    else
        for (std::size_t c = 0; c < values.size() && c < control->Channels.size() && result >= 0;
             ++c)
            result = WriteValue(*control, &control->Channels[c], values[c]);
    return ResultOfAlsaError(result);
}

} // namespace winmm
