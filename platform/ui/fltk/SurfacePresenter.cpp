/*
 * Copies rectangles of a 32-bit bitmap into an X window, either through one MIT-SHM image that is
 * grown and reused or through an XImage header laid over the bitmap's own rows. Put clips the
 * rectangle to the surface, sets an optional clip region on the graphics context, picks a path and
 * clears the clip again. A shared put sets pending_, which Finish turns into an XSync; otherwise
 * Finish only flushes. Any failure while building the shared image clears sharedAllowed_, so later
 * Puts go the direct way.
 */
#include "platform/ui/fltk/SurfacePresenter.h"

#include <bit>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/graphics/Bitmap.h"
#include "platform/ui/fltk/X11ErrorTrap.h"

// Shared memory starts allowed only when the caller allows it and the server reports the
// extension.
SurfacePresenter::SurfacePresenter(Display* display, Window window, Visual* visual, int depth, bool allowSharedMemory)
    : display_(display), window_(window), visual_(visual), depth_(depth),
      sharedAllowed_(allowSharedMemory && XShmQueryExtension(display))
{
    // With graphics exposures off, drawing through this context produces no GraphicsExpose or
    // NoExpose events.
    XGCValues values{};
    values.graphics_exposures = False;
    gc_ = XCreateGC(display_, window_, GCGraphicsExposures, &values);
}

SurfacePresenter::~SurfacePresenter()
{
    ReleaseSharedImage();
    XFreeGC(display_, gc_);
}

bool SurfacePresenter::VisualFits(const Visual* visual, int depth)
{
    return visual && (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
           visual->blue_mask == 0xFF;
}

void SurfacePresenter::Put(const TBitmap& surface, const TRect& rect, Region region)
{
    TRect r;
    // Example: a rect from (-10,-10) to (50,50) on a 40x30 surface becomes (0,0)-(40,30); a rect
    // wholly outside, or an empty surface, does nothing.
    if (surface.Empty() || !IntersectRect(r, rect, Rect(0, 0, surface.Width(), surface.Height())))
        return;
    if (region)
        XSetRegion(display_, gc_, region);
    // When EnsureSharedImage fails it clears sharedAllowed_, and this same call falls through to
    // PutDirect.
    if (sharedAllowed_ && EnsureSharedImage(surface.Width(), surface.Height()))
        PutShared(surface, r);
    else
        PutDirect(surface, r);
    // The clip is reset so that later Puts without a region reach the whole window.
    if (region)
        XSetClipMask(display_, gc_, None);
}

void SurfacePresenter::Finish()
{
    // XSync waits until the server has processed every queued XShmPutImage and so has read the
    // shared rows; without one, a flush is enough.
    if (pending_)
        XSync(display_, False);
    else
        XFlush(display_);
    pending_ = false;
}

bool SurfacePresenter::EnsureSharedImage(int width, int height)
{
    // The image only grows. Example: an 800x600 image and a 640x700 surface give a new 800x700
    // image.
    if (shared_ && shared_->width >= width && shared_->height >= height)
        return true;
    const int w = shared_ ? std::max(width, shared_->width) : width;
    const int h = shared_ ? std::max(height, shared_->height) : height;
    ReleaseSharedImage();

    XImage* image = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                                    static_cast<unsigned>(w), static_cast<unsigned>(h));
    // PutShared copies four bytes per pixel, so any other pixel size is refused.
    if (!image || image->bits_per_pixel != 32) {
        if (image)
            XDestroyImage(image);
        sharedAllowed_ = false;
        return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(h);
    segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
        XDestroyImage(image);
        sharedAllowed_ = false;
        return false;
    }
    void* address = shmat(segment_.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        sharedAllowed_ = false;
        return false;
    }
    segment_.shmaddr = image->data = static_cast<char*>(address);
    // The server only reads the segment.
    segment_.readOnly = True;
    bool refused;
    {
        X11ErrorTrap trap(display_);
        // A refused attach arrives as an X error; Failed syncs, so the trap has it by now.
        refused = !XShmAttach(display_, &segment_) || trap.Failed();
    }
    // Marked for removal now, so the segment goes with the last process
    // attached, however this one ends.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (refused) {
        // Data is cleared before XDestroyImage so Xlib does not free memory that shmdt releases.
        shmdt(segment_.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        sharedAllowed_ = false;
        return false;
    }
    shared_ = image;
    return true;
}

void SurfacePresenter::ReleaseSharedImage()
{
    if (!shared_)
        return;
    XShmDetach(display_, &segment_);
    // The sync makes the server let go of the segment before this process detaches it.
    XSync(display_, False);
    shmdt(segment_.shmaddr);
    shared_->data = nullptr;
    XDestroyImage(shared_);
    shared_ = nullptr;
    pending_ = false;
}

void SurfacePresenter::PutShared(const TBitmap& surface, const TRect& r)
{
    const auto width = static_cast<std::size_t>(r.Width());
    for (int y = r.Top; y < r.Bottom; ++y) {
        // The row and column offsets in the image match the surface's, since the image is at least
        // as large.
        char* row = shared_->data + static_cast<std::ptrdiff_t>(y) * shared_->bytes_per_line;
        std::memcpy(row + static_cast<std::ptrdiff_t>(r.Left) * 4, surface.ScanLine32(y) + r.Left, width * 4);
    }
    // With no completion event requested, Finish's XSync is how the end of the read is known.
    XShmPutImage(display_, window_, gc_, shared_, r.Left, r.Top, r.Left, r.Top, static_cast<unsigned>(r.Width()),
                 static_cast<unsigned>(r.Height()), False);
    pending_ = true;
}

void SurfacePresenter::PutDirect(const TBitmap& surface, const TRect& r)
{
    // An image header over the surface's own rows; XInitImage allocates
    // nothing, so this stays cheap on every present.
    direct_ = XImage{};
    direct_.width = surface.Width();
    direct_.height = surface.Height();
    direct_.format = ZPixmap;
    direct_.data = const_cast<char*>(reinterpret_cast<const char*>(surface.ScanLine32(0)));
    // The pixels are 32-bit words in memory, so the byte order is the machine's.
    direct_.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    direct_.bitmap_unit = 32;
    direct_.bitmap_bit_order = direct_.byte_order;
    direct_.bitmap_pad = 32;
    direct_.depth = depth_;
    direct_.bytes_per_line = static_cast<int>(surface.Stride());
    direct_.bits_per_pixel = 32;
    direct_.red_mask = 0xFF0000;
    direct_.green_mask = 0xFF00;
    direct_.blue_mask = 0xFF;
    XInitImage(&direct_);
    XPutImage(display_, window_, gc_, &direct_, r.Left, r.Top, r.Left, r.Top, static_cast<unsigned>(r.Width()),
              static_cast<unsigned>(r.Height()));
}
