#include "client/characters/clothing/clothes_system.h"

#include <string>

#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_set_event.h"
#include "client/characters/clothing/clothing_set_screen.h"
#include "client/characters/clothing/detail/clothing_profile.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/kernel_stores.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/economy/global_keys.h"
#include "shared/profile/awaitable_extensions.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/events/event_battle_pass.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/scoring_systems.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

using clothing_detail::Roleplaying;

modules::ClothesCollectionState StateOf(const configs::ClothingShopSet* set) {
    const modules::Roleplaying* roleplaying = Roleplaying();
    return roleplaying != nullptr ? roleplaying->GetCollectionState(set) : modules::ClothesCollectionState::None;
}

korv::Task<void> AwaitTutorial(korv::Task<TutorialResult> tutorial) { (void)co_await tutorial; }

}  // namespace

korv::localization::StaticKeyClass ClothesSystem::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "ClothesSystem";
    type.fields = {StaticKeyField::Key("ClothesEvent", ClothesEvent), StaticKeyField::Key("ClothesPatternShop", ClothesPatternShop),
                   StaticKeyField::Key("ClothesAtelier", ClothesAtelier),
                   StaticKeyField::Key("ClothesAtelierNotBuilt", ClothesAtelierNotBuilt)};
    return type;
}

const std::shared_ptr<ShowLastChanceForClothesCraft>& ClothesSystem::ShowLastChance() {
    static const std::shared_ptr<ShowLastChanceForClothesCraft> popup = std::make_shared<ShowLastChanceForClothesCraft>();
    return popup;
}

ClothesSystem::ClothesSystem() = default;

ClothesSystem::~ClothesSystem() { CancelCallbacks(); }

void ClothesSystem::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    CancelCallbacks();
    // The event names a set of the configuration this system was made for: it leaves the HUD
    // with the system.
    if (currentClothingSetEvent_) {
        WorldObjectServices::Current().removeTemporaryEvent(currentClothingSetEvent_);
        AutoScreens::RemoveAutoScreen(currentClothingSetEvent_);
        currentClothingSetEvent_.reset();
    }
}

void ClothesSystem::CancelCallbacks() {
    for (const CallbackToken& token : scheduled_) token.UnregisterCallback();
    scheduled_.clear();
}

void ClothesSystem::Init() {
    clothingSources.Clear();
    for (const auto& event : configs::GameData::All<configs::GameEventData>()) {
        if (!event) continue;
        const auto source = std::make_shared<ClothesSourceGameEvent>(event);
        for (const auto& shop : event->GetComponents<configs::GameEventShopSystem>()) {
            for (const auto* item : shop->allItems()) AddRewards(item->rewards, source);
        }
        for (const auto& pass : event->GetComponents<configs::GameEventBattlePassSystem>()) {
            for (const auto& step : pass->Steps()) {
                AddRewards(step.freeReward, source);
                AddRewards(step.paidReward, source);
            }
        }
        for (const auto& scoring : event->GetComponents<configs::GameEventTieredScoringSystem>()) {
            for (const auto& line : scoring->allAwards()) AddRewards(line.awards, source);
        }
        if (auto* expeditionEvent = dynamic_cast<const configs::ExpeditionGameEventData*>(event.get())) {
            if (expeditionEvent->expedition) AddExpeditionRewards(*expeditionEvent->expedition, source);
        }
    }
    if (const configs::ClothingShop* shop = configs::ClothingShop::Instance()) {
        for (const auto& set : shop->shopSets) {
            const auto source = std::make_shared<ClothesSourcePatternShop>(set);
            for (const auto& entry : set.entries) AddClothing(entry.clothing, source);
        }
    }
    UpdateClothingSetEvent();
    System<ClothesSystem>::Init();
}

void ClothesSystem::AddExpeditionRewards(const configs::ExpeditionData& expedition, const std::shared_ptr<ClothesSource>& source) {
    for (const auto& node : expedition.elements) {
        if (auto* quest = dynamic_cast<const configs::ENodeQuest*>(node.get())) {
            AddRewards(quest->rewards, source);
        } else if (auto* needResources = dynamic_cast<const configs::ENodeNeedResources*>(node.get())) {
            for (const auto& step : needResources->GetSteps()) AddRewards(step.rewards, source);
        } else if (auto* multiCraft = dynamic_cast<const configs::ENodeMultiCraft*>(node.get())) {
            for (const auto& recipe : multiCraft->recipes) AddRewards({recipe.product}, source);
        }
    }
}

