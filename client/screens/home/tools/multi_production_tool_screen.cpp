/*
 * Lets one drag start or collect production on many buildings of a node and sends them as a single
 * request on release. Setup fixes the mode from the tapped building, OnDrag gathers buildings in
 * dragList and previews their new look, and StopGestureControl hands the list to SendRequest.
 * While a request runs, its buildings sit in sending_, so that a new drag skips them. Buildings
 * and the button may be destroyed during the wait, so they are held by references that are checked
 * again on use.
 */
#include "client/screens/home/tools/multi_production_tool_screen.h"

#include <exception>
#include <string>
#include <utility>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/tooltips/item_stack_tooltip.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/localization/lstring_values.h"

namespace tamrows::client {

namespace {

constexpr const char* kLogPrefix = "[MultiProductionFarmScreen] ";

// Finds the building through its entity each time, giving null if the entity is destroyed or
// carries no such behaviour.
IMultiProductionBuilding* BuildingOf(const engine::core::ObjectRef<EntityController>& entity) {
    EntityController* alive = entity.Get();
    return alive != nullptr ? alive->Owner().Get<IMultiProductionBuilding>() : nullptr;
}

}  // namespace

// ---- MultiProductionFarmScreen ----

GUIPromise<MultiProductionFarmScreen> MultiProductionFarmScreen::Show(IMultiProductionBuilding& entity) {
    EntityController* controller = entity.controller();
    // The callback keeps a watched reference instead of the interface pointer: if the building is
    // destroyed before the screen is set up, SetData is skipped.
    const engine::core::ObjectRef<EntityController> tapped(controller);
    return UIScreen<>::ShowRaw<MultiProductionFarmScreen>([tapped](MultiProductionFarmScreen& screen) {
        if (IMultiProductionBuilding* building = BuildingOf(tapped)) screen.SetData(*building);
    });
}

void MultiProductionFarmScreen::SetData(IMultiProductionBuilding& data) {
    if (MultiProductionDragButton* button = dragButton.Get()) button->Setup(data);
}

// ---- MultiProductionDragButton ----

void MultiProductionDragButton::Setup(IMultiProductionBuilding& target) {
    // Must be set before multiProduction is called, which reads the config through it.
    expedition = target.expedition();
    dragList.clear();
    // Any started timer selects collect mode, even one still running; OnDrag then passes over
    // buildings that are not finished.
    isCollecting = expedition != nullptr && expedition->GetGrowthTimer(target) != korv::Timestamp::Null;
    const configs::ENodeMultiProduction* node = multiProduction();
    if (auto* icon = dynamic_cast<engine::ui::SpriteImage*>(image.Get())) {
        if (isCollecting) {
            icon->sprite = collectSprite;
        } else if (node != nullptr) {
            GlobalContentExtensions::SetIcon(*icon, ItemStackExtensions::GetIcon(node->cost));
        }
    }
    if (engine::core::SceneObject* group = inventoryGroup.Get()) group->SetActive(!isCollecting);
    UpdateSeedCount();
}

void MultiProductionDragButton::UpdateSeedCount() {
    const configs::ENodeMultiProduction* node = multiProduction();
    if (node == nullptr) return;
    // With a total of 10, 3 in progress and 2 counted by GetProgress, 5 are left to start. The
    // expedition needs no null test, as a non-null config comes only from it.
    remainingSeedCount = node->total() - expedition->GetInProgressCount() - node->GetProgress();
    if (isCollecting) return;
    if (engine::ui::SpriteImage* icon = inventoryImage.Get()) GlobalContentExtensions::SetIcon(*icon, ItemStackExtensions::GetIcon(node->cost));
    LText* count = inventoryCount.Get();
    if (count == nullptr) return;
    if (remainingSeedCount < 1) {
        count->SetText(korv::localization::LString::FromInt(0));
    } else {
        // Shows the price of one building, not of the whole drag.
        count->SetText(GlobalKeys::Relative(static_cast<float>(UserGlobal::InventoryCount(node->cost, true)),
                                            static_cast<float>(node->cost.amount)));
    }
}

void MultiProductionDragButton::OnBeginDrag(engine::ui::PointerData& data) {
    const configs::ENodeMultiProduction* node = multiProduction();
    if (node == nullptr) return;
    if (isCollecting) {
        home_detail::PlayGlobalSound(&GlobalSounds::farmCollectStart);
        ActivateButton(&data);
        return;
    }
    // Needs a production left and enough items for at least one building. Otherwise the button is
    // not activated and the tooltip shows the cost.
    if (remainingSeedCount > 0 && UserGlobal::Enough(node->cost, true)) {
        home_detail::PlayGlobalSound(&GlobalSounds::farmSeedStart);
        ActivateButton(&data);
        return;
    }
    ItemStackTooltip::Show(node->cost, Owner().Get<engine::ui::UiRect>(), ItemStackSemantics::Requirement, nullptr, TooltipPosition::Top);
}

// Checks both the current drag and the requests still running. A destroyed entry reads null and
// cannot match a live entity.
bool MultiProductionDragButton::Reached(const EntityController& entity) const {
    for (const auto* list : {&dragList, &sending_}) {
        for (const auto& reached : *list) {
            if (reached.Get() == &entity) return true;
        }
    }
    return false;
}

void MultiProductionDragButton::Forget(const std::vector<engine::core::ObjectRef<EntityController>>& sent) {
    std::erase_if(sending_, [&sent](const engine::core::ObjectRef<EntityController>& building) {
        for (const auto& done : sent) {
            // Two destroyed buildings both read null and count as equal, so dead entries may be
            // removed together. This loses nothing, since Reached cannot match them anyway.
            if (done.Get() == building.Get()) return true;
        }
        return false;
    });
}

// Returns false only when a building was just added and no further one can be started, for lack of
// items or of productions left. Skipped buildings return true.
bool MultiProductionDragButton::OnDrag(IMultiProductionBuilding& entity) {
    const configs::ENodeMultiProduction* node = multiProduction();
    EntityController* controller = entity.controller();
    // Also skips buildings of another node. The config test comes first because it guarantees that
    // the expedition used below is not null.
    if (node == nullptr || controller == nullptr || Reached(*controller) || entity.expedition() != expedition) return true;
    const korv::Timestamp timer = expedition->GetGrowthTimer(entity);
    if (isCollecting) {
        if (timer != korv::Timestamp::Null && timer.Passed()) {
            controller->UpdateMainView(std::nullopt, UpdateViewMode::Animate);
            dragList.emplace_back(controller);
            home_detail::PlayGlobalSound(&GlobalSounds::farmCollectCut);
        }
        return true;
    }
    if (timer != korv::Timestamp::Null) return true;
    std::optional<std::string> view = node->readyState;
    // The first in-progress state is preferred as the preview; readyState is used when that list
    // is absent or empty.
    if (node->inProgressStates && !node->inProgressStates->empty()) view = node->inProgressStates->front();
    controller->UpdateMainView(view, UpdateViewMode::Animate);
    dragList.emplace_back(controller);
    home_detail::PlayGlobalSound(&GlobalSounds::farmSeedPlant);
    // Nothing is paid during the drag, so the check covers all buildings so far plus one more. At
    // 5 items each, adding the third asks for 4 * 5 = 20, and with 3 productions left it returns
    // false regardless, as 3 < 3 fails.
    const std::int32_t next = static_cast<std::int32_t>(dragList.size()) + 1;
    const bool canPay = UserGlobal::Enough(node->cost.WithAmount(node->cost.amount * next), true);
    return canPay && static_cast<std::int32_t>(dragList.size()) < remainingSeedCount;
}

void MultiProductionDragButton::StopGestureControl(engine::ui::PointerData* pointer, float tapDuration) {
    ToolDragButton::StopGestureControl(pointer, tapDuration);
    if (dragList.empty() || !expedition) return;
    auto reached = std::move(dragList);
    dragList.clear();
    // Copied before the list is moved into the request, so there is no moment in which a new drag
    // could take these buildings again.
    sending_.insert(sending_.end(), reached.begin(), reached.end());
    RunToolFlow(SendRequest(std::move(reached)), std::string(kLogPrefix) + "Expedition.CompleteNode failed: ");
}

// Takes the list by value because it must outlive the drag: the coroutine keeps its own copy
// across the wait.
korv::Task<void> MultiProductionDragButton::SendRequest(std::vector<engine::core::ObjectRef<EntityController>> reached) {
    // The node and the mode are copied too, since after the wait the button may be gone or set up
    // for another building. From there on, members are reached only through this reference.
    const engine::core::ObjectRef<MultiProductionDragButton> self(this);
    const std::shared_ptr<IMultiProductionNode> node = expedition;
    const bool collecting = isCollecting;
    std::vector<configs::SceneObjectToken> tokens;
    for (const auto& entity : reached) {
        // Destroyed buildings are left out of the request; if none is left, the throw below takes
        // the same cleanup path as a refusal.
        if (const EntityController* alive = entity.Get()) tokens.push_back(alive->sceneToken());
    }
    const auto refresh = [&reached] {
        for (const auto& entity : reached) {
            if (EntityController* alive = entity.Get()) alive->UpdateState();
        }
    };
    bool close = false;
    // Held while the answer is pending and released explicitly on both the success and the failure
    // path.
    const std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    try {
        if (tokens.empty()) throw std::runtime_error("every reached building is gone");
        const std::shared_ptr<modules::Expedition::CompleteNode> request = collecting ? node->Collect(tokens) : node->Seed(tokens);
        if (!request) throw std::runtime_error("the node refused the request");
        (void)co_await *request;
        if (collecting) {
            close = node->GetInProgressCount() == 0;
        } else {
            const auto& producing = node->multiProduction().producingBuildings;
            // Seeding closes the tool once every producing building is running: with 4 listed, 3
            // in progress keep it open and 4 close it. A missing list counts as 0.
            close = node->GetInProgressCount() == static_cast<std::int32_t>(producing ? producing->size() : 0);
            // Refreshes the limit that the next drag checks, as the tool may stay open.
            if (MultiProductionDragButton* alive = self.Get()) alive->UpdateSeedCount();
        }
    } catch (...) {
        if (lock != nullptr) lock->Dispose();
        // A refusal must not poison later drags: the buildings are forgotten and show their state.
        if (MultiProductionDragButton* alive = self.Get()) alive->Forget(reached);
        // Replaces the look that OnDrag previewed with the building's actual state. The rethrow
        // then passes the error on to the flow that started the request.
        refresh();
        throw;
    }
    if (lock != nullptr) lock->Dispose();
    // The awards fly only now that the server agreed.
    const auto& award = node->multiProduction().award;
    if (collecting && award) {
        for (const auto& entity : reached) {
            // Spawns the award once per building that still exists, at that building.
            if (const EntityController* alive = entity.Get()) RewardIcons::SpawnRewards(*award, alive->Owner(), nullptr, RewardSpawnAnimation::Drop);
        }
    }
    refresh();
    MultiProductionDragButton* alive = self.Get();
    if (alive == nullptr) co_return;
    alive->Forget(reached);
    if (close) {
        // The player may have closed the tool during the wait, so only a screen that is still
        // active is closed here.
        if (auto* screen = alive->Owner().FindInParents<MultiProductionFarmScreen>(true); screen != nullptr && screen->active()) {
            screen->CloseWithResult(true);
        }
    }
}

void RegisterMultiProductionToolTypes(engine::content::ContentTypes& types) {
    types.Component<MultiProductionFarmScreen>("MultiProductionFarmScreen");
    types.Component<MultiProductionDragButton>("MultiProductionDragButton");
}

}  // namespace tamrows::client
