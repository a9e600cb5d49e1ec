/*
 * Turns label text into painter images and measures it with SDL_ttf. A font name is resolved to a
 * file, the file is opened at a pixel size, and the rendered text becomes an image; each of these
 * steps keeps its result, failures included, so a frame that repeats a text costs only a lookup.
 * Images are stamped with the current frame number when fetched, so endFrame() has to come after a
 * frame's last get(). Where a named font can't be opened, a face found on the system stands in.
 */
#include "engine/render/backends/TextCache.h"

#include "engine/core/Log.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Engine.h"
#include "engine/render/backends/Painter.h"
#include "engine/resources/AssetPaths.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace eng {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts";
// In order of preference: a rounded, friendly face first; the bold cut reads
// better at the small sizes of buttons.
constexpr std::array<const char*, 4> kBundledFonts = {"ComicNeue-Bold.otf", "ComicNeue-Regular.otf",
                                                      "DejaVuSans-Bold.ttf", "DejaVuSans.ttf"};

// Only `s` is lowered, so `tail` must be given in lower case: "Title.TTF" matches ".ttf".
bool endsWithNoCase(const std::string& s, const char* tail) {
    const std::string t(tail);
    if (s.size() < t.size()) return false;
    return std::equal(t.begin(), t.end(), s.end() - static_cast<std::ptrdiff_t>(t.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string findBundledFont() {
    std::error_code ec;
    // One slot per face, because the walk meets files in no set order; the preference is applied
    // afterwards, by slot.
    std::array<std::string, kBundledFonts.size()> found;
    std::filesystem::recursive_directory_iterator it(
        kFontFolder, std::filesystem::directory_options::skip_permission_denied, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string file = it->path().filename().string();
        for (std::size_t i = 0; i < kBundledFonts.size(); ++i)
            if (found[i].empty() && file == kBundledFonts[i]) found[i] = it->path().string();
    }
    for (const std::string& f : found)
        if (!f.empty()) return f;
    return {};
}

int clampPixels(int px) {
    return std::clamp(px, 1, TextCache::kMaxPixelSize);
}

} // namespace

TextCache::TextCache(Painter& painter) : painter_(painter) {
    ttf_ = TTF_Init() == 0;
}

// Fonts have to be closed before TTF_Quit(). A null in fonts_ is a failed open that was
// remembered.
TextCache::~TextCache() {
    dropTextures();
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    if (ttf_) TTF_Quit();
}

// The folder walk runs once per process, on first use, and an empty result is kept too.
const std::string& TextCache::bundledFontPath() {
    static const std::string path = findBundledFont();
    return path;
}

std::string TextCache::resolveFontFile(const std::string& name, const AssetPaths& assets) {
    if (name.empty()) return {};
    if (endsWithNoCase(name, ".ttf") || endsWithNoCase(name, ".otf"))
        return assets.resolve(name).value_or("");
    // A bare name tries ".ttf" before ".otf"; a name that already has an extension is looked up
    // only as written.
    for (const char* ext : {".ttf", ".otf"})
        if (auto p = assets.resolve(name + ext)) return *p;
    return {};
}

std::string TextCache::fontFileFor(const std::string& name) {
    if (!Engine::exists()) return {};
    const AssetPaths& assets = Engine::get().assets();
    // The roots are part of the key: a new engine may search other folders.
    std::string key;
    for (const std::string& r : assets.roots()) key += r + '\n';
    key += name;
    auto it = files_.find(key);
    if (it == files_.end()) {
        std::string file = resolveFontFile(name, assets);
        if (file.empty()) verboseOnce("missing font: " + name);
        it = files_.emplace(std::move(key), std::move(file)).first;
    }
    return it->second;
}

TTF_Font* TextCache::openFont(const std::string& path, int pixelSize) {
    if (!ttf_ || path.empty()) return nullptr;
    const auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    // Null is stored as well, so a bad file is not reopened on each call.
    fonts_.emplace(key, f);
    return f;
}

TTF_Font* TextCache::font(const std::string& name, int pixelSize) {
    if (TTF_Font* f = openFont(fontFileFor(name), pixelSize)) return f;
    // Missing, or a file that is not a font: the bundled face.
    return openFont(bundledFontPath(), pixelSize);
}

// The returned image pointer is borrowed from the cache entry and stays good only until endFrame()
// or dropTextures() discards that entry.
TextCache::Text TextCache::get(const std::string& text, const std::string& fontName, int pixelSize) {
    if (text.empty()) return {};
    // Clamped before the key is built, so sizes 0 and -5 share the entry for size 1.
    pixelSize = clampPixels(pixelSize);
    auto key = std::make_tuple(text, fontName, pixelSize);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastFrame = frame_;
        return it->second.text;
    }
    Entry e;
    e.lastFrame = frame_;
    if (TTF_Font* f = font(fontName, pixelSize)) {
        const SDL_Color white{255, 255, 255, 255};
        // Wrapping at width 0 breaks only at the text's own newlines.
        SDL_Surface* s = text.find('\n') == std::string::npos
                             ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                             : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
        // Painters take straight RGBA8, whatever the font library made.
        SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (rgba && SDL_LockSurface(rgba) == 0) {
            // Rows may be padded, so the pitch goes along instead of being taken as width x 4.
            e.owned = painter_.makeImage(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h,
                                         static_cast<std::size_t>(rgba->pitch));
            SDL_UnlockSurface(rgba);
            if (e.owned) e.text = {e.owned.get(), rgba->w, rgba->h};
        }
        if (rgba) SDL_FreeSurface(rgba);
        if (s) SDL_FreeSurface(s);
    }
    // A failure is kept as an empty entry so it is not retried every frame.
    const Text made = e.text;
    texts_.emplace(std::move(key), std::move(e));
    return made;
}

Size TextCache::measure(const std::string& text, const std::string& fontName, float size) {
    if (text.empty()) return {};
    const int px = clampPixels(static_cast<int>(std::lround(size)));
    TTF_Font* f = font(fontName, px);
    if (!f) return Label::estimate(text, size);
    // Line by line: the widest line, and the lines stacked at the font's skip.
    int widest = 0;
    int lines = 0;
    std::size_t start = 0;
    // Empty lines add height but no width: "a\n\nb" counts three lines, and "a\n" counts two.
    for (;;) {
        const std::size_t nl = text.find('\n', start);
        const std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        int w = 0;
        int h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    // The last line adds no skip: with height 24 and skip 26, three lines make 24 + 2 x 26 = 76.
    const int height = TTF_FontHeight(f) + (lines - 1) * TTF_FontLineSkip(f);
    // Metrics are in pixels of a px-sized font; scale back to the asked size.
    const float k = size / static_cast<float>(px);
    // For size 20.4 the font is opened at 20, so k is 1.02 and a width of 100 becomes 102.
    return {static_cast<float>(widest) * k, static_cast<float>(height) * k};
}

void TextCache::endFrame() {
    // Must run before frame_ advances, or the texts just drawn would count as old and go too. If
    // all were drawn this frame, the cache stays above kMaxTextures.
    if (texts_.size() > kMaxTextures) dropUndrawn();
    ++frame_;
}

void TextCache::dropUndrawn() {
    std::erase_if(texts_, [this](const auto& text) { return text.second.lastFrame < frame_; });
}

// Opened fonts and resolved paths stay, so texts can be rendered again without searching for
// files.
void TextCache::dropTextures() {
    texts_.clear();
}

} // namespace eng
