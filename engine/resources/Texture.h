#pragma once
// One image file as the engine knows it: its pixel size (read from the file
// header, without decoding) and, on demand, its RGBA pixels. A missing or
// unreadable image is a 0 x 0 texture that every node accepts.
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Texture : public Ref {
  public:
    Texture(std::string name, std::string path, int width, int height)
        : name_(std::move(name)), path_(std::move(path)), width_(width), height_(height) {}
    // An image already decoded in memory: `rgba` must hold width*height*4
    // bytes, otherwise the texture is 0 x 0 with no pixels.
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& name() const { return name_; }
    // Resolved file path; empty when the file was not found.
    const std::string& path() const { return path_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    bool valid() const { return width_ > 0 && height_ > 0; }

    // RGBA8, row 0 at the top, width*height*4 bytes; empty when the image
    // cannot be decoded. Decoded once, on first use.
    const std::vector<std::uint8_t>& pixels() const;
    bool decoded() const { return decoded_; }

    // Renderer-owned handle (e.g. a GPU texture); the renderer sets and frees it.
    void* rendererHandle = nullptr;

  private:
    std::string name_;
    std::string path_;
    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool decoded_ = false;
};

} // namespace eng
