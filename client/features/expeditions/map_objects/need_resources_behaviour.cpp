/*
 * Presents the current step of a need-resources node and turns taps into completions of that node.
 * The progress record's timestamp picks the phase: no record or a Null time is waiting, a later
 * time is producing, a passed one is done. View, tap and overhead icons each repeat that test on a
 * fresh read, so a change to it must reach all of them. Delivery, collection and paid speed-up all
 * end in the node's Complete and differ in the cash and the last argument. The confirmation flow
 * outlives its call, so it guards the node and this object separately.
 */
#include "client/features/expeditions/map_objects/need_resources_behaviour.h"

#include <algorithm>
#include <string>
#include <utility>

#include "client/features/expeditions/behaviours/entity_lock_hold.h"
#include "client/features/expeditions/map_objects/detail/global_views.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/kernel/user_global.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/progress_bar_tooltip.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"

namespace tamrows::client {

namespace {

using configs::AttractorObjectState;
using configs::NeedResourcesLogic;
using korv::localization::LString;
using korv::localization::LStringPtr;

using map_objects_detail::ShowGlobalView;

LStringPtr Number(std::int32_t value) { return LString::FromText(std::to_string(value)); }

// Awaits a completion for its effect alone.
korv::Task<void> Sent(korv::Task<bool> completion) { (void)co_await std::move(completion); }

}  // namespace

// Borrowed from the node behaviour, which owns it. A non-null result also proves that
// Base::expedition is set, which Tap, UpdateOverheadUi and GetRewardsStack rely on when they
// dereference it afterwards.
const configs::ENodeNeedResources* NeedResourcesBehaviour::config() const {
    return Base::expedition != nullptr ? Base::expedition->needResources.get() : nullptr;
}

// The raw pointer does not keep the record alive, so callers fetch it anew in each call and don't
// store it. Null covers both a missing node and a node without a record.
const configs::ExpeditionNodeProgress* NeedResourcesBehaviour::record() const {
    return Base::expedition != nullptr ? Base::expedition->progress().get() : nullptr;
}

AttractorObjectState NeedResourcesBehaviour::objectState() const {
    const configs::ExpeditionNodeProgress* progress = record();
    if (progress == nullptr || progress->t.IsNull()) return AttractorObjectState::Idle;
    return progress->t.Passed() ? AttractorObjectState::Ready : AttractorObjectState::Working;
}

bool NeedResourcesBehaviour::ShouldHandle() const {
    if (Base::expedition == nullptr) return true;
    const std::optional<std::string> complete = Base::expedition->currentStepData().completeState();
    // An absent complete view and an empty one differ: nullopt still returns true here, and only a
    // present "" hands the view over.
    return !(complete.has_value() && complete->empty());
}

std::optional<std::string> NeedResourcesBehaviour::GetOverriddenViewState() const {
    if (Base::expedition == nullptr) return std::nullopt;
    const configs::ENodeResourceStep& step = Base::expedition->currentStepData();
    const configs::ExpeditionNodeProgress* progress = record();
    // Null stands for waiting, so it is sorted out before Passed is asked.
    if (progress == nullptr || progress->t.IsNull()) return step.stepViewState;
    return progress->t.Passed() ? step.completeState() : step.inProgressState();
}

LStringPtr NeedResourcesBehaviour::entityName() const {
    const configs::ENodeNeedResources* node = config();
    if (node == nullptr) return nullptr;
    if (!node->entityName.empty()) return std::make_shared<korv::localization::Lkey<>>(node->entityName);
    return std::make_shared<korv::localization::Lkey<>>(node->text);
}

void NeedResourcesBehaviour::Tap(engine::ui::PointerData* pointer) {
    const configs::ENodeNeedResources* node = config();
    const configs::ExpeditionNodeProgress* progress = record();
    // Without a node only the base tap is left. This branch returns after it, so the base tap runs
    // once on each path.
    if (node == nullptr) {
        EntityBehaviour::Tap(pointer);
        return;
    }
    if (progress == nullptr || progress->t.IsNull()) {
        ShowCraftScreen();
    } else if (progress->t.Passed()) {
        if (node->logic == NeedResourcesLogic::Build) home_detail::PlayGlobalSound(&GlobalSounds::buildCompleted);
        // Collection passes -1 as the last argument, while a delivery passes the largest int32;
        // keep the two apart when adding a call. The task is not awaited, so the rest of the tap
        // doesn't wait for its outcome.
        RunLogged(Sent(Base::expedition->Complete(controller(), 0, &Owner(), -1)));
        ShowMessage(GlobalKeys::Completed, false);
    } else if (node->skin == configs::NeedResourcesSkin::CraftScreen) {
        ShowCraftScreen();
    } else {
        (void)SpeedupTooltip::Show(*this, false);
    }
    EntityBehaviour::Tap(pointer);
}

void NeedResourcesBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    const configs::ENodeNeedResources* node = config();
    if (node == nullptr) {
        ui.ClearContent();
        return;
    }
    const configs::ENodeResourceStep& step = Base::expedition->currentStepData();
    const configs::ExpeditionNodeProgress* progress = record();
    EntityController* entity = controller();
    if (progress != nullptr && !progress->t.IsNull() && !progress->t.Passed()) {
        // Asks for a refresh at the timer's end, so that the bar gives way to the rewards without
        // a tap. It comes before the skin test because the craft skin, which shows nothing here,
        // needs the refresh too.
        if (entity != nullptr) entity->ScheduleUpdateViewState(progress->t);
        if (node->skin == configs::NeedResourcesSkin::CraftScreen) {
            ui.ClearContent();
        } else if (ProgressBarTooltip* bar = ShowGlobalView<ProgressBarTooltip>(ui, &GlobalContent::progressBarTooltip, "progressBarTooltip")) {
            bar->SetData(*this);
        }
        return;
    }
    // A time that is set has passed by now, since the producing case returned above. What remains
    // is at least one finished production, or a waiting step further down.
    if (progress != nullptr && !progress->t.IsNull()) {
        const expeditions::ExpeditionNeedResources::State state = Base::expedition->GetState(progress);
        if (const configs::ExpeditionItem* item = RewardSpawner::GetExpeditionItemOrGroup(*node)) {
            ui.SetIcons(item->icon, Number(state.ready), false, IconTooltipSkin::DefaultBlack);
        } else if (step.rewards.empty()) {
            (void)ShowGlobalView<engine::core::Component>(ui, &GlobalContent::completedView, "completedView");
        } else {
            const configs::ItemStack& reward = step.rewards.front();
            // The label counts items, not productions: 2 ready productions of a stack of 5 show
            // 10. The expedition item above shows the bare number of ready productions instead.
            ui.SetIcons(ItemStackExtensions::GetIcon(reward), Number(state.ready * reward.amount), false, IconTooltipSkin::DefaultBlack);
        }
        // The record's time is the end of the first production and later ones follow one duration
        // apart. With an end at 12:00, a duration of 10 minutes and 2 of 3 ready, the refresh
        // comes at 12:20, when the third is done. Once all are ready none is scheduled.
        if (state.ready < state.total && entity != nullptr) entity->ScheduleUpdateViewState(progress->t + step.duration * state.ready);
        return;
    }
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    std::shared_ptr<Icon> icon;
    if (global != nullptr) {
        // Enough is asked about the step's whole resource list at the time of this redraw; the
        // answer isn't kept.
        icon = UserGlobal::Enough(&step.resources) ? global->icons.completeIcon : map_objects_detail::LogicTooltipIcon(node->logic);
    }
    ui.SetIcons(std::vector<std::shared_ptr<Icon>>{icon}, IconTooltipSkin::White);
}

