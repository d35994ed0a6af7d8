// The face on the overlay layer: its own Wayland connection, surface, pointer and keyboard.
#include "platform/qt/QtLayerFace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include "layer-shell-client.h"
#include "platform/qt/QtGuard.h"
#include "platform/qt/QtScreenCopy.h"
#include "relative-pointer-client.h"

namespace qtui {
namespace {

// The name the compositor knows the face's layer by, for its rules.
constexpr const char* Namespace = "kestrelwave";
// A bitmap pixel's top byte carries no alpha, so Copy sets it whole for the pixels inside the
// shape: 0x00ff8000 becomes 0xffff8000. Pixels outside stay 0. With alpha at nothing or full, the
// colours need no multiplying by it, which Wayland's ARGB format would otherwise ask for.
constexpr std::uint32_t Opaque = 0xff000000;
// A wheel's notch in eighths of a degree, and what a smooth turn of one notch sends.
constexpr int Notch = 120;
constexpr int AxisUnitsANotch = 15;

// Binding a version above the offered one is a protocol error that ends the connection, and a
// version above the wanted one could send events the listener tables have no function for. Offered
// 6 and wanted 4 gives 4; offered 3 and wanted 4 gives 3.
std::uint32_t Bound(std::uint32_t offered, std::uint32_t wanted) {
    return std::min(offered, wanted);
}

} // namespace

// The C callbacks of the connection, each given the face as its data; being nested, they reach its
// private members. They run inside the library's dispatch, in the constructor's round trips or in
// Read, so the owner's handlers in FEvents are called through Guarded: an exception of theirs must
// not unwind through the C library.
struct TLayerFace::TListeners {
    static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version) {
        auto& face = *static_cast<TLayerFace*>(data);
        if (std::strcmp(interface, wl_compositor_interface.name) == 0)
            face.FCompositor = static_cast<wl_compositor*>(
                wl_registry_bind(registry, name, &wl_compositor_interface, Bound(version, 4)));
        else if (std::strcmp(interface, wl_shm_interface.name) == 0)
            face.FShm =
                static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !face.FSeat) {
            // The first seat announced is the one used; a later one is passed over by the test on
            // FSeat.
            face.FSeat = static_cast<wl_seat*>(
                wl_registry_bind(registry, name, &wl_seat_interface, Bound(version, 5)));
            wl_seat_add_listener(face.FSeat, &SeatListener, &face);
        } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
            auto* output = static_cast<wl_output*>(
                wl_registry_bind(registry, name, &wl_output_interface, Bound(version, 2)));
            // The scale counts as 1 until the output tells another through Scale.
            face.FOutputs.emplace_back(output, 1);
            wl_output_add_listener(output, &OutputListener, &face);
        } else if (std::strcmp(interface, zwp_relative_pointer_manager_v1_interface.name) == 0) {
            face.FRelativeManager = static_cast<zwp_relative_pointer_manager_v1*>(
                wl_registry_bind(registry, name, &zwp_relative_pointer_manager_v1_interface, 1));
        } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
            // Kept because OfferKeyboard may ask for the keyboard on demand only from version 4 of
            // the shell.
            face.FShellVersion = Bound(version, 4);
            face.FShell = static_cast<zwlr_layer_shell_v1*>(wl_registry_bind(
                registry, name, &zwlr_layer_shell_v1_interface, face.FShellVersion));
        }
    }
    // An output that goes takes its layer surfaces with it, which are told they are closed.
    static void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
    // The library keeps a pointer to a listener table, not a copy, so the tables must outlive the
    // objects they are added to; hence the static ones here.
    static constexpr wl_registry_listener RegistryListener{Global, GlobalRemove};

    static void Geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                         std::int32_t, const char*, const char*, std::int32_t) {}
    static void Mode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
    // Ends a batch of an output's news. Scale only notes the number, and the buffers are remade
    // here, once the batch is complete.
    static void OutputDone(void* data, wl_output*) { static_cast<TLayerFace*>(data)->Arrange(); }
    static void Scale(void* data, wl_output* output, std::int32_t scale) {
        for (auto& [known, known_scale] : static_cast<TLayerFace*>(data)->FOutputs)
            if (known == output)
                known_scale = std::max(1, scale);
    }
    // The empty places are for the output's name and description, events of version 4; the outputs
    // are bound at 2 at most, so these are not called.
    static constexpr wl_output_listener OutputListener{Geometry, Mode,    OutputDone,
                                                       Scale,    nullptr, nullptr};

    // Told again whenever the seat's devices change, so each device is made only when it is not
    // there yet and dropped when its capability goes.
    static void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
        auto& face = *static_cast<TLayerFace*>(data);
        const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
        const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
        if (pointer && !face.FPointer) {
            face.FPointer = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(face.FPointer, &PointerListener, &face);
            // The manager is already bound by now, whatever the order of the globals: this event
            // answers the seat's binding, which is sent only after the first round trip has listed
            // them.
            if (face.FRelativeManager) {
                face.FRelative = zwp_relative_pointer_manager_v1_get_relative_pointer(
                    face.FRelativeManager, face.FPointer);
                zwp_relative_pointer_v1_add_listener(face.FRelative, &RelativeListener, &face);
            }
        } else if (!pointer && face.FPointer) {
            // The relative pointer is made from the pointer, so it goes first. The pointer's state
            // is cleared with it, since no Leave or button release can follow to do so.
            if (face.FRelative)
                zwp_relative_pointer_v1_destroy(face.FRelative);
            face.FRelative = nullptr;
            wl_pointer_destroy(face.FPointer);
            face.FPointer = nullptr;
            face.FPointerIn = false;
            face.FButtons = 0;
        }
        if (keyboard && !face.FKeyboard) {
            face.FKeyboard = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(face.FKeyboard, &KeyboardListener, &face);
        } else if (!keyboard && face.FKeyboard) {
            wl_keyboard_destroy(face.FKeyboard);
            face.FKeyboard = nullptr;
        }
    }
    static void SeatName(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener SeatListener{Capabilities, SeatName};

    static void Enter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                      wl_fixed_t x, wl_fixed_t y) {
        auto& face = *static_cast<TLayerFace*>(data);
        // The surface is null when it was destroyed while the event was on its way. Without this
        // test, a late event for a dropped surface would mark the pointer as being on the new one.
        if (!surface || surface != face.FSurface)
            return;
        face.FPointerIn = true;
        face.FPointerX = wl_fixed_to_int(x);
        face.FPointerY = wl_fixed_to_int(y);
        // The cursor has to be set anew at each entry, with that entry's serial; the compositor
        // does not remember it from the last visit.
        face.SetCursor(pointer, serial);
        face.PointerMoved();
    }
    static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface* surface) {
        auto& face = *static_cast<TLayerFace*>(data);
        // Here a null surface is let through, unlike in Enter: the pointer has left something that
        // is gone, and the state must still be cleared.
        if (!face.FPointerIn || (surface && surface != face.FSurface))
            return;
        // The state is settled before the handler is called, so that a handler asking for it sees
        // the pointer gone, no button down and no drag.
        face.FPointerIn = false;
        face.FButtons = 0;
        face.FFollowing = false;
        face.OfferKeyboard(false);
        if (face.FEvents.Leave)
            Guarded(face.FEvents.Leave);
    }
    static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        auto& face = *static_cast<TLayerFace*>(data);
        if (!face.FPointerIn)
            return;
        face.FPointerX = wl_fixed_to_int(x);
        face.FPointerY = wl_fixed_to_int(y);
        face.PointerMoved();
    }
    static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t code,
                       std::uint32_t state) {
        auto& face = *static_cast<TLayerFace*>(data);
        if (!face.FPointerIn)
            return;
        ui::TMouseButton button;
        ui::TShiftState flag;
        switch (code) {
        case BTN_LEFT:
            button = ui::TMouseButton::mbLeft, flag = ui::ssLeft;
            break;
        case BTN_RIGHT:
            button = ui::TMouseButton::mbRight, flag = ui::ssRight;
            break;
        case BTN_MIDDLE:
            button = ui::TMouseButton::mbMiddle, flag = ui::ssMiddle;
            break;
        // Other buttons are dropped before any state changes, so they neither ask for the keyboard
        // nor show in the shift state.
        default:
            return;
        }
        // The flags change before the handler runs: the shift state of a press includes the button
        // pressed, that of a release no longer does.
        const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
        if (down) {
            face.OfferKeyboard(true);
            face.FButtons |= flag;
        } else
            face.FButtons &= ~flag;
        // A drag lasts as long as the left button; releasing another button leaves it going.
        if (!face.LeftButtonDown())
            face.FFollowing = false;
        if (face.FEvents.Button)
            Guarded([&] {
                face.FEvents.Button(button, down, face.Shift(), face.FPointerX, face.FPointerY);
            });
    }
    // Sums up one frame's smooth scrolling; Frame reports it. Wayland counts downwards as positive
    // and the handler's wheel upwards, hence the subtraction: a value of 30 downwards gives -(30 *
    // 120 / 15) = -240, two notches down.
    static void Axis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
        auto& face = *static_cast<TLayerFace*>(data);
        if (face.FPointerIn && axis == WL_POINTER_AXIS_VERTICAL_SCROLL)
            face.FWheelEighths -= wl_fixed_to_int(value) * Notch / AxisUnitsANotch;
    }
    // Closes a group of pointer events that belong together. A wheel sends both a distance and its
    // notches for the same turn, so adding them up would count it twice: one notch down with a
    // distance of 15 gives -120, not -240.
    static void Frame(void* data, wl_pointer*) {
        auto& face = *static_cast<TLayerFace*>(data);
        // A wheel that tells its notches is taken by them, not by the distance it names.
        const int eighths = face.FDiscreteSeen ? -face.FDiscrete * Notch : face.FWheelEighths;
        // Cleared even when nothing is reported, so that one frame's turn does not leak into the
        // next.
        face.FDiscrete = 0;
        face.FDiscreteSeen = false;
        face.FWheelEighths = 0;
        if (eighths != 0 && face.FPointerIn && face.FEvents.Wheel)
            Guarded([&] { face.FEvents.Wheel(eighths); });
    }
    static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
    static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void AxisDiscrete(void* data, wl_pointer*, std::uint32_t axis, std::int32_t steps) {
        auto& face = *static_cast<TLayerFace*>(data);
        if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL)
            return;
        face.FDiscrete += steps;
        face.FDiscreteSeen = true;
    }
    // The last place is for an event of the seat's version 8; the seat is bound at 5 at most, so
    // it is not called.
    static constexpr wl_pointer_listener PointerListener{
        Enter, Leave, Motion, Button, Axis, Frame, AxisSource, AxisStop, AxisDiscrete, nullptr};

    // Moves the face during a drag by the pointer's own motion. Positions relative to the surface
    // would shift with each move of the surface itself and make the drag jitter. The first pair of
    // distances is the accelerated one, which matches the cursor on the screen; the second is left
    // unused.
    static void RelativeMotion(void* data, zwp_relative_pointer_v1*, std::uint32_t, std::uint32_t,
                               wl_fixed_t dx, wl_fixed_t dy, wl_fixed_t, wl_fixed_t) {
        auto& face = *static_cast<TLayerFace*>(data);
        if (!face.FFollowing || !face.LeftButtonDown())
            return;
        // The distances are summed as fractions from the drag's start and rounded only for the
        // place, so slow motion is not lost: three steps of 0.4 make 1.2 and move the face by 1,
        // where rounding each step would move it by 0.
        face.FDragX += wl_fixed_to_double(dx);
        face.FDragY += wl_fixed_to_double(dy);
        face.SetBounds(face.FDragLeft + int(std::lround(face.FDragX)),
                       face.FDragTop + int(std::lround(face.FDragY)), face.FWidth, face.FHeight);
    }
    static constexpr zwp_relative_pointer_v1_listener RelativeListener{RelativeMotion};

    static void Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                       std::uint32_t size) {
        auto& face = *static_cast<TLayerFace*>(data);
        // The descriptor is ours from the moment the event arrives, so it has to be closed on each
        // way out. Once mapped, the text stays readable without it.
        if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
            close(fd);
            return;
        }
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);
        if (text == MAP_FAILED)
            return;
        // The size told includes the text's closing zero, which strnlen leaves out; it also stops
        // at the size if there is no zero.
        xkb_keymap* keymap =
            xkb_keymap_new_from_buffer(face.FXkb, static_cast<const char*>(text),
                                       strnlen(static_cast<const char*>(text), size),
                                       XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        munmap(text, size);
        // A keymap that does not compile leaves the former one in use. The old state and keymap
        // are let go only once the new one is in hand; letting go of null, as at the first keymap,
        // does nothing.
        if (!keymap)
            return;
        xkb_state_unref(face.FKeyState);
        xkb_keymap_unref(face.FKeymap);
        face.FKeymap = keymap;
        face.FKeyState = xkb_state_new(keymap);
    }
    static void KeyEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
    static void KeyLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
    static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
                    std::uint32_t state) {
        auto& face = *static_cast<TLayerFace*>(data);
        // Releases are not reported, and before the first keymap there is nothing to translate a
        // press with.
        if (state != WL_KEYBOARD_KEY_STATE_PRESSED || !face.FKeyState || !face.FEvents.Key)
            return;
        // Virtual key codes: the function keys from 112, letters and digits as capitals.
        const xkb_keysym_t sym = xkb_state_key_get_one_sym(face.FKeyState, key + 8);
        // The compositor sends the kernel's key codes, and xkb's are 8 higher. The symbols are
        // then folded: F5 gives 112 + 4 = 116, and both c and C give 'C', so Shift and CapsLock do
        // not change a letter's code. A key outside these ranges stays 0 and is not reported.
        int code = 0;
        if (sym >= XKB_KEY_F1 && sym <= XKB_KEY_F24)
            code = ui::VK_F1 + int(sym - XKB_KEY_F1);
        else if (sym >= XKB_KEY_a && sym <= XKB_KEY_z)
            code = 'A' + int(sym - XKB_KEY_a);
        else if ((sym >= XKB_KEY_A && sym <= XKB_KEY_Z) || (sym >= XKB_KEY_0 && sym <= XKB_KEY_9))
            code = int(sym);
        if (code)
            Guarded([&] { face.FEvents.Key(code, face.Shift()); });
    }
    // The compositor works out the modifiers and sends them as masks; the state learns of them
    // here alone, as Key does not feed it the presses. Shift and the symbols in Key depend on it.
    static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
        auto& face = *static_cast<TLayerFace*>(data);
        if (face.FKeyState)
            xkb_state_update_mask(face.FKeyState, depressed, latched, locked, 0, 0, group);
    }
    static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
    static constexpr wl_keyboard_listener KeyboardListener{Keymap, KeyEnter,  KeyLeave,
                                                           Key,    Modifiers, RepeatInfo};

    static void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                               std::uint32_t, std::uint32_t) {
        auto& face = *static_cast<TLayerFace*>(data);
        // The size proposed is left aside, as the face keeps its own.
        if (layer == face.FLayer)
            face.Configured(serial);
    }
    static void LayerClosed(void* data, zwlr_layer_surface_v1* layer) {
        // The compositor took the face away, its output gone: a new one on the output it
        // chooses now.
        auto& face = *static_cast<TLayerFace*>(data);
        if (layer != face.FLayer)
            return;
        // FVisible stays as it was: DropSurface does not touch it, so a face that was shown comes
        // back, at the bounds it last had.
        face.DropSurface();
        if (face.FVisible)
            face.MakeSurface();
    }
    static constexpr zwlr_layer_surface_v1_listener LayerListener{LayerConfigure, LayerClosed};

    static void AreaConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                              std::uint32_t width, std::uint32_t height) {
        auto& face = *static_cast<TLayerFace*>(data);
        // Acknowledged, not committed: a commit would have the compositor arrange its layers,
        // and tell every surface again.
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        // The compositor may send the same size again; the owner hears only of a change.
        if (int(width) == face.FAreaWidth && int(height) == face.FAreaHeight)
            return;
        face.FAreaWidth = int(width);
        face.FAreaHeight = int(height);
        if (face.FEvents.AreaChange)
            Guarded(face.FEvents.AreaChange);
    }
    // Its output gone: asked again of the output the compositor chooses now.
    static void AreaClosed(void* data, zwlr_layer_surface_v1*) {
        static_cast<TLayerFace*>(data)->MakeAreaSurface();
    }
    static constexpr zwlr_layer_surface_v1_listener AreaListener{AreaConfigure, AreaClosed};

    static void SurfaceEnter(void* data, wl_surface*, wl_output* output) {
        auto& face = *static_cast<TLayerFace*>(data);
        // One entry for each output the face touches, so a face across two of them has both, and
        // Arrange takes the larger scale.
        face.FEntered.push_back(output);
        face.Arrange();
    }
    static void SurfaceLeave(void* data, wl_surface*, wl_output* output) {
        auto& face = *static_cast<TLayerFace*>(data);
        std::erase(face.FEntered, output);
        face.Arrange();
    }
    static constexpr wl_surface_listener SurfaceListener{SurfaceEnter, SurfaceLeave};

    // The compositor has finished reading a buffer. If a drawing was put off because both were in
    // use, it is made now, from FImage as it stands, so several commits made meanwhile become one
    // drawing.
    static void BufferRelease(void* data, wl_buffer* buffer) {
        auto& face = *static_cast<TLayerFace*>(data);
        for (TBuffer& known : face.FBuffers)
            if (known.Buffer == buffer)
                known.Busy = false;
        if (face.FDrawPending)
            face.Draw();
    }
    static constexpr wl_buffer_listener BufferListener{BufferRelease};

    // The compositor has handled the move sent before this callback was asked for, so pointer
    // positions from here on are relative to the new place. Until then FOrigin keeps the old one,
    // though FLeft and FTop have already changed.
    static void Placed(void* data, wl_callback* callback, std::uint32_t) {
        auto& face = *static_cast<TLayerFace*>(data);
        wl_callback_destroy(callback);
        if (callback != face.FPlaced)
            return;
        face.FPlaced = nullptr;
        face.FOrigin = face.FPlacing;
    }
    static constexpr wl_callback_listener PlacedListener{Placed};
};

