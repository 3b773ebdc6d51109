#pragma once

#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/custom_list.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/fixed_element_lists.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/tools/buttons_tool_screen.h"
#include "client/screens/home/tools/tool_drag_button.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/tooltips/inline_tooltip.h"
#include "client/world_objects/home/farm_entity_behaviour.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

class SeedFarmDragButton;

// The fields reached during one drag, in the order the finger reached them; a field destroyed
// meanwhile reads null and is left out of the request.
using FarmDragList = std::vector<engine::core::ObjectRef<FarmEntityBehaviour>>;

// The recipe's cost stacks, each amount multiplied by `times`.
std::vector<configs::ItemStack> FarmCostTimes(const configs::RecipeData& recipe, std::int32_t times);

// The tooltip of a seed button: the product's name and, for an unlocked recipe, its cost, the
// product's barn count and the growth time; for a locked one the requirement's text. Main thread.
class SeedFarmButtonTooltip : public InlineTooltip {
public:
    engine::core::ObjectRef<LText> nameText;
    engine::core::ObjectRef<ItemStackView> cost;
    engine::core::ObjectRef<LText> inventoryCount, duration;
    engine::core::ObjectRef<engine::core::SceneObject> unlockedGroup;
    engine::core::ObjectRef<LText> lockedText;

    // Fills it from the recipe and opens it next to the button's rectangle.
    void Show(const configs::RecipeData& recipe, engine::ui::UiRect& button);
    using InlineTooltip::Show;

    BOOST_DESCRIBE_CLASS(SeedFarmButtonTooltip, (InlineTooltip), (nameText, cost, inventoryCount, duration, unlockedGroup, lockedText),
                         (), ())
};

// The seed tool: a paged row of seed buttons, one per visible recipe of the tapped field's type.
// It closes itself once no empty field of that type is left. Main thread.
class SeedFarmToolScreen : public ButtonsToolScreen {
public:
    // More recipes than this make the scroll buttons appear.
    static constexpr int kScrollThreshold = 7;

    engine::core::ObjectRef<ToolList> recipes;
    engine::core::ObjectRef<SeedFarmButtonTooltip> tooltip;
    engine::core::ObjectRef<engine::core::SceneObject> left, right;
    // The config of the field that was tapped.
    std::shared_ptr<configs::FarmBuildingData> seedingFarm;

    SeedFarmToolScreen() = default;
    SeedFarmToolScreen(const SeedFarmToolScreen& other)
        : ButtonsToolScreen(other), recipes(other.recipes), tooltip(other.tooltip), left(other.left), right(other.right) {}

    // Opens the tool for the tapped field (set up before it opens).
    static GUIPromise<SeedFarmToolScreen> Show(FarmEntityBehaviour& target);
    // The field type's visible recipes on the list; the scroll buttons above 7 recipes only.
    void Setup(FarmEntityBehaviour& target);
    // Smooth scrolls to the first element and to the last page.
    void SwipeLeftClick();
    void SwipeRightClick();
    void ShowRecipeTooltip(SeedFarmDragButton& button);
    // Closes when every field of the current scene is of another type or not empty.
    void CheckClose();
    // The Buttons on `left` and `right` scroll the list.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(SeedFarmToolScreen, (), (recipes, tooltip, left, right), (), ())

private:
    ButtonClickListener leftClick_, rightClick_;
};

