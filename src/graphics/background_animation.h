#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace vellum {

struct GraphicsContext;
class Surface;

// `bg_anim`: "END", "RELEASE", [OFS,]INTERVAL,frames... (see the .cpp).
void CommandBgAnim(GraphicsContext& context, std::string_view args);
// The idle pass's step: every `interval` passes the next frame of the
// sequence is shown.
void BackgroundAnimationIdleStep(GraphicsContext& context, std::uint64_t idleTicks);

// While an animation runs, the text window, its buttons and the page text
// are laid over every frame whenever the back buffer is rebuilt, and BackBuffer
// becomes the frame shown now.
void LayTextWindowIntoFrames(GraphicsContext& context);
// Text typed while an animation runs goes into every frame as well as into
// BackBuffer; the window takes it from the frame shown.
void DrawIntoAnimationFrames(GraphicsContext& context, const std::function<void(Surface&)>& draw);
const Surface& PictureShownOnWindow(GraphicsContext& context);

}  // namespace vellum
