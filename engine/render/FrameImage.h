#pragma once
// A copy of a drawn frame's pixels, addressed like screen points: x from the
// left, y from the bottom.
#include <cstdint>
#include <vector>

namespace engine {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    constexpr bool operator==(const Rgba&) const = default;
};

struct FrameImage {
    int width = 0;
    int height = 0;
    // Rows from the top, left to right.
    std::vector<Rgba> pixels;

    bool empty() const { return pixels.empty(); }
    // Transparent black outside the frame.
    Rgba At(int x, int yFromBottom) const {
        if (x < 0 || yFromBottom < 0 || x >= width || yFromBottom >= height) return {};
        const int row = height - 1 - yFromBottom;
        return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

}  // namespace engine
