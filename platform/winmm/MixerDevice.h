// The mixer calls answered once for every sound system: handles and record checks, the lines
// and controls of a backend's layout, the applet's two channels over the device's channels by
// position, a notification of every write to every handle and of every value that changed, a
// lost device reported once and opened again after 0.5 s, doubling to 16 s, and the targets the
// backend offers, their changes merged within one turn of the event loop.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Warnings.h"
#include "platform/ui/Application.h"
#include "platform/winmm/ChangeNotices.h"
#include "platform/winmm/MixerBackend.h"
#include "platform/winmm/MixerDriver.h"

namespace winmm {

class TMixerDevice : public IMixerDriver, private IMixerBackendEvents {
public:
    // The application runs the retry timer and merges notifications; without one they are
    // posted at once and a lost device stays lost. Why a device cannot be opened goes to
    // `warnings`.
    TMixerDevice(ui::IApplication* application, std::unique_ptr<IMixerBackend> backend,
                 IWarnings& warnings = StandardError());
    ~TMixerDevice() override;
    TMixerDevice(const TMixerDevice&) = delete;
    TMixerDevice& operator=(const TMixerDevice&) = delete;

    UINT WaveOutGetNumDevs() override;
    MMRESULT Open(HMIXER* phmx, UINT uMxId, DWORD_PTR dwCallback, DWORD_PTR dwInstance,
                  DWORD fdwOpen) override;
    MMRESULT Close(HMIXER hmx) override;
    MMRESULT GetDevCaps(UINT_PTR uMxId, MIXERCAPSA* pmxcaps, UINT cbmxcaps) override;
    MMRESULT GetLineInfo(HMIXEROBJ hmxobj, MIXERLINEA* pmxl, DWORD fdwInfo) override;
    MMRESULT GetLineControls(HMIXEROBJ hmxobj, MIXERLINECONTROLSA* pmxlc,
                             DWORD fdwControls) override;
    MMRESULT GetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd,
                               DWORD fdwDetails) override;
    MMRESULT SetControlDetails(HMIXEROBJ hmxobj, MIXERCONTROLDETAILS* pmxcd,
                               DWORD fdwDetails) override;
    IMixerTargets& Targets() override { return FBackend; }

    // After a loss the retry timer makes the attempts, on its own schedule.
    bool Connect(int milliseconds) override;
    // Whether the device is open now; false while it is lost and being waited for.
    bool Connected() const { return FState == stReady; }
    bool NotYet() const override { return FBackend.NotYet(); }
    // The delay before the next attempt to reach a lost device, 0 when none is due.
    unsigned RetryDelay() const;
    std::size_t OpenHandles() const { return FNotices.Count(); }

protected:
    IMixerBackend& Backend() { return FBackend; }

private:
    enum TState { stClosed, stReady, stLost, stPending };
    struct TLine {
        DWORD Id;
        DWORD Destination;
        DWORD Source;
        const TDeviceLine* Definition;
    };
    // What the component sees of the device: when it changes, the lines are reported changed.
    struct TShape {
        DWORD Line, Channels, Control, Type;
        bool Uniform;
        LONG Min, Max;
        bool operator==(const TShape&) const = default;
    };

    void Changed(DWORD controlId) override;
    void Reshaped() override;
    void Lost() override;
    void TargetsChanged() override;

    void Index();
    std::vector<TShape> Shape() const;
    void NotifyAll();
    void Back();
    // The layout read again, the lines reported when what the component sees of them changed.
    void Resync();
    void ScheduleRetry(unsigned interval);
    void Retry();
    const TLine* FindLine(DWORD lineId) const;
    const TLine* Destination(DWORD index) const;
    const TLine* Source(DWORD destination, DWORD index) const;
    const TDeviceControl* FindControl(DWORD controlId, const TLine** line = nullptr) const;
    void FillLine(const TLine& line, MIXERLINEA& record) const;
    void FillControl(const TDeviceControl& control, MIXERCONTROLA& record) const;
    MMRESULT CheckDetails(HMIXEROBJ hmxobj, const MIXERCONTROLDETAILS* pmxcd, DWORD fdwDetails,
                          DWORD query, const TDeviceControl*& control, const TLine*& line) const;

    ui::IApplication* FApplication;
    std::unique_ptr<IMixerBackend> FOwnedBackend;
    IMixerBackend& FBackend;
    IWarnings& FWarnings;
    TChangeNotices FNotices;
    TState FState = stClosed;
    std::vector<TLine> FLines;
    std::vector<TShape> FShape; // as the component last saw it
    std::unique_ptr<ui::ITimer> FRetry;
    std::vector<DWORD> FChannels; // a write's channel values, kept so that a drag allocates
    // Every control's values on the device's channels as last read or written, so that only a
    // real change is reported.
    std::map<DWORD, std::vector<DWORD>> FSeen;
    // Each control's channels as last seen above silence, for the way back from it.
    std::map<DWORD, std::vector<DWORD>> FShapes;
    std::unique_ptr<ui::IMessageWindow> FTargetsPoster; // while a change of targets is owed
    bool FTargetsOwed = false;
};

} // namespace winmm