void ClothesSystem::AddRewards(const std::vector<configs::ItemStack>& stacks, const std::shared_ptr<ClothesSource>& source) {
    for (const auto& stack : stacks) {
        if (stack.type != configs::StackType::Special) continue;
        auto clothing = std::dynamic_pointer_cast<configs::ClothingData>(ItemStackExtensions::GetSpecialReward(stack));
        if (clothing) AddClothing(clothing, source);
    }
}

void ClothesSystem::AddClothing(const std::shared_ptr<configs::ClothingData>& clothing, const std::shared_ptr<ClothesSource>& source) {
    if (!clothing) return;
    const std::shared_ptr<ClothesSource>* recorded = clothingSources.Find(*clothing);
    if (recorded == nullptr) {
        clothingSources.Set(clothing, source);
        return;
    }
    korv::Timestamp recordedEnd;
    korv::Timestamp newEnd;
    const bool recordedActive = (*recorded)->IsActive(recordedEnd);
    const bool newActive = source->IsActive(newEnd);
    if (recordedActive != newActive) {
        if (newActive) clothingSources.Set(clothing, source);
        return;
    }
    if (newEnd.value < recordedEnd.value) clothingSources.Set(clothing, source);
}

void ClothesSystem::CalculateClothesStatus(ClothesStatusMap& map) const {
    map.Clear();
    if (korv::Profile::current() == nullptr) return;
    const modules::Roleplaying& roleplaying = modules::Roleplaying::InstanceReadonly();
    for (const auto& clothing : roleplaying.patterns) map.Set(clothing, ClothesStatus::HasPattern);
    for (const auto& clothing : roleplaying.wardrobe) map.Set(clothing, ClothesStatus::HasClothes);
    for (const auto& clothing : configs::GameData::All<configs::ClothingData>()) {
        if (!clothing || !clothing->autoUnlock) continue;
        if (!SharedUtils::Availible(clothing.get())) {
            map.Set(clothing, ClothesStatus::AutoUnlock);
        } else if (!clothing->requirePattern) {
            map.Set(clothing, ClothesStatus::HasClothesAuto);
        } else if (!map.Contains(*clothing)) {
            map.Set(clothing, ClothesStatus::HasPattern);
        }
    }
    for (const auto& [clothing, source] : clothingSources) {
        const ClothesStatus status = StatusOf(map, *clothing);
        if (status != ClothesStatus::None && status != ClothesStatus::AutoUnlock && status != ClothesStatus::Teasing) continue;
        korv::Timestamp end;
        if (source->IsActive(end)) map.Set(clothing, ClothesStatus::Teasing);
    }
}

bool ClothesSystem::IsCurrentlyActive(const configs::ClothingData& clothing, korv::Timestamp& end) const {
    const ClothesSource* source = SourceOf(clothing);
    if (source == nullptr) {
        end = korv::Timestamp();
        return false;
    }
    return source->IsActive(end);
}

std::vector<std::shared_ptr<configs::ClothingData>> ClothesSystem::GetCurrentlyActive() const {
    std::vector<std::shared_ptr<configs::ClothingData>> active;
    for (const auto& [clothing, source] : clothingSources) {
        korv::Timestamp end;
        if (source->IsActive(end)) active.push_back(clothing);
    }
    return active;
}

bool ClothesSystem::HasSource(const configs::ClothingData& clothing) const { return clothingSources.Contains(clothing); }

const ClothesSource* ClothesSystem::SourceOf(const configs::ClothingData& clothing) const {
    const std::shared_ptr<ClothesSource>* source = clothingSources.Find(clothing);
    return source ? source->get() : nullptr;
}

bool ClothesSystem::HasNonPurchasedPattern(const configs::ClothingShopSet& set) {
    if (korv::Profile::current() == nullptr) return false;
    const modules::Roleplaying& roleplaying = modules::Roleplaying::InstanceReadonly();
    for (const auto& entry : set.entries) {
        if (entry.clothing && !roleplaying.UserHasPattern(*entry.clothing)) return true;
    }
    return false;
}

