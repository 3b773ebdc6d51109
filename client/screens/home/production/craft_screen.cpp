/*
 * Runs the window in which a player queues recipes in a crafting building, watches the queue,
 * collects or speeds up products and switches between buildings. Opening or switching sets the
 * current building and fills the recipe list, while Refresh redraws prices, labor and slots from
 * the building's record. Recipe and slot views hold little logic and pass taps to their screen,
 * which does the work. Player actions are coroutines that send a request and then touch the screen
 * only through a weak reference, since it may close while they wait. The last recipe index per
 * building is kept in HomeServices and outlives the screen.
 */
#include "client/gui/core/show_part.h"
#include "client/screens/home/production/craft_screen.h"

#include <algorithm>
#include <exception>

#include "client/gui/core/message_box_popup.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/presentation/vibration.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/production/detail/production_flow.h"
#include "client/screens/home/production/not_enough_labor_screen.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/tooltips/power_tooltip.h"
#include "client/world/game_scene.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/shop_content.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

using production_detail::KeyText;
using configs::ItemStack;
using configs::RecipeData;
using korv::Timestamp;
using korv::localization::LString;
using korv::localization::LStringPtr;

namespace {

// "x [value]" with the amount of the main product when it is 2 or more, else empty.
LStringPtr AmountText(const ItemStack& main) {
    // An amount of 1 gives an empty text, not a null one, so a label reused from another recipe
    // loses its old "x 3".
    return main.amount >= 2 ? LStringPtr(GlobalKeys::XValue[static_cast<float>(main.amount)]) : LString::FromText(std::string());
}

}  // namespace

// Turns the flat queue of recipe ids into start times, assuming that recipes run one after another
// from host.start. With a start of 100 and durations 30 and 20, the slots begin at 100 and 130 and
// next becomes 150, the moment at which one more recipe could begin. For an empty queue next is
// host.start itself.
std::vector<CraftSlotData> CraftSlotTimeline(const modules::CraftBuilding& host, const configs::RecipeCollection& recipes,
                                             Timestamp& next) {
    // Each queue position gets an entry, so the result always has as many slots as the building,
    // with empty ones holding a null recipe.
    std::vector<CraftSlotData> slots(host.queue.size(), CraftSlotData{nullptr, Timestamp::Null});
    Timestamp t = host.start;
    for (std::size_t i = 0; i < host.queue.size(); ++i) {
        const std::shared_ptr<RecipeData> recipe = recipes[host.queue[i]];
        // The first id without a recipe ends the timeline. Later positions stay empty even if they
        // hold ids, because their start could not be computed.
        if (recipe == nullptr) break;
        slots[i] = {recipe, t};
        t = t + recipe->duration;
    }
    next = t;
    return slots;
}

// ---- CraftRecipeView ----

void CraftRecipeView::SetData(std::shared_ptr<RecipeData> value, int position) {
    // Both fields are set before the null check: the screen reads recipe when this view is
    // selected and saves index when it closes.
    recipe = std::move(value);
    index = position;
    if (recipe == nullptr) return;
    if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, recipe->icon);
    const ItemStack main = ItemStackExtensions::GetMainStack(recipe->rewards);
    if (LText* label = craftCount.Get()) label->SetText(AmountText(main));
    const Requirement requirement = recipe->requirement();
    if (requirement.met()) {
        if (ItemStackView* view = inventoryCount.Get()) {
            // Views are reused, so both branches must switch the count and the lock explicitly.
            // Otherwise a view that last showed a locked recipe would keep its count hidden.
            view->Owner().SetActive(true);
            view->SetData(main);
        }
        ShowPart(lockGroup, false);
        return;
    }
    ShowPart(lockGroup, true);
    if (ItemStackView* view = inventoryCount.Get()) view->Owner().SetActive(false);
    if (LText* label = lockText.Get()) {
        // Requirement types are compared by address, so this matches only the one shared Level
        // object. Level requirements get the short label and the others their full text.
        if (&requirement.type() == &RequirementType::Level) {
            label->SetText(GlobalKeys::LevelShort[requirement.value]);
        } else {
            label->SetText(requirement.ToLString());
        }
    }
}

