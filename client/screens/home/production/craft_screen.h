#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/components/selection.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/production/entity_screen.h"
#include "client/widgets/cash_button.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/world_objects/home/craft_entity_behaviour.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

class CraftScreen2;

// A craft queue slot as the screen shows it: its recipe (none for an empty slot) and when it
// starts (the end of the recipe before it).
using CraftSlotData = std::pair<std::shared_ptr<configs::RecipeData>, korv::Timestamp>;

// The queue slots of a craft building as made one after another: from the record's start, each
// queued recipe starts when the one before it ends; the walk stops at the first empty slot, whose
// pairs (and the rest) stay (none, Null). `next` is where the walk ended.
std::vector<CraftSlotData> CraftSlotTimeline(const modules::CraftBuilding& host, const configs::RecipeCollection& recipes,
                                             korv::Timestamp& next);

// One recipe of the craft screen's list: its icon, the player's stock of the main product or its
// lock ("Lvl [value]", else the requirement's text), the amount made; a click selects it in the
// screen. Main thread.
class CraftRecipeView : public TouchReactionButton,
                        public engine::ui::PointerClickReceiver,
                        public ISelectable,
                        public IDataView<std::shared_ptr<configs::RecipeData>> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<ItemStackView> inventoryCount;
    engine::core::ObjectRef<LText> craftCount;
    engine::core::ObjectRef<engine::core::SceneObject> lockGroup;
    engine::core::ObjectRef<LText> lockText;
    // Its active flag is the view's selected flag.
    engine::core::ObjectRef<engine::core::SceneObject> selectGroup;

    std::shared_ptr<configs::RecipeData> recipe;
    std::int32_t index = 0;

    void SetData(std::shared_ptr<configs::RecipeData> value) override { SetData(std::move(value), 0); }
    void SetData(std::shared_ptr<configs::RecipeData> value, int position) override;
    bool selected() const override;
    void SetSelected(bool value) override;
    // The owner screen's SetSelected with this view.
    void OnPointerClick(engine::ui::PointerData& data) override;
    CraftScreen2* owner() const { return FindInParents<CraftScreen2>(true); }

    BOOST_DESCRIBE_CLASS(CraftRecipeView, (TouchReactionButton), (icon, inventoryCount, craftCount, lockGroup, lockText, selectGroup),
                         (), ())
};

// One queue slot of the craft screen: the recipe's icon and a live time-left text to its end, or
// the ready mark once it has ended; a click on a ready slot collects. Main thread.
class CraftSlotView : public BoundView<CraftScreen2>, public engine::ui::PointerClickReceiver, public IDataView<CraftSlotData> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> image;
    engine::core::ObjectRef<LText> timeLeft;
    engine::core::ObjectRef<engine::core::SceneObject> craftAdvantageView;
    engine::core::ObjectRef<engine::core::SceneObject> readyToCollect;

    std::shared_ptr<configs::RecipeData> recipe;
    // When the slot's recipe ends (Null for none).
    korv::Timestamp end;

    void SetData(CraftSlotData data) override;
    // Binds the season-pass craft perk to its view.
    void SetAdvantage(const std::shared_ptr<configs::BattlePassCraftAdvantage>& advantage);
    bool ready() const;
    void OnPointerClick(engine::ui::PointerData& data) override;

    BOOST_DESCRIBE_CLASS(CraftSlotView, (), (image, timeLeft, craftAdvantageView, readyToCollect), (), ())
};