// A seed button: dragged out of its list over empty fields of its recipe's type, it seeds each
// while the player can pay one more; the release sends one FarmRecipes.Seed. Main thread.
class SeedFarmDragButton : public ToolDragButton<FarmEntityBehaviour>,
                           public IDragOutHandler,
                           public IDataView<std::shared_ptr<configs::RecipeData>>,
                           public engine::ui::PointerClickReceiver,
                           public engine::ui::PointerDownReceiver,
                           public engine::ui::BeginDragReceiver {
public:
    static constexpr std::int32_t kCountMax = 999;
    static inline korv::localization::Lkey<> NotEnoughMoneyHeader = "Not enough money";
    static inline korv::localization::Lkey<> NotEnoughMoneyMessage =
        "Earn more by completing orders on the Order Board or selling resources from your Inventory";

    std::shared_ptr<configs::RecipeData> recipe;
    FarmDragList dragList;
    engine::core::ObjectRef<LText> inventoryCount;
    engine::core::ObjectRef<engine::core::SceneObject> inventoryGroup;

    SeedFarmDragButton() = default;
    SeedFarmDragButton(const SeedFarmDragButton& other)
        : ToolDragButton(other), inventoryCount(other.inventoryCount), inventoryGroup(other.inventoryGroup) {}

    // The recipe's icon, whether it can be dragged (its requirement), and the product's count.
    void SetData(std::shared_ptr<configs::RecipeData> data) override;
    // Opens the recipe's tooltip on the enclosing seed tool.
    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnPointerDown(engine::ui::PointerData&) override {}
    // While a tutorial runs the seed drag starts at once; otherwise the list scrolls and hands the
    // drag back when the finger leaves it.
    void OnBeginDrag(engine::ui::PointerData& data) override;
    // Starts the seed drag when the cost of one seeding is owned; otherwise the "Not enough money"
    // box opens.
    void OnBeginDragOut(engine::ui::PointerData& data) override;
    // Seeds an empty field of the recipe's type once; false when one more could not be paid.
    bool OnDrag(FarmEntityBehaviour& farm) override;
    using ToolDragButton::OnDrag;
    // The icon goes back; the reached fields are sent in one FarmRecipes.Seed.
    void StopGestureControl(engine::ui::PointerData* pointer, float tapDuration) override;

    static korv::localization::StaticKeyClass KeyClass();

    BOOST_DESCRIBE_CLASS(SeedFarmDragButton, (ToolDragButtonBase), (inventoryCount, inventoryGroup), (), ())

private:
    korv::Task<void> SendSeed(FarmDragList reached);
};

// The harvest tool: one harvest button; it closes itself once no field has an active recipe.
// Main thread.
class CollectFarmToolScreen : public ButtonsToolScreen {
public:
    engine::core::ObjectRef<class CollectFarmDragButton> button;

    CollectFarmToolScreen() = default;
    CollectFarmToolScreen(const CollectFarmToolScreen& other) : ButtonsToolScreen(other), button(other.button) {}

    static GUIPromise<CollectFarmToolScreen> Show();

    BOOST_DESCRIBE_CLASS(CollectFarmToolScreen, (), (button), (), ())
};

// The harvest button: dragged over ready fields it cuts each once; the release sends one
// FarmRecipes.Collect under the screen lock, and only once the server agreed do the cut fields'
// reward icons fly. A refused harvest lets the fields show their state again and forgets them, so
// the next drag sends only its own fields. `dragList` holds the current drag's fields until the
// answer. Main thread.
class CollectFarmDragButton : public ToolDragButton<FarmEntityBehaviour>, public engine::ui::BeginDragReceiver {
public:
    FarmDragList dragList;

    CollectFarmDragButton() = default;
    CollectFarmDragButton(const CollectFarmDragButton& other) : ToolDragButton(other) {}

    // Plays the start sound and takes the pointer.
    void OnBeginDrag(engine::ui::PointerData& data) override;
    // Cuts a ready field once; the drag always goes on.
    bool OnDrag(FarmEntityBehaviour& farm) override;
    using ToolDragButton::OnDrag;
    void StopGestureControl(engine::ui::PointerData* pointer, float tapDuration) override;

    BOOST_DESCRIBE_CLASS(CollectFarmDragButton, (ToolDragButtonBase), (), (), ())

private:
    korv::Task<void> SendCollect(FarmDragList reached);
    void Forget(const FarmDragList& sent);
    // Fields of earlier drags whose harvest is still being answered: skipped by new drags.
    FarmDragList sending_;
};

// Registers the farm tools' component types and button handlers.
void RegisterFarmToolTypes(engine::content::ContentTypes& types);
// Registers the seed button's static keys.
void RegisterFarmToolReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
