#pragma once

#include <cstdint>

#include "platform/graphics/PixelFormat.h"

// The fast paths: unstretched, unmirrored copies into 32-bit surfaces for the
// format pairs of the hot path. A kernel combines Count pixels of one row;
// Table holds what each source index stands for (palette colours, or the two
// colours of a monochrome source), as 0x00RRGGBB.
using TBlitKernel = void (*)(const std::uint8_t* sourceRow, std::int32_t sourceX, std::uint32_t* destRow,
                             std::int32_t count, const std::uint32_t* table);

// The kernel for the pair and operation, or null when only the general path
// handles it. SourceFormat is ignored for operations without a source.
TBlitKernel FindBlitKernel(TPixelFormat sourceFormat, TPixelFormat destFormat, std::uint32_t rop);
