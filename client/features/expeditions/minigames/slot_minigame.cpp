/*
 * Lets the player drag items into their slots while a moving pointer shows where the next one
 * belongs. A map tap opens the screen; its content collects the items, and each item reports its
 * pick-up and release to that content, which hides or restarts the hint on the screen. A correct
 * release marks the item complete before the content checks for the win, and the finish then leads
 * back to the screen's Complete. The hint runs as routines whose handles the screen keeps, so that
 * it can stop them all.
 */
#include "client/features/expeditions/minigames/slot_minigame.h"

#include <algorithm>
#include <optional>

#include "client/features/expeditions/minigames/detail/item_drag.h"
#include "client/gui/core/gui_context.h"
#include "engine/content/content_types.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

using engine::math::Vector3;
using minigame_detail::ItemDrag;

void SlotMinigame::Tap(engine::ui::PointerData*) { (void)SlotMinigameScreen::Show(*this); }

// Only the authored fields are copied. The positions, the drag offset and the completed flag start
// at their defaults, and OnCreated takes the positions anew for the copy.
SlotMinigameItemView::SlotMinigameItemView(const SlotMinigameItemView& other)
    : BoundView(other),
      slot(other.slot),
      startSound(other.startSound),
      positionSound(other.positionSound),
      releaseSound(other.releaseSound) {}

void SlotMinigameItemView::OnCreated() {
    idlePosition_ = ItemDrag::PlacedPosition(Owner());
    if (engine::core::SceneObject* own = slot.Get()) completePosition_ = ItemDrag::PlacedPosition(*own);
}

void SlotMinigameItemView::OnBeginDrag(engine::ui::PointerData& data) {
    if (isComplete_) return;
    dragOffset_ = ItemDrag::Begin(Owner(), data, startSound);
    if (SlotContentView* content = owner()) content->HideHint();
}

void SlotMinigameItemView::OnDrag(engine::ui::PointerData& data) {
    if (!isComplete_) ItemDrag::Follow(Owner(), data, dragOffset_);
}

void SlotMinigameItemView::OnEndDrag(engine::ui::PointerData&) {
    if (isComplete_) return;
    SlotContentView* content = owner();
    // The snap distance counts screen pixels, the world units of an overlay canvas: the world units
    // of a camera canvas depend on its camera (one is about a hundred pixels under the screens'
    // orthographic camera), where ten of them would take in the whole board.
    if (ItemDrag::ScreenDistance(Owner(), ItemDrag::PlacedPosition(Owner()), completePosition_) <= TrashHold) {
        ItemDrag::MoveTo(Owner(), completePosition_);
        isComplete_ = true;
        ItemDrag::PlaySound(positionSound);
        if (content != nullptr) content->OnSlotComplete();
    } else {
        ItemDrag::PlaySound(releaseSound);
        ItemDrag::MoveTo(Owner(), idlePosition_);
    }
    // After the last placement this shows nothing, because ShowHint finds no unplaced item. After
    // a missed release it starts the hint again, with its waiting time.
    if (content != nullptr) content->ShowHint(false);
}

void SlotContentView::OnStart() {
    slots_.clear();
    for (SlotMinigameItemView* item : FindAllInChildren<SlotMinigameItemView>(true)) slots_.emplace_back(item);
    ShowHint(true);
}

void SlotContentView::ShowHint(bool instant) {
    SlotMinigameScreen* screen = owner();
    if (screen == nullptr) return;
    for (const auto& slot : slots_) {
        const SlotMinigameItemView* item = slot.Get();
        if (item == nullptr || item->IsComplete()) continue;
        screen->ShowHint(item->idlePosition(), item->completePosition(), instant);
        return;
    }
}

void SlotContentView::HideHint() {
    if (SlotMinigameScreen* screen = owner()) screen->HideHint();
}

