// A sound server of the tests' own (PulseAudio, or PipeWire's pulse layer where that is what the
// machine has), with a null sink, in a private home and runtime folder, which the ALSA "default"
// device then reaches; and running the ALSA and Pulse command-line tools against it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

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
    bool Running() const { return FPid > 0; }

private:
    std::string FFolder;
    pid_t FPid = -1;
};

// Runs a program (no shell) and returns what it wrote to standard output; the exit status goes
// to `status` when given.
std::string RunProgram(const std::vector<std::string>& arguments, int* status = nullptr);

// A sink's volume on each of its channels, in the server's units, as pactl reports it.
std::vector<long> SinkChannelVolumes(const std::string& sink);
