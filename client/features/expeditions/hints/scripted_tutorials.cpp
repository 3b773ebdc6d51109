/*
 * Walks the player through the interface as coroutines that click, wait for a screen and point at
 * the next target. Apart from PointOnRecipe, and MoveToScene when already in place, a walkthrough
 * starts by closing all screens. The usual pattern is to force a click, wait for the screen type,
 * fetch that screen again and test it for null. When a target is missing the coroutine simply
 * ends, so finishing does not mean the goal was reached. The interface steps come from the current
 * ExpeditionServices, and world targets from the scene loaded at that moment.
 */
#include "client/features/expeditions/hints/scripted_tutorials.h"

#include <algorithm>
#include <typeindex>
#include <vector>

#include "client/characters/clothing/character_editor_screen.h"
#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/features/expeditions/map_objects/need_resources_behaviour.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/await.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/map_screen.h"
#include "client/screens/home/production/craft_screen.h"
#include "client/screens/home/stations/orderboard_screen.h"
#include "client/screens/home/tools/farm_tool_screens.h"
#include "client/screens/home/tools/shop_screen.h"
#include "client/widgets/popups/gifts_screen.h"
#include "client/world/world_controller.h"
#include "client/world_objects/home/craft_entity_behaviour.h"
#include "client/world_objects/home/farm_entity_behaviour.h"
#include "client/world_objects/home/gazebo_entity_behaviour.h"
#include "client/world_objects/home/orderboard_entity_behaviour.h"
#include "client/world_objects/home/plane_entity_behaviour.h"
#include "client/world_objects/home/player_entity_behaviour.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/farm_recipes.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Looked up anew for each step instead of being held across awaits.
ExpeditionServices& Steps() {
    return ExpeditionServices::Current();
}

// A forced click with the speaker text.
DelayedTask ForceClick(engine::core::SceneObject& target, TutorialFocusMode focus, float angle,
                       bool cancelable, korv::localization::LStringPtr text = nullptr) {
    // The text wraps the click step when there is one; with a null text the bare step is returned.
    DelayedTask step = Steps().forceClickUI(target, focus, angle, cancelable);
    return text != nullptr ? Steps().addText(std::move(step), std::move(text)) : step;
}

// Screens are matched by their type, so T must be the very class that Top is asked for next.
template <class T>
DelayedTask WaitFor() {
    return Steps().waitForScreen(std::type_index(typeid(T)));
}

// The result may be null even after WaitFor, so callers test it before use.
template <class T>
T* Top() {
    return ScreenController::Current<T>();
}

template <class T>
engine::core::SceneObject* ObjectOf(const engine::core::ObjectRef<T>& ref) {
    T* component = ref.Get();
    return component != nullptr ? &component->Owner() : nullptr;
}

// The active entities of T on the loaded scene, in scene order.
template <class T>
std::vector<T*> OnScene() {
    // Without a world scene the list is empty, hence the empty() tests before front() in the
    // callers.
    GameScene* scene = TutorialHint::CurrentWorldScene();
    return scene != nullptr ? scene->GetEntitiesRaw<T>(false) : std::vector<T*>();
}

// The location node of a scene: its own access token when that is a location node, else the first
// accessible location node that opens it.
const configs::ENodeSceneAccess* LocationNode(const configs::SceneData& scene) {
    // The scene's own token is tried first because it needs no profile. The search below goes
    // through the expedition module, which is touched only when a profile is current.
    if (const auto* own = dynamic_cast<const configs::ENodeSceneAccess*>(scene.GetAccessToken())) return own;
    if (korv::Profile::current() == nullptr) return nullptr;
    const modules::Expedition& module = korv::Module<modules::Expedition>::InstanceReadonly();
    for (const auto& node : module.AllAccessibleNodes<configs::ENodeSceneAccess>()) {
        // Scenes are compared by address, so the argument must be the same configuration object
        // that the node holds, not an equal copy.
        if (node->scene.get() == &scene) return node.get();
    }
    return nullptr;
}

// Scrolls the pager to the index and gives the view of type T on the element shown there or below
// it; none without a pager or such a view.
template <class T>
T* ViewAt(FixedElementScrollList* pager, int index) {
    // Scrolling comes first because the element to search is the one the pager returns for that
    // index.
    engine::ui::UiRect* element = pager != nullptr ? pager->ScrollTo<engine::ui::UiRect>(index) : nullptr;
    return element != nullptr ? element->Owner().FindInChildren<T>(true) : nullptr;
}

