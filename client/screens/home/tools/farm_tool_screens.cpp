/*
 * Runs two drag tools for farm fields, one that seeds and one that harvests. In both, the button's
 * OnDrag gathers fields in dragList and changes their crop view at once, before a request exists.
 * StopGestureControl then moves the list into a coroutine that sends one request for the fields
 * still alive. If the request fails, RefreshStates brings back the view of the module state; if it
 * succeeds, the tool screen closes when no field is left for it. The harvest button also keeps
 * sent fields in sending_ until their answer. The coroutines hold an ObjectRef to their button and
 * check it after the await.
 */
#include "client/screens/home/tools/farm_tool_screens.h"

#include <exception>
#include <string>
#include <utility>

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_utils.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/presentation/vibration.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "shared/economy/global_keys.h"
#include "shared/localization/lstring_values.h"
#include "shared/modules/home/farm_recipes.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

constexpr const char* kLogPrefix = "[FarmTools] ";

// Null when there is no world, or when the world has no current scene; the callers then leave
// their screen open.
GameScene* CurrentScene() {
    WorldController* world = WorldController::Instance();
    return world != nullptr ? world->currentScene() : nullptr;
}

// Compares addresses of live fields. A reference whose field was destroyed reads null and so never
// matches.
bool Contains(const FarmDragList& list, const FarmEntityBehaviour& farm) {
    for (const auto& reached : list) {
        if (reached.Get() == &farm) return true;
    }
    return false;
}

// The scene ids of the reached fields still alive, in order.
std::vector<SceneId> AliveIds(const FarmDragList& list) {
    // The result can be shorter than the list: three reached fields with one destroyed give two
    // ids. Positions therefore do not line up with the list, and an empty result means there is
    // nothing to send.
    std::vector<SceneId> ids;
    for (const auto& reached : list) {
        if (const FarmEntityBehaviour* farm = reached.Get()) ids.push_back(farm->id());
    }
    return ids;
}

// Every reached field still alive shows its module state again.
void RefreshStates(const FarmDragList& list) {
    for (const auto& reached : list) {
        if (FarmEntityBehaviour* farm = reached.Get()) {
            if (EntityController* entity = farm->controller()) entity->UpdateState();
        }
    }
}

// Matches the recipe by address, not by content, so an equal copy of a recipe is not accepted. A
// null config, as left by a failed cast in OnDrag, or a missing collection gives false.
bool RecipeOfFarm(const configs::FarmBuildingData* config, const configs::RecipeData& recipe) {
    if (config == nullptr) return false;
    const std::shared_ptr<configs::RecipeCollection> collection = config->GetRecipes();
    if (!collection) return false;
    for (const auto& element : collection->elements) {
        if (element.get() == &recipe) return true;
    }
    return false;
}

std::shared_ptr<configs::ItemData> Product(const configs::RecipeData& recipe) { return recipe.GetProductionItem(); }

// A recipe without a production item counts as 0.
std::int32_t ProductCount(const configs::RecipeData& recipe) {
    const std::shared_ptr<configs::ItemData> product = Product(recipe);
    return product ? UserGlobal::InventoryCount(*product, true) : 0;
}

}  // namespace

std::vector<configs::ItemStack> FarmCostTimes(const configs::RecipeData& recipe, std::int32_t times) {
    // Works on a copy, so the shared recipe keeps its price. A cost of 5 and 2 with times 3 gives
    // 15 and 6.
    std::vector<configs::ItemStack> cost = recipe.cost;
    for (configs::ItemStack& stack : cost) stack.amount *= times;
    return cost;
}

// ---- SeedFarmButtonTooltip ----