// The active flag of selectGroup is the only record of the selected state. A view without that
// group therefore never reports itself selected.
bool CraftRecipeView::selected() const {
    const engine::core::SceneObject* group = selectGroup.Get();
    return group != nullptr && group->ActiveSelf();
}

void CraftRecipeView::SetSelected(bool value) { ShowPart(selectGroup, value); }

void CraftRecipeView::OnPointerClick(engine::ui::PointerData&) {
    // The tap goes through the screen instead of marking this view directly, so that the screen's
    // selection and its detail panel change together.
    if (CraftScreen2* screen = owner()) screen->SetSelected(this);
}

// ---- CraftSlotView ----

void CraftSlotView::SetData(CraftSlotData data) {
    recipe = std::move(data.first);
    const bool filled = recipe != nullptr;
    if (engine::ui::SpriteImage* sprite = image.Get()) sprite->SetEnabled(filled);
    if (LText* label = timeLeft.Get()) label->SetEnabled(filled);
    // The mark must be cleared before the early return for empty slots, because ready() reads it
    // and a leftover mark would let an empty slot start a collect.
    ShowPart(readyToCollect, false);
    end = Timestamp::Null;
    if (!filled) return;
    if (engine::ui::SpriteImage* sprite = image.Get()) GlobalContentExtensions::SetIcon(*sprite, recipe->icon);
    // A Null start stays Null instead of having the duration added, which would turn the marker
    // into an ordinary time.
    end = data.second == Timestamp::Null ? Timestamp::Null : data.second + recipe->duration;
    if (end > Timestamp::Now()) {
        if (LText* label = timeLeft.Get()) {
            // Undoes the SetActive(false) of an earlier ready state. The SetEnabled call above
            // switches only the label component, not the object that holds it.
            label->Owner().SetActive(true);
            label->SetText(std::make_shared<LTimeLeft>(end));
        }
        // Asks for a refresh at the end time, so that the slot can turn from countdown to ready
        // without any input.
        if (CraftScreen2* screen = owner()) screen->refreshTimer().Schedule(end);
        return;
    }
    if (LText* label = timeLeft.Get()) label->Owner().SetActive(false);
    ShowPart(readyToCollect, true);
}

// Kept apart from SetData because the advantage belongs to the whole recipe collection. Refresh
// passes the same value to each slot, including null when there is none.
void CraftSlotView::SetAdvantage(const std::shared_ptr<configs::BattlePassCraftAdvantage>& advantage) {
    HomeServices::Current().bindAdvantageTeaser(craftAdvantageView.Get(), advantage);
}

bool CraftSlotView::ready() const {
    const engine::core::SceneObject* mark = readyToCollect.Get();
    return mark != nullptr && mark->ActiveSelf();
}

void CraftSlotView::OnPointerClick(engine::ui::PointerData&) {
    // Only a slot showing the ready mark reacts. The collect request names the building and not
    // this slot, so it does not matter which ready slot is tapped.
    if (!ready()) return;
    if (CraftScreen2* screen = owner()) AwaitableExtensions::Eat(screen->DoCollectRecipe());
}

// ---- CraftScreen2 ----

korv::localization::StaticKeyClass CraftScreen2::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "CraftScreen2";
    type.fields = {StaticKeyField::Key("AvailablePower", AvailablePower),
                   StaticKeyField::Key("SpeedupConfirmHeader", SpeedupConfirmHeader),
                   StaticKeyField::Key("SpeedupConfirmText", SpeedupConfirmText)};
    return type;
}

