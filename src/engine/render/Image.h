// An RGBA8 picture in memory: what textures are made from, what screenshots
// read back into, and what tests inspect pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine::render {

// Result of an operation that can fail for reasons outside the program
// (a missing file, a broken picture, no GL context).
struct RenderStatus {
    bool ok = true;
    std::string message;

    static RenderStatus Ok() { return {}; }
    static RenderStatus Error(std::string msg) { return {false, std::move(msg)}; }
    explicit operator bool() const { return ok; }
};

class Image {
public:
    Image() = default;
    Image(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});

    // Decodes a PNG or JPEG (anything stb_image reads). On failure `out` is
    // left empty and the status says which file and why.
    static RenderStatus LoadFile(const std::string& path, Image& out);
    // The same from a file's bytes, read by the caller (`name` is for messages).
    static RenderStatus Decode(std::string_view bytes, const std::string& name, Image& out);
    RenderStatus SavePng(const std::string& path) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // Row 0 is the top row.
    glm::u8vec4 Pixel(int x, int y) const;
    void SetPixel(int x, int y, glm::u8vec4 c);
    std::vector<std::uint8_t>& Data() { return data_; }
    const std::vector<std::uint8_t>& Data() const { return data_; }
    void Resize(int width, int height);
    void FlipVertically();

    // How many different colours the picture has, with each channel reduced
    // to `bitsPerChannel` bits so that dithering noise does not count.
    int CountDistinctColors(int bitsPerChannel = 5) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> data_;
};

}  // namespace engine::render