korv::Duration NeedResourcesBehaviour::duration() const {
    return Base::expedition != nullptr ? Base::expedition->currentStepData().duration : korv::Duration::Zero;
}

korv::Timestamp NeedResourcesBehaviour::endTime() const {
    const configs::ExpeditionNodeProgress* progress = record();
    return progress != nullptr ? progress->t : korv::Timestamp::Now();
}

void NeedResourcesBehaviour::Speedup(std::int32_t cash) {
    if (Base::expedition == nullptr) return;
    RunLogged(Sent(Base::expedition->Complete(controller(), cash, &Owner(), -1)));
    ShowMessage(GlobalKeys::Completed, false);
}

// A reference can't be null, so a missing node yields the shared empty entry, while source()
// answers null in the same case.
const configs::ISpeedupable& NeedResourcesBehaviour::speedupData() const {
    const configs::ENodeNeedResources* node = config();
    return node != nullptr ? static_cast<const configs::ISpeedupable&>(*node) : configs::ISpeedupable::Empty();
}

const ISourceTag* NeedResourcesBehaviour::source() const {
    const configs::ENodeNeedResources* node = config();
    // The cast goes by way of ISpeedupable, so the tag is the one reached through speedupData().
    return node != nullptr ? static_cast<const ISourceTag*>(static_cast<const configs::ISpeedupable*>(node)) : nullptr;
}