// Compares the pointers themselves, so a null scene does not stand for home here as it does in
// OpenMapScreen.
bool OnSceneOf(const std::shared_ptr<configs::SceneData>& scene) {
    const GameScene* current = TutorialHint::CurrentWorldScene();
    return current != nullptr && current->attachedSceneData.Get() == scene;
}

}  // namespace

// Opens the map and then takes one of three routes: the home button, a location inside a chapter,
// or a page of the temporary locations. setFocus affects the map button and the home button only;
// the other two clicks always use the plain arrow. The temporary page is clicked without a speaker
// text.
DelayedTask ScriptedTutorials::OpenMapScreen(std::shared_ptr<configs::SceneData> scene, bool cancelable,
                                             bool setFocus, korv::localization::LStringPtr openMapText,
                                             korv::localization::LStringPtr openLocationText) {
    co_await Steps().closeAllScreens();
    const TutorialFocusMode focus = setFocus ? TutorialFocusMode::ArrowAndFocus : TutorialFocusMode::Arrow;
    MainScreen* main = MainScreen::Current();
    if (main == nullptr || main->mapButton.Get() == nullptr) co_return;
    co_await ForceClick(*main->mapButton.Get(), focus, 45, cancelable, openMapText);
    co_await WaitFor<MapScreen>();
    // Null means home, which lets OpenOrderboardScreen ask for the way home without having a scene
    // object.
    if (scene == nullptr || dynamic_cast<const configs::HomeSceneData*>(scene.get()) != nullptr) {
        co_await Await::GetAwaiter(0.0f);
        MapScreen* map = Top<MapScreen>();
        engine::core::SceneObject* home = map != nullptr ? map->GetHomeButton() : nullptr;
        if (home != nullptr) co_await ForceClick(*home, focus, 0, cancelable, openLocationText);
        co_return;
    }
    // The node is found before the map is changed, as both the chapter lookup and the location
    // view need it.
    const configs::ENodeSceneAccess* node = LocationNode(*scene);
    MapScreen* map = Top<MapScreen>();
    if (node == nullptr || map == nullptr) co_return;
    // A negative index means that no chapter holds the node, and the temporary locations are tried
    // instead.
    const std::int32_t index = map->GetChapterWithLocation(*node);
    if (index >= 0) {
        // The map is switched to the state with the chapters before their list is scrolled; the
        // temporary branch passes true for the other state.
        map->SwitchStateInstant(false);
        ITutorialChapterView* chapter = ViewAt<ITutorialChapterView>(map->chaptersList.Get(), index);
        // The chapter may still be loading, so it is polled with an awaited zero delay, and its
        // location view is requested only once it reports loaded.
        if (chapter == nullptr) co_return;
        while (!chapter->Loaded()) co_await Await::GetAwaiter(0.0f);
        if (engine::core::SceneObject* location = chapter->LocationViewOf(*node)) {
            co_await ForceClick(*location, TutorialFocusMode::Arrow, 0, cancelable, openLocationText);
        }
        co_return;
    }
    map->SwitchStateInstant(true);
    // The position in tempLocationList is reused as the page index in tempEventsList, so both must
    // keep the same order. A match on the third entry gives 2 and scrolls to page 2.
    const auto entry = std::find_if(
        map->tempLocationList.begin(), map->tempLocationList.end(),
        [&scene](const MapLocationEntry& e) { return e.token != nullptr && e.token->scene() == scene; });
    if (entry == map->tempLocationList.end()) co_return;
    auto* page = ViewAt<ITutorialLocationPage>(map->tempEventsList.Get(),
                                               static_cast<int>(entry - map->tempLocationList.begin()));
    if (page != nullptr && page->GoButton() != nullptr)
        co_await ForceClick(*page->GoButton(), TutorialFocusMode::Arrow, 0, cancelable);
}

// Finishes at once if the scene is already current. Otherwise it waits out the map click, the
// loading screen and the main screen, so that callers can then look for entities on the new scene.
// OpenMapScreen may end without a click, so callers should still check where they are.
DelayedTask ScriptedTutorials::MoveToScene(std::shared_ptr<configs::SceneData> scene) {
    if (OnSceneOf(scene)) co_return;
    co_await Steps().closeAllScreens();
    co_await OpenMapScreen(scene, false, false, nullptr, nullptr);
    co_await Steps().waitForLoadingScreen();
    co_await WaitFor<MainScreen>();
}

