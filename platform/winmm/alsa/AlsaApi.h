// The libasound calls the ALSA driver makes, as one table of functions, so that tests can put
// error codes below the driver.
#pragma once

#include <alsa/asoundlib.h>

namespace winmm {

// The simple mixer's calls for one direction, playback or capture, which take the same forms.
struct TAlsaDirection {
    decltype(&snd_mixer_selem_has_playback_volume) has_volume;
    decltype(&snd_mixer_selem_has_playback_switch) has_switch;
    decltype(&snd_mixer_selem_has_playback_channel) has_channel;
    decltype(&snd_mixer_selem_is_playback_mono) is_mono;
    decltype(&snd_mixer_selem_get_playback_volume_range) get_volume_range;
    decltype(&snd_mixer_selem_get_playback_dB_range) get_dB_range;
    decltype(&snd_mixer_selem_get_playback_volume) get_volume;
    decltype(&snd_mixer_selem_set_playback_volume) set_volume;
    decltype(&snd_mixer_selem_set_playback_volume_all) set_volume_all;
    decltype(&snd_mixer_selem_get_playback_dB) get_dB;
    decltype(&snd_mixer_selem_set_playback_dB) set_dB;
    decltype(&snd_mixer_selem_set_playback_dB_all) set_dB_all;
    decltype(&snd_mixer_selem_get_playback_switch) get_switch;
    decltype(&snd_mixer_selem_set_playback_switch_all) set_switch_all;
};

struct TAlsaApi {
    decltype(&snd_mixer_open) mixer_open;
    decltype(&snd_mixer_close) mixer_close;
    decltype(&snd_mixer_attach) mixer_attach;
    decltype(&snd_mixer_selem_register) mixer_selem_register;
    decltype(&snd_mixer_load) mixer_load;
    decltype(&snd_mixer_first_elem) mixer_first_elem;
    decltype(&snd_mixer_elem_next) mixer_elem_next;
    decltype(&snd_mixer_handle_events) mixer_handle_events;
    decltype(&snd_mixer_poll_descriptors_count) mixer_poll_descriptors_count;
    decltype(&snd_mixer_poll_descriptors) mixer_poll_descriptors;
    decltype(&snd_mixer_poll_descriptors_revents) mixer_poll_descriptors_revents;
    decltype(&snd_mixer_get_hctl) mixer_get_hctl;
    decltype(&snd_hctl_ctl) hctl_ctl;
    decltype(&snd_ctl_card_info_malloc) ctl_card_info_malloc;
    decltype(&snd_ctl_card_info) ctl_card_info;
    decltype(&snd_ctl_card_info_get_name) ctl_card_info_get_name;
    decltype(&snd_ctl_card_info_free) ctl_card_info_free;
    decltype(&snd_mixer_elem_set_callback) mixer_elem_set_callback;
    decltype(&snd_mixer_elem_set_callback_private) mixer_elem_set_callback_private;
    decltype(&snd_mixer_elem_get_callback_private) mixer_elem_get_callback_private;
    decltype(&snd_mixer_selem_get_name) selem_get_name;
    decltype(&snd_mixer_selem_is_active) selem_is_active;
    TAlsaDirection Playback;
    TAlsaDirection Capture;
    decltype(&snd_strerror) strerror;
};

// The table of the real library; it also silences the library's own messages on standard error,
// since the driver reports its errors itself.
const TAlsaApi& SystemAlsaApi();

} // namespace winmm
