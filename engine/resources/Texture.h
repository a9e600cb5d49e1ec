#pragma once
// One image as the engine knows it: the size nodes take and, on demand, its
// RGBA pixels. The size is the one the asset manifest gives the image when it
// lists it (ImageSizes), else the file's own, read from its header without
// decoding. A file that cannot be used is reported once and the next asset
// root's file of the same name is drawn instead; when no root has a usable
// one, a stand-in box of the listed size (StandInImage) keeps the place of
// the picture. Only an image nothing says the size of becomes a 0 x 0
// texture, which every node accepts.
//
// Memory: a listed image is decoded to no more pixels than it is drawn with
// (its size times the output's pixels per design point, never less than its
// size); a larger file, an artist's art at twice our sizes, is averaged down
// at the decode. Nodes that draw a texture hold a reference to it, and the
// cache lets go of those nobody holds at a scene change; a renderer that
// keeps its own copy of the pixels lets go of the texture's.
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/resources/ImageSizes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class TextureCache;

// Made by the texture cache only: a renderer knows a texture gone from the
// cache as one whose upload it may drop.
class Texture : public Ref {
  public:
    const std::string& name() const { return name_; }
    // The file the pixels come from (or will, until a decode fails); empty
    // for a stand-in and for pixels made in memory.
    const std::string& path() const;
    // Design points at scale 1: what a sprite of this image covers, and where
    // a button made of it takes touches.
    Size size() const { return {static_cast<float>(shown_.width), static_cast<float>(shown_.height)}; }
    bool valid() const { return shown_.width > 0 && shown_.height > 0; }
    // True when the pixels are the stand-in box, or will be.
    bool standIn() const { return standIn_; }

    // The size of pixels(): the file's header until the first decode, the
    // decoded image's after it (another file's, or the stand-in's, when the
    // first did not decode; averaged down to the size kept). It may differ
    // from size(): drawing stretches the pixels over size(). A file of one
    // colour throughout is kept as 1 x 1. Ask for pixels() first.
    int pixelWidth() const { return pixelSize_.width; }
    int pixelHeight() const { return pixelSize_.height; }
    // RGBA8, row 0 at the top, pixelWidth*pixelHeight*4 bytes. Decoded on
    // first use, and again after releasePixels(); empty only for a 0 x 0
    // texture.
    const std::vector<std::uint8_t>& pixels() const;
    // Whether the first decode has happened (and standIn() is known).
    bool decoded() const { return decoded_; }
    // Whether the pixels are in memory now.
    bool holdsPixels() const { return holds_; }
    // The first decode of pixels() in two steps, for a caller that decodes
    // many textures at once on several threads. decodeAhead() reads and
    // decodes the file in use and changes nothing, so several textures may
    // be decoded side by side (while no one changes them); adopt() then
    // keeps the result as pixels() would have, on the texture's own thread.
    // A file that does not decode gives an empty result, which adopt()
    // ignores: pixels() then tries the next root's file and reports each.
    struct Decoded {
        PixelSize size;
        std::vector<std::uint8_t> rgba; // size.width*size.height*4 bytes, or empty
    };
    Decoded decodeAhead() const;
    void adopt(Decoded decoded) const;
    // Lets go of the pixels for someone who keeps a copy (the renderer, once
    // it uploaded them); pixels() decodes them again if asked. Pixels made in
    // memory have no file to come back from and stay.
    void releasePixels();

    // Most pixels a side the decode keeps (see the top of this file); the
    // texture cache sets it from the output's scale.
    PixelSize keptSize() const { return kept_; }
    void setKeptSize(PixelSize kept) { kept_ = kept; }

    // Renderer-owned handle (e.g. a GPU texture); the renderer sets and frees it.
    void* rendererHandle = nullptr;

  private:
    friend class TextureCache;
    // The image `name` from `files`, every root's file of that name in search
    // order; `expected` is the manifest's size for it, or null.
    static Texture* open(const std::string& name, std::vector<std::string> files, const PixelSize* expected);
    // An image already decoded in memory: `rgba` must hold width*height*4
    // bytes, otherwise the texture is 0 x 0 with no pixels.
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    Texture(std::string name, std::vector<std::string> files, PixelSize pixels, PixelSize shown);
    ~Texture() override;

    std::string name_;
    PixelSize shown_;
    PixelSize kept_;                         // 0 x 0: the file's own size, however large
    mutable std::vector<std::string> files_; // the one in use first; emptied as decodes fail
    mutable PixelSize pixelSize_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool decoded_ = false;
    mutable bool holds_ = false;
    mutable bool standIn_ = false;
};

} // namespace eng
