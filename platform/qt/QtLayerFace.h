// The face as a surface of the applet's own on the compositor's overlay layer, where the
// compositor offers the wlroots layer shell: it stands where the user put it, above every window,
// as a window that stays on top does on X. It has a connection of its own, watched from Qt's loop,
// and is drawn from the face's image through shared memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QSocketNotifier>

#include "platform/gdi/Bitmap24.h"
#include "platform/gdi/Region.h"
#include "platform/ui/MainWindow.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_pointer;
struct wl_keyboard;
struct wl_surface;
struct wl_buffer;
struct wl_output;
struct wl_callback;
struct wl_cursor_theme;
struct zwp_relative_pointer_manager_v1;
struct zwp_relative_pointer_v1;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace qtui {

class TLayerFace {
public:
    // What the pointer and the keys do on the face, in the face's own coordinates.
    struct TEvents {
        std::function<void(ui::TMouseButton button, bool down, ui::TShiftState shift, int x, int y)>
            Button;
        std::function<void(ui::TShiftState shift, int x, int y)> Move;
        std::function<void()> Leave;
        // A turn in eighths of a degree, up positive.
        std::function<void(int eighths)> Wheel;
        std::function<void(int key, ui::TShiftState shift)> Key;
        // The usable area has a new size: a panel came or went, the output changed.
        std::function<void()> AreaChange;
    };

    // Whether the Wayland compositor, if there is one, offers the layer shell.
    static bool Offered();
    // Null where there is no Wayland compositor or it offers no layer shell.
    static std::unique_ptr<TLayerFace> Open(TEvents events);
    ~TLayerFace();
    TLayerFace(const TLayerFace&) = delete;
    TLayerFace& operator=(const TLayerFace&) = delete;

    // The place is the distance from the top left of the output's usable area.
    void SetBounds(int left, int top, int width, int height);
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    // What takes the pointer; outside it the face is transparent.
    void SetShape(const gdi::TRegion& shape);
    void Show();
    void Hide();
    bool Visible() const { return FVisible; }
    // The usable area of the output the face is on, once the compositor has told it.
    std::optional<gdi::TRect> WorkArea() const;

    // Copies `rect` of `source` to the same place of the face; Commit shows what was copied.
    void Copy(const gdi::TRect& rect, const gdi::TBitmap24& source);
    void Commit();

    // Moves the face with the pointer until the primary button is released.
    void FollowPointer();
    bool LeftButtonDown() const { return FButtons & ui::ssLeft; }
    // Where the pointer is on the output's usable area, as the last event told it.
    int PointerX() const { return FPointerX + FOrigin.Left; }
    int PointerY() const { return FPointerY + FOrigin.Top; }

    struct TListeners;

private:
    explicit TLayerFace(wl_display* display, TEvents events);
    void MakeSurface();
    void MakeAreaSurface();
    void DropSurface();
    void Configured(std::uint32_t serial);
    void Arrange();
    void Draw();
    void MakeBuffers();
    void DropBuffers();
    void SetCursor(wl_pointer* pointer, std::uint32_t serial);
    void OfferKeyboard(bool offered);
    void PointerMoved();
    void Read();
    void Flush();
    ui::TShiftState Shift() const;

    wl_display* FDisplay;
    TEvents FEvents;
    std::unique_ptr<QSocketNotifier> FNotifier;
    wl_registry* FRegistry = nullptr;
    wl_compositor* FCompositor = nullptr;
    wl_shm* FShm = nullptr;
    wl_seat* FSeat = nullptr;
    zwlr_layer_shell_v1* FShell = nullptr;
    std::uint32_t FShellVersion = 0;
    wl_pointer* FPointer = nullptr;
    zwp_relative_pointer_manager_v1* FRelativeManager = nullptr;
    zwp_relative_pointer_v1* FRelative = nullptr;
    wl_keyboard* FKeyboard = nullptr;
    wl_cursor_theme* FCursorTheme = nullptr;
    wl_surface* FCursorSurface = nullptr;
    std::vector<std::pair<wl_output*, int>> FOutputs; // each with its scale

    // The face's surface, while it is shown.
    wl_surface* FSurface = nullptr;
    zwlr_layer_surface_v1* FLayer = nullptr;
    bool FConfigured = false;
    bool FKeyboardOffered = false;
    std::vector<wl_output*> FEntered;
    // The surface that tells the usable area of the output: never drawn.
    wl_surface* FAreaSurface = nullptr;
    zwlr_layer_surface_v1* FAreaLayer = nullptr;
    int FAreaWidth = 0, FAreaHeight = 0;

    struct TBuffer {
        wl_buffer* Buffer = nullptr;
        std::uint32_t* Pixels = nullptr;
        bool Busy = false;
    };
    std::vector<TBuffer> FBuffers;
    void* FMemory = nullptr;
    std::size_t FMemorySize = 0;
    int FBufferScale = 1; // of the buffers made

    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = false;
    gdi::TRegion FShape;
    std::vector<std::uint8_t> FInside; // of the shape, a byte each pixel
    std::vector<std::uint32_t> FImage; // the face, premultiplied, transparent outside the shape
    bool FDrawPending = false;

    // Pointer events are relative to where the compositor had the face when it sent them: the
    // place last committed counts once the compositor has answered the commit's sync.
    gdi::TRect FOrigin{};
    wl_callback* FPlaced = nullptr;
    gdi::TRect FPlacing{};
    bool FPointerIn = false;
    int FPointerX = 0, FPointerY = 0;
    ui::TShiftState FButtons = 0;
    // A face dragged follows the pointer's own motion where the compositor tells it: what
    // position a surface's pointer events are relative to while a button is held is the
    // compositor's choice (sway's is where the surface was at the press).
    bool FFollowing = false;
    int FFollowX = 0, FFollowY = 0; // the pointer's offset from the face's corner
    int FDragLeft = 0, FDragTop = 0;
    double FDragX = 0, FDragY = 0; // moved since the press
    int FDiscrete = 0;             // wheel notches of the frame so far
    bool FDiscreteSeen = false;
    int FWheelEighths = 0;

    xkb_context* FXkb = nullptr;
    xkb_keymap* FKeymap = nullptr;
    xkb_state* FKeyState = nullptr;

    friend struct TListeners;
};

} // namespace qtui
