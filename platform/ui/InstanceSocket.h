// One running applet per settings file: a Unix socket in a folder of the user's own, on which
// the running one listens and which a second start connects to, asking it to show itself, or
// sending it a command and reading its answer. Each side checks that the other is the same
// user. A request is one line, and so is its answer.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Warnings.h"
#include "platform/ui/Application.h"

namespace ui {

class TInstanceSocket {
public:
    TInstanceSocket() = default;
    ~TInstanceSocket();
    TInstanceSocket(const TInstanceSocket&) = delete;
    TInstanceSocket& operator=(const TInstanceSocket&) = delete;

    enum class TClaim {
        Claimed,   // this one listens now
        Shown,     // another of this user's runs and was asked to show itself
        Unguarded, // no folder of the user's own: nothing guards, which was said on `warnings`
    };
    // `name` is the socket's file name for the settings file, without a folder.
    TClaim Claim(const std::string& name, IWarnings& warnings);
    // The listening socket, to be watched for connections; -1 before a claim.
    int Fd() const { return FListening; }
    // Takes the waiting connections of this user (others' are closed unread) and reads each
    // one's request on the loop, without waiting for it: `answer` gives the line sent back.
    void TakeRequests(IApplication& application,
                      const std::function<std::string(const std::string&)>& answer);

    // Sends a request to the applet that runs for `name` and reads its answer, waiting up to
    // two seconds; false when none runs (or it is another user's).
    static bool Ask(const std::string& name, const std::string& request, std::string& answer);

    // $XDG_RUNTIME_DIR/kestrelwave, else /tmp/kestrelwave-UID: made 0700 where missing, and
    // empty with `problem` set unless it is a folder of this user that no one else may enter.
    static std::string Folder(std::string& problem);

private:
    // A connection whose request has not come whole yet.
    struct TConnection {
        std::unique_ptr<IFdWatch> Watch;
        std::string Request;
    };
    void Read(int fd, const std::function<std::string(const std::string&)>& answer);

    int FListening = -1;
    std::string FPath;
    std::map<int, TConnection> FConnections;
    std::vector<TConnection> FFinished; // answered, their watches to go at the next request
};

} // namespace ui
