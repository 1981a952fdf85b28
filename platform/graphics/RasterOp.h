#pragma once

#include <cstdint>

// The raster operations, one row each: the name the system gives it, its
// classic code, whether it reads the source, and its formula over the
// destination d and the source s. The constants, the blitter's checks, the
// fast-path kernels and the general row path are all built from this list,
// so an operation added here is known everywhere. A formula works on one
// value and on a vector of them (SSE2 registers take the same operators).
#define KV_RASTER_OPERATIONS(X)                                                                                    \
    X(SRCCOPY, 0x00CC0020, true, s)      /* dest := source */                                                     \
    X(SRCAND, 0x008800C6, true, d & s)   /* dest := dest and source */                                            \
    X(SRCPAINT, 0x00EE0086, true, d | s) /* dest := dest or source */                                             \
    X(DSTINVERT, 0x00550009, false, ~d)  /* dest := not dest */                                                   \
    X(BLACKNESS, 0x00000042, false, T{}) /* dest := black */

#define KV_RASTER_CONSTANT(Name, Code, ReadsSource, Formula) constexpr std::uint32_t Name = Code;
KV_RASTER_OPERATIONS(KV_RASTER_CONSTANT)
#undef KV_RASTER_CONSTANT

// Each operation as a type, for code generated per operation (the kernels).
namespace RasterOps {
#define KV_RASTER_TYPE(Name, Code, Reads, Formula)                                                                 \
    struct Name##Op {                                                                                              \
        static constexpr std::uint32_t Value = Code;                                                               \
        static constexpr bool ReadsSource = Reads;                                                                 \
        template <class T>                                                                                         \
        static constexpr T Apply([[maybe_unused]] T d, [[maybe_unused]] T s)                                       \
        {                                                                                                          \
            return Formula;                                                                                        \
        }                                                                                                          \
    };
KV_RASTER_OPERATIONS(KV_RASTER_TYPE)
#undef KV_RASTER_TYPE
} // namespace RasterOps

inline bool IsKnownRop(std::uint32_t rop)
{
    switch (rop) {
#define KV_RASTER_CASE(Name, Code, ReadsSource, Formula) case Code:
        KV_RASTER_OPERATIONS(KV_RASTER_CASE)
#undef KV_RASTER_CASE
        return true;
    default: return false;
    }
}

inline bool RopUsesSource(std::uint32_t rop)
{
    switch (rop) {
#define KV_RASTER_CASE(Name, Code, ReadsSource, Formula)                                                           \
    case Code: return ReadsSource;
        KV_RASTER_OPERATIONS(KV_RASTER_CASE)
#undef KV_RASTER_CASE
    default: return false;
    }
}

// The operation on D and S within Mask (0xFFFFFF for colours, 1 for
// monochrome bits); 0 for an unknown operation.
inline std::uint32_t ApplyRop(std::uint32_t rop, std::uint32_t d, std::uint32_t s, std::uint32_t mask)
{
    switch (rop) {
#define KV_RASTER_CASE(Name, Code, ReadsSource, Formula)                                                           \
    case Code: return RasterOps::Name##Op::Apply(d, s) & mask;
        KV_RASTER_OPERATIONS(KV_RASTER_CASE)
#undef KV_RASTER_CASE
    default: return 0;
    }
}
