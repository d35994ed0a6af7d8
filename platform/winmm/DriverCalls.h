// What every device driver checks and fills the same way: the open request, the capabilities,
// the line records of a device with one speakers destination and one synthesizer source, and
// the details record.
#pragma once

#include <string>

#include "platform/ui/MessageWindow.h"
#include "platform/winmm/mmsystem.h"

namespace winmm {

constexpr DWORD SpeakersLine = 0xFFFF0000;
constexpr DWORD SynthesizerLine = 0x00010000;

// Device 0 or the MIDI mapper, with a window callback or none; `window` is the callback's.
MMRESULT CheckOpen(HMIXER* phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD fdwOpen, ui::HWND& window);
// The record of the one device, named `product`.
MMRESULT FillCaps(MIXERCAPSA* pmxcaps, UINT cbmxcaps, const std::string& product);
// Which line a line query asks for: the synthesizer source (`source`) or the speakers.
MMRESULT QueriedLine(const MIXERLINEA& line, DWORD fdwInfo, bool& source);
void FillLine(MIXERLINEA& line, bool source, DWORD channels, DWORD controls,
              const std::string& product);
// A control query's records, before its line and type are looked at.
bool ControlQueryFits(const MIXERLINECONTROLSA* pmxlc);
// A details record of unsigned values for one channel or more.
bool DetailsFit(const MIXERCONTROLDETAILS* pmxcd);

} // namespace winmm
