#pragma once

#include <cstdint>
#include <initializer_list>

// The plot options of a sprite.
enum TPlot : std::uint8_t { BufferBackground = 0, PlotTransparent = 1 };

// A set of TPlot held as one byte: bit 0 BufferBackground, bit 1
// PlotTransparent.
class TPlotMode {
public:
    static constexpr std::uint8_t AllBits = 0x03;

    constexpr TPlotMode() = default;
    constexpr TPlotMode(std::initializer_list<TPlot> options)
    {
        for (TPlot p : options)
            Include(p);
    }
    // Bits that stand for no option are dropped.
    static constexpr TPlotMode FromByte(std::uint8_t bits)
    {
        TPlotMode m;
        m.bits_ = bits & AllBits;
        return m;
    }

    constexpr std::uint8_t Byte() const { return bits_; }
    constexpr bool Contains(TPlot p) const { return (bits_ & Bit(p)) != 0; }
    constexpr TPlotMode& Include(TPlot p)
    {
        bits_ = static_cast<std::uint8_t>(bits_ | Bit(p));
        return *this;
    }
    constexpr TPlotMode& Exclude(TPlot p)
    {
        bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(p));
        return *this;
    }

    friend constexpr bool operator==(TPlotMode, TPlotMode) = default;

private:
    static constexpr std::uint8_t Bit(TPlot p) { return static_cast<std::uint8_t>(1u << p); }

    std::uint8_t bits_ = 0;
};