void SeedFarmButtonTooltip::Show(const configs::RecipeData& recipe, engine::ui::UiRect& button) {
    const std::shared_ptr<configs::ItemData> product = Product(recipe);
    if (LText* name = nameText.Get()) {
        // A recipe without a product falls back to its own localized name.
        name->SetText(std::make_shared<korv::localization::Lkey<>>(product ? product->caption : recipe.GetLocalizedName()));
    }
    const bool unlocked = recipe.requirement().met();
    if (engine::core::SceneObject* group = unlockedGroup.Get()) group->SetActive(unlocked);
    if (LText* locked = lockedText.Get()) {
        locked->Owner().SetActive(!unlocked);
        if (!unlocked) locked->SetText(recipe.requirement().ToLString());
    }
    // For a locked recipe these widgets keep their old content, which does not show because
    // unlockedGroup was switched off above. Only the first cost stack is displayed, and a recipe
    // without cost leaves that view untouched.
    if (unlocked) {
        if (ItemStackView* view = cost.Get(); view != nullptr && !recipe.cost.empty()) view->SetData(recipe.cost.front());
        if (LText* count = inventoryCount.Get()) count->SetText(GlobalKeys::InventoryCount[ProductCount(recipe)]);
        if (LText* time = duration.Get()) time->SetText(std::make_shared<LDuration>(recipe.duration));
    }
    ShowAt(button);
}

// ---- SeedFarmToolScreen ----

GUIPromise<SeedFarmToolScreen> SeedFarmToolScreen::Show(FarmEntityBehaviour& target) {
    // The field may be destroyed before the callback runs. In that case Setup is skipped and
    // seedingFarm stays null.
    const engine::core::ObjectRef<FarmEntityBehaviour> field(&target);
    return UIScreen<>::ShowRaw<SeedFarmToolScreen>([field](SeedFarmToolScreen& screen) {
        if (FarmEntityBehaviour* alive = field.Get()) screen.Setup(*alive);
    });
}

void SeedFarmToolScreen::Setup(FarmEntityBehaviour& target) {
    // A target whose data is no farm building config gives null here; the list is then filled with
    // no recipes and both scroll buttons are hidden.
    seedingFarm = std::dynamic_pointer_cast<configs::FarmBuildingData>(target.data);
    std::vector<std::shared_ptr<configs::RecipeData>> visible;
    if (seedingFarm) {
        if (const std::shared_ptr<configs::RecipeCollection> collection = seedingFarm->GetRecipes()) visible = collection->AllVisibleRecipes();
    }
    // The comparison is strict: 7 visible recipes leave the scroll buttons off, 8 turn them on.
    const bool scrolls = static_cast<int>(visible.size()) > kScrollThreshold;
    if (engine::core::SceneObject* button = left.Get()) button->SetActive(scrolls);
    if (engine::core::SceneObject* button = right.Get()) button->SetActive(scrolls);
    if (ToolList* list = recipes.Get()) list->SetData<std::shared_ptr<configs::RecipeData>>(visible);
}

void SeedFarmToolScreen::OnCreated() {
    ButtonsToolScreen::OnCreated();
    // The listeners capture a reference instead of this, so a click that arrives after the screen
    // is gone does nothing.
    const engine::core::ObjectRef<SeedFarmToolScreen> self(this);
    leftClick_.Listen(left, [self] {
        if (SeedFarmToolScreen* screen = self.Get()) screen->SwipeLeftClick();
    });
    rightClick_.Listen(right, [self] {
        if (SeedFarmToolScreen* screen = self.Get()) screen->SwipeRightClick();
    });
}

void SeedFarmToolScreen::SwipeLeftClick() {
    if (ToolList* list = recipes.Get()) list->SmoothScrollTo(0);
}

void SeedFarmToolScreen::SwipeRightClick() {
    if (ToolList* list = recipes.Get()) list->SmoothScrollTo(-1);
}

void SeedFarmToolScreen::ShowRecipeTooltip(SeedFarmDragButton& button) {
    SeedFarmButtonTooltip* shown = tooltip.Get();
    auto* rect = button.Owner().Get<engine::ui::UiRect>();
    if (shown != nullptr && rect != nullptr && button.recipe) shown->Show(*button.recipe, *rect);
}

void SeedFarmToolScreen::CheckClose() {
    GameScene* scene = CurrentScene();
    if (scene == nullptr) return;
    // One empty field of the seeded type is enough to keep the tool open.
    for (FarmEntityBehaviour* farm : scene->FindEntities<FarmEntityBehaviour>()) {
        if (configs::GameItem::Equals(farm->data.get(), seedingFarm.get()) && farm->isEmpty()) return;
    }
    // The seed answer can arrive after the player has closed the tool; active() keeps it from
    // being closed again.
    if (active()) CloseWithResult(true);
}

