#include "platform/ui/fltk/SurfacePresenter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/graphics/Bitmap.h"
#include "platform/ui/fltk/X11ErrorTrap.h"

namespace {
// The shared pool: a move of the logo (about 100 KB) several times over, so
// that a burst of presents rarely waits; a full repaint of a large screen
// goes in a few bands.
constexpr std::size_t PoolBytes = std::size_t{1} << 20;
constexpr unsigned PoolImageWidth = 256;
} // namespace

SurfacePresenter::SurfacePresenter(Display* display, Window window, Visual* visual, int depth, bool allowSharedMemory)
    : display_(display), window_(window), visual_(visual), depth_(depth),
      sharedAllowed_(allowSharedMemory && XShmQueryExtension(display))
{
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
    if (surface.Empty() || !IntersectRect(r, rect, Rect(0, 0, surface.Width(), surface.Height())))
        return;
    if (region)
        XSetRegion(display_, gc_, region);
    if (sharedAllowed_ && static_cast<std::size_t>(r.Width()) * 4 <= PoolBytes && EnsureSharedImage())
        PutShared(surface, r);
    else
        PutDirect(surface, r);
    if (region)
        XSetClipMask(display_, gc_, None);
}

void SurfacePresenter::Finish()
{
    XFlush(display_);
}

bool SurfacePresenter::EnsureSharedImage()
{
    if (shared_)
        return true;
    // The image only lends its format to each put, which describes its own
    // rectangle inside the pool; its size is the pool's.
    const unsigned w = PoolImageWidth;
    const unsigned h = static_cast<unsigned>(PoolBytes / (PoolImageWidth * 4));

    XImage* image = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_, w, h);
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
    segment_.readOnly = True;
    bool refused;
    {
        X11ErrorTrap trap(display_);
        refused = !XShmAttach(display_, &segment_) || trap.Failed();
    }
    // Marked for removal now, so the segment goes with the last process
    // attached, however this one ends.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (refused) {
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
    XSync(display_, False);
    shmdt(segment_.shmaddr);
    shared_->data = nullptr;
    XDestroyImage(shared_);
    shared_ = nullptr;
    poolUsed_ = 0;
}

void SurfacePresenter::PutShared(const TBitmap& surface, const TRect& r)
{
    const auto width = static_cast<std::size_t>(r.Width());
    const std::size_t rowBytes = width * 4;
    const int bandRows = static_cast<int>(std::min<std::size_t>(PoolBytes / rowBytes, static_cast<std::size_t>(r.Height())));
    for (int top = r.Top; top < r.Bottom; top += bandRows) {
        const int rows = std::min(bandRows, r.Bottom - top);
        const std::size_t bytes = rowBytes * static_cast<std::size_t>(rows);
        if (poolUsed_ + bytes > PoolBytes) {
            // The server may still read what is there.
            XSync(display_, False);
            poolUsed_ = 0;
        }
        char* pixels = shared_->data + poolUsed_;
        for (int y = 0; y < rows; ++y)
            std::memcpy(pixels + static_cast<std::size_t>(y) * rowBytes, surface.ScanLine32(top + y) + r.Left, rowBytes);
        // XShmPutImage takes the offset into the segment from Data, and the
        // layout from the rest: a header for just these rows.
        XImage band = *shared_;
        band.data = pixels;
        band.width = static_cast<int>(width);
        band.height = rows;
        band.bytes_per_line = static_cast<int>(rowBytes);
        XShmPutImage(display_, window_, gc_, &band, 0, 0, r.Left, top, static_cast<unsigned>(width),
                     static_cast<unsigned>(rows), False);
        poolUsed_ += bytes;
    }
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
