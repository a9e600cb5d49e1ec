#pragma once
// Collects textured triangles for SDL_RenderGeometry and sends them in as
// few calls as possible: a run of quads with the same texture and blend mode
// is one call. Changing either, or flush(), sends what is pending.
#include "engine/core/Geometry.h"

#include <SDL.h>

#include <cmath>
#include <vector>

namespace eng {

class QuadBatch {
  public:
    // One corner: output pixels, a colour (modulates the texture), and
    // texture coordinates 0..1 (u right, v down).
    struct Corner {
        Vec2 at;
        float u = 0.f, v = 0.f;
    };

    explicit QuadBatch(SDL_Renderer* renderer) : renderer_(renderer) {
        vertices_.reserve(4 * 256);
        indices_.reserve(6 * 256);
    }

    // A quad of corners in order around its edge (either winding); `texture`
    // may be null for a flat colour.
    void addQuad(SDL_Texture* texture, SDL_BlendMode blend, const Corner (&c)[4], SDL_Color color) {
        use(texture, blend);
        const int base = static_cast<int>(vertices_.size());
        for (const Corner& k : c) vertices_.push_back({{k.at.x, k.at.y}, color, {k.u, k.v}});
        // SDL's software renderer copies a triangle pair that forms an
        // upright rectangle as a plain blit, and gets the texture mapping of
        // such pairs wrong (a quarter turn is lost; large stretched images
        // are sheared along the diagonal). Four triangles fanned around the
        // centre never form such a pair, so every quad is drawn that way.
        const Vec2 mid = (c[0].at + c[2].at) * 0.5f;
        vertices_.push_back({{mid.x, mid.y}, color, {(c[0].u + c[2].u) * 0.5f, (c[0].v + c[2].v) * 0.5f}});
        for (int i : {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0}) indices_.push_back(base + i);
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
            ++calls_;
        }
        vertices_.clear();
        indices_.clear();
    }

    // SDL_RenderGeometry calls made since the last resetCalls().
    int calls() const { return calls_; }
    void resetCalls() { calls_ = 0; }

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
    int calls_ = 0;
};

} // namespace eng