// ---- SeedFarmDragButton ----

void SeedFarmDragButton::SetData(std::shared_ptr<configs::RecipeData> data) {
    recipe = std::move(data);
    // A null recipe counts as locked: the button is half transparent, cannot be used, and keeps
    // its previous icon. Since unlocked implies a recipe, the count below may dereference it.
    const bool unlocked = recipe && recipe->requirement().met();
    if (auto* icon = dynamic_cast<engine::ui::SpriteImage*>(image.Get())) {
        if (recipe) GlobalContentExtensions::SetIcon(*icon, recipe->icon);
    }
    interactable = unlocked;
    GUIUtils::SetAlpha(image.Get(), unlocked ? 1.0f : 0.5f);
    if (engine::core::SceneObject* group = inventoryGroup.Get()) group->SetActive(unlocked);
    if (LText* count = inventoryCount.Get(); count != nullptr && unlocked) {
        count->SetText(std::make_shared<korv::localization::LintMax>(ProductCount(*recipe), kCountMax));
    }
}

void SeedFarmDragButton::OnPointerClick(engine::ui::PointerData&) {
    if (SeedFarmToolScreen* screen = Owner().FindInParents<SeedFarmToolScreen>()) screen->ShowRecipeTooltip(*this);
}

void SeedFarmDragButton::OnBeginDrag(engine::ui::PointerData& data) {
    // In a tutorial the step through the list's scroll handling is left out and the seed drag
    // begins directly.
    if (WorldServices::Current().tutorialActive()) {
        OnBeginDragOut(data);
        return;
    }
    (void)GUIUtils::ShouldHandleDrag(data, false, false);
}

void SeedFarmDragButton::OnBeginDragOut(engine::ui::PointerData& data) {
    if (!recipe) return;
    if (interactable) SetNonMaskableIcon();
    // Keeps the release of this drag from also counting as a click, which would open the recipe
    // tooltip.
    data.eligibleForClick = false;
    // The price is tested before the lock. A locked recipe whose cost is owned ends silently at
    // the next check, while one whose cost is not owned opens the message box.
    if (UserGlobal::Enough(std::span<const configs::ItemStack>(recipe->cost))) {
        if (!interactable) return;
        home_detail::PlayGlobalSound(&GlobalSounds::farmSeedStart);
        ActivateButton(&data);
        return;
    }
    (void)MessageBoxPopup::Show(std::make_shared<MessageBoxPopupParams>(std::make_shared<korv::localization::Lkey<>>(NotEnoughMoneyMessage),
                                                                        std::make_shared<korv::localization::Lkey<>>(NotEnoughMoneyHeader)));
}

bool SeedFarmDragButton::OnDrag(FarmEntityBehaviour& farm) {
    if (!recipe) return false;
    // A field counts once per drag, however often the finger crosses it. It must also be empty and
    // offer this recipe, because the whole list goes out under a single recipe.
    if (!Contains(dragList, farm) && farm.isEmpty() &&
        RecipeOfFarm(dynamic_cast<const configs::FarmBuildingData*>(farm.data.get()), *recipe)) {
        dragList.emplace_back(&farm);
        home_detail::PlayGlobalSound(&GlobalSounds::farmSeedPlant);
        Vibration::VibratePeek();
        // The crop's first growth view is shown ahead of the request; a failure in SendSeed undoes
        // it through RefreshStates.
        if (!recipe->inProgressView.empty()) {
            if (EntityPart* crop = farm.cropView()) crop->SetView(ObjectTemplateReference(recipe->inProgressView.front().assetGuid), true, false);
        }
    }
    // Nothing is deducted during the drag, so the price of all reached fields plus one more is
    // compared with what the player owns. With a cost of 10 and 25 owned, the first field asks for
    // 20 and the drag goes on; the second asks for 30 and the result is false. The first field
    // itself was covered by the check in OnBeginDragOut.
    const std::vector<configs::ItemStack> next = FarmCostTimes(*recipe, static_cast<std::int32_t>(dragList.size()) + 1);
    return UserGlobal::Enough(std::span<const configs::ItemStack>(next));
}

