// The real libasound, and a quiet error handler for it.
#include "platform/winmm/alsa/AlsaApi.h"

namespace winmm {
namespace {

// Hands the ALSA driver a constant table of pointers to libasound's functions. The first request
// installs an error handler that discards its arguments, then fills the table; later requests get
// the same object back. Calls made through the table therefore report failure by their return
// codes alone, with nothing printed by the library's default handler.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

} // namespace

// The table is a function-local static, so it is built once on first use, even when several
// threads ask together.
const TAlsaApi& SystemAlsaApi() {
    static const TAlsaApi api = [] {
        // Installed before the table is handed out, so that even the first failing open through it
        // stays quiet.
        snd_lib_error_set_handler(&Quiet);
        // The entries are matched by position to the members of TAlsaApi, the two inner braces
        // being Playback and Capture. Several entries share a signature, such as get_volume and
        // get_dB, so swapping them would still compile.
        return TAlsaApi{
            &snd_mixer_open,
            &snd_mixer_close,
            &snd_mixer_attach,
            &snd_mixer_selem_register,
            &snd_mixer_load,
            &snd_mixer_first_elem,
            &snd_mixer_elem_next,
            &snd_mixer_handle_events,
            &snd_mixer_poll_descriptors_count,
            &snd_mixer_poll_descriptors,
            &snd_mixer_poll_descriptors_revents,
            &snd_mixer_get_hctl,
            &snd_hctl_ctl,
            &snd_ctl_card_info_malloc,
            &snd_ctl_card_info,
            &snd_ctl_card_info_get_name,
            &snd_ctl_card_info_free,
            &snd_mixer_elem_set_callback,
            &snd_mixer_elem_set_callback_private,
            &snd_mixer_elem_get_callback_private,
            &snd_mixer_selem_get_name,
            &snd_mixer_selem_is_active,
            {
                &snd_mixer_selem_has_playback_volume,
                &snd_mixer_selem_has_playback_switch,
                &snd_mixer_selem_has_playback_channel,
                &snd_mixer_selem_is_playback_mono,
                &snd_mixer_selem_get_playback_volume_range,
                &snd_mixer_selem_get_playback_dB_range,
                &snd_mixer_selem_get_playback_volume,
                &snd_mixer_selem_set_playback_volume,
                &snd_mixer_selem_set_playback_volume_all,
                &snd_mixer_selem_get_playback_dB,
                &snd_mixer_selem_set_playback_dB,
                &snd_mixer_selem_set_playback_dB_all,
                &snd_mixer_selem_get_playback_switch,
                &snd_mixer_selem_set_playback_switch_all,
            },
            {
                &snd_mixer_selem_has_capture_volume,
                &snd_mixer_selem_has_capture_switch,
                &snd_mixer_selem_has_capture_channel,
                &snd_mixer_selem_is_capture_mono,
                &snd_mixer_selem_get_capture_volume_range,
                &snd_mixer_selem_get_capture_dB_range,
                &snd_mixer_selem_get_capture_volume,
                &snd_mixer_selem_set_capture_volume,
                &snd_mixer_selem_set_capture_volume_all,
                &snd_mixer_selem_get_capture_dB,
                &snd_mixer_selem_set_capture_dB,
                &snd_mixer_selem_set_capture_dB_all,
                &snd_mixer_selem_get_capture_switch,
                &snd_mixer_selem_set_capture_switch_all,
            },
            &snd_strerror,
        };
    }();
    // The static lives until the program ends, so a backend may keep references into it.
    return api;
}

} // namespace winmm
