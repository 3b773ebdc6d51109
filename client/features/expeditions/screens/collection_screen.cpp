/*
 * Shows how far a collection node has come: a card per required item, a total bar or the reward
 * button, and a countdown that closes the screen at its end. Show hands over the behaviour, and
 * Refresh reads its figures from there each time. The cards reach back through owner() for their
 * counts and to ask for hints. The reward button and the closing both claim through RunCollection,
 * so a completed collection is claimed whichever of the two ends the screen.
 */
#include "client/features/expeditions/screens/collection_screen.h"

#include <utility>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_collection_behaviour.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/localization_utils.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/content/content_types.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"

namespace tamrows::client {


// ---- CollectionItemView ----

void CollectionItemView::SetData(configs::ItemStack data) {
    stack = std::move(data);
    if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(stack));
    totalCount = stack.amount;
    // Reset first, so a card without an owner screen, a collection or a matching chest shows zero
    // and not the count of its previous stack.
    collectedCount = 0;
    CollectionScreen* screen = owner();
    const ExpeditionCollectionBehaviour* collection = screen != nullptr ? screen->Collection.get() : nullptr;
    if (collection != nullptr) {
        // The stack names the item by id; the node's chests hold the item itself.
        for (const configs::ENodeCollection::CollectionChestWrapper& wrapper : collection->collectionNode->chests) {
            if (wrapper.item == nullptr || wrapper.item->itemId != stack.ItemId()) continue;
            // The count is asked for per item, not per chest, so the first chest with the item is
            // enough. With 2 collected of a stack of 3 the label is made from 2 and 3.
            collectedCount = collection->CollectedCount(*wrapper.item);
            break;
        }
    }
    if (LText* label = count.Get()) {
        label->SetText(GlobalKeys::Relative(static_cast<float>(collectedCount), static_cast<float>(totalCount)));
    }
    ShowPart(completeMark, IsEnough());
    ShowPart(questionMark, !IsEnough());
}

void CollectionItemView::OnPointerClick(engine::ui::PointerData&) {
    if (IsEnough()) return;
    if (CollectionScreen* screen = owner()) screen->ShowHint(stack);
}

// ---- CollectionScreen ----

GUIPromise<CollectionScreen> CollectionScreen::Show(std::shared_ptr<ExpeditionCollectionBehaviour> behaviour) {
    // The callback holds a shared pointer, so the behaviour stays alive until the screen takes it
    // over.
    return ShowRaw<CollectionScreen>([behaviour = std::move(behaviour)](CollectionScreen& screen) { screen.SetData(behaviour); });
}

// An entry in the table is not enough: the screen must also be uncompleted and hold this very
// behaviour, compared by address.
bool CollectionScreen::IsShowing(const ExpeditionCollectionBehaviour& behaviour) {
    const auto found = GUIProvider::LoadedUIElements().find(typeid(CollectionScreen));
    if (found == GUIProvider::LoadedUIElements().end()) return false;
    const auto* screen = dynamic_cast<const CollectionScreen*>(found->second.Get());
    return screen != nullptr && !screen->IsCompleted() && screen->Collection.get() == &behaviour;
}

void CollectionScreen::OnCreated() {
    UIScreen<>::OnCreated();
    requiredItems.InitOnCreate();
    RefreshOnChange<Inventory>();
    rewardClick_.Listen(rewardButton.Get() != nullptr ? &rewardButton->Owner() : nullptr, [this] { RewardButtonOnClick(); });
    tooltipClick_.Listen(tooltipButton.Get() != nullptr ? &tooltipButton->Owner() : nullptr, [this] { TooltipButtonOnClick(); });
    closeClick_.Listen(closeButton.Get() != nullptr ? &closeButton->Owner() : nullptr, [this] { Close(); });
}