void CraftScreen2::OnCreated() {
    EntityScreen<CraftEntityBehaviour>::OnCreated();
    // The lists are initialized here, before SetData and Refresh fill them.
    recipeList.InitOnCreate();
    slotList.InitOnCreate();
    ingridientList.InitOnCreate();
    RefreshOnChange<Inventory>();
    // Turns an unset component reference into a null object instead of dereferencing it.
    const auto objectOf = [](auto* component) -> engine::core::SceneObject* { return component != nullptr ? &component->Owner() : nullptr; };
    craftClick_.Listen(objectOf(craftButton.Get()), [this] { StartSelectedRecipe(); });
    speedupClick_.Listen(objectOf(speedupButton.Get()), [this] { SpeedupClick(); });
    buySlotClick_.Listen(objectOf(buySlotButton.Get()), [this] { UpgradeSlotClick(); });
    helpClick_.Listen(objectOf(helpButton.Get()), [this] { PowerHelpClicked(); });
    previousClick_.Listen(previousBuilding, [this] { PreviousBuilding(); });
    nextClick_.Listen(nextBuilding, [this] { NextBuilding(); });
}

GUIPromise<CraftScreen2> CraftScreen2::Show(CraftEntityBehaviour& target) {
    return EntityScreen<CraftEntityBehaviour>::Show<CraftScreen2>(target);
}

modules::CraftBuilding* CraftScreen2::host() const {
    CraftEntityBehaviour* building = entity();
    return building != nullptr ? building->host() : nullptr;
}

// Prefers the data held by the building's record and falls back to the entity's own data. The
// result is null when there is no entity or its data is of another type, so callers check it.
std::shared_ptr<configs::CraftBuildingData> CraftScreen2::config() const {
    if (const modules::CraftBuilding* record = host(); record != nullptr && record->buildingData != nullptr) return record->buildingData;
    CraftEntityBehaviour* building = entity();
    return building != nullptr ? std::dynamic_pointer_cast<configs::CraftBuildingData>(building->data) : nullptr;
}

void CraftScreen2::SetData(CraftEntityBehaviour& target) {
    listAllBuildings.clear();
    if (GameScene* scene = target.scene()) {
        for (CraftEntityBehaviour* building : scene->FindEntities<CraftEntityBehaviour>()) {
            EntityController* controller = building->controller();
            if (controller == nullptr) continue;
            // Keeps only buildings whose tap handler is this very behaviour, so an entity whose
            // taps go elsewhere is not reachable through the arrows.
            if (dynamic_cast<CraftEntityBehaviour*>(controller->GetHandler<IEntityTapHandler>()) != building) continue;
            listAllBuildings.emplace_back(building);
        }
    }
    // A building's place among the build shop's first page (-1 when absent, sorting first).
    std::vector<std::shared_ptr<configs::GameItem>> page;
    if (const configs::ShopContent* shop = configs::ShopContent::Instance()) {
        const auto& pages = shop->GetPages(nullptr);
        if (!pages.empty() && pages.front() != nullptr) page = pages.front()->content;
    }
    const auto position = [&page](const engine::core::ObjectRef<CraftEntityBehaviour>& building) -> std::ptrdiff_t {
        const CraftEntityBehaviour* b = building.Get();
        if (b == nullptr) return -1;
        const auto found = std::find(page.begin(), page.end(), std::static_pointer_cast<configs::GameItem>(b->data));
        return found == page.end() ? -1 : found - page.begin();
    };
    // The sort is stable so that buildings with equal places, such as several that are absent from
    // the page, keep the order in which the scene returned them.
    std::stable_sort(listAllBuildings.begin(), listAllBuildings.end(),
                     [&position](const auto& a, const auto& b) { return position(a) < position(b); });
    SetCurrentBuilding(target);
}