korv::localization::LStringPtr ClothesSystem::GetLockedTooltip(const configs::ClothingData& clothing) const {
    const modules::Roleplaying* roleplaying = Roleplaying();
    if (roleplaying == nullptr || !roleplaying->UserHasPattern(clothing)) {
        const ClothesSource* source = SourceOf(clothing);
        return source != nullptr ? source->GetLockedTooltip() : nullptr;
    }
    return clothing_detail::Text(ClothingCraftScreen::ClothingCraftAvailable() ? ClothesAtelier : ClothesAtelierNotBuilt);
}

korv::Task<void> ClothesSystem::GoToClothingSource(std::shared_ptr<configs::ClothingData> clothing) {
    if (!clothing) co_return;
    const modules::Roleplaying* roleplaying = Roleplaying();
    ScreenController* controller = ScreenController::Instance();
    if (roleplaying != nullptr && roleplaying->UserHasPattern(*clothing)) {
        if (controller != nullptr) (void)co_await controller->CloseAllScreens();
        if (ClothingCraftScreen::ClothingCraftAvailable()) {
            co_await ClothingCraftScreen::Show().CloseTask();
        } else {
            co_await BuildClothingBuildingTutorial();
        }
        co_return;
    }
    // The source is held here: the system may be re-created while the flow waits.
    const std::shared_ptr<ClothesSource>* recorded = clothingSources.Find(*clothing);
    if (recorded == nullptr) co_return;
    const std::shared_ptr<ClothesSource> source = *recorded;
    const bool overScreens = dynamic_cast<const ClothesSourcePatternShop*>(source.get()) != nullptr &&
                             ClothingCraftScreen::ClothingCraftAvailable();
    if (!overScreens && controller != nullptr) (void)co_await controller->CloseAllScreens();
    co_await source->GoTo();
}

korv::Task<void> ClothesSystem::BuildClothingBuildingTutorial() {
    WorldObjectServices& services = WorldObjectServices::Current();
    const WorldController* world = WorldController::Instance();
    if (world != nullptr && world->atHome()) {
        const configs::ClothingShop* shop = configs::ClothingShop::Instance();
        return AwaitTutorial(services.openBuildShopTutorial(shop != nullptr ? shop->craftBuilding : nullptr));
    }
    return AwaitTutorial(services.openMapTutorial(nullptr));
}

void ClothesSystem::UpdateClothingSetEvent() {
    if (disposed_) return;
    const configs::ClothingShop* shop = configs::ClothingShop::Instance();
    const modules::Roleplaying* roleplaying = Roleplaying();
    if (shop == nullptr || roleplaying == nullptr) return;
    if (const configs::ClothingShopSet* active = shop->GetActiveShopSet(); active != nullptr && ClothingSetEnded(*active)) {
        if (StateOf(active) == modules::ClothesCollectionState::Active && ClothingCraftScreen::ClothingCraftAvailable() &&
            !roleplaying->curCollection.IsNull() && HasNonPurchasedPattern(*active)) {
            AutoScreens::ShowLater(ShowLastChance(), true);
            return;
        }
        AwaitableExtensions::Eat(FinishClothingSetEvent());
        return;
    }
    if (shop->GetActiveShopSet() == nullptr && shop->GetActiveShopSetByTimer() != nullptr) {
        AwaitableExtensions::Eat(FinishClothingSetEvent());
        return;
    }
    RefreshClothingSetEvent(false);
}