// Tells whether the compositor has the layer shell, through a short connection that is closed
// again; no face is needed to ask. One round trip is enough, as the globals are all announced
// before its answer comes.
bool TLayerFace::Offered() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool offered = false;
    const wl_registry_listener listener{
        [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
            if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
                *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, std::uint32_t) {
        }};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}

// Null when there is no compositor to connect to, or when it lacks the layer shell, the compositor
// global or shared memory. The face owns the connection from its construction, so the second way
// out closes it through the destructor.
std::unique_ptr<TLayerFace> TLayerFace::Open(TEvents events) {
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<TLayerFace> face(new TLayerFace(display, std::move(events)));
    if (!face->FShell || !face->FCompositor || !face->FShm)
        return nullptr;
    return face;
}

TLayerFace::TLayerFace(wl_display* display, TEvents events)
    : FDisplay(display), FEvents(std::move(events)), FXkb(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
    FRegistry = wl_display_get_registry(FDisplay);
    wl_registry_add_listener(FRegistry, &TListeners::RegistryListener, this);
    // The globals, then what the seat and the outputs tell of themselves.
    wl_display_roundtrip(FDisplay);
    // The bindings made while the first round trip was dispatched are still queued; this one sends
    // them and waits for the scales and the seat's capabilities that they bring.
    wl_display_roundtrip(FDisplay);
    // Open checks the same three and gives up the face; the destructor copes with what has not
    // been made.
    if (!FShell || !FCompositor || !FShm)
        return;
    FCursorTheme = wl_cursor_theme_load(nullptr, 24, FShm);
    FCursorSurface = wl_compositor_create_surface(FCompositor);
    FNotifier =
        std::make_unique<QSocketNotifier>(wl_display_get_fd(FDisplay), QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { Read(); });
    // The round trip after it gives the first configure a chance to arrive, so that WorkArea can
    // answer early. AreaChange may therefore be called before Open has returned the face.
    MakeAreaSurface();
    wl_display_roundtrip(FDisplay);
}

