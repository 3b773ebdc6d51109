/*
 * Shows and collects a craft building's queue. The record stores one start time and a list of
 * recipes, so WalkCraftQueue derives from the clock which recipes are finished and which one runs.
 * UpdateOverheadUi turns that result into icons, a growth view and an animation, then schedules
 * the next view change. Tap asks the record whether anything is finished and either opens the
 * craft screen or starts Collect, which sends the request under an entity lock.
 */
#include "client/world_objects/home/craft_entity_behaviour.h"

#include "client/gui/core/bundler_image_utils.h"
#include "client/presentation/reward_icons.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_services.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

CraftQueueState WalkCraftQueue(const modules::CraftBuilding& host) {
    CraftQueueState state;
    // t is the moment the next recipe starts. With a start at 100, durations 30 and 50 and the
    // clock at 150, the first ends at 130 and counts as finished; the second would end at 180, so
    // it is current with currentStart 130.
    korv::Timestamp t = host.start;
    const std::shared_ptr<configs::RecipeCollection> recipes = host.recipes();
    if (!recipes) return state;
    for (const korv::FileId entry : host.queue) {
        if (entry == korv::FileId::None) break;
        const std::shared_ptr<configs::RecipeData> recipe = (*recipes)[entry];
        // A recipe missing from the collection ends the walk like a free entry, since without its
        // duration no later start can be worked out.
        if (!recipe) break;
        const korv::Timestamp end = t + recipe->duration;
        if (!end.Passed()) {
            state.current = recipe;
            break;
        }
        state.finished.push_back(recipe);
        t = end;
    }
    // The additional slot counts only when no queue recipe is running. Its time starts at t: after
    // a queue that ended at 130, an extra recipe of 20 finishes at 150.
    if (host.additionalSlot != korv::FileId::None && !state.current) {
        if (const std::shared_ptr<configs::RecipeData> extra = (*recipes)[host.additionalSlot]) {
            if ((t + extra->duration).Passed()) {
                state.finished.push_back(extra);
            } else {
                state.current = extra;
            }
        }
    }
    // Meaningful only together with current; when nothing runs it is just where the walk stopped.
    state.currentStart = t;
    return state;
}

void CraftEntityBehaviour::OnCreated() {
    RecipeEntityBehaviour::OnCreated();
    craftView_ = CreatePart({0, 0, 0});
}

modules::CraftBuilding* CraftEntityBehaviour::host() const {
    if (korv::Profile::current() == nullptr) return nullptr;
    std::shared_ptr<modules::CraftBuilding> record;
    // The local shared pointer ends with this call, so the caller gets a borrowed pointer that
    // relies on the module keeping the record. Fetch it again instead of storing it.
    return modules::CraftRecipes::InstanceReadonly().recipes.TryGetValue(id(), record) ? record.get() : nullptr;
}

bool CraftEntityBehaviour::isEmpty() const {
    const modules::CraftBuilding* record = host();
    // A missing record is not reported as empty: both conditions are needed.
    return record != nullptr && record->queueEmpty();
}

bool CraftEntityBehaviour::HasRecipe(const configs::GameItemComponent& recipe) const {
    const modules::CraftBuilding* record = host();
    // Only the front entry is compared, so a recipe waiting further back gives false. queueEmpty()
    // is checked before front() is read.
    return record != nullptr && !record->queueEmpty() && record->queue.front() == recipe.fileId;
}

korv::Timestamp CraftEntityBehaviour::endTime() const {
    const modules::CraftBuilding* record = host();
    return record != nullptr ? record->firstFinishTime() : korv::Timestamp::Null;
}

bool CraftEntityBehaviour::HandleAfterCompleted() const {
    // An unset handleAfter counts as completed, so such a building works from the start.
    return !handleAfter || WorldServices::Current().expeditionNodeCompleted(*handleAfter);
}

bool CraftEntityBehaviour::ShouldHandle() const { return HandleAfterCompleted(); }

std::optional<std::string> CraftEntityBehaviour::GetBaseViewState() const {
    const modules::CraftBuilding* record = host();
    if (record == nullptr || record->queueEmpty()) return std::nullopt;
    return InProgressStateName;
}

void CraftEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    // Returns before touching anything: the overhead, the growth view and the animation stay as
    // they are until the node is completed.
    if (!HandleAfterCompleted()) return;
    const modules::CraftBuilding* record = host();
    if (record == nullptr) {
        ui.ClearContent();
        return;
    }
    const CraftQueueState state = WalkCraftQueue(*record);
    if (state.finished.empty()) {
        ui.ClearContent();
    } else {
        std::vector<std::shared_ptr<Icon>> icons;
        for (const auto& recipe : state.finished) icons.push_back(recipe->icon);
        ui.SetIcons(icons, IconTooltipSkin::CraftBeige);
    }
    if (!state.current) {
        if (craftView_) craftView_->SetView(ObjectTemplateReference(), false, false);
        // Reset only if playing, so repeated updates of an idle building leave the animation
        // alone.
        if (SimpleAnimation* animation = activeAnimation.Get(); animation != nullptr && animation->IsPlaying()) {
            animation->ResetAnimation(animation->clip());
        }
        return;
    }
    // Started only when it is not playing yet; otherwise each update during a craft would restart
    // the clip.
    if (SimpleAnimation* animation = activeAnimation.Get(); animation != nullptr && !animation->IsPlaying()) {
        animation->PlayAnimation(animation->clip());
    }
    korv::Timestamp next;
    // GetView picks the view from the recipe's own start, not the queue's, and fills next with the
    // time of the following change.
    const ObjectTemplateReference view(state.current->GetView(state.currentStart, next).assetGuid);
    if (craftView_) craftView_->SetView(view, false, false);
    // Time alone moves the growth view on, without a module change, so the next update has to be
    // scheduled here.
    if (EntityController* entity = controller()) entity->ScheduleUpdateViewState(next);
}

void CraftEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    const modules::CraftBuilding* record = host();
    // Uses the record's own anyFinished(), the same check that Collect repeats before it sends
    // anything.
    if (record == nullptr || !record->anyFinished()) {
        EntityBehaviour::Tap(pointer);
        HomeObjectServices::Current().craftScreen(*this);
        return;
    }
    EntityBehaviour::Tap(home_detail::GlobalSound(&GlobalSounds::craftCollect), false);
    AwaitableExtensions::Eat(Collect());
}

korv::Task<void> CraftEntityBehaviour::Collect() {
    const modules::CraftBuilding* record = host();
    EntityController* entity = controller();
    // Collect is public, so it checks everything itself. The locked() test keeps a second call
    // from sending another request while the first still holds the entity.
    if (record == nullptr || !record->anyFinished() || entity == nullptr || entity->locked()) co_return;
    // Lives in the coroutine's frame, so the entity stays locked across the await and is released
    // when the coroutine ends, also by an exception.
    home_detail::FlowLocks locks;
    locks.entity = entity->Lock(false);
    auto request = std::make_shared<modules::CraftRecipes::Collect>();
    request->building = id();
    (void)co_await home_detail::CollectRewards(*this, request);
}

korv::Subscription CraftEntityBehaviour::SubscribeToModule(std::function<void()> changed) {
    return modules::CraftRecipes::Changed(std::move(changed));
}

}  // namespace tamrows::client
