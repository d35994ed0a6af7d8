// What a sound system offers the mixer device: its lines and controls with each channel's
// position, reading and writing the values of every channel, and word of outside changes and of
// the device going away. Handles, record checks, notifications, the retry after a loss and the
// applet's two channels over the device's are the mixer device's (MixerDevice.h).
#pragma once

#include <string>
#include <vector>

#include "platform/winmm/ChannelMap.h"
#include "platform/winmm/MixerTargets.h"
#include "platform/winmm/mmsystem.h"

namespace winmm {

struct TDeviceControl {
    DWORD Id = 0; // nonzero, unique on the device
    DWORD Type = 0;
    bool Uniform = false; // one value for every channel
    LONG Min = 0;
    LONG Max = 65535;
    std::string Name;
};

struct TDeviceLine {
    DWORD ComponentType = 0;
    std::string Name;
    std::vector<TChannelPosition> Channels;
    std::vector<TDeviceControl> Controls;
    std::vector<TDeviceLine> Sources; // only destinations have sources
};

struct TDeviceLayout {
    std::string ProductName;
    UINT WaveDevices = 1;
    UINT MixerDevices = 1;
    std::vector<TDeviceLine> Destinations;
};

// What a backend reports while it is open.
class IMixerBackendEvents {
public:
    virtual ~IMixerBackendEvents() = default;
    // A control's values may have changed from outside; the device reports only a change.
    virtual void Changed(DWORD controlId) = 0;
    // The device is another now, or has other channels: its layout is to be read again.
    // Also the end of an open that was pending.
    virtual void Reshaped() = 0;
    // The device went away, or a pending open failed.
    virtual void Lost() = 0;
    // The targets offered, or their state, changed.
    virtual void TargetsChanged() = 0;
};

enum class TBackendOpen { Ready, Pending, Failed };

// A backend offers nothing beside its line unless it says otherwise.
class IMixerBackend : public TNoTargets {
public:
    virtual ~IMixerBackend() = default;
    void SetEvents(IMixerBackendEvents* events) { Events = events; }

    // Opens the device, waiting up to `milliseconds` for one that answers later; Pending: the
    // answer comes as Reshaped or Lost.
    virtual TBackendOpen Open(int milliseconds) = 0;
    virtual void Close() = 0;
    // The device as it is now; valid while it is open.
    virtual const TDeviceLayout& Layout() const = 0;
    // One value per channel of the control's line, one for a uniform control.
    virtual MMRESULT Read(DWORD controlId, std::vector<DWORD>& values) = 0;
    virtual MMRESULT Write(DWORD controlId, const std::vector<DWORD>& values) = 0;
    // Why the last open failed, as a line for the user; empty says nothing.
    virtual std::string Unavailable() const = 0;
    // The same as a mixer result.
    virtual MMRESULT Refusal() const { return MMSYSERR_NODRIVER; }
    // Whether the last open failed on a device that is not there yet but may come soon (a
    // sound server that does not listen yet).
    virtual bool NotYet() const { return false; }

protected:
    IMixerBackendEvents* Events = nullptr;
};

} // namespace winmm