void SlotContentView::OnSlotComplete() {
    // A board left without items has nothing to place, so nothing to win.
    const bool complete = !slots_.empty() && std::all_of(slots_.begin(), slots_.end(), [](const auto& slot) {
        const SlotMinigameItemView* item = slot.Get();
        // An item that no longer exists counts as unplaced here, so the board is not won through
        // it, while ShowHint just passes over it.
        return item != nullptr && item->IsComplete();
    });
    if (!complete) return;
    // The finish plays on after this call returns, and the content may be gone by its end. The
    // reference then yields null and nothing is completed, where a captured plain pointer would
    // dangle.
    const engine::core::ObjectRef<SlotContentView> self(this);
    AwaitableExtensions::Eat(ItemDrag::Finish(finishAnimation, finishSound, [self] {
        SlotContentView* content = self.Get();
        if (SlotMinigameScreen* screen = content != nullptr ? content->owner() : nullptr) screen->Complete();
    }));
}

GUIPromise<SlotMinigameScreen> SlotMinigameScreen::Show(SlotMinigame& minigame) { return ShowFor<SlotMinigameScreen>(minigame); }

void SlotMinigameScreen::ShowHint(Vector3 start, Vector3 end, bool instant) {
    if (hint.Get() == nullptr || !Owner().ActiveInHierarchy()) return;
    hints_.push_back(GuiContext::Current().routines().Start(*this, Hint(start, end, instant)));
}

void SlotMinigameScreen::HideHint() {
    engine::loop::RoutineRunner& routines = GuiContext::Current().routines();
    for (const engine::loop::RoutineHandle handle : hints_) routines.Stop(handle);
    hints_.clear();
    if (engine::ui::SpriteImage* image = hint.Get()) image->Owner().SetActive(false);
}

// The hint routines are stopped before the base step, so none of them moves the pointer while the
// screen closes.
korv::Task<void> SlotMinigameScreen::OnClose() {
    HideHint();
    return ContentMinigameScreen::OnClose();
}

bool SlotMinigameScreen::SetHint(std::optional<Vector3> position, float alpha) {
    engine::ui::SpriteImage* image = hint.Get();
    if (image == nullptr) return false;
    image->color = {1, 1, 1, alpha};
    if (position) {
        // The point at depth 0: on the plane of the hint's parent, whatever depth the items stand at.
        engine::core::SceneObject& pointer = image->Owner();
        ItemDrag::MoveTo(pointer, *position);
        pointer.localPosition.z = 0;
    }
    return true;
}

engine::loop::RoutineTask SlotMinigameScreen::Hint(Vector3 start, Vector3 end, bool instant) {
    if (!instant) co_yield engine::loop::Seconds(HintTimeout);
    // Looked up only after the wait, since the image may disappear during those seconds.
    engine::ui::SpriteImage* image = hint.Get();
    if (image == nullptr) co_return;
    // The hint stands over the item it shows and must not take the press meant for it.
    image->hitTarget = false;
    image->Owner().SetActive(true);
    image->Owner().MoveToLast();
    if (!SetHint(start, 0)) co_return;
    const auto frameTime = [] { return GuiContext::Current().clock().frameDuration; };
    // The loop has no end of its own: it stops when HideHint stops the routine or when SetHint
    // finds the image gone. With frames of 0.02 seconds a fade changes the opacity by 0.06 a frame
    // and takes about 17 frames.
    while (true) {
        float alpha = 0;
        while (alpha < 1) {
            alpha = std::min(1.0f, alpha + 3 * frameTime());
            if (!SetHint(std::nullopt, alpha)) co_return;
            co_yield engine::loop::NextFrame{};
        }
        float progress = 0;
        while (progress < 1) {
            progress += frameTime();
            if (!SetHint(engine::math::Lerp(start, end, std::clamp(progress, 0.0f, 1.0f)), 1)) co_return;
            co_yield engine::loop::NextFrame{};
        }
        while (alpha > 0) {
            alpha -= 3 * frameTime();
            if (!SetHint(std::nullopt, std::max(0.0f, alpha))) co_return;
            co_yield engine::loop::NextFrame{};
        }
        // The pointer returns to the start while fully transparent, so the jump back is not seen.
        if (!SetHint(start, 0)) co_return;
    }
}

void RegisterSlotMinigameTypes(engine::content::ContentTypes& types) {
    types.Component<SlotMinigame>("SlotMinigame");
    types.Component<SlotMinigameItemView>("SlotMinigameItemView");
    types.Component<SlotContentView>("SlotContentView");
    types.Component<SlotMinigameScreen>("SlotMinigameScreen");
}

}  // namespace tamrows::client