void SeedFarmDragButton::StopGestureControl(engine::ui::PointerData* pointer, float tapDuration) {
    // The base class ends the gesture first, also when no field was reached and nothing is sent.
    ToolDragButton::StopGestureControl(pointer, tapDuration);
    if (dragList.empty()) return;
    FarmDragList reached = std::move(dragList);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly. The next drag
    // must start at size 0, or its price check in OnDrag would count old fields.
    dragList.clear();
    RunToolFlow(SendSeed(std::move(reached)), std::string(kLogPrefix) + "FarmRecipes.Seed failed: ");
}

korv::Task<void> SeedFarmDragButton::SendSeed(FarmDragList reached) {
    const engine::core::ObjectRef<SeedFarmDragButton> self(this);
    auto request = std::make_shared<modules::FarmRecipes::Seed>();
    request->recipe = recipe;
    request->buildings = AliveIds(reached);
    // If every reached field has been destroyed, no request is sent and the tool stays as it is.
    if (request->buildings.empty()) co_return;
    try {
        co_await *request;
    } catch (...) {
        // The fields were forgotten already; they show their module state again.
        RefreshStates(reached);
        throw;
    }
    SeedFarmDragButton* alive = self.Get();
    if (alive == nullptr) co_return;
    // Checked only after a successful answer, since only then are the seeded fields no longer
    // expected to be empty.
    if (SeedFarmToolScreen* screen = alive->Owner().FindInParents<SeedFarmToolScreen>(true)) screen->CheckClose();
}

korv::localization::StaticKeyClass SeedFarmDragButton::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    // This name is the same as the one RegisterFarmToolReflection registers, and the field names
    // repeat the member names, so a rename has to change them together.
    type.name = "SeedFarmDragButton";
    type.fields = {StaticKeyField::Key("NotEnoughMoneyHeader", NotEnoughMoneyHeader),
                   StaticKeyField::Key("NotEnoughMoneyMessage", NotEnoughMoneyMessage)};
    return type;
}

// ---- CollectFarmToolScreen ----

GUIPromise<CollectFarmToolScreen> CollectFarmToolScreen::Show() { return UIScreen<>::ShowRaw<CollectFarmToolScreen>(); }

// ---- CollectFarmDragButton ----

void CollectFarmDragButton::OnBeginDrag(engine::ui::PointerData& data) {
    home_detail::PlayGlobalSound(&GlobalSounds::farmCollectStart);
    ActivateButton(&data);
}

bool CollectFarmDragButton::OnDrag(FarmEntityBehaviour& farm) {
    const modules::FarmBuilding* record = farm.host();
    // Skips fields already cut in this drag, fields whose earlier harvest is still unanswered, and
    // fields without a finished record. Without the sending_ test, a field could be sent a second
    // time before its first answer. Skipping still returns true, as harvesting has no price that
    // could end the drag.
    if (Contains(dragList, farm) || Contains(sending_, farm) || record == nullptr || !record->finished()) return true;
    dragList.emplace_back(&farm);
    home_detail::PlayGlobalSound(&GlobalSounds::farmCollectCut);
    Vibration::VibratePop();
    // An empty template reference takes the crop off the field at once; RefreshStates restores it
    // if the harvest is refused.
    if (EntityPart* crop = farm.cropView()) crop->SetView(ObjectTemplateReference(), false, false);
    return true;
}

void CollectFarmDragButton::StopGestureControl(engine::ui::PointerData* pointer, float tapDuration) {
    ToolDragButton::StopGestureControl(pointer, tapDuration);
    if (dragList.empty()) return;
    FarmDragList reached = std::move(dragList);
    dragList.clear();
    // Has to come before the move in the next statement, which empties reached. From here until
    // Forget, new drags pass over these fields.
    sending_.insert(sending_.end(), reached.begin(), reached.end());
    RunToolFlow(SendCollect(std::move(reached)), std::string(kLogPrefix) + "FarmRecipes.Collect failed: ");
}

