// A sound server of the tests' own (PulseAudio, or PipeWire's pulse layer where that is what the
// machine has), with a null sink, in a private home and runtime folder, which the ALSA "default"
// device then reaches; and running the ALSA and Pulse command-line tools against it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "tests/support/TempFolder.h"

class TPulseServer {
public:
    // Points this process's HOME and XDG_RUNTIME_DIR at the private folders.
    explicit TPulseServer(const std::string& folder);
    ~TPulseServer();

    // Starts the daemon and waits until it answers; raises std::runtime_error when it does not.
    // Its sinks: "kestrelwave_test" (the default), then one null sink for each other name.
    void Start(const std::vector<std::string>& otherSinks = {});
    // Ends the server by its process number and waits for it.
    void Stop();
    // A null source, an input that is no monitor, with the description given.
    void AddSource(const std::string& name, const std::string& description);
    bool Running() const { return FPid > 0; }

private:
    std::string FFolder;
    pid_t FPid = -1;
};

// The private server of a test suite, in a temporary folder of its own: made by the suite's
// SetUpTestSuite, gone with its TearDownTestSuite.
class TSuiteServer {
public:
    TPulseServer& Make() {
        FFolder = std::make_unique<TTempFolder>();
        FServer = std::make_unique<TPulseServer>(FFolder->Path());
        return *FServer;
    }
    void Drop() {
        FServer.reset();
        FFolder.reset();
    }
    TPulseServer* operator->() { return FServer.get(); }

private:
    std::unique_ptr<TTempFolder> FFolder;
    std::unique_ptr<TPulseServer> FServer;
};

// An application playing silence on the server, known by the name given, for as long as the
// object lives.
class TPlayer {
public:
    explicit TPlayer(const std::string& application, const std::string& sink = "");
    ~TPlayer();
    TPlayer(const TPlayer&) = delete;
    TPlayer& operator=(const TPlayer&) = delete;

    // The stream's index on the server, as pactl lists it.
    std::uint32_t Index() const { return FIndex; }
    // Ends the application and waits until its stream has gone.
    void Stop();

private:
    pid_t FPid = -1;
    std::uint32_t FIndex = 0;
};

// What pactl says of a stream: its sink's index and its mute.
struct TStreamState {
    long Sink = -1;
    bool Muted = false;
};
TStreamState StreamState(std::uint32_t index);

// A sink's index as pactl lists it, -1 when there is none of that name.
long SinkIndex(const std::string& sink);

// Runs a program (no shell) and returns what it wrote to standard output; the exit status goes
// to `status` when given.
std::string RunProgram(const std::vector<std::string>& arguments, int* status = nullptr);

// A sink's volume on each of its channels, in the server's units, as pactl reports it.
std::vector<long> SinkChannelVolumes(const std::string& sink);