void CollectionScreen::Refresh() {
    UIScreen<>::Refresh();
    // A local shared pointer keeps the behaviour, and the `node` reference into it, alive for the
    // whole pass even if Collection changes meanwhile.
    const std::shared_ptr<ExpeditionCollectionBehaviour> collection = Collection;
    if (collection == nullptr) return;
    const configs::ENodeCollection& node = *collection->collectionNode;
    const std::vector<configs::ItemStack> required = node.requiredItems();
    if (requiredItems.GetBlueprint() != nullptr) requiredItems.SetData(required);
    const bool complete = collection->CanComplete();
    ShowPart(rewardButton, complete);
    ShowPart(progressGo, !complete);
    if (!complete) {
        std::int32_t total = 0;
        for (const configs::ItemStack& stack : required) total += stack.amount;
        // The target is the sum of the stacks' amounts: stacks of 3 and 2 with 4 items collected
        // give 4 out of 5.
        progress.SetProgress(static_cast<float>(collection->TotalCollected()), static_cast<float>(total));
    }
    // Before the node's start is answered there is no end time: no timer, and nothing to close at.
    const korv::Timestamp end = collection->finishTime();
    const bool timed = collection->progress() != nullptr && !end.IsNull();
    ShowPart(timer, timed);
    if (!timed) return;
    // An ended collection closes at once, before a countdown or another refresh is set up for a
    // time already past.
    if (end.Passed()) {
        Close();
        return;
    }
    if (LText* label = timer.Get()) {
        // The label may call back after the screen is gone or hidden, so the callback holds an
        // object reference and checks both before refreshing.
        const engine::core::ObjectRef<CollectionScreen> self(this);
        label->SetText(LocalizationUtils::TimeLeftString(end, [self] {
            if (CollectionScreen* screen = self.Get(); screen != nullptr && screen->visible()) screen->Refresh();
        }));
    }
    // Scheduled for the end time itself, so that the pass made then takes the branch above and
    // closes the screen.
    refreshTimer().Schedule(end);
}

korv::Task<void> CollectionScreen::OnClose() {
    // Leaving the screen by closing it must not lose a finished collection; an unfinished one
    // claims nothing.
    if (Collection != nullptr && Collection->CanComplete()) RunCollection();
    return UIScreen<>::OnClose();
}

void CollectionScreen::RewardButtonOnClick() {
    if (Collection == nullptr) return;
    // Close leads on to OnClose, which claims a second time if CanComplete still holds.
    RunCollection();
    Close();
}

void CollectionScreen::TooltipButtonOnClick() {
    if (Collection == nullptr) return;
    if (RewardTooltip* tooltip = rewardTooltip.Get()) tooltip->Show(Collection->collectionNode->rewards);
}

// Gathers the chests that hold the item and whose spawn handler still wants them in the world. A
// chest that does not resolve to an entity, or has no such handler, is left out: of three chests,
// one no longer spawning and one unresolved, a single target remains.
void CollectionScreen::ShowHint(const configs::ItemStack& stack) {
    if (Collection == nullptr) return;
    std::vector<configs::SceneIdRef> closed;
    for (const configs::ENodeCollection::CollectionChestWrapper& wrapper : Collection->collectionNode->chests) {
        if (wrapper.item == nullptr || wrapper.item->itemId != stack.ItemId()) continue;
        const EntityController* chest = SceneUtils::TryResolve(wrapper.chest);
        const IEntitySpawnHandler* handler = chest != nullptr ? chest->GetHandler<IEntitySpawnHandler>() : nullptr;
        if (handler != nullptr && handler->shouldSpawn()) closed.push_back(wrapper.chest);
    }
    // With no target left the tap does nothing.
    if (closed.empty()) return;
    std::make_shared<TutorialHintFixedObjects>(std::move(closed), true, nullptr)->Run(false);
}

// Collection must be set: both callers check it first.
void CollectionScreen::RunCollection() {
    // The reward button and the closing both claim: the behaviour lets one request leave.
    Collection->CompleteButtonClick();
}

// The strings are the names these types and handlers are registered under, so a rename in C++
// alone must leave them as they are.
void RegisterCollectionScreenTypes(engine::content::ContentTypes& types) {
    types.Component<CollectionScreen>("CollectionScreen");
    types.Invokable<CollectionScreen>("RewardButtonOnClick", &CollectionScreen::RewardButtonOnClick);
    types.Invokable<CollectionScreen>("TooltipButtonOnClick", &CollectionScreen::TooltipButtonOnClick);
    types.Component<CollectionItemView>("CollectionItemView");
}

}  // namespace tamrows::client
