#pragma once
// Collects textured triangles for SDL_RenderGeometry and sends them in as
// few calls as possible: a run of quads with the same texture and blend mode
// is one call. Changing either, or flush(), sends what is pending. Only for
// GPU renderers: SDL's software renderer is never handed geometry (see
// SdlRenderer.h).
#include <SDL.h>

#include <vector>

namespace eng {

class QuadBatch {
  public:
    explicit QuadBatch(SDL_Renderer* renderer) : renderer_(renderer) {
        vertices_.reserve(4 * 256);
        indices_.reserve(6 * 256);
    }

    // A quad of corners in order around its edge (either winding); `texture`
    // may be null for a flat colour.
    void addQuad(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Vertex (&c)[4]) {
        use(texture, blend);
        const int base = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), std::begin(c), std::end(c));
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }

    // A triangle strip (a ribbon): vertices pair up along its length.
    void addStrip(SDL_Texture* texture, SDL_BlendMode blend, const std::vector<SDL_Vertex>& strip) {
        if (strip.size() < 3) return;
        use(texture, blend);
        const int base = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), strip.begin(), strip.end());
        for (int i = 0; i + 2 < static_cast<int>(strip.size()); ++i)
            for (int k : {0, 1, 2}) indices_.push_back(base + i + k);
    }

    void flush() {
        if (!indices_.empty()) {
            if (texture_) {
                SDL_SetTextureBlendMode(texture_, blend_);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, blend_);
            }
            SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data(), static_cast<int>(indices_.size()));
        }
        vertices_.clear();
        indices_.clear();
    }

  private:
    void use(SDL_Texture* texture, SDL_BlendMode blend) {
        if (texture != texture_ || blend != blend_) {
            flush();
            texture_ = texture;
            blend_ = blend;
        }
    }

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace eng