// Used both on opening and when switching with the arrows. It fills the recipes, the selection and
// the advantage teasers, but leaves header, labor and slots to Refresh.
void CraftScreen2::SetCurrentBuilding(CraftEntityBehaviour& building) {
    allRecipes.clear();
    // Has to come before config(), which reads the current entity and would otherwise answer for
    // the previous building.
    EntityScreen<CraftEntityBehaviour>::SetData(building);
    const std::shared_ptr<configs::CraftBuildingData> data = config();
    const std::shared_ptr<configs::RecipeCollection> recipes = data != nullptr ? data->GetRecipes() : nullptr;
    if (recipes != nullptr) allRecipes = recipes->AllVisibleRecipes();
    FillRecipeList();
    const auto& remembered = HomeServices::Current().lastOpenedRecipes;
    const auto found = remembered.find(building.id());
    std::int32_t index = found != remembered.end() ? found->second : 0;
    // The visible recipes may have changed since the index was saved. A remembered 5 with only
    // four recipes falls back to 0.
    if (index < 0 || index >= static_cast<std::int32_t>(allRecipes.size())) index = 0;
    const std::vector<CraftRecipeView*> views = recipeList.Elements();
    // With no recipes there are no views either, so the selection becomes null.
    SetSelected(index < static_cast<std::int32_t>(views.size()) ? views[static_cast<std::size_t>(index)] : nullptr);
    HomeServices::Current().bindAdvantageTeaser(craftAdvantageTeaserButton.Get(), recipes != nullptr ? recipes->craftAdvantage : nullptr);
    HomeServices::Current().bindAdvantageTeaser(slotTeaser.Get(), data != nullptr ? data->advantage : nullptr);
}

void CraftScreen2::FillRecipeList() {
    recipeList.SetData(allRecipes);
    // Pooled views keep their look from an earlier filling: only the selected one shows selected.
    const CraftRecipeView* current = selectedRecipe.selected();
    for (CraftRecipeView* view : recipeList.Elements()) view->SetSelected(view == current);
}

void CraftScreen2::RotateBuildings(std::int32_t delta) {
    const auto n = static_cast<std::int32_t>(listAllBuildings.size());
    if (n == 0) return;
    std::int32_t i = -1;
    for (std::int32_t k = 0; k < n; ++k) {
        if (listAllBuildings[static_cast<std::size_t>(k)].Get() == entity()) i = k;
    }
    // In C++ the remainder of a negative number is negative, hence the added n. With three
    // buildings, going back from 0 gives -1, then 2, and going forward from 2 gives 3, then 0.
    const std::int32_t next = (((i + delta) % n) + n) % n;
    CraftEntityBehaviour* building = listAllBuildings[static_cast<std::size_t>(next)].Get();
    // The list holds weak references, so a building that has gone since the screen opened leaves
    // the current one in place.
    if (building == nullptr) return;
    SetCurrentBuilding(*building);
    FocusTarget();
    // Needed because SetCurrentBuilding does not redraw the header, labor, prices or queue, which
    // would still show the previous building.
    Refresh();
}

void CraftScreen2::SetSelected(CraftRecipeView* view) {
    selectedRecipe.SetSelected(view);
    SetActive(view);
}

// Fills the detail panel for the chosen recipe. A null view or recipe leaves the panel as it was.
void CraftScreen2::SetActive(CraftRecipeView* view) {
    if (view == nullptr || view->recipe == nullptr) return;
    const RecipeData& recipe = *view->recipe;
    const ItemStack main = ItemStackExtensions::GetMainStack(recipe.rewards);
    if (LText* label = produceCount.Get()) label->SetText(AmountText(main));
    if (engine::ui::SpriteImage* image = produceIcon.Get()) GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(main));
    if (LText* label = recipeName.Get()) label->SetText(KeyText(ItemStackExtensions::GetName(main)));
    const Requirement requirement = recipe.requirement();
    ShowPart(lockedGroup, !requirement.met());
    ShowPart(unlockedGroup, requirement.met());
    if (!requirement.met()) {
        if (LText* label = lockedText.Get()) label->SetText(requirement.ToLString());
        // For a locked recipe the cost list and the duration are not updated and keep their last
        // content.
        return;
    }
    ingridientList.SetData(recipe.cost);
    if (LText* label = time.Get()) label->SetText(std::make_shared<LDuration>(recipe.duration));
}

