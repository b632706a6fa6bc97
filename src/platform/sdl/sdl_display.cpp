#include <GL/gl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fontconfig/fontconfig.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/png_writer.h"
#include "platform/posix/iconv_text_codec.h"
#include "platform/sdl/sdl_platform.h"

namespace vellum {

namespace {

constexpr float kFontPixels = 18.0f;

// A font file with Japanese glyphs, or empty when fontconfig knows none.
std::string FindJapaneseFont() {
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    FcLangSet* langs = nullptr;
    // fontconfig always answers with some face: only one that covers
    // Japanese is worth loading over ImGui's own.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
        FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

}  // namespace

SdlDisplay::~SdlDisplay() {
    if (stageCursor_) SDL_FreeCursor(stageCursor_);
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (texture_) glDeleteTextures(1, &texture_);
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlDisplay::open(int scale, std::string& error) {
    scale = std::clamp(scale, 1, 8);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ =
        SDL_CreateWindow("起動中", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800 * scale, 600 * scale,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    if (!OpenGl(error)) return false;
    StartImGui();
    // Room for the menu bar above the stage, so that the stage shows at its
    // own size (times the scale), pixel for pixel.
    const float bar = kFontPixels + 2 * ImGui::GetStyle().FramePadding.y;
    SDL_SetWindowSize(window_, 800 * scale, 600 * scale + int(std::ceil(bar)));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    RenderFrame();
    return true;
}

bool SdlDisplay::OpenGl(std::string& error) {
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        // Drivers without a 3.2 core profile may still give a compatibility
        // context that the ImGui renderer can use.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        gl_ = SDL_GL_CreateContext(window_);
    }
    if (!gl_) {
        error = std::string("no OpenGL context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    // The engine paces its own frames; waiting for the vertical blank in
    // every presentation would hold its timers back.
    SDL_GL_SetSwapInterval(0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Linear: the stage is scaled by whatever the window allows, rarely a
    // whole factor, and nearest would make the text's strokes uneven.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> black(800 * 600 * 3, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 800, 600, 0, GL_BGR, GL_UNSIGNED_BYTE, black.data());
    return true;
}

void SdlDisplay::StartImGui() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the menus have no layout worth keeping between runs
    // The input method's candidate window opens at the text cursor of the
    // field being edited (ImGui and SDL both count in window coordinates).
    io.ImeSetInputScreenPosFn = [](int x, int y) {
        SDL_Rect at{x, y, 1, int(kFontPixels) + 4};
        SDL_SetTextInputRect(&at);
    };
    ImGui::StyleColorsDark();
    // Dialogs and menus are opaque: the story's text under them would show
    // through their fields.
    ImGuiStyle& style = ImGui::GetStyle();
    for (ImGuiCol col : {ImGuiCol_WindowBg, ImGuiCol_PopupBg, ImGuiCol_MenuBarBg}) style.Colors[col].w = 1.0f;
    style.Colors[ImGuiCol_FrameBg] = ImVec4(0.13f, 0.22f, 0.36f, 1.0f);
    style.Colors[ImGuiCol_FrameBgHovered] = ImVec4(0.18f, 0.32f, 0.52f, 1.0f);
    style.Colors[ImGuiCol_FrameBgActive] = ImVec4(0.22f, 0.40f, 0.64f, 1.0f);
    fontPath_ = FindJapaneseFont();
    fontAtlas_.Build(fontPath_, kFontPixels);
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    ImGui_ImplOpenGL3_Init("#version 150");
    imgui_ = true;
}

// The texture is the only copy of the picture shown: a screenshot reads it
// back, so presenting copies nothing in memory.
void SdlDisplay::Upload(const PixelView& frame, int x, int y, int width, int height) {
    const std::size_t offset = std::size_t(y) * std::size_t(frame.stride) + std::size_t(x) * 3;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, frame.stride / 3);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGR, GL_UNSIGNED_BYTE, frame.pixels + offset);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void SdlDisplay::Present(const PixelView& frame) {
    if (!texture_ || frame.width != 800 || frame.height != 600 || frame.stride % 3 != 0) return;
    Upload(frame, 0, 0, 800, 600);
    presented_ = true;
    Repaint();
    if (firstPresentTicks_ == 0) firstPresentTicks_ = SDL_GetTicks64();
}

void SdlDisplay::PresentRect(const PixelView& frame, int x, int y, int width, int height) {
    if (!presented_) return Present(frame);
    if (!texture_ || frame.width != 800 || frame.height != 600 || frame.stride % 3 != 0) return;
    Upload(frame, x, y, width, height);
    Repaint();
}

void SdlDisplay::Repaint() {
    RenderFrame();
}

// Characters noted since the last frame join the atlas before it is drawn
// with. The glyphs live in the texture; the pixels kept in memory to make it
// are let go.
void SdlDisplay::UpdateFontTexture() {
    if (fontAtlas_.NeedsBuild()) {
        fontAtlas_.Build(fontPath_, kFontPixels);
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui::GetIO().Fonts->ClearTexData();
}

void SdlDisplay::RenderFrame() {
    if (!imgui_) return;
    lastFrameTicks_ = SDL_GetTicks64();
    ImGui_ImplOpenGL3_NewFrame();
    UpdateFontTexture();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ApplyPointerShape();
    const ImGuiIO& io = ImGui::GetIO();
    barHeight_ = view_.menuBarShown ? ImGui::GetFrameHeight() : 0.0f;
    stage_ = StageRect::Fit(int(io.DisplaySize.x), int(io.DisplaySize.y), barHeight_);
    DrawStage();
    DrawMenuBar();
    DrawButtonBar();
    DrawPopup("##stagepopup", MenuEntryView::Menu::Popup, 0, view_.popupOpen, view_.popupX, view_.popupY,
              popup_);
    DrawModal();
    DrawDialog();
    hovered_ = io.WantCaptureMouse ||
               ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    ImGui::Render();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(window_);
}

// The stage is opaque: drawn without blending, and pixel for pixel without
// filtering when the window shows it at its own size, it costs a software
// renderer a plain copy instead of a blend of every pixel.
void SdlDisplay::DrawStage() {
    const ImGuiIO& io = ImGui::GetIO();
    const bool unscaled = float(stage_.width) * io.DisplayFramebufferScale.x == 800.0f &&
                          float(stage_.height) * io.DisplayFramebufferScale.y == 600.0f;
    if (unscaled != stageUnscaled_) {
        stageUnscaled_ = unscaled;
        glBindTexture(GL_TEXTURE_2D, texture_);
        const GLint filter = unscaled ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    draw->AddCallback([](const ImDrawList*, const ImDrawCmd*) { glDisable(GL_BLEND); }, nullptr);
    draw->AddImage(reinterpret_cast<ImTextureID>(std::uintptr_t(texture_)), ImVec2(stage_.x, stage_.y),
                   ImVec2(stage_.x + stage_.width, stage_.y + stage_.height));
    draw->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

bool SdlDisplay::FrameDue() const {
    constexpr std::uint64_t kDialogFrameMs = 33;
    return imgui_ && (dialog_.open() || modal_) && SDL_GetTicks64() >= lastFrameTicks_ + kDialogFrameMs;
}

bool SdlDisplay::WantsFrames() const {
    return imgui_ && (hovered_ || modal_ || dialog_.open() || view_.popupOpen || view_.buttonPopupOpen);
}

bool SdlDisplay::TakesEvent(const SDL_Event& sdl) const {
    if (!imgui_) return false;
    const ImGuiIO& io = ImGui::GetIO();
    // A dialog is modal: the stage gets nothing of the pointer or the keys.
    const bool modal = dialog_.open();
    switch (sdl.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: {
            // The bar is ImGui's even before a frame has seen the pointer there.
            const int y = sdl.type == SDL_MOUSEMOTION  ? sdl.motion.y
                          : sdl.type == SDL_MOUSEWHEEL ? int(barHeight_)
                                                       : sdl.button.y;
            return modal || io.WantCaptureMouse || float(y) < barHeight_;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return modal || io.WantCaptureKeyboard;
        default:
            return false;
    }
}

bool SdlDisplay::TakeMenuEvent(InputEvent& event) {
    if (menuEvents_.empty()) return false;
    event = menuEvents_.front();
    menuEvents_.pop_front();
    return true;
}

void SdlDisplay::SetCaption(const std::string& utf8) {
    if (window_) SDL_SetWindowTitle(window_, utf8.c_str());
}

bool SdlDisplay::SaveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> pixels(800 * 600 * 3, 0);  // black until a picture is shown
    if (presented_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR, GL_UNSIGNED_BYTE, pixels.data());
    }
    return WritePng(path, PixelView{pixels.data(), 800, 600, 2400});
}

DesktopInfo SdlDisplay::Desktop() {
    SDL_DisplayMode mode{};
    int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0) return {};
    return {mode.w, mode.h};
}

WindowGeometry SdlDisplay::Geometry() {
    WindowGeometry g;
    if (!window_) return g;
    SDL_GetWindowPosition(window_, &g.left, &g.top);
    SDL_GetWindowSize(window_, &g.width, &g.height);
    return g;
}

void SdlDisplay::SetGeometry(const WindowGeometry& g) {
    if (!window_) return;
    SDL_SetWindowSize(window_, g.width, g.height);
    SDL_SetWindowPosition(window_, g.left, g.top);
}

void SdlDisplay::SetBorder(WindowBorder border) {
    if (!window_) return;
    SDL_SetWindowBordered(window_, border == WindowBorder::None ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(window_, border == WindowBorder::Sizeable ? SDL_TRUE : SDL_FALSE);
}

int SdlDisplay::DisplayIndex() const {
    const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    return index < 0 ? 0 : index;
}

std::vector<int> SdlDisplay::ExclusiveDepths(int width, int height) {
    std::vector<int> depths;
    const int index = DisplayIndex();
    for (int i = 0, n = SDL_GetNumDisplayModes(index); i < n; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(index, i, &mode) != 0 || mode.w != width || mode.h != height) continue;
        const int bits = int(SDL_BITSPERPIXEL(mode.format));
        if (std::find(depths.begin(), depths.end(), bits) == depths.end()) depths.push_back(bits);
    }
    return depths;
}

bool SdlDisplay::EnterExclusiveMode(int width, int height, int bitsPerPixel) {
    if (!window_) return false;
    const int index = DisplayIndex();
    for (int i = 0, n = SDL_GetNumDisplayModes(index); i < n; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(index, i, &mode) != 0) continue;
        if (mode.w != width || mode.h != height || int(SDL_BITSPERPIXEL(mode.format)) != bitsPerPixel)
            continue;
        settleUntil_ = SDL_GetTicks64() + 500;
        if (SDL_SetWindowDisplayMode(window_, &mode) == 0 &&
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0)
            return true;
    }
    return false;
}

bool SdlDisplay::EnterDesktopFullScreen() {
    if (!window_) return false;
    settleUntil_ = SDL_GetTicks64() + 500;
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

namespace {

// The window framework's cursor numbers as SDL's system cursors; a number
// without a shape of its own shows the arrow.
SDL_SystemCursor SystemCursorOf(int shape) {
    switch (shape) {
        case kPointerShapeCross:
            return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case kPointerShapeIBeam:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case kPointerShapeSizeNESW:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case kPointerShapeSizeNS:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case kPointerShapeSizeNWSE:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
        case kPointerShapeSizeWE:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case kPointerShapeWait:
            return SDL_SYSTEM_CURSOR_WAIT;
        case kPointerShapeNo:
            return SDL_SYSTEM_CURSOR_NO;
        case kPointerShapeBusyArrow:
            return SDL_SYSTEM_CURSOR_WAITARROW;
        case kPointerShapeHand:
            return SDL_SYSTEM_CURSOR_HAND;
        case kPointerShapeSizeAll:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        default:
            return SDL_SYSTEM_CURSOR_ARROW;
    }
}

}  // namespace

void SdlDisplay::SetPointerShape(int shape) {
    if (stageCursor_) SDL_FreeCursor(stageCursor_);
    stageCursor_ = nullptr;
    const SDL_SystemCursor cursor = SystemCursorOf(shape);
    if (cursor != SDL_SYSTEM_CURSOR_ARROW) stageCursor_ = SDL_CreateSystemCursor(cursor);
    SDL_SetCursor(stageCursor_ ? stageCursor_ : SDL_GetDefaultCursor());
}

void SdlDisplay::ApplyPointerShape() {
    // Over the menus and dialogs ImGui's own cursor stays.
    if (stageCursor_ && !ImGui::GetIO().WantCaptureMouse) SDL_SetCursor(stageCursor_);
}

void SdlDisplay::LeaveExclusiveMode() {
    settleUntil_ = SDL_GetTicks64() + 500;
    if (window_) SDL_SetWindowFullscreen(window_, 0);
}

}  // namespace vellum
