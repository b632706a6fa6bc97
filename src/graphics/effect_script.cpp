#include "graphics/effect_script.h"

#include <string>

#include "base/comma_fields.h"
#include "base/log.h"
#include "base/shift_jis.h"
#include "graphics/stage_layers.h"

namespace vellum {
namespace {

// The fields of a step line, split at ','; a field past the end is empty.
class Fields {
  public:
    explicit Fields(std::string_view line) : fields_(SplitAtCommas(line)) {}
    std::string_view operator[](std::size_t k) const { return k < fields_.size() ? fields_[k] : ""; }
    int number(std::size_t k) const { return DecimalValue((*this)[k]); }

  private:
    std::vector<std::string_view> fields_;
};

class SequenceBuilder {
  public:
    // False once the table is full: the rest of the sequence is left out.
    bool add(EffectStepType type, int duration, int value1 = 0, int value2 = 0) {
        if (sequence_.steps.size() >= kMaxEffectSteps) {
            sequence_.cut = true;
            return false;
        }
        sequence_.steps.push_back({type, duration, value1, value2});
        return true;
    }
    EffectSequence take() { return std::move(sequence_); }

  private:
    EffectSequence sequence_;
};

// "F" alone shows the picture, "F" and three colour digits fills the window,
// a fourth digit makes it a tint of that weight.
void AddColourPairs(const Fields& fields, SequenceBuilder& out) {
    for (std::size_t k = 0; k < std::size_t(kMaxEffectLineItems); ++k) {
        const std::string_view colour = fields[2 * k];
        if (colour.empty() || colour[0] != 'F') return;
        const int duration = fields.number(2 * k + 1);
        const StageColour c = ColourFromName(colour);
        const int rgb = c.red << 16 | c.green << 8 | c.blue;
        bool added;
        if (colour.size() == 1)
            added = out.add(EffectStepType::ShowBackBuffer, duration);
        else if (colour.size() < 5)
            added = out.add(EffectStepType::Fill, duration, rgb);
        else
            added = out.add(EffectStepType::Tint, duration, rgb, ColourDigitValue(colour[4]));
        if (!added) return;
    }
}

// From the second field on: negative, normal, negative, ... each for its duration.
void AddNegativeFlashes(const Fields& fields, SequenceBuilder& out) {
    for (std::size_t k = 1; k <= std::size_t(kMaxEffectLineItems); ++k) {
        if (fields[k].empty()) return;
        const EffectStepType type = k % 2 == 1 ? EffectStepType::Negative : EffectStepType::ShowBackBuffer;
        if (!out.add(type, fields.number(k))) return;
    }
}

// The second field is every step's duration; (dx, dy) pairs follow.
void AddWindowMoves(const Fields& fields, SequenceBuilder& out) {
    const int duration = fields.number(1);
    for (std::size_t k = 0; k < std::size_t(kMaxEffectLineItems); ++k) {
        if (fields[2 + 2 * k].empty()) return;
        if (!out.add(EffectStepType::MoveWindow, duration, fields.number(2 + 2 * k),
                     fields.number(3 + 2 * k)))
            return;
    }
}

void AddStepLine(std::string_view line, SequenceBuilder& out) {
    const Fields fields(line);
    switch (line[0]) {
        case 'F':
            return AddColourPairs(fields, out);
        case 'N':
            return AddNegativeFlashes(fields, out);
        case 'S':
            return AddWindowMoves(fields, out);
        default:
            LogDebug("effect: a step line must begin with F, N or S: " + std::string(line.substr(0, 40)));
    }
}

// The next line of `text` from `position` on, which moves past its terminator.
std::optional<std::string_view> NextLine(std::string_view text, std::size_t& position) {
    if (position >= text.size()) return std::nullopt;
    const std::size_t end = text.find('\0', position);
    const std::string_view line = text.substr(position, end == text.npos ? text.npos : end - position);
    position = end == text.npos ? text.size() : end + 1;
    return line;
}

}  // namespace

std::optional<EffectSequence> ReadEffectSequence(std::span<const std::uint8_t> bytes, std::string_view name) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string label = ":" + UpperCaseSjis(name);
    std::size_t position = 0;
    while (const auto line = NextLine(text, position)) {
        if (UpperCaseSjis(*line) != label) continue;
        SequenceBuilder builder;
        while (const auto step = NextLine(text, position)) {
            if (step->empty()) continue;
            if ((*step)[0] == ':') break;
            AddStepLine(UpperCaseSjis(*step), builder);
        }
        EffectSequence sequence = builder.take();
        if (sequence.cut)
            LogDebug("effect " + std::string(name) + ": only the first " + std::to_string(kMaxEffectSteps) +
                     " steps are played");
        return sequence;
    }
    return std::nullopt;
}

}  // namespace vellum