korv::Task<void> CollectFarmDragButton::SendCollect(FarmDragList reached) {
    const engine::core::ObjectRef<CollectFarmDragButton> self(this);
    // What each cut field gives, taken before the answer empties the fields.
    std::vector<std::vector<configs::ItemStack>> rewards;
    for (const auto& field : reached) {
        const FarmEntityBehaviour* farm = field.Get();
        const std::shared_ptr<configs::RecipeData> recipe = farm != nullptr ? farm->activeRecipe() : nullptr;
        // Pushes one entry for each reached field, an empty one if the field is gone or has no
        // recipe, so that rewards[i] belongs to reached[i] in the loop below.
        rewards.push_back(recipe ? recipe->rewards : std::vector<configs::ItemStack>());
    }
    auto request = std::make_shared<modules::FarmRecipes::Collect>();
    request->buildings = AliveIds(reached);
    const std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
    try {
        // Thrown inside the try so that this case takes the same cleanup as a refused request: the
        // lock is released and the fields leave sending_.
        if (request->buildings.empty()) throw std::runtime_error("every reached field is gone");
        (void)co_await *request;
    } catch (...) {
        // Released by hand on both paths, here before the rethrow and below before the icons
        // appear.
        if (lock != nullptr) lock->Dispose();
        // A refusal must not poison later drags: the fields are forgotten and show their real
        // state again (their crops come back).
        if (CollectFarmDragButton* alive = self.Get()) alive->Forget(reached);
        RefreshStates(reached);
        throw;
    }
    if (lock != nullptr) lock->Dispose();
    // The harvest's icons fly only now that the server agreed.
    for (std::size_t i = 0; i < reached.size(); ++i) {
        // A field may have been destroyed during the wait; its icons are then skipped, as there is
        // no object to start them from.
        if (FarmEntityBehaviour* farm = reached[i].Get(); farm != nullptr && !rewards[i].empty()) {
            RewardIcons::SpawnRewards(rewards[i], farm->Owner(), nullptr, RewardSpawnAnimation::Drop);
        }
    }
    CollectFarmDragButton* alive = self.Get();
    // If the button is gone, its sending_ list went with it, so there is nothing to forget and no
    // screen to look for.
    if (alive == nullptr) co_return;
    alive->Forget(reached);
    GameScene* scene = CurrentScene();
    if (scene == nullptr) co_return;
    for (FarmEntityBehaviour* farm : scene->FindEntities<FarmEntityBehaviour>()) {
        // A crop that is still growing also has an active recipe. With five fields, three
        // harvested and two growing, the tool stays open.
        if (farm->activeRecipe()) co_return;
    }
    if (CollectFarmToolScreen* screen = alive->Owner().FindInParents<CollectFarmToolScreen>(true); screen != nullptr && screen->active()) {
        screen->CloseWithResult(true);
    }
}

void CollectFarmDragButton::Forget(const FarmDragList& sent) {
    // Removes only the fields of this request, so those of another unanswered drag stay blocked.
    // Destroyed fields all read null and match each other, so one destroyed field in sent clears
    // every destroyed entry from sending_.
    std::erase_if(sending_, [&sent](const engine::core::ObjectRef<FarmEntityBehaviour>& field) {
        for (const auto& done : sent) {
            if (done.Get() == field.Get()) return true;
        }
        return false;
    });
}

// ---- Registration ----

void RegisterFarmToolTypes(engine::content::ContentTypes& types) {
    types.Component<SeedFarmToolScreen>("SeedFarmToolScreen");
    types.Component<SeedFarmDragButton>("SeedFarmDragButton");
    types.Component<SeedFarmButtonTooltip>("SeedFarmButtonTooltip");
    types.Component<CollectFarmToolScreen>("CollectFarmToolScreen");
    types.Component<CollectFarmDragButton>("CollectFarmDragButton");
    // The two scroll handlers can be reached by these names as well as through the click listeners
    // set in OnCreated.
    types.Invokable<SeedFarmToolScreen>("SwipeLeftClick", &SeedFarmToolScreen::SwipeLeftClick);
    types.Invokable<SeedFarmToolScreen>("SwipeRightClick", &SeedFarmToolScreen::SwipeRightClick);
}

void RegisterFarmToolReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<SeedFarmDragButton>("SeedFarmDragButton", "tamrows::client::SeedFarmDragButton")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&SeedFarmDragButton::KeyClass));
}

}  // namespace tamrows::client