DelayedTask ScriptedTutorials::OpenShopScreen(std::shared_ptr<configs::GameItem> entityTarget,
                                              bool forceClick) {
    co_await Steps().closeAllScreens();
    MainScreen* main = MainScreen::Current();
    if (main == nullptr || main->shopButton.Get() == nullptr) co_return;
    co_await ForceClick(*main->shopButton.Get(), TutorialFocusMode::Arrow, -45, false);
    // Without a target the job is done once the shop button is clicked, and no wait for the shop
    // follows.
    if (entityTarget == nullptr) co_return;
    co_await WaitFor<ShopScreen>();
    ShopScreen* shop = Top<ShopScreen>();
    if (shop == nullptr) co_return;
    // Selecting the card is awaited, as its icon can only be used afterwards; a null card ends the
    // walkthrough.
    ShopItemView* card = co_await shop->TutorialSelectElemeent(entityTarget);
    engine::core::SceneObject* icon = card != nullptr ? ObjectOf(card->icon) : nullptr;
    if (icon == nullptr) co_return;
    // Either the player must click the item or the arrow merely points it out.
    if (forceClick) {
        co_await ForceClick(*icon, TutorialFocusMode::Arrow, -90, false);
    } else {
        co_await Steps().point(*icon, -90, 5);
    }
}

DelayedTask ScriptedTutorials::OpenOrderboardScreen(bool onSpecialOrder) {
    co_await Steps().closeAllScreens();
    WorldController* world = WorldController::Instance();
    // The board is looked up on the loaded scene, so a player who is away is taken home first,
    // with the same waits as in MoveToScene.
    if (world != nullptr && !world->atHome()) {
        co_await OpenMapScreen(nullptr, false, false, nullptr, nullptr);
        co_await Steps().waitForLoadingScreen();
        co_await WaitFor<MainScreen>();
    }
    // Read after the trip home, since OnScene sees only the scene loaded at the time of the call.
    const std::vector<OrderboardEntityBehaviour*> boards = OnScene<OrderboardEntityBehaviour>();
    EntityController* board = boards.empty() ? nullptr : boards.front()->controller();
    if (board == nullptr) co_return;
    // For ordinary orders pointing at the board is enough; only the special order needs the screen
    // opened.
    if (!onSpecialOrder) {
        co_await Steps().pointOnEntity(*board);
        co_return;
    }
    co_await Steps().forceClickEntity(*board, nullptr);
    co_await WaitFor<OrderboardScreen>();
    OrderboardScreen* screen = Top<OrderboardScreen>();
    if (screen == nullptr) co_return;
    // Points at the first special order and stops. Views without an order are skipped, and if no
    // special order is on the board the arrow goes to the special progress instead.
    for (OrderView* view : screen->orders.Elements()) {
        if (view->order != nullptr && view->order->type() == configs::OrderType::Special) {
            co_await Steps().point(view->Owner(), 0, 5);
            co_return;
        }
    }
    if (engine::core::SceneObject* progress = ObjectOf(screen->progressSpecial))
        co_await Steps().point(*progress, 180, 5);
}

// Points at the first plane on the current scene and leaves the tap to the player. There is no
// trip home, so away from a plane it only closes the screens.
DelayedTask ScriptedTutorials::OpenPlaneScreen() {
    co_await Steps().closeAllScreens();
    const std::vector<PlaneEntityBehaviour*> planes = OnScene<PlaneEntityBehaviour>();
    EntityController* plane = planes.empty() ? nullptr : planes.front()->controller();
    if (plane != nullptr) co_await Steps().pointOnEntity(*plane);
}

DelayedTask ScriptedTutorials::OpenBankScreen(std::shared_ptr<configs::ItemData> item) {
    co_await Steps().closeAllScreens();
    co_await Steps().openBankScreen(std::move(item));
}

DelayedTask ScriptedTutorials::OpenRelationsScreen(
    std::shared_ptr<configs::CharacterRelationsData> character) {
    co_await Steps().closeAllScreens();
    GameScene* scene = TutorialHint::CurrentWorldScene();
    GazeboEntityBehaviour* gazebo = scene != nullptr ? scene->FindEntity<GazeboEntityBehaviour>() : nullptr;
    EntityController* entity = gazebo != nullptr ? gazebo->controller() : nullptr;
    if (entity == nullptr) co_return;
    co_await Steps().forceClickEntity(*entity, nullptr);
    // The character is pointed at only after the gazebo has been clicked; without one the
    // walkthrough ends at that click.
    if (character == nullptr) co_return;
    co_await Steps().pointAtRelationsCharacter(std::move(character));
}

