// Starting and stopping the test's PulseAudio daemon, and running tools.
#include "tests/alsa/PulseServer.h"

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

// Picks the raw number out of pactl's "front-left: 65536 / 100% / 0.00 dB", in the order the
// channels are printed. The list is empty when pactl prints nothing that matches, as for an
// unknown sink.
std::vector<long> SinkChannelVolumes(const std::string& sink) {
    const std::string text = RunProgram({"pactl", "get-sink-volume", sink});
    static const std::regex channel(R"(: (\d+) /)");
    std::vector<long> volumes;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), channel);
         m != std::sregex_iterator(); ++m)
        volumes.push_back(std::stol((*m)[1]));
    return volumes;
}

// Forks and executes the program with its output on a pipe. The list must hold at least the
// program's name, which is looked up on PATH.
std::string RunProgram(const std::vector<std::string>& arguments, int* status) {
    int output[2];
    if (::pipe(output) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        // Error messages are dropped, so the returned text is standard output alone.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(output[0]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execvp needs the closing null and returns only on failure. The child then leaves with
        // 127 through _exit, which does not flush the stdio buffers it inherited from the parent.
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    // The parent has closed its write end, or the loop would never see the end of the output.
    // Reading comes before waiting, because a child that fills the pipe blocks until it is read.
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(output[0]);
    int result = 0;
    ::waitpid(child, &result, 0);
    // An exit code is passed on as it is; a program ended by a signal gives -1.
    if (status)
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return text;
}

TPulseServer::TPulseServer(const std::string& folder) : FFolder(folder) {
    const std::string home = folder + "/home", runtime = folder + "/runtime";
    ::mkdir(home.c_str(), 0700);
    ::mkdir((home + "/.config").c_str(), 0700);
    ::mkdir((home + "/.config/pulse").c_str(), 0700);
    ::mkdir(runtime.c_str(), 0700);
    // Keeps clients such as the pactl calls in Start from launching a daemon of their own while
    // the test's server is not yet up.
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
    // The script is found from this source's path: "/src/tests/alsa/PulseServer.cpp" is cut at
    // "/alsa/" to "/src/tests".
    std::vector<std::string> arguments = {
        "bash", source.substr(0, source.rfind("/alsa/")) + "/support/sound_server.sh",
        "kestrelwave_test:Test"};
    for (const std::string& sink : otherSinks)
        arguments.push_back(sink);
    FPid = ::fork();
    if (FPid == 0) {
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
    // The sink named last is the one to wait for, as the sinks are made in order.
    const std::string last = otherSinks.empty() ? "kestrelwave_test" : otherSinks.back();
    // Up to 100 tries 50 ms apart, so about five seconds plus the time pactl takes.
    for (int attempt = 0; attempt < 100; ++attempt) {
        int status = 1;
        const std::string sinks = RunProgram({"pactl", "list", "short", "sinks"}, &status);
        // The tabs around the name make it match a whole column, so "kestrelwave_test" is not
        // found inside a longer name.
        if (status == 0 && sinks.find("\t" + last + "\t") != std::string::npos) {
            RunProgram({"pactl", "set-default-sink", "kestrelwave_test"});
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The child is ended and reaped before the exception leaves, so a failed start leaves no
    // server behind.
    Stop();
    throw std::runtime_error("the sound server did not answer");
}

void TPulseServer::Stop() {
    // Makes a second Stop harmless, and keeps kill from getting 0 or -1, which would signal a
    // whole group of processes.
    if (FPid <= 0)
        return;
    ::kill(FPid, SIGTERM);
    ::waitpid(FPid, nullptr, 0);
    FPid = -1;
}
