#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A screenshot PNG read back into memory, one 0xAARRGGBB word per pixel.
class Screenshot {
public:
    bool load(const std::wstring& path);

    int width() const { return m_width; }
    int height() const { return m_height; }
    uint32_t pixel(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};
