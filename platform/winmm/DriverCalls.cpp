// The checks and records the device drivers share.
#include "platform/winmm/DriverCalls.h"

#include <cstring>

namespace winmm {

// Checks the requests made to a mixer driver and fills the records it hands back, for a device
// with one speakers destination and one synthesizer source. The functions keep no state and answer
// with a result code or a yes or no. An open request is checked for its handle pointer, device and
// callback type in that order, and the callback window is set only when all pass. For a line
// query, QueriedLine finds which of the two lines is meant, in the form of the `source` flag that
// FillLine takes.
MMRESULT CheckOpen(HMIXER* phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD fdwOpen,
                   ui::HWND& window) {
    if (!phmx)
        return MMSYSERR_INVALPARAM;
    const DWORD objectType = fdwOpen & MIXER_OBJECTF_TYPEMASK;
    const bool mapper = objectType == MIXER_OBJECTF_MIDIOUT && (uMxId == 0 || uMxId == 0xFFFFFFFF);
    if (!(objectType == MIXER_OBJECTF_MIXER && uMxId == 0) && !mapper)
        return MMSYSERR_BADDEVICEID;
    const DWORD callbackType = fdwOpen & CALLBACK_TYPEMASK;
    if (callbackType != CALLBACK_NULL && callbackType != CALLBACK_WINDOW)
        return MMSYSERR_INVALFLAG;
    window = callbackType == CALLBACK_WINDOW ? reinterpret_cast<ui::HWND>(dwCallback) : nullptr;
    return MMSYSERR_NOERROR;
}

MMRESULT FillCaps(MIXERCAPSA* pmxcaps, UINT cbmxcaps, const std::string& product) {
    // The size must match exactly, because the whole record is cleared next.
    if (!pmxcaps || cbmxcaps != sizeof(MIXERCAPSA))
        return MMSYSERR_INVALPARAM;
    std::memset(pmxcaps, 0, sizeof(MIXERCAPSA));
    // Copying at most one character less than the field holds leaves its last byte at the zero set
    // above, so a long name is cut but still terminated.
    std::strncpy(pmxcaps->szPname, product.c_str(), MAXPNAMELEN - 1);
    pmxcaps->vDriverVersion = 0x0100;
    pmxcaps->cDestinations = 1;
    return MMSYSERR_NOERROR;
}

MMRESULT QueriedLine(const MIXERLINEA& line, DWORD fdwInfo, bool& source) {
    switch (fdwInfo & MIXER_GETLINEINFOF_QUERYMASK) {
    case MIXER_GETLINEINFOF_DESTINATION:
        source = false;
        return line.dwDestination == 0 ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
    case MIXER_GETLINEINFOF_SOURCE:
        source = true;
        // The only source is number 0 of destination 0; other indexes are refused.
        return line.dwDestination == 0 && line.dwSource == 0 ? MMSYSERR_NOERROR
                                                             : MMSYSERR_INVALPARAM;
    case MIXER_GETLINEINFOF_LINEID:
        // A line id is enough by itself, so the destination and source indexes are not looked at
        // here.
        if (line.dwLineID != SpeakersLine && line.dwLineID != SynthesizerLine)
            return MIXERR_INVALLINE;
        source = line.dwLineID == SynthesizerLine;
        return MMSYSERR_NOERROR;
    default:
        return MMSYSERR_INVALFLAG;
    }
}

void FillLine(MIXERLINEA& line, bool source, DWORD channels, DWORD controls,
              const std::string& product) {
    // The caller's size is kept across the clearing, which also wipes the fields that carried the
    // query. The destination and source indexes stay 0, the values QueriedLine accepts for both
    // lines.
    const DWORD cbStruct = line.cbStruct;
    std::memset(&line, 0, sizeof(MIXERLINEA));
    line.cbStruct = cbStruct;
    line.dwLineID = source ? SynthesizerLine : SpeakersLine;
    line.fdwLine = MIXERLINE_LINEF_ACTIVE | (source ? MIXERLINE_LINEF_SOURCE : 0);
    line.dwComponentType =
        source ? MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER : MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    line.cChannels = channels;
    // The speakers count the synthesizer as their one connection; a source has none.
    line.cConnections = source ? 0 : 1;
    line.cControls = controls;
    const char* name = source ? "Synth" : "Master";
    std::strncpy(line.szShortName, name, MIXER_SHORT_NAME_CHARS - 1);
    std::strncpy(line.szName, name, MIXER_LONG_NAME_CHARS - 1);
    std::strncpy(line.Target.szPname, product.c_str(), MAXPNAMELEN - 1);
}

bool ControlQueryFits(const MIXERLINECONTROLSA* pmxlc) {
    // The pointer is tested first, so a null query answers false without being read.
    return pmxlc && pmxlc->cbStruct == sizeof(MIXERLINECONTROLSA) &&
           pmxlc->cbmxctrl == sizeof(MIXERCONTROLA) && pmxlc->pamxctrl;
}

bool DetailsFit(const MIXERCONTROLDETAILS* pmxcd) {
    // `cbDetails` is the size of one channel's value, not of the whole array.
    return pmxcd && pmxcd->cbStruct == sizeof(MIXERCONTROLDETAILS) && pmxcd->paDetails &&
           pmxcd->cbDetails == sizeof(MIXERCONTROLDETAILS_UNSIGNED) && pmxcd->cChannels != 0;
}

} // namespace winmm
