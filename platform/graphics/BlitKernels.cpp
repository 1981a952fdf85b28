#include "platform/graphics/BlitKernels.h"

#include <cstring>

#include "platform/graphics/Gdi.h"

namespace {

struct CopyOp {
    static std::uint32_t Apply(std::uint32_t, std::uint32_t s) { return s; }
};
struct AndOp {
    static std::uint32_t Apply(std::uint32_t d, std::uint32_t s) { return d & s; }
};
struct OrOp {
    static std::uint32_t Apply(std::uint32_t d, std::uint32_t s) { return d | s; }
};

template <class Op>
void From8(const std::uint8_t* src, std::int32_t sx, std::uint32_t* dst, std::int32_t n, const std::uint32_t* table)
{
    src += sx;
    for (std::int32_t i = 0; i < n; ++i)
        dst[i] = Op::Apply(dst[i], table[src[i]]);
}

template <class Op>
void From4(const std::uint8_t* src, std::int32_t sx, std::uint32_t* dst, std::int32_t n, const std::uint32_t* table)
{
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t x = sx + i;
        const unsigned index = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
        dst[i] = Op::Apply(dst[i], table[index]);
    }
}

// Whole source bytes take eight pixels at a time without a branch per pixel.
template <class Op>
void From1(const std::uint8_t* src, std::int32_t sx, std::uint32_t* dst, std::int32_t n, const std::uint32_t* table)
{
    std::int32_t i = 0;
    for (; i < n && ((sx + i) & 7) != 0; ++i) {
        const std::int32_t x = sx + i;
        dst[i] = Op::Apply(dst[i], table[(src[x >> 3] >> (7 - (x & 7))) & 1u]);
    }
    const std::uint8_t* bytes = src + ((sx + i) >> 3);
    for (; i + 8 <= n; i += 8) {
        const unsigned b = *bytes++;
        std::uint32_t* d = dst + i;
        d[0] = Op::Apply(d[0], table[(b >> 7) & 1u]);
        d[1] = Op::Apply(d[1], table[(b >> 6) & 1u]);
        d[2] = Op::Apply(d[2], table[(b >> 5) & 1u]);
        d[3] = Op::Apply(d[3], table[(b >> 4) & 1u]);
        d[4] = Op::Apply(d[4], table[(b >> 3) & 1u]);
        d[5] = Op::Apply(d[5], table[(b >> 2) & 1u]);
        d[6] = Op::Apply(d[6], table[(b >> 1) & 1u]);
        d[7] = Op::Apply(d[7], table[b & 1u]);
    }
    for (; i < n; ++i) {
        const std::int32_t x = sx + i;
        dst[i] = Op::Apply(dst[i], table[(src[x >> 3] >> (7 - (x & 7))) & 1u]);
    }
}

void Copy32(const std::uint8_t* src, std::int32_t sx, std::uint32_t* dst, std::int32_t n, const std::uint32_t*)
{
    std::memmove(dst, src + 4 * static_cast<std::size_t>(sx), 4 * static_cast<std::size_t>(n));
}

template <class Op>
void From32(const std::uint8_t* src, std::int32_t sx, std::uint32_t* dst, std::int32_t n, const std::uint32_t*)
{
    src += 4 * static_cast<std::size_t>(sx);
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint32_t s;
        std::memcpy(&s, src + 4 * static_cast<std::size_t>(i), 4);
        dst[i] = Op::Apply(dst[i], s);
    }
}

void Blackness32(const std::uint8_t*, std::int32_t, std::uint32_t* dst, std::int32_t n, const std::uint32_t*)
{
    std::memset(dst, 0, 4 * static_cast<std::size_t>(n));
}

void Invert32(const std::uint8_t*, std::int32_t, std::uint32_t* dst, std::int32_t n, const std::uint32_t*)
{
    for (std::int32_t i = 0; i < n; ++i)
        dst[i] = ~dst[i] & 0x00FFFFFFu;
}

struct KernelEntry {
    TPixelFormat Source;
    std::uint32_t Rop;
    TBlitKernel Kernel;
};

constexpr KernelEntry Kernels[] = {
    {pf8bit, SRCCOPY, From8<CopyOp>},   {pf8bit, SRCAND, From8<AndOp>},   {pf8bit, SRCPAINT, From8<OrOp>},
    {pf4bit, SRCCOPY, From4<CopyOp>},   {pf4bit, SRCAND, From4<AndOp>},   {pf4bit, SRCPAINT, From4<OrOp>},
    {pf1bit, SRCCOPY, From1<CopyOp>},   {pf1bit, SRCAND, From1<AndOp>},   {pf1bit, SRCPAINT, From1<OrOp>},
    {pf32bit, SRCCOPY, Copy32},         {pf32bit, SRCAND, From32<AndOp>}, {pf32bit, SRCPAINT, From32<OrOp>},
};

} // namespace

TBlitKernel FindBlitKernel(TPixelFormat sourceFormat, TPixelFormat destFormat, std::uint32_t rop)
{
    if (destFormat != pf32bit)
        return nullptr;
    if (rop == BLACKNESS)
        return Blackness32;
    if (rop == DSTINVERT)
        return Invert32;
    for (const KernelEntry& e : Kernels)
        if (e.Source == sourceFormat && e.Rop == rop)
            return e.Kernel;
    return nullptr;
}
