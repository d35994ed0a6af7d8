// Where the applet says what is amiss while it goes on: standard error, one line a warning, or
// whatever a test collects them in. Not a std::ostream: the first stream a process builds fills
// in every facet of the C++ locale, about half a megabyte kept resident in an applet that never
// formats with one.
#pragma once

#include <string>

class IWarnings {
public:
    virtual ~IWarnings() = default;
    // One warning, without the program's name before it or the line's end after it.
    virtual void Warn(const std::string& text) = 0;
};

// "kestrelwave: TEXT" and a line's end on standard error, in one write.
IWarnings& StandardError();

// The text on standard output or standard error as it stands, for the program's own answers.
void Print(int fd, const std::string& text);