// The screen of a craft building: its recipes, the selected recipe's cost, duration and product,
// the production queue with its timers, the free power, starting a recipe (collecting or speeding
// up a full queue first), collecting, speeding up, buying slots, and switching to another craft
// building of the scene. Redraws on Inventory changes while on top. Main thread.
class CraftScreen2 : public EntityScreen<CraftEntityBehaviour> {
public:
    template <class... T>
    using Lkey = korv::localization::Lkey<T...>;
    static inline Lkey<int> AvailablePower = "Доступно: *[0]*";
    static inline Lkey<> SpeedupConfirmHeader = "Очередь занята";
    static inline Lkey<> SpeedupConfirmText = "Очередь занята, получить готовый предмет в первом слоте за кеш?";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> recipeName;
    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<LText> time;
    engine::core::ObjectRef<LText> powerNeeded;
    engine::core::ObjectRef<LText> powerTotal;
    engine::core::ObjectRef<engine::core::SceneObject> productionStartedPlate;
    engine::core::ObjectRef<engine::core::SceneObject> powerPlate;
    engine::core::ObjectRef<engine::ui::SpriteImage> produceIcon;
    engine::core::ObjectRef<LText> produceCount;
    engine::core::ObjectRef<engine::core::SceneObject> lockedGroup;
    engine::core::ObjectRef<engine::core::SceneObject> unlockedGroup;
    engine::core::ObjectRef<LText> lockedText;
    SimpleList<CraftRecipeView> recipeList;
    SimpleList<CraftSlotView> slotList;
    ItemStackList ingridientList;
    SimpleSelectionGroup<CraftRecipeView> selectedRecipe;
    engine::core::ObjectRef<CashButton> buySlotButton;
    engine::core::ObjectRef<CashButton> speedupButton;
    std::vector<std::shared_ptr<configs::RecipeData>> allRecipes;
    engine::core::ObjectRef<engine::ui::Button> craftButton;
    engine::core::ObjectRef<engine::ui::UiRect> helpButton;
    engine::core::ObjectRef<engine::core::SceneObject> craftAdvantageTeaserButton;
    engine::core::ObjectRef<engine::core::SceneObject> slotTeaser;
    engine::core::ObjectRef<CraftSlotView> additionalSlot;
    std::vector<engine::core::ObjectRef<CraftEntityBehaviour>> listAllBuildings;
    // The controls that move to the previous and the next craft building of the scene.
    engine::core::ObjectRef<engine::core::SceneObject> previousBuilding;
    engine::core::ObjectRef<engine::core::SceneObject> nextBuilding;

    engine::math::Vector2 screenPos() const override { return {-0.4f, -0.1f}; }
    bool fadeTopScreen() const override { return true; }

    static GUIPromise<CraftScreen2> Show(CraftEntityBehaviour& target);
    // Lists the scene's craft buildings that take their own taps (sorted by their place on the
    // build shop's first page), then SetCurrentBuilding.
    void SetData(CraftEntityBehaviour& target) override;
    // Shows the building's visible recipes and selects the one remembered for it (the first when
    // the remembered index is out of range); binds the perk teasers.
    void SetCurrentBuilding(CraftEntityBehaviour& building);
    // Moves to the building `delta` places away in the list (wrapping), gliding the camera there.
    void RotateBuildings(std::int32_t delta);
    void SetSelected(CraftRecipeView* view);
    void SetActive(CraftRecipeView* view);
    void Refresh() override;

    // The controls. Each runs its flow without waiting for it; a failure is logged.
    void StartSelectedRecipe();
    void SpeedupClick();
    void UpgradeSlotClick();
    void PowerHelpClicked();
    void NextBuilding() { RotateBuildings(1); }
    void PreviousBuilding() { RotateBuildings(-1); }

    // The flows behind them: each request runs with the screen controller locked, released on
    // every path; a failure propagates.
    korv::Task<void> StartRecipe(std::shared_ptr<configs::RecipeData> recipe);
    bool HasFreeSlot() const;
    korv::Task<void> DoCollectRecipe();
    korv::Task<void> DoSpeedup();
    korv::Task<void> UpgradeSlot();
    korv::Task<void> PowerHelp();

    korv::Task<void> OnClose() override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(CraftScreen2, (EntityScreen<CraftEntityBehaviour>),
                         (recipeName, header, time, powerNeeded, powerTotal, productionStartedPlate, powerPlate, produceIcon,
                          produceCount, lockedGroup, unlockedGroup, lockedText, recipeList, slotList, ingridientList,
                          buySlotButton, speedupButton, craftButton, helpButton, craftAdvantageTeaserButton, slotTeaser,
                          additionalSlot, previousBuilding, nextBuilding),
                         (), ())

private:
    void FillRecipeList();
    ButtonClickListener craftClick_, speedupClick_, buySlotClick_, helpClick_, previousClick_, nextClick_;
    modules::CraftBuilding* host() const;
    std::shared_ptr<configs::CraftBuildingData> config() const;
};

// Registers the craft screen's and the not-enough-power screen's component types and invokables.
void RegisterCraftScreenTypes(engine::content::ContentTypes& types);
// Declares their static keys to the reflection pass.
void RegisterCraftScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
