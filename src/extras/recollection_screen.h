#pragma once
#include <cstdint>

#include "base/screen.h"
#include "extras/recollection_context.h"

namespace vellum {

// The recollection screen (RunMode 8): the scene grid of the current tab and
// sub-page, the record slot panel and its selector, and the command buttons,
// laid out for the 800 x 600 screen over the pictures "ss_kaiso" (normal),
// "ss_kaiso2" (every button lit) and "ss_kaiso_p" (the sub-page buttons).

// Start-up: the scene list from "sys_flashbak" (empty when it is missing).
void ReadRecollectionList(RecollectionContext& context);
// Once, when the engine is built: every script the story loads unlocks its scene.
void InstallRecollection(RecollectionContext& context);

// `kaisou`: keeps the story's place, shows the screen in RunMode 8.
void OpenRecollection(RecollectionContext& context);
// The leave button: the pictures are freed and the story goes on.
void LeaveRecollection(RecollectionContext& context);
// The tab, the grid and the slot panel drawn into BackBuffer and shown.
void RedrawRecollection(RecollectionContext& context);
// The slot panel, its selector and the slot's name drawn into BackBuffer.
void DrawSlotPanel(RecollectionContext& context);
// The same, then shown (any highlight is gone).
void RedrawSlotPanel(RecollectionContext& context);

// What a click asks of the layers above.
enum class RecollectionRequest { None, RenameSlot };

void RecHover(RecollectionContext& context, int x, int y);
RecollectionRequest RecClick(RecollectionContext& context, bool leftButton, int x, int y);
void RecRelease(RecollectionContext& context, int x, int y);
// Timer1: the double-click window runs down.
void RecTick(RecollectionContext& context);
// The idle pass: a preview asked for by a right click runs here, outside
// the input handler.
void RecIdle(RecollectionContext& context);

// Hit tests of the fixed layout; -1 where nothing is.
int GridCellAt(int x, int y);       // the hover area of the grid
int SlotRowAt(int x, int y);        // a row of the slot panel
int CommandButtonAt(int x, int y);  // 1, 2, 3 or 7
int SlotSelectorAt(int x, int y);
int TabAt(int x, int y);
// The item under the pointer (RecollectionItem codes): a grid cell that
// holds a scene, one of the slot rows shown, a command button, a slot
// selector; kItemNone elsewhere.
int RecollectionItemAt(const GridPage& page, int slotRowsShown, int x, int y);

struct MenusContext;

// The recollection screen as RunMode 8's screen. Naming a slot opens its
// dialog.
class RecollectionListScreen final : public Screen {
  public:
    RecollectionListScreen(RecollectionContext& context, MenusContext& menus, ScreenHost& host)
        : context_(context), menus_(menus), host_(host) {}
    const char* Name() const override { return "recollection"; }
    bool IsOpen() const override;
    IdleOutcome IdlePass(std::uint64_t passStartMs) override;
    bool TimerTick() override;
    bool ButtonDown(bool leftButton) override;
    bool ButtonUp(bool leftButton) override;
    bool PointerMoved(int x, int y) override;

  private:
    RecollectionContext& context_;
    MenusContext& menus_;
    ScreenHost& host_;
};

}  // namespace vellum