DelayedTask ScriptedTutorials::OpenGiftsScreen(std::shared_ptr<configs::GameItem> entityTarget) {
    co_await Steps().closeAllScreens();
    MainScreen* main = MainScreen::Current();
    if (main == nullptr || main->pendingGiftsButton.Get() == nullptr) co_return;
    co_await ForceClick(*main->pendingGiftsButton.Get(), TutorialFocusMode::Arrow, 45, false);
    if (entityTarget == nullptr) co_return;
    co_await WaitFor<GiftsScreen>();
    GiftsScreen* gifts = Top<GiftsScreen>();
    if (gifts == nullptr) co_return;
    for (GiftView* view : gifts->list.Elements()) {
        // Compared by address, so the target must be the same decor object that the gift view
        // holds.
        if (view->decor().get() != entityTarget.get()) continue;
        if (engine::core::SceneObject* place = view->placeButton.Get())
            co_await Steps().point(*place, -90, 5);
        // Stops at the first match, even if its place button is missing, so later gifts with the
        // same decor are not tried.
        co_return;
    }
}

// Only points at the button; the player opens the screen.
DelayedTask ScriptedTutorials::OpenDailyScreen() {
    co_await Steps().closeAllScreens();
    MainScreen* main = MainScreen::Current();
    if (main != nullptr && main->dailyQuestButton.Get() != nullptr)
        co_await Steps().point(*main->dailyQuestButton.Get(), -90, 5);
}

DelayedTask ScriptedTutorials::PointOnFarmField() {
    co_await Steps().closeAllScreens();
    std::vector<FarmEntityBehaviour*> farms = OnScene<FarmEntityBehaviour>();
    // Moves farms with an active recipe to the front and keeps scene order within both groups.
    // Farms A idle, B active, C idle, D active become B, D, A, C, and the arrow goes to B. With
    // none active the first farm in the scene is used.
    std::stable_partition(farms.begin(), farms.end(),
                          [](FarmEntityBehaviour* farm) { return farm->activeRecipe() != nullptr; });
    EntityController* first = farms.empty() ? nullptr : farms.front()->controller();
    if (first != nullptr) co_await Steps().pointOnEntity(*first);
}

// Takes the first craft building in scene order, whatever it is doing.
DelayedTask ScriptedTutorials::PointOnCraftBuilding() {
    co_await Steps().closeAllScreens();
    const std::vector<CraftEntityBehaviour*> crafts = OnScene<CraftEntityBehaviour>();
    EntityController* first = crafts.empty() ? nullptr : crafts.front()->controller();
    if (first != nullptr) co_await Steps().pointOnEntity(*first);
}

// Neither closes screens nor clicks the building: it waits until the matching screen is open and
// then points at the recipe in it.
DelayedTask ScriptedTutorials::PointOnRecipe(EntityController& entity,
                                             std::shared_ptr<configs::RecipeData> recipe) {
    // A building bound to a need-resources node takes the tap for the node, not its recipes.
    if (entity.GetBehaviour<NeedResourcesBehaviour>() != nullptr || entity.GetBehaviour<PlayerEntityBehaviour>() == nullptr) co_return;
    if (auto* craft = entity.GetBehaviour<CraftEntityBehaviour>()) {
        // With something finished and the craft screen not open, it ends here instead of waiting
        // for that screen. If the screen is already open, the recipe is still pointed out.
        if (craft->host() != nullptr && craft->host()->anyFinished() && Top<CraftScreen2>() == nullptr)
            co_return;
        co_await WaitFor<CraftScreen2>();
        CraftScreen2* screen = Top<CraftScreen2>();
        if (screen == nullptr) co_return;
        for (CraftRecipeView* view : screen->recipeList.Elements()) {
            if (view->recipe != recipe) continue;
            // Scrolled into place before pointing, so the arrow is not aimed at a row outside the
            // visible part of the list.
            screen->recipeList.ScrollTo(view->Owner().Get<engine::ui::UiRect>());
            co_await Steps().point(view->Owner(), 90, 5);
            co_return;
        }
        co_return;
    }
    auto* farm = entity.GetBehaviour<FarmEntityBehaviour>();
    // Seeds are pointed out only for an empty farm; a farm with no host or with something in it
    // ends the walkthrough before the wait.
    if (farm == nullptr || farm->host() == nullptr || !farm->host()->empty()) co_return;
    co_await WaitFor<SeedFarmToolScreen>();
    SeedFarmToolScreen* seeding = Top<SeedFarmToolScreen>();
    if (seeding == nullptr || seeding->recipes.Get() == nullptr) co_return;
    // The list looks the recipe up itself and gives its button, or null when there is nothing to
    // point at.
    auto* button = seeding->recipes->ScrollTo<engine::ui::UiRect>(recipe);
    if (button != nullptr) co_await Steps().point(button->Owner(), 0, 5);
}

