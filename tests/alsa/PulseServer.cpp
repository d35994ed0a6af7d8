// Starting and stopping the test's PulseAudio daemon, and running tools.
#include "tests/alsa/PulseServer.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs the tests' sound server and its players as child processes, and learns their state by
// reading what pactl prints. RunProgram waits for a tool and returns its output, while Spawn
// returns at once with a process number that TPulseServer or TPlayer must later end and reap. The
// TPulseServer constructor sets the environment that later children inherit, so it has to run
// before any tool that should reach the private server. Starting a server or a player is followed
// by polling, up to 100 tries with 50 ms between them, and a start that fails stops its child
// before raising.
std::vector<long> SinkChannelVolumes(const std::string& sink) {
    const std::string text = RunProgram({"pactl", "get-sink-volume", sink});
    // pactl prints each channel as "front-left: 65536 / 100% / ...", so the number between the
    // colon and the slash is the raw volume. The percentage and the decibels do not fit the
    // pattern.
    static const std::regex channel(R"(: (\d+) /)");
    std::vector<long> volumes;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), channel);
         m != std::sregex_iterator(); ++m)
        volumes.push_back(std::stol((*m)[1]));
    return volumes;
}

std::string RunProgram(const std::vector<std::string>& arguments, int* status) {
    int output[2];
    if (::pipe(output) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        // Error messages are dropped, so that callers parse standard output alone.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(output[0]);
        // execvp wants an array of pointers that ends in a null one. It does not change the
        // strings, so the const can be cast away.
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    // The parent has closed its own writing end, without which the read below would not see the
    // end of the output. The output is read to its end before the wait, because a child that fills
    // the pipe would otherwise block while the parent waits for it.
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(output[0]);
    int result = 0;
    ::waitpid(child, &result, 0);
    // A program that could not be started gives 127, from the child's _exit, and one ended by a
    // signal gives -1.
    if (status)
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return text;
}

namespace {

// Starts a program (no shell) with its output thrown away.
pid_t Spawn(std::vector<std::string> arguments) {
    // Returns while the program still runs. The caller owns the process number and has to wait for
    // it, or a zombie stays behind.
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

} // namespace

TPulseServer::TPulseServer(const std::string& folder) : FFolder(folder) {
    // mkdir makes one level at a time, so the parents come first.
    const std::string home = folder + "/home", runtime = folder + "/runtime";
    ::mkdir(home.c_str(), 0700);
    ::mkdir((home + "/.config").c_str(), 0700);
    ::mkdir((home + "/.config/pulse").c_str(), 0700);
    ::mkdir(runtime.c_str(), 0700);
    // Without this, a pactl that runs before the server is up could start a server of its own.
    std::ofstream(home + "/.config/pulse/client.conf") << "autospawn = no\n";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::unsetenv("PULSE_SERVER");
}

TPulseServer::~TPulseServer() {
    Stop();
}

void TPulseServer::Start(const std::vector<std::string>& otherSinks) {
    // The launcher beside the tests' support code: PulseAudio, or PipeWire where that is what
    // the machine has.
    const std::string source = __FILE__;
    // The script is found from this source's path as it was compiled:
    // "x/tests/alsa/PulseServer.cpp" gives "x/tests/support/sound_server.sh". The source tree must
    // therefore be there when the tests run.
    std::vector<std::string> arguments = {
        "bash", source.substr(0, source.rfind("/alsa/")) + "/support/sound_server.sh",
        "kestrelwave_test:Test"};
    for (const std::string& sink : otherSinks)
        arguments.push_back(sink);
    FPid = Spawn(arguments);
    // The last sink's name, without the description a NAME:DESCRIPTION gives it.
    const std::string last = otherSinks.empty()
                                 ? "kestrelwave_test"
                                 : otherSinks.back().substr(0, otherSinks.back().find(':'));
    // The sink waited for is the last one handed to the launcher, not merely an answer from the
    // server.
    for (int attempt = 0; attempt < 100; ++attempt) {
        int status = 1;
        const std::string sinks = RunProgram({"pactl", "list", "short", "sinks"}, &status);
        // The tabs around the name make it match a whole column, so "hdmi" is not found in
        // "hdmi2".
        if (status == 0 && sinks.find("\t" + last + "\t") != std::string::npos) {
            RunProgram({"pactl", "set-default-sink", "kestrelwave_test"});
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Stop();
    throw std::runtime_error("the sound server did not answer");
}

void TPulseServer::Stop() {
    // This makes a second Stop, or one before Start, do nothing. It also keeps -1 from kill, which
    // would take it as every process that may be signalled.
    if (FPid <= 0)
        return;
    ::kill(FPid, SIGTERM);
    ::waitpid(FPid, nullptr, 0);
    // Once reaped, the number can be given to another process, so it is forgotten.
    FPid = -1;
}

void TPulseServer::AddSource(const std::string& name, const std::string& description) {
    // PulseAudio has a null source; PipeWire's pulse layer has none, and makes one as a null
    // sink of the class of a source.
    const bool pipewire = RunProgram({"pactl", "info"}).find("PipeWire") != std::string::npos;
    const std::string module =
        pipewire ? RunProgram({"pactl", "load-module", "module-null-sink", "sink_name=" + name,
                               "media.class=Audio/Source/Virtual",
                               "sink_properties=device.description=" + description})
                 : RunProgram({"pactl", "load-module", "module-null-source", "source_name=" + name,
                               "description=" + description});
    // The module's number, or nothing where the server refused it.
    if (module.empty())
        throw std::runtime_error("the sound server made no source " + name);
}

namespace {

// The indexes of the server's streams.
std::vector<std::uint32_t> StreamIndexes() {
    std::vector<std::uint32_t> indexes;
    const std::string text = RunProgram({"pactl", "list", "short", "sink-inputs"});
    // An index stands at the start of a line and is followed by a tab, so numbers further along
    // the line are not taken.
    static const std::regex line(R"((^|\n)(\d+)\t)");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), line); m != std::sregex_iterator();
         ++m)
        indexes.push_back(static_cast<std::uint32_t>(std::stoul((*m)[2])));
    return indexes;
}

} // namespace

TPlayer::TPlayer(const std::string& application, const std::string& sink) {
    // paplay does not tell its stream's index, so the list from before the start is compared with
    // later ones, and the first index not in it is taken as this player's. No other stream should
    // start meanwhile.
    const std::vector<std::uint32_t> before = StreamIndexes();
    std::vector<std::string> arguments = {"paplay", "--raw",
                                          "--property=application.name=" + application};
    if (!sink.empty())
        arguments.push_back("--device=" + sink);
    // An endless source of zero bytes, which is silence as raw samples, so the stream lasts until
    // the process is ended.
    arguments.push_back("/dev/zero");
    FPid = Spawn(arguments);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::uint32_t index : StreamIndexes())
            if (std::find(before.begin(), before.end(), index) == before.end()) {
                FIndex = index;
                return;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A constructor that throws gets no destructor call, so the child is ended here.
    Stop();
    throw std::runtime_error("paplay played nothing");
}

TPlayer::~TPlayer() {
    Stop();
}

void TPlayer::Stop() {
    if (FPid <= 0)
        return;
    ::kill(FPid, SIGTERM);
    ::waitpid(FPid, nullptr, 0);
    FPid = -1;
    // The server may list the stream a little longer than the process lives. After 100 tries the
    // wait ends without an error.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::vector<std::uint32_t> indexes = StreamIndexes();
        if (std::find(indexes.begin(), indexes.end(), FIndex) == indexes.end())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TStreamState StreamState(std::uint32_t index) {
    const std::string text = RunProgram({"pactl", "list", "sink-inputs"});
    // The newline keeps stream 1 from matching "Sink Input #12".
    const std::size_t start = text.find("Sink Input #" + std::to_string(index) + "\n");
    TStreamState state;
    if (start == std::string::npos)
        return state;
    // The part runs to the next stream's heading, or to the end of the text for the last stream,
    // so another stream's sink or mute is not read.
    const std::size_t end = text.find("Sink Input #", start + 1);
    const std::string part = text.substr(start, end == std::string::npos ? end : end - start);
    std::smatch match;
    if (std::regex_search(part, match, std::regex(R"(Sink: (\d+))")))
        state.Sink = std::stol(match[1]);
    state.Muted = part.find("Mute: yes") != std::string::npos;
    return state;
}

long SinkIndex(const std::string& sink) {
    const std::string text = RunProgram({"pactl", "list", "short", "sinks"});
    std::smatch match;
    // The first group is only the start of the line. For "3\tkestrelwave_test\t" the second group
    // gives 3.
    if (std::regex_search(text, match, std::regex("(^|\n)(\\d+)\t" + sink + "\t")))
        return std::stol(match[2]);
    return -1;
}