std::int32_t NeedResourcesBehaviour::craftSlotCount() const {
    return Base::expedition != nullptr ? Base::expedition->availableSlotsCount() : 0;
}

std::vector<configs::MultiCraftRecipe> NeedResourcesBehaviour::GetProducts() const {
    if (Base::expedition == nullptr) return {};
    const configs::ENodeResourceStep& step = Base::expedition->currentStepData();
    configs::MultiCraftRecipe recipe;
    recipe.price = step.resources;
    recipe.duration = step.duration;
    recipe.product = GetRewardsStack();
    return {recipe};
}

std::vector<std::int32_t> NeedResourcesBehaviour::GetQueue() const {
    if (Base::expedition == nullptr) return {};
    // GetProducts offers a single recipe, so each queued production is its index 0: a total of 3
    // gives {0, 0, 0}.
    return std::vector<std::int32_t>(static_cast<std::size_t>(Base::expedition->GetState(record()).total), 0);
}

korv::Timestamp NeedResourcesBehaviour::GetStartTime() const {
    const configs::ExpeditionNodeProgress* progress = record();
    if (progress == nullptr || progress->t.IsNull()) return korv::Timestamp::Null;
    // The record holds an end, so the start lies one step duration earlier: an end at 12:10 with
    // 10 minutes gives 12:00.
    return progress->t - duration();
}

korv::Task<void> NeedResourcesBehaviour::Collect(engine::core::SceneObject* target, std::int32_t cashCost) {
    if (Base::expedition == nullptr) return korv::Task<void>::Completed();
    return Sent(Base::expedition->Complete(controller(), cashCost, target, -1));
}

korv::Task<void> NeedResourcesBehaviour::StartProduction(std::int32_t productIndex, engine::core::SceneObject* target) {
    (void)productIndex;
    if (Base::expedition == nullptr) return korv::Task<void>::Completed();
    // The index has no use with one recipe. The last argument matches the delivery in
    // ShowCraftScreenFlow, so both ways of starting ask the node for the same thing.
    return Sent(Base::expedition->Complete(controller(), 0, target, 2147483647));
}

configs::ItemStack NeedResourcesBehaviour::GetRewardsStack() const {
    const configs::ENodeNeedResources* node = config();
    if (node == nullptr) return configs::ItemStack::None;
    if (const ExpeditionSystem* system = ExpeditionSystem::Instance()) {
        const configs::ItemStack item = system->GetExpeditionItemStack(node, 0);
        if (item != configs::ItemStack::None) return item;
    }
    const std::vector<configs::ItemStack>& rewards = Base::expedition->currentStepData().rewards;
    return rewards.empty() ? configs::ItemStack::None : rewards.front();
}