// Redraws all that depends on the building's record and the clock. It can run at any time, also
// from the timers it sets itself, so it derives everything anew and keeps no state between runs.
void CraftScreen2::Refresh() {
    UIScreen<>::Refresh();
    const modules::CraftBuilding* record = host();
    const std::shared_ptr<configs::CraftBuildingData> data = config();
    if (record == nullptr || data == nullptr) return;
    const std::shared_ptr<configs::RecipeCollection> recipes = data->GetRecipes();

    // Slots beyond the initial ones count as bought, and that count is also the index of the next
    // price. With 2 initial slots and a queue of 3, bought is 1 and the button shows
    // upgradeCostCash[1]. It hides once the prices run out.
    const std::int32_t bought = static_cast<std::int32_t>(record->queue.size()) - data->initialSlotCount;
    if (CashButton* button = buySlotButton.Get()) {
        const bool more = bought < static_cast<std::int32_t>(data->upgradeCostCash.size());
        button->Owner().SetActive(more);
        if (more) button->SetCash(bought < 0 ? 0 : data->upgradeCostCash[static_cast<std::size_t>(bought)]);
    }
    if (LText* label = header.Get()) label->SetText(KeyText(data->caption));
    // The labor plate shows only while the queue is entirely empty. The additional slot is not
    // looked at here.
    const bool started = std::any_of(record->queue.begin(), record->queue.end(), [](korv::FileId id) { return id != korv::FileId::None; });
    ShowPart(productionStartedPlate, started);
    ShowPart(powerPlate, !started);

    const modules::CraftRecipes& craft = modules::CraftRecipes::InstanceReadonly();
    const std::int32_t free = craft.maxLabor - craft.labor;
    if (LText* label = powerTotal.Get()) {
        // With a maximum of 10 and 7 in use, 3 are free, so a building that needs 4 gets the
        // unavailable color.
        label->SetSelectionColor(free < data->labor ? production_detail::PowerUnavailableColor() : production_detail::PowerAvailableColor());
        label->SetText(AvailablePower[free]);
    }
    if (LText* label = powerNeeded.Get()) label->SetText(GlobalKeys::SlashValue[static_cast<float>(data->labor)]);

    // Filling the list again brings the lock states and product counts up to date.
    FillRecipeList();

    if (CashButton* button = speedupButton.Get()) {
        const Timestamp finish = record->firstFinishTime();
        const bool running = finish > Timestamp::Now();
        button->Owner().SetActive(running);
        if (running) {
            Timestamp next;
            std::int32_t price = 0;
            if (const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance()) {
                price = global->SpeedupCash(configs::SpeedupType::Craft, finish, next);
            }
            button->SetCash(price);
            // The price depends on the time left, so the screen refreshes again at the time handed
            // back in next. Null means that no such refresh is needed.
            if (next != Timestamp::Null) refreshTimer().Schedule(next);
        }
    }

    Timestamp after;
    // Without recipes the list still gets one empty entry per queue position, so the number of
    // slots shown stays right.
    const std::vector<CraftSlotData> slots =
        recipes != nullptr ? CraftSlotTimeline(*record, *recipes, after) : std::vector<CraftSlotData>(record->queue.size());
    slotList.SetData(slots);
    const std::shared_ptr<configs::BattlePassCraftAdvantage> perk = recipes != nullptr ? recipes->craftAdvantage : nullptr;
    for (CraftSlotView* view : slotList.Elements()) view->SetAdvantage(perk);
    if (CraftSlotView* extra = additionalSlot.Get()) {
        const std::shared_ptr<RecipeData> extraRecipe = recipes != nullptr ? (*recipes)[record->additionalSlot] : nullptr;
        // A recipe already in the additional slot keeps it visible even when the slot is no longer
        // available, so the player can still see the product.
        const bool shown = data->IsAdditionalSlotAvailable() || extraRecipe != nullptr;
        extra->Owner().SetActive(shown);
        if (shown) {
            extra->SetAdvantage(perk);
            // The additional slot starts when the regular queue ends, which is the time
            // CraftSlotTimeline left in after.
            extra->SetData(extraRecipe != nullptr ? CraftSlotData{extraRecipe, after} : CraftSlotData{nullptr, Timestamp::Null});
        }
    }
}

