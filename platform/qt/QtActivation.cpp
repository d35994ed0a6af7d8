// xdg-activation on Qt's own Wayland connection: the window's surface is Qt's, so the request
// must go on the connection that made it, through a queue of the applet's own.
#include "platform/qt/QtActivation.h"

#include <cstring>

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include "platform/qt/QtApplication.h"
#include "xdg-activation-client.h"

namespace qtui {
namespace {

QString PendingToken;

// The activation global on Qt's connection, bound once; null where the compositor has none.
xdg_activation_v1* Activation(wl_display* display) {
    static xdg_activation_v1* activation = [display]() -> xdg_activation_v1* {
        wl_event_queue* queue = wl_display_create_queue(display);
        auto* own = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(own), queue);
        wl_registry* registry = wl_display_get_registry(own);
        xdg_activation_v1* found = nullptr;
        const wl_registry_listener listener{
            [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t) {
                if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
                    *static_cast<xdg_activation_v1**>(data) = static_cast<xdg_activation_v1*>(
                        wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
            },
            [](void*, wl_registry*, std::uint32_t) {
            }};
        wl_registry_add_listener(registry, &listener, &found);
        wl_display_roundtrip_queue(display, queue);
        wl_registry_destroy(registry);
        wl_proxy_wrapper_destroy(own);
        // The activation object takes no events: the queue it was made on may go.
        if (found)
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(found), nullptr);
        wl_event_queue_destroy(queue);
        return found;
    }();
    return activation;
}

void Activate(QWindow& window, const QString& token) {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display =
        native ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
               : nullptr;
    auto* surface =
        display ? static_cast<wl_surface*>(native->nativeResourceForWindow("surface", &window))
                : nullptr;
    xdg_activation_v1* activation = surface ? Activation(display) : nullptr;
    if (!activation)
        return;
    xdg_activation_v1_activate(activation, token.toUtf8().constData(), surface);
    wl_display_flush(display);
}

// Waits for the window's first picture, which makes a window just shown one the compositor
// maps: it raises none before.
class TPaintWait : public QObject {
public:
    TPaintWait(QWidget& widget, QString token) : QObject(&widget), FToken(std::move(token)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        // After this turn, once the picture is on the surface.
        auto* widget = static_cast<QWidget*>(object);
        QTimer::singleShot(0, widget, [widget, token = FToken] {
            if (QWindow* window = widget->windowHandle())
                Activate(*window, token);
        });
        widget->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QString FToken;
};

} // namespace

void TakeActivationToken(const QString& token) {
    PendingToken = token;
}

void ActivateWithToken(QWidget& widget) {
    if (PendingToken.isEmpty() || !OnWayland())
        return;
    const QString token = std::exchange(PendingToken, QString());
    QWindow* window = widget.windowHandle();
    if (window && window->isExposed())
        Activate(*window, token);
    else
        new TPaintWait(widget, token);
}

} // namespace qtui