DelayedTask ScriptedTutorials::ChangeClothing(std::shared_ptr<configs::ClothingData> clothing) {
    co_await Steps().closeAllScreens();
    MainScreen* main = MainScreen::Current();
    if (main == nullptr || main->avatarButton.Get() == nullptr) co_return;
    co_await ForceClick(*main->avatarButton.Get(), TutorialFocusMode::Arrow, 225, false);
    co_await WaitFor<CharacterEditorScreen>();
    CharacterEditorScreen* editor = Top<CharacterEditorScreen>();
    if (editor == nullptr) co_return;
    const std::vector<ClothingGroupView*> groups = editor->clothingGroups.Elements();
    if (clothing == nullptr) {
        // Without a given item the arrow goes to the third group, index 2, so at least three
        // groups must exist.
        if (groups.size() > 2) co_await Steps().point(groups[2]->Owner(), 0, 5);
        co_return;
    }
    // The clothing type leads to the group that has to be opened before the item can be looked
    // for.
    const auto group = std::find_if(groups.begin(), groups.end(),
                                    [&](ClothingGroupView* g) { return g->group == clothing->clothingType; });
    if (group == groups.end()) co_return;
    co_await ForceClick((*group)->Owner(), TutorialFocusMode::Arrow, 0, false);
    // Read only after the click on the group, so that the search covers the elements listed once
    // that group is chosen.
    for (ClothingElementView* element : editor->clothingElements.Elements()) {
        if (element->data != clothing) continue;
        editor->clothingElements.ScrollTo(element->Owner().Get<engine::ui::UiRect>());
        co_await Steps().point(element->Owner(), 90, 5);
        co_return;
    }
}

// Clicks the tailor building if it stands on the current scene, and otherwise shows it in the
// shop. If there is no building configuration either, OpenShopScreen gets null and merely opens
// the shop.
DelayedTask ScriptedTutorials::OpenClothingScreen(bool clothingShop) {
    co_await Steps().closeAllScreens();
    const configs::ClothingShop* shop = configs::ClothingShop::Instance();
    const std::shared_ptr<configs::PlayerEntityData> building =
        shop != nullptr ? shop->craftBuilding : nullptr;
    GameScene* scene = TutorialHint::CurrentWorldScene();
    PlayerEntityBehaviour* tailor = scene != nullptr && building != nullptr
                                        ? scene->FindEntity<PlayerEntityBehaviour>(building.get())
                                        : nullptr;
    EntityController* entity = tailor != nullptr ? tailor->controller() : nullptr;
    if (entity == nullptr) {
        co_await OpenShopScreen(building, false);
        co_return;
    }
    co_await Steps().forceClickEntity(*entity, nullptr);
    co_await WaitFor<ClothingCraftScreen>();
    ClothingCraftScreen* screen = Top<ClothingCraftScreen>();
    // The extra click leads on from the craft screen to its shop and is made only on request;
    // otherwise the walkthrough ends with the craft screen open.
    if (clothingShop && screen != nullptr && screen->shopButton.Get() != nullptr) {
        co_await ForceClick(*screen->shopButton.Get(), TutorialFocusMode::Arrow, 0, false);
    }
}

DelayedTask ScriptedTutorials::OpenFuelScreen(const configs::EntityData* entity) {
    co_await Steps().closeAllScreens();
    // This shared pointer must stay in scope, because the raw hint pointer below is used across
    // several awaits.
    const std::shared_ptr<TutorialHint> built = QuestGuidance::FindOrBuildBuildingTutorial(entity, nullptr);
    auto* hint = dynamic_cast<TutorialHintPointOnEntity*>(built.get());
    if (hint == nullptr) co_return;
    // The building hint's own run would start a second tutorial inside this one: its steps run
    // here instead, home first when the player is away.
    if (!hint->isCurrentScene()) co_await MoveToScene(hint->scene());
    GameScene* scene = TutorialHint::CurrentWorldScene();
    // Both are required by ResolveEntity, but only the returned entity is used here.
    std::vector<EntityController*> candidates;
    HintPriority priority = HintPriority::Fallback;
    // The scene is checked again because MoveToScene can end without arriving, and the building
    // must not be sought on the wrong scene.
    EntityController* building = scene != nullptr && hint->isCurrentScene() ? hint->ResolveEntity(*scene, candidates, priority) : nullptr;
    // A building that was found is pointed at. Otherwise the entity's own tutorial runs, if one
    // can be built; an empty optional ends the walkthrough.
    if (building != nullptr) {
        co_await Steps().pointOnEntity(*building);
    } else if (std::optional<DelayedTask> shop = QuestGuidance::BuildEntityTutorial(entity)) {
        co_await *shop;
    }
}

}  // namespace tamrows::client