// Makes the surface that measures the usable area, replacing a former one. The role object goes
// before its surface, as the protocol requires.
void TLayerFace::MakeAreaSurface() {
    if (FAreaLayer)
        zwlr_layer_surface_v1_destroy(FAreaLayer);
    if (FAreaSurface)
        wl_surface_destroy(FAreaSurface);
    // A surface anchored to every edge that leaves others' zones free is told its size, which is
    // the usable area's. It is never drawn, and takes no input.
    FAreaSurface = wl_compositor_create_surface(FCompositor);
    FAreaLayer = zwlr_layer_shell_v1_get_layer_surface(
        FShell, FAreaSurface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND, Namespace);
    zwlr_layer_surface_v1_add_listener(FAreaLayer, &TListeners::AreaListener, this);
    zwlr_layer_surface_v1_set_anchor(
        FAreaLayer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                        ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // An empty region, unlike none at all, which would mean the whole surface, lets clicks
    // through. The region is copied when set and can be destroyed at once.
    wl_region* none = wl_compositor_create_region(FCompositor);
    wl_surface_set_input_region(FAreaSurface, none);
    wl_region_destroy(none);
    // Committed without a buffer: this is what makes the compositor answer with a configure, which
    // AreaConfigure takes.
    wl_surface_commit(FAreaSurface);
    Flush();
}

TLayerFace::~TLayerFace() {
    // First of all, so that Qt no longer calls Read on a connection being taken apart. The
    // connection itself is closed last, because destroying the objects still uses it.
    FNotifier.reset();
    DropSurface();
    DropBuffers();
    if (FAreaLayer)
        zwlr_layer_surface_v1_destroy(FAreaLayer);
    if (FAreaSurface)
        wl_surface_destroy(FAreaSurface);
    if (FCursorSurface)
        wl_surface_destroy(FCursorSurface);
    if (FCursorTheme)
        wl_cursor_theme_destroy(FCursorTheme);
    xkb_state_unref(FKeyState);
    xkb_keymap_unref(FKeymap);
    xkb_context_unref(FXkb);
    // The compositor forgets them with the connection; the library's side is freed here.
    for (wl_proxy* proxy :
         {reinterpret_cast<wl_proxy*>(FRelative), reinterpret_cast<wl_proxy*>(FPointer),
          reinterpret_cast<wl_proxy*>(FKeyboard), reinterpret_cast<wl_proxy*>(FRelativeManager),
          reinterpret_cast<wl_proxy*>(FSeat), reinterpret_cast<wl_proxy*>(FShell),
          reinterpret_cast<wl_proxy*>(FShm), reinterpret_cast<wl_proxy*>(FCompositor),
          reinterpret_cast<wl_proxy*>(FRegistry)})
        if (proxy)
            wl_proxy_destroy(proxy);
    for (const auto& [output, scale] : FOutputs)
        wl_output_destroy(output);
    wl_display_disconnect(FDisplay);
}

// Nothing until the compositor has told a size. It tells no position, so the area starts at 0, 0,
// the same origin that the margins in SetBounds count from.
std::optional<gdi::TRect> TLayerFace::WorkArea() const {
    if (FAreaWidth <= 0 || FAreaHeight <= 0)
        return std::nullopt;
    return gdi::TRect{0, 0, FAreaWidth, FAreaHeight};
}

// Moves and sizes the face. Without a layer surface it only keeps the numbers, and MakeSurface
// calls it again to send them.
void TLayerFace::SetBounds(int left, int top, int width, int height) {
    const bool resized = width != FWidth || height != FHeight;
    FLeft = left, FTop = top, FWidth = width, FHeight = height;
    if (resized) {
        // The image must have its new size before SetShape, which walks the image and the mask
        // with one index. A new size empties the picture, so it has to be filled with Copy and
        // shown with Commit again.
        FImage.assign(std::size_t(width) * height, 0);
        SetShape(FShape);
        DropBuffers();
    }
    if (FLayer) {
        // Anchored to the top left corner, the face is placed by its top and left margins; the
        // order is top, right, bottom, left. Size and margins take effect with the commit.
        zwlr_layer_surface_v1_set_size(FLayer, width, height);
        zwlr_layer_surface_v1_set_margin(FLayer, top, 0, 0, left);
        wl_surface_commit(FSurface);
        // Events sent after this commit are relative to the new place.
        if (FPlaced)
            wl_callback_destroy(FPlaced);
        // Only the latest move's callback is kept. The place it stands for is noted beside it, for
        // Placed to make it the origin.
        FPlacing = {left, top, left + width, top + height};
        FPlaced = wl_display_sync(FDisplay);
        wl_callback_add_listener(FPlaced, &TListeners::PlacedListener, this);
        Flush();
    }
}

// Keeps the shape as one flag a pixel, for Copy, and as the surface's input region, so that clicks
// outside it reach what lies below.
void TLayerFace::SetShape(const gdi::TRegion& shape) {
    FShape = shape;
    FInside.assign(std::size_t(FWidth) * FHeight, 0);
    for (const gdi::TRect& r : FShape.Rects()) {
        // Cut to the face, so that the indices stay within the mask. In a face 10 wide, a
        // rectangle from 3 to 7 sets 23 to 26 in row 2.
        const gdi::TRect part = gdi::Intersect(r, {0, 0, FWidth, FHeight});
        for (int y = part.Top; y < part.Bottom; ++y)
            std::fill_n(FInside.begin() + std::size_t(y) * FWidth + part.Left, part.Width(), 1);
    }
    // What was drawn outside the new shape goes transparent; what comes inside is drawn next.
    for (std::size_t i = 0; i < FImage.size(); ++i)
        if (!FInside[i])
            FImage[i] = 0;
    // Without a surface the mask alone is brought up to date; MakeSurface calls here again for the
    // input region.
    if (!FSurface)
        return;
    wl_region* region = wl_compositor_create_region(FCompositor);
    for (const gdi::TRect& r : FShape.Rects())
        wl_region_add(region, r.Left, r.Top, r.Width(), r.Height());
    // Takes effect with the surface's next commit, which SetBounds or Draw makes; none is made
    // here.
    wl_surface_set_input_region(FSurface, region);
    wl_region_destroy(region);
}

void TLayerFace::Show() {
    if (FVisible)
        return;
    FVisible = true;
    MakeSurface();
}

// The picture and the buffers are kept, so Show can bring the face back without the owner drawing
// it again.
void TLayerFace::Hide() {
    if (!FVisible)
        return;
    FVisible = false;
    DropSurface();
    Flush();
}

// Makes the face's surface and asks for its first configure; the picture follows from Configured.
void TLayerFace::MakeSurface() {
    FSurface = wl_compositor_create_surface(FCompositor);
    wl_surface_add_listener(FSurface, &TListeners::SurfaceListener, this);
    FLayer = zwlr_layer_shell_v1_get_layer_surface(FShell, FSurface, nullptr,
                                                   ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, Namespace);
    zwlr_layer_surface_v1_add_listener(FLayer, &TListeners::LayerListener, this);
    zwlr_layer_surface_v1_set_anchor(FLayer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                 ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    // It takes no room from windows.
    zwlr_layer_surface_v1_set_exclusive_zone(FLayer, 0);
    SetShape(FShape);
    // Set before the commit in SetBounds. That first commit must carry no buffer: attaching one
    // before the configure is acknowledged is a protocol error, and Draw holds back while this is
    // false.
    FConfigured = false;
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

// Takes the surface away along with all that was true of it alone. The callback goes too, or it
// would later set the origin for a surface that is gone.
void TLayerFace::DropSurface() {
    if (FPlaced) {
        wl_callback_destroy(FPlaced);
        FPlaced = nullptr;
    }
    // The role object before its surface, as in MakeAreaSurface.
    if (FLayer)
        zwlr_layer_surface_v1_destroy(FLayer);
    if (FSurface)
        wl_surface_destroy(FSurface);
    FLayer = nullptr;
    FSurface = nullptr;
    FConfigured = false;
    FKeyboardOffered = false;
    FEntered.clear();
    FPointerIn = false;
    FButtons = 0;
    FFollowing = false;
    // The compositor lets go of a destroyed surface's buffers without saying so.
    for (TBuffer& buffer : FBuffers)
        buffer.Busy = false;
}

void TLayerFace::Configured(std::uint32_t serial) {
    // The size is the face's own; the first configure is the one it waits for to be shown.
    zwlr_layer_surface_v1_ack_configure(FLayer, serial);
    // A new surface has no content, so the first configure draws even if nothing was committed
    // since; later ones draw only what is still pending.
    if (!FConfigured)
        FDrawPending = true;
    FConfigured = true;
    if (FDrawPending)
        Draw();
}

// Called when the face enters or leaves an output and when an output has told its news. On one
// output of scale 1 and one of scale 2 it gives 2; on none yet, 1.
void TLayerFace::Arrange() {
    // The scale of the outputs the face is on: the largest, so that it is sharp on each.
    int scale = 1;
    for (wl_output* output : FEntered)
        for (const auto& [known, known_scale] : FOutputs)
            if (known == output)
                scale = std::max(scale, known_scale);
    // Buffers are made for one scale, so they go before it changes, and Draw makes new ones.
    // Before the first configure nothing is drawn; Configured will do it.
    if (scale != FBufferScale) {
        DropBuffers();
        FBufferScale = scale;
        if (FConfigured)
            Draw();
    }
}

// Makes two buffers in one piece of shared memory, so that one can be drawn while the compositor
// reads the other. A face of 100 by 50 at scale 2 needs 200 * 100 * 4 = 80000 bytes for each:
// 160000 in all, the second starting at 80000.
void TLayerFace::MakeBuffers() {
    const int width = FWidth * FBufferScale, height = FHeight * FBufferScale;
    const std::size_t one = std::size_t(width) * height * 4;
    FMemorySize = one * 2;
    const int fd = memfd_create("kestrelwave-face", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(FMemorySize)) < 0) {
        if (fd >= 0)
            close(fd);
        throw std::runtime_error("The face's picture has no memory to be drawn in");
    }
    FMemory = mmap(nullptr, FMemorySize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (FMemory == MAP_FAILED) {
        // Back to null, because DropBuffers unmaps whatever is not null.
        FMemory = nullptr;
        close(fd);
        throw std::runtime_error("The face's picture has no memory to be drawn in");
    }
    wl_shm_pool* pool = wl_shm_create_pool(FShm, fd, int(FMemorySize));
    // The pool and the mapping hold the memory by now, so the descriptor is no longer needed. The
    // pool can likewise go below, as its buffers keep what they use.
    close(fd);
    for (int i = 0; i < 2; ++i) {
        TBuffer buffer;
        buffer.Pixels = reinterpret_cast<std::uint32_t*>(static_cast<char*>(FMemory) + one * i);
        buffer.Buffer = wl_shm_pool_create_buffer(pool, int(one * i), width, height, width * 4,
                                                  WL_SHM_FORMAT_ARGB8888);
        wl_buffer_add_listener(buffer.Buffer, &TListeners::BufferListener, this);
        FBuffers.push_back(buffer);
    }
    wl_shm_pool_destroy(pool);
}

// Leaves FBuffers empty, which is the sign for Draw to make them anew at the current size and
// scale.
void TLayerFace::DropBuffers() {
    for (TBuffer& buffer : FBuffers)
        wl_buffer_destroy(buffer.Buffer);
    FBuffers.clear();
    if (FMemory)
        munmap(FMemory, FMemorySize);
    FMemory = nullptr;
}

// Takes a part of the bitmap into FImage at the same coordinates, cut to both. Nothing shows until
// Commit, so several parts can be copied first. The bitmap's rows are read as 32 bits a pixel, and
// pixels outside the shape become transparent whatever the bitmap holds there.
void TLayerFace::Copy(const gdi::TRect& rect, const gdi::TBitmap24& source) {
    const gdi::TRect part =
        gdi::Intersect(gdi::Intersect(rect, source.Bounds()), {0, 0, FWidth, FHeight});
    for (int y = part.Top; y < part.Bottom; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(source.ScanLine(y));
        const std::size_t row = std::size_t(y) * FWidth;
        for (int x = part.Left; x < part.Right; ++x)
            FImage[row + x] = FInside[row + x] ? from[x] | Opaque : 0;
    }
}

// Before the first configure this only leaves the mark, and Configured draws.
void TLayerFace::Commit() {
    FDrawPending = true;
    if (FConfigured)
        Draw();
}

// Sends the whole of FImage, enlarged to the buffer's scale, in a buffer the compositor is not
// reading.
void TLayerFace::Draw() {
    if (!FConfigured || FWidth <= 0 || FHeight <= 0)
        return;
    if (FBuffers.empty())
        MakeBuffers();
    const auto free = std::find_if(FBuffers.begin(), FBuffers.end(),
                                   [](const TBuffer& buffer) { return !buffer.Busy; });
    // Both still read by the compositor: drawn when one comes back.
    FDrawPending = true;
    if (free == FBuffers.end())
        return;
    FDrawPending = false;
    const int scale = FBufferScale, width = FWidth * scale;
    // Each image row fills as many buffer rows as the scale: at scale 2 and a width of 100, row 3
    // goes to buffer rows 6 and 7, which start at pixels 1200 and 1400.
    for (int y = 0; y < FHeight; ++y) {
        const auto* from = reinterpret_cast<const std::uint8_t*>(FImage.data() + y * FWidth);
        for (int row = 0; row < scale; ++row)
            ScaleRow(from, FWidth, scale, free->Pixels + std::size_t(y * scale + row) * width);
    }
    // Not to be written again until BufferRelease, or the compositor could show a half-drawn
    // picture.
    free->Busy = true;
    // Tells the compositor that the buffer is larger than the surface by this factor. The damage
    // below is in the surface's own units, so it is not scaled.
    wl_surface_set_buffer_scale(FSurface, scale);
    wl_surface_attach(FSurface, free->Buffer, 0, 0);
    wl_surface_damage(FSurface, 0, 0, FWidth, FHeight);
    wl_surface_commit(FSurface);
    Flush();
}

void TLayerFace::OfferKeyboard(bool offered) {
    // Asked for from a click on the face until the pointer leaves it: a compositor may hand the
    // keyboard to any surface that wants it whenever it arranges its layers (sway 1.7 does),
    // which would take it from the user's window while the face stood by.
    if (!FLayer || FShellVersion < 4 || offered == FKeyboardOffered)
        return;
    FKeyboardOffered = offered;
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        FLayer, offered ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
                        : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    // The wish for the keyboard is part of the surface's pending state and counts only once
    // committed. No buffer is attached, so the picture stays.
    wl_surface_commit(FSurface);
    Flush();
}

// Uses the first image of the theme's arrow. Without a theme or that cursor, the cursor is left
// alone. The image's buffer belongs to the theme and is not destroyed here.
void TLayerFace::SetCursor(wl_pointer* pointer, std::uint32_t serial) {
    wl_cursor* cursor =
        FCursorTheme ? wl_cursor_theme_get_cursor(FCursorTheme, "left_ptr") : nullptr;
    if (!cursor || cursor->image_count == 0)
        return;
    wl_cursor_image* image = cursor->images[0];
    wl_surface_attach(FCursorSurface, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage(FCursorSurface, 0, 0, int(image->width), int(image->height));
    wl_surface_commit(FCursorSurface);
    wl_pointer_set_cursor(pointer, serial, FCursorSurface, int(image->hotspot_x),
                          int(image->hotspot_y));
}

// Starts a drag from the present place; it ends when the left button is up, the pointer leaves or
// the surface goes. FFollowX and FFollowY are the grip, measured from where the face is now, even
// if the compositor still reports positions from the old place: pointer at 30, origin 200, face at
// 210 gives 20.
void TLayerFace::FollowPointer() {
    FFollowing = true;
    FFollowX = FPointerX + FOrigin.Left - FLeft;
    FFollowY = FPointerY + FOrigin.Top - FTop;
    FDragLeft = FLeft, FDragTop = FTop;
    FDragX = FDragY = 0;
}

// Reports each entry and motion to the owner. With a relative pointer the drag is left to
// RelativeMotion; moving here as well would apply the same motion twice.
void TLayerFace::PointerMoved() {
    // Without the pointer's own motion, the events' positions are taken as relative to where
    // the surface is now.
    if (FFollowing && !FRelative && LeftButtonDown())
        SetBounds(PointerX() - FFollowX, PointerY() - FFollowY, FWidth, FHeight);
    // The positions are relative to the surface, as the compositor told them.
    if (FEvents.Move)
        Guarded([&] { FEvents.Move(Shift(), FPointerX, FPointerY); });
}

ui::TShiftState TLayerFace::Shift() const {
    ui::TShiftState shift = FButtons;
    if (FKeyState) {
        const auto active = [this](const char* name) {
            // The answer is negative for a modifier the keymap does not have, so it is compared
            // with 0 rather than taken as a truth value.
            return xkb_state_mod_name_is_active(FKeyState, name, XKB_STATE_MODS_EFFECTIVE) > 0;
        };
        if (active(XKB_MOD_NAME_SHIFT))
            shift |= ui::ssShift;
        if (active(XKB_MOD_NAME_ALT))
            shift |= ui::ssAlt;
        if (active(XKB_MOD_NAME_CTRL))
            shift |= ui::ssCtrl;
    }
    return shift;
}

// Called by Qt when the connection has something to read. Reading may begin only when no events
// wait in the queue, so those are dispatched first, until the library agrees.
void TLayerFace::Read() {
    while (wl_display_prepare_read(FDisplay) != 0)
        wl_display_dispatch_pending(FDisplay);
    if (wl_display_read_events(FDisplay) < 0 || wl_display_dispatch_pending(FDisplay) < 0) {
        // The compositor has gone; Qt's own connection ends the program with it.
        FNotifier->setEnabled(false);
        return;
    }
    // The handlers just run have queued requests, such as acknowledgements, that would otherwise
    // wait in the library's buffer.
    Flush();
}

// Requests are only queued by the calls that make them. Those made outside Read, on a call from
// the owner, have to be sent this way, or the compositor might not see them until the next event.
void TLayerFace::Flush() {
    wl_display_flush(FDisplay);
}

} // namespace qtui
