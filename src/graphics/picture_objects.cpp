/*
 * Carries out the obj_ script command. The argument text is matched without regard to letter case
 * against a subcommand prefix, the rest is split at commas, and numeric fields are evaluated as
 * expressions. Each slot holds a sheet whose top half is the colour and whose bottom half is the
 * mask. Placing blends the colour over the area beneath it into the slot's work picture and
 * presents that on the window. The b_ subcommands gather objects in a separate 800 x 600 buffer:
 * it is shown whole, reset from the back buffer, and copied into the back buffer at b_end.
 */
#include "graphics/picture_objects.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/comma_fields.h"
#include "base/shift_jis.h"
#include "graphics/blend.h"
#include "graphics/frame_pacer.h"
#include "graphics/graphics_context.h"
#include "graphics/picture_loader.h"
#include "graphics/window_picture.h"
#include "script/expression_evaluator.h"

namespace vellum {
namespace {

// The subcommand's arguments: numbers are expressions.
struct ObjectArgs {
    GraphicsContext& context;
    std::vector<std::string_view> fields;

    // An empty field counts as absent, so "1,,5" gives 0 for field 1.
    bool Has(std::size_t k) const { return k < fields.size() && !fields[k].empty(); }
    int Number(std::size_t k) const {
        return Has(k) ? Evaluate(static_cast<ExpressionContext&>(context), fields[k]) : 0;
    }
    // The slot named by field 0; nothing for a number outside 0 ... 31.
    ObjectSlot* Slot() const {
        const int n = Number(0);
        if (n < 0 || n >= kObjectSlots) return nullptr;
        return &context.animation.objects[std::size_t(n)];
    }
    ObjectSlot* UsedSlot() const {
        ObjectSlot* slot = Slot();
        // An unused slot is treated like an out-of-range one, so del, set, era and b_set on it do
        // nothing.
        return slot && slot->used ? slot : nullptr;
    }
};

// The area of `under` at (x, y) into the work picture, with the sheet's
// colour half laid over it through its mask half.
void BlendSheet(ObjectSlot& slot, const Surface& under, int x, int y) {
    Surface& work = slot.work;
    // Filling with black first means any part of the work area that the copy does not reach stays
    // black.
    work.fill(0, 0, 0);
    CopyRect(under, x, y, work.width(), work.height(), work, 0, 0);
    const int h = work.height();
    const std::size_t groups = GroupsForWidth(work.width());
    // Colour row r is blended through mask row h + r. The loop stops early when the sheet has
    // fewer than 2h rows. For example, a sheet 101 rows high gives h = 50 and uses mask rows 50
    // ... 99.
    for (int r = 0; r < h && h + r < slot.sheet.height(); ++r)
        BlendMasked(work.row(r), slot.sheet.row(r), groups, slot.sheet.row(h + r), work.row(r));
}

void ShowWork(GraphicsContext& context, const ObjectSlot& slot, int x, int y) {
    CopyRectToWindow(context, slot.work, 0, 0, slot.work.width(), slot.work.height(), x, y);
    PresentWindowRect(context, x, y, slot.work.width(), slot.work.height());
}

void Load(const ObjectArgs& a) {
    ObjectSlot* slot = a.Slot();
    // The command needs a slot number and a picture name.
    if (!slot || a.fields.size() < 2) return;
    slot->used = true;
    LoadPicture(a.context, a.fields[1], slot->sheet);
    // The work picture is sized from the sheet the slot holds after the load: full width and half
    // the height, so a 64 x 128 sheet gives a 64 x 64 work picture.
    slot->work.resize(slot->sheet.width(), slot->sheet.height() / 2);
}

void Delete(const ObjectArgs& a) {
    ObjectSlot* slot = a.UsedSlot();
    // Resetting to a default slot clears `used` and empties the sheet and the work picture.
    if (slot) *slot = ObjectSlot{};
}

void Place(const ObjectArgs& a, bool fix) {
    // The pacer is reset even when the slot is unused. Field 3, when given, is waited out after
    // the drawing.
    ResetFramePacer(a.context);
    if (ObjectSlot* slot = a.UsedSlot()) {
        const int x = a.Number(1), y = a.Number(2);
        BlendSheet(*slot, a.context.surfaces.BackBuffer, x, y);
        ShowWork(a.context, *slot, x, y);
        // With fix, the blended result also goes into the back buffer, so a later era at the same
        // place shows the object again instead of what was under it.
        if (fix)
            CopyRect(slot->work, 0, 0, slot->work.width(), slot->work.height(), a.context.surfaces.BackBuffer,
                     x, y);
    }
    if (a.Has(3)) FramePacerWait(a.context, a.Number(3));
}

void Erase(const ObjectArgs& a) {
    ResetFramePacer(a.context);
    if (ObjectSlot* slot = a.UsedSlot()) {
        const int x = a.Number(1), y = a.Number(2);
        // Erasing restores the window from the back buffer over the object's size. No copy of the
        // covered area is kept.
        CopyRectToWindow(a.context, a.context.surfaces.BackBuffer, x, y, slot->work.width(),
                         slot->work.height(), x, y);
        PresentWindowRect(a.context, x, y, slot->work.width(), slot->work.height());
    }
    if (a.Has(3)) FramePacerWait(a.context, a.Number(3));
}

void BackMake(GraphicsContext& context, std::string_view name) {
    AnimationState& anim = context.animation;
    // A second b_make while the buffer is active does nothing, even when it names a picture.
    if (anim.objectBackBufferActive) return;
    if (!name.empty()) LoadStagePicture(context, name, context.surfaces.BackBuffer);
    anim.objectBackBuffer = Surface(kStageWidth, kStageHeight);
    anim.objectBackBufferActive = true;
    ResetFramePacer(context);
}

void BackEnd(GraphicsContext& context) {
    AnimationState& anim = context.animation;
    if (!anim.objectBackBufferActive) return;
    CopyWhole(anim.objectBackBuffer, context.surfaces.BackBuffer);
    anim.objectBackBuffer = Surface();
    anim.objectBackBufferActive = false;
}

void BackReset(GraphicsContext& context) {
    AnimationState& anim = context.animation;
    if (!anim.objectBackBufferActive) return;
    ResetFramePacer(context);
    CopyWhole(context.surfaces.BackBuffer, anim.objectBackBuffer);
}

void BackSet(const ObjectArgs& a) {
    AnimationState& anim = a.context.animation;
    ObjectSlot* slot = a.UsedSlot();
    if (!anim.objectBackBufferActive || !slot) return;
    const int x = a.Number(1), y = a.Number(2);
    // Blending against the object buffer itself lets successive b_set calls layer over each other.
    BlendSheet(*slot, anim.objectBackBuffer, x, y);
    CopyRect(slot->work, 0, 0, slot->work.width(), slot->work.height(), anim.objectBackBuffer, x, y);
}

void BackShow(GraphicsContext& context) {
    if (context.animation.objectBackBufferActive) ShowOnWindow(context, context.animation.objectBackBuffer);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // Both sides are upper-cased, so "LOAD 1,A" matches "load ".
    return text.size() >= prefix.size() &&
           UpperCaseSjis(text.substr(0, prefix.size())) == UpperCaseSjis(prefix);
}

}  // namespace

void CommandObj(GraphicsContext& context, std::string_view args) {
    enum Sub { kLoad, kDel, kSet, kEra, kBMake, kBEnd, kBReset, kBSet, kBShow, kFix };
    // The first prefix that matches wins. A trailing space demands one after the word, so "set" is
    // not confused with "b_set ". b_make and fix take no space, and whatever follows is trimmed
    // later.
    static constexpr std::array<std::string_view, 10> kSubcommands = {
        "load ", "del ", "set ", "era ", "b_make", "b_end", "b_reset", "b_set ", "b_show", "fix"};
    int sub = -1;
    for (std::size_t i = 0; i < kSubcommands.size() && sub < 0; ++i)
        if (StartsWith(args, kSubcommands[i])) sub = int(i);
    if (sub < 0) return;
    const std::string_view rest = args.substr(kSubcommands[std::size_t(sub)].size());
    // Leading spaces are trimmed, so "set 3, 10, 20" yields the fields "3", "10" and "20".
    const ObjectArgs a{context, SplitAtCommas(rest, {.trimLeadingSpaces = true})};
    switch (sub) {
        case kLoad:
            return Load(a);
        case kDel:
            return Delete(a);
        case kSet:
            return Place(a, false);
        case kFix:
            return Place(a, true);
        case kEra:
            return Erase(a);
        case kBMake: {
            // b_make takes the whole rest as one picture name, without splitting at commas, and
            // skips only the leading spaces.
            std::size_t i = 0;
            while (i < rest.size() && rest[i] == ' ') ++i;
            return BackMake(context, rest.substr(i));
        }
        case kBEnd:
            return BackEnd(context);
        case kBReset:
            return BackReset(context);
        case kBSet:
            return BackSet(a);
        case kBShow:
            return BackShow(context);
        default:
            return;
    }
}

}  // namespace vellum