void ClothesSystem::RefreshClothingSetEvent(bool forceShow) {
    if (disposed_ || !ClothingCraftScreen::ClothingCraftAvailable()) return;
    const configs::ClothingShop* shop = configs::ClothingShop::Instance();
    const modules::Roleplaying* roleplaying = Roleplaying();
    if (shop == nullptr || roleplaying == nullptr) return;
    const configs::ClothingShopSet* set = shop->GetActiveShopSet();
    const modules::ClothesCollectionState state = StateOf(set);
    const configs::ClothingShopSet* wanted =
        state == modules::ClothesCollectionState::Active || state == modules::ClothesCollectionState::Collectable ? set : nullptr;
    const configs::ClothingShopSet* current = currentClothingSetEvent_ ? currentClothingSetEvent_->set : nullptr;
    if (wanted != current) {
        WorldObjectServices& services = WorldObjectServices::Current();
        if (currentClothingSetEvent_) services.removeTemporaryEvent(currentClothingSetEvent_);
        if (wanted != nullptr) {
            const korv::Timestamp lastOpened = LastScreenOpenTimer::Get(std::string(ClothingSetScreen::kOpenTimeKey));
            const bool due = forceShow || lastOpened <= korv::Timestamp::Now() - shop->clothingSetCooldown;
            currentClothingSetEvent_ = std::make_shared<ClothingSetEvent>(*wanted);
            services.addTemporaryEvent(currentClothingSetEvent_);
            if (due) AutoScreens::ShowLater(currentClothingSetEvent_, true);
            RefreshClothingBuilding();
            ScheduleUpdate(wanted->ends);
            return;
        }
        currentClothingSetEvent_.reset();
    } else if (wanted != nullptr) {
        return;
    }
    korv::Timestamp next = korv::Timestamp::Never;
    for (const configs::ClothingShopSet& candidate : shop->shopSets) {
        if (candidate.ends.Passed() || candidate.starts <= roleplaying->curCollection) continue;
        if (candidate.starts < next) next = candidate.starts;
    }
    if (next != korv::Timestamp::Never) ScheduleUpdate(next);
}

korv::Task<void> ClothesSystem::FinishClothingSetEvent() {
    if (disposed_ || finishing_) co_return;
    const configs::ClothingShop* shop = configs::ClothingShop::Instance();
    if (shop == nullptr || Roleplaying() == nullptr) co_return;
    const configs::ClothingShopSet* active = shop->GetActiveShopSet();
    const bool collectable = StateOf(active) == modules::ClothesCollectionState::Collectable;
    if (!collectable && active != nullptr && !ClothingSetEnded(*active)) co_return;
    const std::weak_ptr<ClothesSystem> self = Self();
    // Clears the running mark however the flow ends, while this system still lives.
    struct Running {
        std::weak_ptr<ClothesSystem> system;
        ~Running() {
            if (auto alive = system.lock()) alive->finishing_ = false;
        }
    };
    finishing_ = true;
    const Running running{self};
    if (collectable) {
        auto request = std::make_shared<modules::Roleplaying::CompleteCollection>();
        const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
        auto reward = std::make_shared<RewardScreen::RewardScreenData>(response ? response->rewards : std::vector<configs::ItemStack>());
        reward->header = clothing_detail::Text(GlobalKeys::Reward);
        AutoScreens::ShowLater(reward, true);
    } else {
        auto request = std::make_shared<modules::Roleplaying::UpdateActiveCollection>();
        co_await *request;
    }
    const std::shared_ptr<ClothesSystem> system = self.lock();
    if (!system || system->disposed_) co_return;
    system->finishing_ = false;
    system->RefreshClothingSetEvent(true);
}

void ClothesSystem::RefreshClothingBuilding() {
    const WorldController* world = WorldController::Instance();
    const configs::ClothingShop* shop = configs::ClothingShop::Instance();
    if (world == nullptr || !world->atHome() || shop == nullptr || !shop->craftBuilding) return;
    GameScene* scene = world->currentScene();
    if (scene == nullptr) return;
    if (EntityBehaviour* building = scene->FindEntity<EntityBehaviour>(shop->craftBuilding.get())) {
        if (EntityController* entity = building->controller()) entity->UpdateState();
    }
}

void ClothesSystem::ScheduleUpdate(korv::Timestamp time) {
    GameCallbacks* callbacks = GameCallbacks::Instance();
    if (callbacks == nullptr) return;
    const std::weak_ptr<ClothesSystem> self = Self();
    const CallbackToken token = callbacks->WaitForTime(time, Action([self] {
        if (auto system = self.lock()) system->UpdateClothingSetEvent();
    }));
    if (!token.empty()) scheduled_.push_back(token);
}

std::weak_ptr<ClothesSystem> ClothesSystem::Self() const {
    const std::shared_ptr<ClothesSystem>& current = SharedInstance();
    return current.get() == this ? current : std::weak_ptr<ClothesSystem>();
}

}  // namespace tamrows::client
