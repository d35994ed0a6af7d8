// One running applet per settings file: a Unix socket in a folder of the user's own, on which
// the running one listens and which a second start connects to, asking it to show itself. Each
// side checks that the other is the same user.
#pragma once

#include <ostream>
#include <string>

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
    TClaim Claim(const std::string& name, std::ostream& warnings);
    // The listening socket, to be watched for connections; -1 before a claim.
    int Fd() const { return FListening; }
    // Takes a waiting connection; true when it came from this user, which asks to be shown.
    bool TakeRequest();

    // $XDG_RUNTIME_DIR/kestrelwave, else /tmp/kestrelwave-UID: made 0700 where missing, and
    // empty with `problem` set unless it is a folder of this user that no one else may enter.
    static std::string Folder(std::string& problem);

private:
    int FListening = -1;
    std::string FPath;
};

} // namespace ui
