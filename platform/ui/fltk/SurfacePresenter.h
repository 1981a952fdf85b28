#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "platform/graphics/Rect.h"

class TBitmap;

// Puts rectangles of a form's 32-bit surface into its window at the same
// place. With MIT-SHM the rows go into one shared image of the form's, grown
// when the form grows, and the server reads them from there; where the
// extension is missing, refused (a remote display) or switched off, XPutImage
// sends the surface's own rows over the connection. The surface's pixels
// (0x00RRGGBB words) are the layout of a 24-bit true-colour visual, so
// neither path converts a pixel.
class SurfacePresenter {
public:
    SurfacePresenter(Display* display, Window window, Visual* visual, int depth, bool allowSharedMemory);
    ~SurfacePresenter();
    SurfacePresenter(const SurfacePresenter&) = delete;
    SurfacePresenter& operator=(const SurfacePresenter&) = delete;

    // Queues Rect (clipped to the surface) for the window; with a Region,
    // only what lies inside it reaches the window.
    void Put(const TBitmap& surface, const TRect& rect, Region region = nullptr);
    // Waits until the server has read every queued shared image, so the next
    // Put may write into it again. One round trip for a whole burst of Puts.
    void Finish();

    bool UsesSharedMemory() const { return shared_ != nullptr; }

    // Whether a visual takes the surface's pixels as they are.
    static bool VisualFits(const Visual* visual, int depth);

private:
    bool EnsureSharedImage(int width, int height);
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
    bool pending_ = false;
    XImage direct_{};
};
