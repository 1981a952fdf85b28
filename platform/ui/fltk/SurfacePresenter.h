#pragma once

#include <cstddef>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "platform/graphics/Rect.h"

class TBitmap;

// Puts rectangles of a form's 32-bit surface into its window at the same
// place. With MIT-SHM the rows go into a shared pool of fixed size (1 MB),
// packed one rectangle after another, and the server reads them from there;
// a rectangle larger than the pool goes in bands of rows, and a full pool
// waits for the server before it is used again. So the shared memory does
// not grow with the screen, and a move of the logo touches only its own
// bytes. Where the extension is missing, refused (a remote display) or
// switched off, XPutImage sends the surface's own rows over the connection.
// The surface's pixels (0x00RRGGBB words) are the layout of a 24-bit
// true-colour visual, so neither path converts a pixel.
class SurfacePresenter {
public:
    SurfacePresenter(Display* display, Window window, Visual* visual, int depth, bool allowSharedMemory);
    ~SurfacePresenter();
    SurfacePresenter(const SurfacePresenter&) = delete;
    SurfacePresenter& operator=(const SurfacePresenter&) = delete;

    // Queues Rect (clipped to the surface) for the window; with a Region,
    // only what lies inside it reaches the window.
    void Put(const TBitmap& surface, const TRect& rect, Region region = nullptr);
    // Sends what is queued. It does not wait for the server: the next Puts
    // go on behind the last one in the pool, and only a full pool waits (one
    // round trip in many bursts).
    void Finish();

    bool UsesSharedMemory() const { return shared_ != nullptr; }

    // Whether a visual takes the surface's pixels as they are.
    static bool VisualFits(const Visual* visual, int depth);

private:
    bool EnsureSharedImage();
    void ReleaseSharedImage();
    void PutShared(const TBitmap& surface, const TRect& r);
    void PutDirect(const TBitmap& surface, const TRect& r);

    Display* display_;
    Window window_;
    Visual* visual_;
    int depth_;
    GC gc_;
    bool sharedAllowed_;
    XImage* shared_ = nullptr;
    XShmSegmentInfo segment_{};
    // Bytes of the pool that hold rows the server may not have read yet.
    std::size_t poolUsed_ = 0;
    XImage direct_{};
};