bool CraftScreen2::HasFreeSlot() const {
    const modules::CraftBuilding* record = host();
    if (record == nullptr) return false;
    if (std::any_of(record->queue.begin(), record->queue.end(), [](korv::FileId id) { return id == korv::FileId::None; })) return true;
    const std::shared_ptr<configs::CraftBuildingData> data = config();
    // The additional slot counts as free only while it is available, unlike in Refresh, where a
    // recipe inside it is enough to show it.
    return data != nullptr && data->IsAdditionalSlotAvailable() && record->additionalSlot == korv::FileId::None;
}

void CraftScreen2::StartSelectedRecipe() {
    CraftRecipeView* view = selectedRecipe.selected();
    AwaitableExtensions::Eat(StartRecipe(view != nullptr ? view->recipe : nullptr));
}

// Checks in turn the recipe's availability, its ingredients, a free slot and labor, and sends the
// request only when all pass. The recipe is taken by value so that it, and the cost list passed by
// pointer, stay alive across the waits.
korv::Task<void> CraftScreen2::StartRecipe(std::shared_ptr<RecipeData> recipe) {
    const engine::core::ObjectRef<CraftScreen2> self(this);
    if (recipe == nullptr || !SharedUtils::Availible(recipe.get())) co_return;
    const bool enough = co_await UserGlobal::EnsureEnough(&recipe->cost, static_cast<const configs::GameItemComponent*>(recipe.get()), true);
    if (!enough) co_return;
    // The screen may have been destroyed during the wait. This test must follow each co_await
    // before a member is used.
    if (self.Get() == nullptr) co_return;
    if (!HasFreeSlot()) {
        const modules::CraftBuilding* record = host();
        // Finished products are collected first, which costs nothing. Only when none is ready is
        // the player asked to pay for a speedup.
        if (record != nullptr && record->anyFinished()) {
            co_await DoCollectRecipe();
        } else {
            CashButton* button = speedupButton.Get();
            // Refresh hides this button when nothing is running, so an inactive one means there is
            // no speedup to offer.
            if (button == nullptr || !button->Owner().ActiveSelf()) co_return;
            // Read from the button so that the popup asks for the same amount the player sees on
            // the screen.
            const std::int32_t price = button->cash();
            auto box = std::make_shared<MessageBoxPopupParams>(KeyText(SpeedupConfirmText), KeyText(SpeedupConfirmHeader));
            box->ok = LString::FromInt(price);
            if (const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance()) {
                if (!global->icons.currencyIcons.empty()) box->okButtonIcon = global->icons.currencyIcons[static_cast<std::size_t>(configs::CurrencyType::Cash)];
            }
            box->cancel = KeyText(GlobalKeys::Cancel);
            MessageBoxPopup* shown = co_await MessageBoxPopup::Show(box).ShowTask();
            if (shown == nullptr) co_return;
            const bool confirmed = co_await static_cast<UIScreen<bool>&>(*shown);
            if (!confirmed || self.Get() == nullptr) co_return;
            const bool enough = co_await UserGlobal::EnsureEnoughCash(config().get(), price, true);
            if (!enough) co_return;
            if (self.Get() == nullptr) co_return;
            co_await DoSpeedup();
        }
        if (self.Get() == nullptr) co_return;
    }
    // Fetched only now because the waits above may have changed the building or its record, and
    // raw pointers taken earlier could be stale.
    const std::shared_ptr<configs::CraftBuildingData> data = config();
    const modules::CraftBuilding* record = host();
    CraftEntityBehaviour* building = entity();
    if (data == nullptr || record == nullptr || building == nullptr) co_return;
    const modules::CraftRecipes& craft = modules::CraftRecipes::InstanceReadonly();
    // Labor already reserved by this building is not charged again. Otherwise 7 in use plus 4
    // needed exceeds a maximum of 10 and leads to the shortage window, after which this attempt
    // ends without queuing.
    if (!record->laborReserved && craft.labor + data->labor > craft.maxLabor) {
        const GUIPromise<NotEnoughLaborScreen> shortage = NotEnoughLaborScreen::ConfirmPaidLabor(data);
        co_await shortage.CloseTask();
        co_return;
    }
    // Taken only after the dialogs, and held until the coroutine ends, so it covers the request.
    production_detail::ScreenLockHold lock;
    production_detail::PlayUiSound(&GlobalSounds::craftStart);
    auto request = std::make_shared<modules::CraftRecipes::AddToQueue>();
    request->building = building->id();
    request->recipe = recipe;
    request->paidLabor = false;
    co_await *request;
    if (CraftScreen2* screen = self.Get()) screen->Refresh();
    Vibration::VibratePop();
}

