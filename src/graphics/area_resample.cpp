#include "graphics/area_resample.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vellum {
namespace {

// Along one axis both pictures are laid on one line of sourceLength ×
// targetLength units: source pixel i spans [i * targetLength, (i + 1) *
// targetLength) and target pixel t spans [t * sourceLength, (t + 1) *
// sourceLength). A share is one source pixel's overlap with a target pixel.
struct Share {
    int source;
    std::uint32_t weight;  // the overlap, in those units
};

std::vector<std::vector<Share>> SharesAlong(int sourceLength, int targetLength) {
    std::vector<std::vector<Share>> shares(static_cast<std::size_t>(targetLength));
    for (int t = 0; t < targetLength; ++t) {
        const std::int64_t begin = std::int64_t(t) * sourceLength;
        const std::int64_t end = begin + sourceLength;
        for (std::int64_t i = begin / targetLength; i * targetLength < end && i < sourceLength; ++i) {
            const std::int64_t overlap =
                std::min(end, (i + 1) * targetLength) - std::max(begin, i * std::int64_t(targetLength));
            if (overlap > 0) shares[std::size_t(t)].push_back({int(i), std::uint32_t(overlap)});
        }
    }
    return shares;
}

}  // namespace

void ResampleByAreaAverage(PixelView source, Surface& target) {
    const int tw = target.width(), th = target.height();
    if (!source.pixels || source.width <= 0 || source.height <= 0 || tw <= 0 || th <= 0) return;
    const auto columns = SharesAlong(source.width, tw);
    const auto rows = SharesAlong(source.height, th);
    // First across: each sum weighs source.width units of the row.
    std::vector<std::uint64_t> across(std::size_t(tw) * 3 * std::size_t(source.height));
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* in = source.pixels + std::size_t(y) * std::size_t(source.stride);
        std::uint64_t* out = across.data() + std::size_t(y) * std::size_t(tw) * 3;
        for (int t = 0; t < tw; ++t)
            for (const Share& s : columns[std::size_t(t)])
                for (int c = 0; c < 3; ++c) out[t * 3 + c] += std::uint64_t(s.weight) * in[s.source * 3 + c];
    }
    // Then down, and divide by the whole area with rounding.
    const std::uint64_t area = std::uint64_t(source.width) * std::uint64_t(source.height);
    for (int t = 0; t < th; ++t) {
        std::uint8_t* out = target.row(t);
        for (int x = 0; x < tw * 3; ++x) {
            std::uint64_t sum = 0;
            for (const Share& s : rows[std::size_t(t)])
                sum += std::uint64_t(s.weight) *
                       across[std::size_t(s.source) * std::size_t(tw) * 3 + std::size_t(x)];
            out[x] = std::uint8_t((sum + area / 2) / area);
        }
    }
}

Surface MakeThumbnail(PixelView stage) {
    Surface thumbnail(kThumbnailWidth, kThumbnailHeight);
    ResampleByAreaAverage(stage, thumbnail);
    return thumbnail;
}

}  // namespace vellum
