// The floor of a Qt 6 volume window, for the desktop comparison: a frameless 80 x 134 widget
// that reads the default sink on each change (libpulse on the GLib loop Qt runs) and paints an
// image of that size for it, and does nothing else.
#include <cstdint>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <pulse/glib-mainloop.h>
#include <pulse/pulseaudio.h>

#include "bench/floor/FollowSink.h"

namespace {

class TFloorWidget : public QWidget {
public:
    TFloorWidget() : FImage(80, 134, QImage::Format_RGB32) {
        setWindowFlags(Qt::FramelessWindowHint);
        setFixedSize(80, 134);
        setWindowTitle("Qt floor");
        FImage.fill(Qt::gray);
    }
    void Show(pa_volume_t volume) {
        const int level = static_cast<int>(134 * volume / PA_VOLUME_NORM);
        FImage.fill(Qt::gray);
        QPainter(&FImage).fillRect(0, 134 - level, 80, level, Qt::green);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, FImage); }

private:
    QImage FImage;
};

TFloorWidget* widget = nullptr;

void OnSink(pa_context*, const pa_sink_info* info, int eol, void*) {
    if (!eol && info)
        widget->Show(pa_cvolume_max(&info->volume));
}

void OnState(pa_context* context, void*) {
    if (pa_context_get_state(context) == PA_CONTEXT_READY) {
        floor_client::FollowSink(context, OnSink);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TFloorWidget face;
    widget = &face;
    face.show();
    pa_glib_mainloop* loop = pa_glib_mainloop_new(nullptr);
    pa_context* context = pa_context_new(pa_glib_mainloop_get_api(loop), "qt-floor");
    pa_context_set_state_callback(context, OnState, nullptr);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return 1;
    const int result = QApplication::exec();
    pa_context_unref(context);
    pa_glib_mainloop_free(loop);
    return result;
}
