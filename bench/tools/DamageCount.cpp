// Counts what is drawn on the screen: a damage object on the root window reports every rectangle
// any client draws (the screen's inferiors included) until standard input closes, then the
// count is printed. "ready" on standard output says that counting has begun.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "damage_count: no display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "damage_count: the X server has no DAMAGE extension\n");
        return 1;
    }
    XDamageCreate(display, DefaultRootWindow(display), XDamageReportRawRectangles);
    // The new damage object reports what is already on the screen once; that is not counted.
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    long count = 0;
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == eventBase + XDamageNotify)
                ++count;
        }
        if (::poll(fds, 2, -1) < 0)
            break;
        if (fds[1].revents) {
            char buffer[64];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
    }
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == eventBase + XDamageNotify)
            ++count;
    }
    std::printf("%ld\n", count);
    return 0;
}
