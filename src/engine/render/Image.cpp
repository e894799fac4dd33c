// Picture decoding and encoding through stb_image and stb_image_write; the
// implementations of both live in Debian's libstb.
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine::render {
namespace {
// Bigger pictures than this are refused rather than allocated: no texture of
// this game needs one, and a corrupt header can claim billions of pixels.
constexpr int kMaxSide = 8192;
}  // namespace

// Resize clamps the sizes and allocates the buffer first, so the loop takes its bound from data_
// and not from the arguments. A zero or negative side leaves data_ empty and the fill is never
// applied.
Image::Image(int width, int height, glm::u8vec4 fill) {
    Resize(width, height);
    for (std::size_t i = 0; i < data_.size(); i += 4) {
        data_[i] = fill.r;
        data_[i + 1] = fill.g;
        data_[i + 2] = fill.b;
        data_[i + 3] = fill.a;
    }
}

// Old pixels are not kept: assign overwrites the whole buffer with zeros, which is transparent
// black. Negative sides count as 0. Both sides are widened to size_t before multiplying, so the
// byte count is not computed in int; 8192 x 8192 gives 268,435,456 bytes.
void Image::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    data_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

RenderStatus Image::LoadFile(const std::string& path, Image& out) {
    // Cleared up front so that every error return below leaves the caller with a default image
    // instead of the previous picture.
    out = Image{};
    // With an error_code the check reports filesystem errors by returning false instead of
    // throwing, so they also end up as "not found".
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return RenderStatus::Error("picture '" + path + "' not found");
    int w = 0, h = 0, n = 0;
    // Reads only the header, which lets the size limit below be applied before any pixels are
    // decoded or allocated.
    if (!stbi_info(path.c_str(), &w, &h, &n))
        return RenderStatus::Error("picture '" + path + "' is not a readable PNG or JPEG (" +
                                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
                                   ")");
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return RenderStatus::Error("picture '" + path + "' has unsupported size " +
                                   std::to_string(w) + "x" + std::to_string(h));
    // The final 4 makes stb convert to RGBA whatever the file holds; n still receives the file's
    // own channel count and is not used afterwards.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!pixels)
        return RenderStatus::Error("picture '" + path + "' could not be decoded (" +
                                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
                                   ")");
    // Must come before the copy, because data_.size() is then w * h * 4, exactly the length of the
    // decoded buffer.
    out.Resize(w, h);
    std::memcpy(out.data_.data(), pixels, out.data_.size());
    // The buffer belongs to stb and has to be released through its own function once copied.
    stbi_image_free(pixels);
    return RenderStatus::Ok();
}

// Follows the same steps as LoadFile on bytes already in memory; name only labels the error
// messages.
RenderStatus Image::Decode(std::string_view bytes, const std::string& name, Image& out) {
    out = Image{};
    // stb takes the length as an int, so this check has to precede the narrowing cast below.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
        return RenderStatus::Error("picture '" + name + "' is too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, size, &w, &h, &n))
        return RenderStatus::Error("picture '" + name + "' is not a readable PNG or JPEG (" +
                                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
                                   ")");
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return RenderStatus::Error("picture '" + name + "' has unsupported size " +
                                   std::to_string(w) + "x" + std::to_string(h));
    unsigned char* pixels = stbi_load_from_memory(data, size, &w, &h, &n, 4);
    if (!pixels)
        return RenderStatus::Error("picture '" + name + "' could not be decoded (" +
                                   (stbi_failure_reason() ? stbi_failure_reason() : "unknown") +
                                   ")");
    out.Resize(w, h);
    std::memcpy(out.data_.data(), pixels, out.data_.size());
    stbi_image_free(pixels);
    return RenderStatus::Ok();
}

RenderStatus Image::SavePng(const std::string& path) const {
    if (Empty()) return RenderStatus::Error("cannot write an empty picture to '" + path + "'");
    // The last argument is the row stride in bytes; rows are packed without padding, so it is
    // width_ * 4.
    if (!stbi_write_png(path.c_str(), width_, height_, 4, data_.data(), width_ * 4))
        return RenderStatus::Error("could not write PNG '" + path + "'");
    return RenderStatus::Ok();
}

glm::u8vec4 Image::Pixel(int x, int y) const {
    // Reads outside the picture give transparent black, so callers can sample past the edges.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Row-major offset of the red byte: with width 10, pixel (3, 2) is at (2 * 10 + 3) * 4 = 92.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {data_[i], data_[i + 1], data_[i + 2], data_[i + 3]};
}

void Image::SetPixel(int x, int y, glm::u8vec4 c) {
    // Writes outside the picture are dropped silently.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          4;
    data_[i] = c.r;
    data_[i + 1] = c.g;
    data_[i + 2] = c.b;
    data_[i + 3] = c.a;
}

void Image::FlipVertically() {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from both ends inwards. With height 5 it swaps 0 with 4 and 1 with 3, and row 2
    // stays in place, so a and b never point to the same row.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = data_.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = data_.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

// Counts colours after dropping the low bits of each channel, so near-identical shades merge. At 4
// bits the shift is 4: 200 and 207 both become 12, while 208 becomes 13. Alpha is ignored, and bit
// counts outside 1..8 are clamped.
int Image::CountDistinctColors(int bitsPerChannel) const {
    const int bits = std::clamp(bitsPerChannel, 1, 8);
    const int shift = 8 - bits;
    std::unordered_set<std::uint32_t> seen;
    for (std::size_t i = 0; i < data_.size(); i += 4) {
        // Each channel gets its own byte of the key, so two different reduced colours cannot share
        // one.
        const std::uint32_t key = (static_cast<std::uint32_t>(data_[i] >> shift) << 16) |
                                  (static_cast<std::uint32_t>(data_[i + 1] >> shift) << 8) |
                                  static_cast<std::uint32_t>(data_[i + 2] >> shift);
        seen.insert(key);
    }
    return static_cast<int>(seen.size());
}

}  // namespace engine::render
