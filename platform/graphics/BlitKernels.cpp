#include "platform/graphics/BlitKernels.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/graphics/RasterOp.h"

namespace {

#ifdef __SSE2__
using Vec = __m128i;
#endif

// Every kernel keeps results within the 24 colour bits, as the general path
// does. The formulas work bit by bit, so on colours (whose top byte is 0) an
// operation sets top bits only if it does so for d = s = 0; only those
// operations pay for the mask.
constexpr std::uint32_t ColourBits = 0x00FFFFFFu;

template <class Op>
constexpr bool NeedsMask = (Op::Apply(0u, 0u) & ~ColourBits) != 0;

template <class Op>
std::uint32_t Combine(std::uint32_t d, std::uint32_t s)
{
    if constexpr (NeedsMask<Op>)
        return Op::Apply(d, s) & ColourBits;
    else
        return Op::Apply(d, s);
}
#ifdef __SSE2__
template <class Op>
Vec Combine(Vec d, Vec s)
{
    if constexpr (NeedsMask<Op>)
        return Op::Apply(d, s) & _mm_set1_epi32(static_cast<int>(ColourBits));
    else
        return Op::Apply(d, s);
}
#endif

// Indices are loaded four at a time; source, destination and table never
// overlap (a copy within one surface reads from a snapshot).
template <class Op>
void From8(const std::uint8_t* __restrict src, std::int32_t sx, std::uint32_t* __restrict dst, std::int32_t n,
           const std::uint32_t* __restrict table)
{
    src += sx;
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint32_t w;
        std::memcpy(&w, src + i, 4);
        dst[i] = Combine<Op>(dst[i], table[w & 0xFF]);
        dst[i + 1] = Combine<Op>(dst[i + 1], table[(w >> 8) & 0xFF]);
        dst[i + 2] = Combine<Op>(dst[i + 2], table[(w >> 16) & 0xFF]);
        dst[i + 3] = Combine<Op>(dst[i + 3], table[w >> 24]);
    }
    for (; i < n; ++i)
        dst[i] = Combine<Op>(dst[i], table[src[i]]);
}

template <class Op>
void From4(const std::uint8_t* __restrict src, std::int32_t sx, std::uint32_t* __restrict dst, std::int32_t n,
           const std::uint32_t* __restrict table)
{
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t x = sx + i;
        const unsigned index = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
        dst[i] = Combine<Op>(dst[i], table[index]);
    }
}

// The eight colours that each value of a monochrome byte stands for, for the
// two colours of the last copy; monochrome copies almost always use the same
// two (the mask's white and black), so the table is rarely rebuilt.
struct ByteExpansion {
    std::uint32_t Zero = 0;
    std::uint32_t One = 0;
    bool Valid = false;
    alignas(16) std::uint32_t Colours[256][8];
};

const ByteExpansion& ExpandBytes(std::uint32_t zero, std::uint32_t one)
{
    thread_local ByteExpansion e;
    if (!e.Valid || e.Zero != zero || e.One != one) {
        for (unsigned b = 0; b < 256; ++b)
            for (unsigned k = 0; k < 8; ++k)
                e.Colours[b][k] = ((b >> (7 - k)) & 1u) ? one : zero;
        e.Zero = zero;
        e.One = one;
        e.Valid = true;
    }
    return e;
}

// Whole source bytes take eight pixels at a time from the expansion table,
// without a branch per pixel.
template <class Op>
void From1(const std::uint8_t* __restrict src, std::int32_t sx, std::uint32_t* __restrict dst, std::int32_t n,
           const std::uint32_t* __restrict table)
{
    std::int32_t i = 0;
    for (; i < n && ((sx + i) & 7) != 0; ++i) {
        const std::int32_t x = sx + i;
        dst[i] = Combine<Op>(dst[i], table[(src[x >> 3] >> (7 - (x & 7))) & 1u]);
    }
    const std::uint8_t* bytes = src + ((sx + i) >> 3);
    if (i + 8 <= n) {
        const ByteExpansion& e = ExpandBytes(table[0], table[1]);
        for (; i + 8 <= n; i += 8) {
            const std::uint32_t* c = e.Colours[*bytes++];
#ifdef __SSE2__
            const Vec* cv = reinterpret_cast<const Vec*>(c);
            Vec* d = reinterpret_cast<Vec*>(dst + i);
            _mm_storeu_si128(d, Combine<Op>(_mm_loadu_si128(d), _mm_load_si128(cv)));
            _mm_storeu_si128(d + 1, Combine<Op>(_mm_loadu_si128(d + 1), _mm_load_si128(cv + 1)));
#else
            for (int k = 0; k < 8; ++k)
                dst[i + k] = Combine<Op>(dst[i + k], c[k]);
#endif
        }
    }
    for (; i < n; ++i) {
        const std::int32_t x = sx + i;
        dst[i] = Combine<Op>(dst[i], table[(src[x >> 3] >> (7 - (x & 7))) & 1u]);
    }
}

void Copy32(const std::uint8_t* src, std::int32_t sx, std::uint32_t* dst, std::int32_t n, const std::uint32_t*)
{
    std::memcpy(dst, src + 4 * static_cast<std::size_t>(sx), 4 * static_cast<std::size_t>(n));
}

template <class Op>
void From32(const std::uint8_t* __restrict src, std::int32_t sx, std::uint32_t* __restrict dst, std::int32_t n,
            const std::uint32_t*)
{
    src += 4 * static_cast<std::size_t>(sx);
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint32_t s;
        std::memcpy(&s, src + 4 * static_cast<std::size_t>(i), 4);
        dst[i] = Combine<Op>(dst[i], s);
    }
}

// An operation that does not read the source.
template <class Op>
void DestOnly32(const std::uint8_t*, std::int32_t, std::uint32_t* dst, std::int32_t n, const std::uint32_t*)
{
    for (std::int32_t i = 0; i < n; ++i)
        dst[i] = Combine<Op>(dst[i], 0u);
}

template <class Op>
TBlitKernel KernelFor(TPixelFormat sourceFormat)
{
    if constexpr (!Op::ReadsSource)
        return DestOnly32<Op>;
    switch (sourceFormat) {
    case pf8bit: return From8<Op>;
    case pf4bit: return From4<Op>;
    case pf1bit: return From1<Op>;
    case pf32bit:
        if constexpr (Op::Value == SRCCOPY)
            return Copy32;
        return From32<Op>;
    default: return nullptr;
    }
}

} // namespace

TBlitKernel FindBlitKernel(TPixelFormat sourceFormat, TPixelFormat destFormat, std::uint32_t rop)
{
    if (destFormat != pf32bit)
        return nullptr;
    switch (rop) {
#define KV_RASTER_KERNEL(Name, Code, ReadsSource, Formula) \
    case Code: return KernelFor<RasterOps::Name##Op>(sourceFormat);
        KV_RASTER_OPERATIONS(KV_RASTER_KERNEL)
#undef KV_RASTER_KERNEL
    default: return nullptr;
    }
}
