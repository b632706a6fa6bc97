#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/pixel_view.h"

namespace vellum {

// Whether the encoder uses an optional stage: Automatic keeps it where the
// result is smaller.
enum class PackedStageChoice { Automatic, Always, Never };

struct PackedPictureOptions {
    PackedStageChoice deltaFilter = PackedStageChoice::Automatic;
    PackedStageChoice runLength = PackedStageChoice::Automatic;
};

// Encodes a blue-green-red picture as a compressed packed picture member
// (header included). The picture must be 1 ... 65535 pixels each way.
std::vector<std::uint8_t> EncodePackedPicture(const PixelView& picture,
                                              const PackedPictureOptions& options = {});

// The stages one by one; each is the exact inverse of its decoder stage.
// `rowBytes`, when known, lets matches reach the row above in flat areas.
std::vector<std::uint8_t> CompressDictionaryStage(std::span<const std::uint8_t> bytes,
                                                  std::size_t rowBytes = 0);
std::vector<std::uint8_t> CompressRunLengthStage(std::span<const std::uint8_t> bytes);
void ApplyChannelDeltaFilter(std::span<std::uint8_t> pixels);

}  // namespace vellum