// Returns a pointer to member, so the choice needs no GlobalSounds object; null means silence and
// the caller tests for it. A last step with 30 seconds of production still counts as started, not
// completed.
std::string GlobalSounds::*NeedResourcesBehaviour::ConfirmSound(NeedResourcesLogic logic, bool lastStep, korv::Duration duration) {
    if (logic != NeedResourcesLogic::Build && logic != NeedResourcesLogic::Repair) return nullptr;
    return lastStep && duration == korv::Duration::Zero ? &GlobalSounds::buildCompleted : &GlobalSounds::buildStarted;
}

void NeedResourcesBehaviour::ShowCraftScreen() { RunLogged(ShowCraftScreenFlow()); }

korv::Task<void> NeedResourcesBehaviour::ShowCraftScreenFlow() {
    // The shared pointer keeps the node, and with it the settings referenced below, alive across
    // both waits, even if this object goes away.
    const std::shared_ptr<expeditions::ExpeditionNeedResources> node = Base::expedition;
    EntityController* entity = controller();
    if (node == nullptr || entity == nullptr) co_return;
    const configs::ENodeNeedResources& settings = *node->needResources;
    const std::int32_t index = node->currentStep();
    // Copied, not referenced: the sound chosen after the wait must belong to the step the player
    // saw, together with the index read above.
    const configs::ENodeResourceStep step = node->currentStepData();

    auto data = std::make_shared<NeedResourcesData>();
    data->list = step.resources;
    if (const auto* key = configs::ENodeNeedResources::buildKeys[settings.logic]) data->buttonText = key->Text().value_or(std::string());
    data->entity = entity;
    data->source = source();
    data->duration = step.duration;
    data->node = node.get();
    const std::int32_t count = settings.stepCount();
    if (count > 1) {
        const bool counted = settings.logic == NeedResourcesLogic::Build || settings.logic == NeedResourcesLogic::Repair ||
                             settings.logic == NeedResourcesLogic::Produce;
        if (counted) {
            // Shown counting from one: index 0 of 3 steps gives Step(1, 3). A node with one step
            // gets no step text.
            data->stepText = GlobalKeys::Step(index + 1, count);
        } else {
            data->stepText = GlobalKeys::Relative(static_cast<float>(index + 1), static_cast<float>(count));
        }
    }

    // Members must not be touched after a wait except through this reference, which gives null
    // once the object is destroyed.
    const engine::core::ObjectRef<NeedResourcesBehaviour> self(this);
    const expeditions::EntityLockHold lock(entity);
    const bool confirmed = co_await ShowNeedResources(data, settings.skin, this);
    if (!confirmed) co_return;
    const std::int32_t last = static_cast<std::int32_t>(settings.GetSteps().size()) - 1;
    if (auto sound = ConfirmSound(settings.logic, index == last, step.duration)) home_detail::PlayGlobalSound(sound);
    // The entity read at the start may be gone by now, so it is looked up again. A confirmed
    // delivery is sent even without the object, with null for the entity and the target.
    NeedResourcesBehaviour* alive = self.Get();
    EntityController* current = alive != nullptr ? alive->controller() : nullptr;
    const bool delivered = co_await node->Complete(current, 0, alive != nullptr ? &alive->Owner() : nullptr, 2147483647);
    // The delivery was a second wait, so the object and its controller are checked once more
    // before the redraw and the avatar's move.
    alive = self.Get();
    if (!delivered || alive == nullptr) co_return;
    EntityController* target = alive->controller();
    if (target == nullptr) co_return;
    target->UpdateState(UpdateViewMode::Animate);
    if (PlayerAvatarAnimationTrigger* trigger = alive->animationTrigger.Get()) trigger->TeleportToAndHappy(*target);
}

}  // namespace tamrows::client
