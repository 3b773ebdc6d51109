/*
 * Runs a drag-and-drop game whose items must enter a container in list order. A tap opens the
 * screen; releasing an item asks the content whether it is the expected one, and only then hides
 * it and advances the content's index. Once the index reaches the end of the list, the finish runs
 * unawaited and its callback completes the screen. FillUp does not check the item, so CanFillUp
 * has to come first.
 */
#include "client/features/expeditions/minigames/fill_up_minigame.h"

#include <cstddef>

#include "client/features/expeditions/minigames/detail/item_drag.h"
#include "client/scene/scene_utils.h"
#include "engine/content/content_types.h"
#include "engine/ui/canvas.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

using minigame_detail::ItemDrag;

void FillUpMinigame::Tap(engine::ui::PointerData*) { (void)FillUpMinigameScreen::Show(*this); }

// Copies the authored fields only; idlePosition and dragOffset start at zero and are set by
// OnCreated and OnBeginDrag.
FillUpItemView::FillUpItemView(const FillUpItemView& other)
    : BoundView(other),
      layer(other.layer),
      startSound(other.startSound),
      positionSound(other.positionSound),
      releaseSound(other.releaseSound) {}

void FillUpItemView::Init() { SceneUtils::SetActiveIf(&Owner(), true, layer.Get()); }

void FillUpItemView::OnCreated() { idlePosition = ItemDrag::PlacedPosition(Owner()); }

void FillUpItemView::OnBeginDrag(engine::ui::PointerData& data) { dragOffset = ItemDrag::Begin(Owner(), data, startSound); }

void FillUpItemView::OnDrag(engine::ui::PointerData& data) { ItemDrag::Follow(Owner(), data, dragOffset); }

void FillUpItemView::OnEndDrag(engine::ui::PointerData& data) {
    FillUpMinigameContent* content = owner();
    const engine::ui::UiRect* container = content != nullptr ? content->fillUpContainer.Get() : nullptr;
    // CanFillUp stays last because a refusal plays the error sound and animation; a release
    // outside the container must only trigger the return below.
    if (container != nullptr && engine::ui::RectContainsScreenPoint(*container, data.position, data.pressCamera.Get()) &&
        content->CanFillUp(*this)) {
        SceneUtils::SetActiveIf(&Owner(), false, layer.Get());
        content->FillUp();
        ItemDrag::PlaySound(positionSound);
        return;
    }
    ItemDrag::PlaySound(releaseSound);
    ItemDrag::MoveTo(Owner(), idlePosition);
}

FillUpMinigameContent::FillUpMinigameContent(const FillUpMinigameContent& other)
    : BoundView(other),
      wrongAnimation(other.wrongAnimation),
      finishAnimation(other.finishAnimation),
      finishSound(other.finishSound),
      errorSound(other.errorSound),
      fillUpContainer(other.fillUpContainer),
      items(other.items),
      nextIndex(other.nextIndex) {}

void FillUpMinigameContent::Init() {
    nextIndex = 0;
    for (const auto& item : items) {
        if (FillUpItemView* view = item.Get()) view->Init();
    }
}

bool FillUpMinigameContent::CanFillUp(FillUpItemView& item) {
    const std::size_t next = static_cast<std::size_t>(nextIndex);
    // The range check guards the lookup: with three items placed, nextIndex is 3 and every further
    // item is refused.
    if (nextIndex >= 0 && next < items.size() && items[next].Get() == &item) return true;
    ItemDrag::PlaySound(errorSound);
    (void)wrongAnimation.Play();
    return false;
}

void FillUpMinigameContent::FillUp() {
    nextIndex += 1;
    // With three items, the first two calls return here and the third, raising nextIndex to 3,
    // goes on to the finish.
    if (static_cast<std::size_t>(nextIndex) < items.size()) return;
    // The callback runs after the animation, when the board may be gone, so it captures a
    // reference to look up instead of a raw pointer.
    const engine::core::ObjectRef<FillUpMinigameContent> self(this);
    AwaitableExtensions::Eat(ItemDrag::Finish(finishAnimation, finishSound, [self] {
        FillUpMinigameContent* content = self.Get();
        if (FillUpMinigameScreen* screen = content != nullptr ? content->owner() : nullptr) screen->Complete();
    }));
}

bool FillUpMinigameContent::IsOnContainer(engine::math::Vector2 screen) const {
    const engine::ui::UiRect* container = fillUpContainer.Get();
    return container != nullptr && engine::ui::RectContainsScreenPoint(*container, screen, nullptr);
}

GUIPromise<FillUpMinigameScreen> FillUpMinigameScreen::Show(FillUpMinigame& minigame) {
    return ShowFor<FillUpMinigameScreen>(minigame);
}

void RegisterFillUpMinigameTypes(engine::content::ContentTypes& types) {
    types.Component<FillUpMinigame>("FillUpMinigame");
    types.Component<FillUpItemView>("FillUpItemView");
    types.Component<FillUpMinigameContent>("FillUpMinigameContent");
    types.Component<FillUpMinigameScreen>("FillUpMinigameScreen");
}

}  // namespace tamrows::client
