/*
 * Draws the engine's menu bar, button bar, pop-ups, dialogs and message boxes with Dear ImGui on
 * SdlDisplay. ShowMenus and ShowDialog store what the engine hands over and render a frame at
 * once. The Draw methods turn the stored view_, dialog_ and modal_ into widgets. Each choice,
 * dialog action or pop-up closing becomes an InputEvent appended to menuEvents_, which the event
 * source later drains through TakeMenuEvent. RunModal blocks in its own event loop and points
 * modal_ at a local box that DrawModal answers. Every text is noted in fontAtlas_ before it can be
 * drawn.
 */
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/sdl/sdl_platform.h"

// The menus and the message boxes, drawn by Dear ImGui over the stage.
namespace vellum {

void SdlDisplay::ShowMenus(const MenuView& view) {
    // An unchanged view costs nothing, not even a frame, so the engine may resend the same view
    // freely.
    if (view == view_) return;
    // Captions are noted before the frame below so the font holds their glyphs when they are
    // drawn.
    for (const MenuEntryView& entry : view.entries) fontAtlas_.Note(entry.caption);
    // A pop-up that closed, or is asked for at another spot, starts over as not yet opened and not
    // yet answered. One kept open at the same spot keeps its state, so it is not reopened under
    // the player.
    if (!view.popupOpen || view.popupX != view_.popupX || view.popupY != view_.popupY) popup_ = {};
    if (!view.buttonPopupOpen) buttonPopup_ = {};
    view_ = view;
    // A pop-up appears only with a frame; the engine may not present one
    // soon when the stage has not changed. The second frame opens a pop-up
    // that the first held back for the click that asked for it.
    RenderFrame();
    if ((view_.popupOpen && !popup_.opened) || (view_.buttonPopupOpen && !buttonPopup_.opened)) RenderFrame();
}

// Notes every text a dialog can show: its caption and pages, and for each control its caption,
// text, note, options, column heads and table cells.
void SdlDisplay::NoteDialogTexts(const DialogView& view) {
    fontAtlas_.Note(view.caption);
    for (const std::string& page : view.pages) fontAtlas_.Note(page);
    for (const DialogControl& control : view.controls) {
        for (const std::string* text : {&control.caption, &control.text, &control.note})
            fontAtlas_.Note(*text);
        for (const std::string& text : control.options) fontAtlas_.Note(text);
        for (const std::string& text : control.columns) fontAtlas_.Note(text);
        for (const auto& row : control.rows)
            for (const std::string& text : row) fontAtlas_.Note(text);
    }
}

void SdlDisplay::NoteTypedText(const SDL_Event& sdl) {
    // Both committed text and text still being composed can appear in a field, so both are noted.
    if (sdl.type == SDL_TEXTINPUT) fontAtlas_.Note(sdl.text.text);
    if (sdl.type == SDL_TEXTEDITING) fontAtlas_.Note(sdl.edit.text);
}

void SdlDisplay::ShowDialog(const DialogView& view) {
    // Texts are noted before Show and before the frame, so the first frame already has their
    // glyphs.
    NoteDialogTexts(view);
    dialog_.Show(view);
    RenderFrame();
}

// Each action the dialog reports in this frame is queued as a DialogActed event behind any menu
// events already waiting.
void SdlDisplay::DrawDialog() {
    std::vector<DialogAction> acted;
    dialog_.Draw(acted);
    for (DialogAction& action : acted) {
        InputEvent event;
        event.type = InputEvent::Type::DialogActed;
        event.dialogAction = std::move(action);
        menuEvents_.push_back(std::move(event));
    }
}

// The chosen entry's id travels in the event's key field.
void SdlDisplay::Choose(int id) {
    InputEvent event;
    event.type = InputEvent::Type::MenuChosen;
    event.key = id;
    menuEvents_.push_back(event);
}

// The entries of one menu under `parent`, or the top-level ones when
// `parent` is 0.
void SdlDisplay::DrawEntries(MenuEntryView::Menu menu, int parent) {
    for (const MenuEntryView& e : view_.entries) {
        if (e.menu != menu || !e.visible) continue;
        // A top-level entry is one that is its own parent. Otherwise the entry must name `parent`
        // and not be `parent` itself. Example: entry 5 with parent 5 is top-level, and entry 7
        // with parent 5 is drawn inside entry 5's submenu.
        if (parent == 0 ? e.parent != e.id : e.parent != parent || e.id == parent) continue;
        if (e.separatorBefore) ImGui::Separator();
        // Scoping by id keeps entries with the same caption apart in ImGui.
        ImGui::PushID(e.id);
        if (e.opensSubmenu) {
            // A disabled submenu is still shown but cannot be opened.
            if (ImGui::BeginMenu(e.caption.c_str(), e.enabled)) {
                DrawEntries(menu, e.id);
                ImGui::EndMenu();
            }
        } else if (ImGui::MenuItem(e.caption.c_str(), nullptr, false, e.enabled)) {
            Choose(e.id);
        }
        ImGui::PopID();
    }
}

void SdlDisplay::DrawMenuBar() {
    // EndMainMenuBar is called only when BeginMainMenuBar succeeded.
    if (!view_.menuBarShown || !ImGui::BeginMainMenuBar()) return;
    DrawEntries(MenuEntryView::Menu::Bar, 0);
    ImGui::EndMainMenuBar();
}

void SdlDisplay::DrawButtonBar() {
    if (!view_.buttonBarShown) return;
    const MenuEntryView* first = nullptr;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    // Width spans the window. Height 0 together with AlwaysAutoResize lets the bar fit its
    // buttons.
    ImGui::SetNextWindowSize(ImVec2(ImGui::GetIO().DisplaySize.x, 0));
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin("##buttonbar", nullptr, kFlags)) {
        for (const MenuEntryView& e : view_.entries) {
            // Only top-level button entries become buttons.
            if (e.menu != MenuEntryView::Menu::Buttons || e.parent != e.id) continue;
            // The first one is recorded even when hidden: its children make up the button pop-up.
            if (!first) first = &e;
            if (!e.visible) continue;
            ImGui::PushID(e.id);
            ImGui::BeginDisabled(!e.enabled);
            if (ImGui::Button(e.caption.c_str())) Choose(e.id);
            ImGui::EndDisabled();
            ImGui::PopID();
            ImGui::SameLine();
        }
    }
    // End is called whatever Begin returned, as ImGui requires for windows.
    ImGui::End();
    if (first)
        DrawPopup("##buttonpopup", MenuEntryView::Menu::Buttons, first->id, view_.buttonPopupOpen,
                  view_.buttonPopupX, view_.buttonPopupY, buttonPopup_);
}