// Collects finished products for the whole building at no cost. It is reached from a ready slot
// and from StartRecipe when the queue is full.
korv::Task<void> CraftScreen2::DoCollectRecipe() {
    const engine::core::ObjectRef<CraftScreen2> self(this);
    CraftEntityBehaviour* building = entity();
    if (building == nullptr) co_return;
    production_detail::ScreenLockHold lock;
    auto request = std::make_shared<modules::CraftRecipes::Collect>();
    request->building = building->id();
    request->cash = 0;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    CraftScreen2* screen = self.Get();
    if (screen == nullptr || response == nullptr) co_return;
    const std::vector<CraftSlotView*> slots = screen->slotList.Elements();
    // Rewards fly from the first slot, or from the screen itself if there is no slot to start
    // from.
    const engine::core::SceneObject& from = slots.empty() || slots.front() == nullptr ? screen->Owner() : slots.front()->Owner();
    RewardIcons::SpawnRewards(*response, from, RewardSpawnAnimation::Drop);
}

void CraftScreen2::SpeedupClick() { AwaitableExtensions::Eat(DoSpeedup()); }

korv::Task<void> CraftScreen2::DoSpeedup() {
    const engine::core::ObjectRef<CraftScreen2> self(this);
    CraftEntityBehaviour* building = entity();
    if (building == nullptr) co_return;
    production_detail::ScreenLockHold lock;
    const Timestamp end = building->endTime();
    std::int32_t price = 0;
    // An end that has already passed leaves the price at 0, which makes this the same request as a
    // plain collect.
    if (end > Timestamp::Now()) {
        if (const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance()) price = global->SpeedupCash(configs::SpeedupType::Craft, end);
    }
    auto request = std::make_shared<modules::CraftRecipes::Collect>();
    request->building = building->id();
    request->cash = price;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    CraftScreen2* screen = self.Get();
    if (screen == nullptr) co_return;
    if (response != nullptr) {
        const CashButton* button = screen->speedupButton.Get();
        RewardIcons::SpawnRewards(*response, button != nullptr ? button->Owner() : screen->Owner(), RewardSpawnAnimation::Drop);
    }
    // Runs even without a response, so the display follows the record in either case.
    screen->Refresh();
}

void CraftScreen2::UpgradeSlotClick() { AwaitableExtensions::Eat(UpgradeSlot()); }

korv::Task<void> CraftScreen2::UpgradeSlot() {
    const engine::core::ObjectRef<CraftScreen2> self(this);
    CraftEntityBehaviour* building = entity();
    if (building == nullptr) co_return;
    production_detail::ScreenLockHold lock;
    auto request = std::make_shared<modules::CraftRecipes::UpgradeQueue>();
    request->building = building->id();
    // Only the building is sent. The price shown on the button is not part of the request.
    co_await *request;
    if (CraftScreen2* screen = self.Get()) screen->Refresh();
}

