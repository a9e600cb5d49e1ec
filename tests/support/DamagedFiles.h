#pragma once
// The ways an asset file arrives damaged, made from a good file's bytes:
// the table every test of damaged art draws from (the texture cache, the
// particle reader, the asset checker, whole scripted trips).
#include "engine/resources/AssetPaths.h"
#include "engine/resources/PngReader.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <system_error>

namespace eng::test {

enum class Damage {
    ZeroBytes,   // an empty file
    RandomBytes, // noise of the same length
    BitFlipped,  // a few bits flipped past the PNG header (a copy gone bad)
    Truncated,   // cut in half
    HugeHeader,  // a PNG header, checksum and all, claiming 100000 x 100000
    HugeFile,    // the file padded past AssetPaths::kMaxFileBytes (sparse: no disk taken)
};

struct DamageRow {
    Damage damage;
    const char* name;
};

// How a failing case names its row.
inline void PrintTo(const DamageRow& row, std::ostream* out) {
    *out << row.name;
}

inline constexpr std::array<DamageRow, 6> kDamages{{
    {Damage::ZeroBytes, "ZeroBytes"},
    {Damage::RandomBytes, "RandomBytes"},
    {Damage::BitFlipped, "BitFlipped"},
    {Damage::Truncated, "Truncated"},
    {Damage::HugeHeader, "HugeHeader"},
    {Damage::HugeFile, "HugeFile"},
}};

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// CRC-32 as PNG chunks carry it, bit by bit: only a handful of bytes a test.
inline std::uint32_t pngCrc(const std::string& bytes, std::size_t from, std::size_t n) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = from; i < from + n; ++i) {
        c ^= static_cast<unsigned char>(bytes[i]);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

inline void putBigEndian32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        bytes[at + static_cast<std::size_t>(k)] = static_cast<char>(v >> (24 - 8 * k));
}

// `png` with its header saying w x h, its checksum made to match.
inline std::string withHeaderSize(std::string png, std::uint32_t w, std::uint32_t h) {
    if (png.size() < kPngHeaderBytes) return png;
    putBigEndian32(png, 16, w);
    putBigEndian32(png, 20, h);
    putBigEndian32(png, 29, pngCrc(png, 12, 4 + 13));
    return png;
}

// The bytes of a good file damaged one way; `seed` picks the noise and the
// bits. HugeFile comes back unchanged: only damageFile can pad a file.
inline std::string damaged(std::string good, Damage d, std::uint32_t seed) {
    std::mt19937 random(seed);
    switch (d) {
    case Damage::ZeroBytes:
        return {};
    case Damage::RandomBytes:
        for (char& c : good) c = static_cast<char>(random());
        return good;
    case Damage::BitFlipped:
        if (good.size() > kPngHeaderBytes) {
            std::uniform_int_distribution<std::size_t> at(kPngHeaderBytes, good.size() - 1);
            for (int k = 0; k < 4; ++k) good[at(random)] ^= static_cast<char>(1u << (random() % 8));
        }
        return good;
    case Damage::Truncated:
        good.resize(good.size() / 2);
        return good;
    case Damage::HugeHeader:
        return withHeaderSize(std::move(good), 100000, 100000);
    case Damage::HugeFile:
        return good;
    }
    return good;
}

// Damages the file at `path` in place.
inline void damageFile(const std::string& path, Damage d, std::uint32_t seed) {
    const std::string bad = damaged(fileBytes(path), d, seed);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
    std::error_code ec;
    if (d == Damage::HugeFile) std::filesystem::resize_file(path, AssetPaths::kMaxFileBytes + 1, ec);
}

} // namespace eng::test