// Opens the engine's pop-up once where it asked, and tells it when the
// player closes it without a choice.
void SdlDisplay::DrawPopup(const char* name, MenuEntryView::Menu menu, int parent, bool open, int x, int y,
                           PopupState& state) {
    // When the engine no longer asks for the pop-up, an ImGui pop-up still open under this name is
    // closed.
    if (!open) {
        if (ImGui::BeginPopup(name)) {
            ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
        return;
    }
    // ImGui closes every pop-up on a fresh click outside them, and the click
    // that asked for this one is still fresh in the frame that follows it.
    const bool freshClick =
        ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    // Opening is put off to a frame with no fresh click, so that click does not close the pop-up
    // at once.
    if (!state.opened && freshClick) return;
    if (!state.opened) {
        float wx = 0, wy = 0;
        // The engine gives stage coordinates. With the stage at (0, 20) and scale 1, stage point
        // (100, 50) lands at window (100, 70).
        stage_.ToWindow(x, y, wx, wy);
        ImGui::SetNextWindowPos(ImVec2(wx, wy));
        ImGui::OpenPopup(name);
        // Position and opening happen once. Later frames only draw the pop-up.
        state.opened = true;
    }
    // A choice made inside DrawEntries grows the queue, which is how this frame's answer is
    // detected.
    const std::size_t queued = menuEvents_.size();
    if (ImGui::BeginPopup(name)) {
        DrawEntries(menu, parent);
        ImGui::EndPopup();
        if (menuEvents_.size() != queued) state.answered = true;
    } else if (!state.answered) {
        InputEvent closed;
        closed.type = InputEvent::Type::PopupClosed;
        menuEvents_.push_back(closed);
        state.answered = true;
    }
}

namespace {

struct ModalButton {
    const char* caption;
    MessageAnswer answer;
};

// Buttons in order. The last button is the refusal, and Enter and Escape rely on this order.
// YesNo, and any value not listed, falls through to the Yes/No pair.
std::vector<ModalButton> ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return {{"OK", MessageAnswer::Ok}};
        case MessageButtons::OkCancel:
            return {{"OK", MessageAnswer::Ok}, {"キャンセル", MessageAnswer::Cancel}};
        case MessageButtons::YesNo:
            break;
    }
    return {{"はい", MessageAnswer::Yes}, {"いいえ", MessageAnswer::No}};
}

}  // namespace