void CraftScreen2::PowerHelpClicked() { AwaitableExtensions::Eat(PowerHelp()); }

korv::Task<void> CraftScreen2::PowerHelp() {
    const engine::core::ObjectRef<CraftScreen2> self(this);
    const std::shared_ptr<configs::CraftBuildingData> data = config();
    CraftEntityBehaviour* building = entity();
    if (data == nullptr || building == nullptr) co_return;
    const GUIPromise<PowerTooltip> tooltip =
        PowerTooltip::Show(data->labor, building->entityName(), helpButton.Get(), &Owner(), TooltipPosition::Bottom);
    PowerTooltip* shown = co_await tooltip.ShowTask();
    if (shown == nullptr) co_return;
    // Waiting on the tooltip itself yields its answer, whereas ShowTask only waits until it is
    // shown.
    const bool getPower = co_await static_cast<UIBlueprint<bool>&>(*shown);
    if (!getPower) co_return;
    if (CraftScreen2* screen = self.Get()) screen->Close();
    // Called after closing the screen, and also when the screen has already gone, since it needs
    // nothing from it.
    HomeServices::Current().powerStationHint();
}

// A plain function that returns the base class's task, so the index is stored at once when it is
// called and while the entity and selection can still be read. Only the building open at closing
// is remembered, not those passed on the way with the arrows.
korv::Task<void> CraftScreen2::OnClose() {
    CraftRecipeView* view = selectedRecipe.selected();
    if (CraftEntityBehaviour* building = entity(); building != nullptr && view != nullptr) {
        HomeServices::Current().lastOpenedRecipes[building->id()] = view->index;
    }
    return EntityScreen<CraftEntityBehaviour>::OnClose();
}

// Registers the components and callable methods under text names. These strings are separate from
// the C++ names, so renaming a method does not rename its entry and the two must be kept in step
// by hand.
void RegisterCraftScreenTypes(engine::content::ContentTypes& types) {
    types.Component<CraftScreen2>("CraftScreen2");
    types.Component<CraftRecipeView>("CraftRecipeView");
    types.Component<CraftSlotView>("CraftSlotView");
    types.Component<NotEnoughLaborScreen>("NotEnoughLaborScreen");
    types.Invokable<CraftScreen2>("StartSelectedRecipe", &CraftScreen2::StartSelectedRecipe);
    types.Invokable<CraftScreen2>("SpeedupClick", &CraftScreen2::SpeedupClick);
    types.Invokable<CraftScreen2>("UpgradeSlotClick", &CraftScreen2::UpgradeSlotClick);
    types.Invokable<CraftScreen2>("PowerHelpClicked", &CraftScreen2::PowerHelpClicked);
    types.Invokable<CraftScreen2>("NextBuilding", &CraftScreen2::NextBuilding);
    types.Invokable<CraftScreen2>("PreviousBuilding", &CraftScreen2::PreviousBuilding);
    types.Invokable<NotEnoughLaborScreen>("Confirm", &NotEnoughLaborScreen::Confirm);
    types.Invokable<NotEnoughLaborScreen>("OnTakeButtonClicked", &NotEnoughLaborScreen::OnTakeButtonClicked);
}

// Makes the static text keys of both screens known through their KeyClass functions. A new key has
// to be added there to be included.
void RegisterCraftScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<CraftScreen2>("CraftScreen2", "tamrows::client::CraftScreen2")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&CraftScreen2::KeyClass));
    registrar.Type<NotEnoughLaborScreen>("NotEnoughLaborScreen", "tamrows::client::NotEnoughLaborScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&NotEnoughLaborScreen::KeyClass));
}

}  // namespace tamrows::client
