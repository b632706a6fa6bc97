#pragma once

namespace vellum {

struct GraphicsContext;

// Rebuilds the picture from the layers and presents it with a transition.
// Kind 0 changes the layers only: they appear at the next presentation.
void ShowStage(GraphicsContext& context, int kind);

// Copies the stage into the back buffer and lays the text-window layer over
// it, without touching the window.
void RebuildBackBuffer(GraphicsContext& context);

// The second half of RebuildBackBuffer: the text window, the quick buttons
// and the page text over the back buffer.
void PresentTextLayer(GraphicsContext& context);

}  // namespace vellum