void SdlDisplay::DrawModal() {
    if (!modal_) return;
    // The part before "##" is shown as the title. The suffix keeps the popup's ID apart from other
    // windows with that caption.
    const std::string title = modal_->caption + "##modal";
    if (!ImGui::IsPopupOpen(title.c_str())) ImGui::OpenPopup(title.c_str());
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(size.x / 2, size.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // While the modal is not showing, nothing below runs, so no answer can be taken.
    if (!ImGui::BeginPopupModal(title.c_str(), nullptr,
                                ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings))
        return;
    ImGui::TextUnformatted(modal_->text.c_str());
    ImGui::Spacing();
    const std::vector<ModalButton> buttons = ButtonsOf(modal_->buttons);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        // Answers are stored as ints, and -1 means not yet answered.
        if (ImGui::Button(buttons[i].caption, ImVec2(96, 0))) modal_->answer = int(buttons[i].answer);
    }
    // Enter takes the first button, Escape the last, as in the desktop's boxes.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false))
        modal_->answer = int(buttons.front().answer);
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        modal_->answer = int(buttons.back().answer);
    // Closing follows any answer, and RunModal's loop then ends.
    if (modal_->answer >= 0) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

MessageAnswer SdlDisplay::RunModal(const std::string& text, const std::string& caption,
                                   MessageButtons buttons, const WhileOpen& whileOpen,
                                   const std::function<bool()>& stopRequested) {
    // The refusal is Ok for an OK box, Cancel for OK/Cancel and No for Yes/No. Without ImGui the
    // box cannot be shown, so it is refused at once.
    const MessageAnswer refusal = ButtonsOf(buttons).back().answer;
    if (!imgui_) return refusal;
    fontAtlas_.Note(text);
    fontAtlas_.Note(caption);
    Modal modal{text, caption, buttons};
    // modal_ points at this stack object. It is cleared before returning so DrawModal never reads
    // it afterwards.
    modal_ = &modal;
    std::uint64_t nextWork = SDL_GetTicks64() + kWhileOpenPeriodMs;
    while (modal.answer < 0) {
        SDL_Event sdl;
        while (SDL_PollEvent(&sdl)) {
            NoteTypedText(sdl);
            ImGui_ImplSDL2_ProcessEvent(&sdl);
            // Closing the window refuses the box instead of passing the close on.
            if (sdl.type == SDL_QUIT) modal.answer = int(refusal);
        }
        // A system stop request also refuses the box, ending the loop on this pass.
        if (stopRequested && stopRequested()) modal.answer = int(refusal);
        RenderFrame();
        // whileOpen runs no more often than every kWhileOpenPeriodMs, timed from when the previous
        // run ended.
        if (whileOpen && SDL_GetTicks64() >= nextWork) {
            whileOpen();
            nextWork = SDL_GetTicks64() + kWhileOpenPeriodMs;
        }
        // The swap waits for the vertical blank where the driver does; this
        // keeps the loop from spinning where it does not.
        SDL_Delay(10);
    }
    modal_ = nullptr;
    // One more frame without the box clears it from the screen.
    RenderFrame();
    return MessageAnswer(modal.answer);
}

}  // namespace vellum
