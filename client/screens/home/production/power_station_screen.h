#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

class PowerStationScreen;

// One offered power-station upgrade: the power it adds and, once its requirement is met, its cost
// with the buy button's price (the recipe then counts as seen); else the level it needs. Main
// thread.
class PowerStationRecipeView : public BoundView<PowerStationScreen>, public IDataView<std::shared_ptr<configs::PowerStationRecipe>> {
public:
    engine::core::ObjectRef<LText> increment;
    ItemStackList resources;
    engine::core::ObjectRef<ItemStackView> buttonResources;
    engine::core::ObjectRef<engine::core::SceneObject> unlockedGroup;
    engine::core::ObjectRef<engine::core::SceneObject> prerequisiteGroup;
    engine::core::ObjectRef<LText> prerequisite;
    std::shared_ptr<configs::PowerStationRecipe> recipe;

    void SetData(std::shared_ptr<configs::PowerStationRecipe> value) override;
    // The buy button: runs the purchase without waiting for it.
    void PurchaseClick();
    // Covers the cost, buys the recipe with the screen controller locked (released on every
    // path), shows the power bought and refreshes the screen; a failure propagates.
    korv::Task<void> Purchase();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(PowerStationRecipeView, (),
                         (increment, resources, buttonResources, unlockedGroup, prerequisiteGroup, prerequisite), (), ())

private:
    ButtonClickListener buyClick_;
};

// The power station's screen: the current power capacity, the next two upgrades on offer and a
// help page that shows the capacity. Main thread.
class PowerStationScreen : public UIScreen<> {
public:
    static inline korv::localization::Lkey<> Description = "Здесь ты можешь получить мощность для запуска производств";
    static inline korv::localization::Lkey<> DescriptionMax = "Элекстростанция работает на максимальной мощности!";
    static korv::localization::StaticKeyClass KeyClass();

    SimpleList<PowerStationRecipeView> recipeList;
    engine::core::ObjectRef<LText> currentMaxLabor;
    engine::core::ObjectRef<LText> description;
    engine::core::ObjectRef<LText> helpPowerCount;
    // The help control.
    engine::core::ObjectRef<engine::core::SceneObject> helpButton;
    // The help page; set by whoever dresses the screen.
    FullScreenHelpPage help;

    bool fadeTopScreen() const override { return true; }

    static GUIPromise<PowerStationScreen> Show();
    void Refresh() override;
    // Opens the help page with the current capacity added at its second picture.
    void ShowHelp();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(PowerStationScreen, (), (recipeList, currentMaxLabor, description, helpPowerCount, helpButton), (), ())

private:
    ButtonClickListener helpClick_;
};

void RegisterPowerStationScreenTypes(engine::content::ContentTypes& types);
void RegisterPowerStationScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
