// What a sound system can control beside the line the face is on: its outputs, inputs and the
// streams applications play, kept live from the system's own events, and the few things a menu
// does to them without moving the face.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace winmm {

enum class TTargetKind { Output, Input, Stream };

struct TMixerTarget {
    TTargetKind Kind = TTargetKind::Output;
    // Stable for as long as the target exists, in the --mixer syntax ("pulse:SINK",
    // "pulse-input:SOURCE", "pulse-stream:INDEX", "alsa:hw:0", "alsa-input:hw:0").
    std::string Choice;
    // The system's own name of it: a sink's or source's name, a stream's index, a card.
    std::string Name;
    // As a person reads it, told apart from its namesakes.
    std::string Caption;
    std::string Output = {}; // a stream's output, by its Choice
    bool Muted = false;      // a stream's or an input's mute
    bool operator==(const TMixerTarget&) const = default;
};

struct TTargetState {
    std::vector<TMixerTarget> Targets;
    // What the face controls now; its Choice is empty until the system has answered.
    TMixerTarget Controlled;
    // The stream the face controlled has ended: the face belongs elsewhere now.
    bool Ended = false;
    // Whether the system plays applications' streams through its outputs (a sound server).
    bool Streams = false;
    // The system's default output and input, by their Choice; empty where it has none.
    std::string DefaultOutput;
    std::string DefaultInput;
    bool InputMuted = false;
    bool operator==(const TTargetState&) const = default;
};

// The highest volume of an output, in percent of its normal volume, by the output's name.
using TVolumeLimits = std::function<int(const std::string& output)>;

class IMixerTargets {
public:
    virtual ~IMixerTargets() = default;
    virtual const TTargetState& Targets() const = 0;
    virtual void SetStreamMute(const std::string& stream, bool mute) = 0;
    virtual void MoveStream(const std::string& stream, const std::string& output) = 0;
    // Makes the output the default and moves every stream there.
    virtual void SetDefaultOutput(const std::string& output) = 0;
    virtual void SetInputMute(bool mute) = 0;
    // The controlled target's loudest channel in percent of its normal volume, above the top
    // of the face's range too; -1 where the system does not tell.
    virtual int LevelPercent() const = 0;
    // The face's top is the output's limit; asked again whenever another output is taken.
    virtual void SetVolumeLimits(TVolumeLimits limits) = 0;
};

// A system that offers nothing of this.
class TNoTargets : public IMixerTargets {
public:
    const TTargetState& Targets() const override { return FTargets; }
    void SetStreamMute(const std::string&, bool) override {}
    void MoveStream(const std::string&, const std::string&) override {}
    void SetDefaultOutput(const std::string&) override {}
    void SetInputMute(bool) override {}
    int LevelPercent() const override { return -1; }
    void SetVolumeLimits(TVolumeLimits) override {}

protected:
    TTargetState FTargets;
};

} // namespace winmm
