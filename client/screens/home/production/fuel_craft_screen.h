#pragma once

#include <cstdint>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/screens/home/production/entity_screen.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/progress_bar.h"
#include "client/world_objects/decor/fuel_home_entity_behaviour.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_runner.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

class FuelCraftScreen;

// One slot of the hearth: its points (and the points about to be added) while free, or the locked
// bar with a live time-left text to the end of its cooling and the speed-up button. Main thread.
class FuelSlotView : public BoundView<FuelCraftScreen>, public IDataView<korv::Timestamp> {
public:
    ProgressBar bar;
    ProgressBar barAdvance;
    engine::core::ObjectRef<engine::ui::SpriteImage> result;
    const engine::render::Sprite* barLocked = nullptr;
    engine::core::ObjectRef<engine::ui::SpriteImage> barImage;
    const engine::render::Sprite* barNormal = nullptr;
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<engine::core::SceneObject> speedUpButton;
    engine::core::ObjectRef<ItemStackView> itemStackView;
    engine::core::ObjectRef<ItemDropViewFlyTarget> flyTarget;
    std::int32_t maximum = 0;
    korv::Timestamp cooldown;

    void SetData(korv::Timestamp value) override;
    void SetCurrent(std::int32_t fuel, std::int32_t advance, const configs::ItemStack& product);
    void RefreshThis() { SetData(cooldown); }
    // The speed-up button: the screen's Speedup while the player holds a hearth speed-up item,
    // else that item's tooltip.
    void Speedup();
    void OnIceHelpClicked();
    bool cooling() const { return cooldown > korv::Timestamp::Now(); }
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(FuelSlotView, (), (bar, barAdvance, result, barImage, timer, speedUpButton, itemStackView, flyTarget), (), ())

private:
    ButtonClickListener speedupClick_;
};

// One fuel of the hearth: its icon and the player's stock. A click drops one; holding it drops
// one every `delay` seconds; without stock the fuel's tooltip opens instead. Main thread.
class FuelIngridientView : public BoundView<FuelCraftScreen>,
                           public IDataView<configs::FuelProductionData::FuelData>,
                           public engine::ui::PointerClickReceiver,
                           public engine::ui::PointerDownReceiver,
                           public engine::ui::PointerUpReceiver {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> count;
    float delay = 0.5f;
    configs::FuelProductionData::FuelData fuel;
    bool showDropAnimation = false;
    bool pressed = false;
    float time = 0;

    void SetData(configs::FuelProductionData::FuelData value) override;
    void DropItem();
    void SetDrop() { showDropAnimation = true; }
    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnPointerDown(engine::ui::PointerData& data) override;
    void OnPointerUp(engine::ui::PointerData& data) override;
    // While pressed, one drop each time `delay` seconds have gathered.
    void Step(float seconds);
    void OnFrame() override;

    BOOST_DESCRIBE_CLASS(FuelIngridientView, (), (icon, count, delay), (), ())
};

// The screen of a fuel hearth: its slots with their points and cooling, the fuels the player can
// feed (tap, hold or drag onto the drop target), the product and the player's stock of it, the
// automatic drop of the season-pass perk and the early end of a slot's cooling. Main thread.
class FuelCraftScreen : public EntityScreen<IFuelEntityBehaviour> {
public:
    static inline korv::localization::Lkey<> Overheat = "Упс! Очаг перегрелся. Вернись чуть позже!";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> header;
    SimpleList<FuelSlotView> slotList;
    SimpleList<FuelIngridientView> ingridientList;
    // The area fuels are dragged onto; its drops come to DropFuel.
    engine::core::ObjectRef<DropTarget> dropTarget;
    engine::core::ObjectRef<engine::ui::SpriteImage> rewardIcon;
    engine::core::ObjectRef<LText> rewardName;
    engine::core::ObjectRef<LText> rewardInventory;
    engine::core::ObjectRef<engine::ui::UiRect> autoDropButton;
    engine::core::ObjectRef<engine::ui::SpriteImage> arrow;
    configs::ItemStack result;
    bool busy = false;

    bool fadeTopScreen() const override { return true; }
    std::string screenSounds() const override;

    static GUIPromise<FuelCraftScreen> Show(IFuelEntityBehaviour& target);
    // The base SetData, then the product from the target's config.
    void SetData(IFuelEntityBehaviour& target) override;
    configs::FuelProductionBuilding* host() const;
    configs::FuelProductionData* production() const;
    // Closes when the target has no config any more.
    void Refresh() override;
    void Close() override;
    // Previews `amount` points on the current slot (0: none) and runs the hint arrow.
    void SetCurrentDraggingFuel(std::int32_t amount);
    bool CanAddFuel() const;
    // The last fuel in list order that the player holds, with its view (-1 and null: none).
    std::pair<std::int32_t, FuelIngridientView*> FindActiveForHelp();

    // The drop target's handler: a fuel view dragged onto it.
    void DropFuel(engine::ui::PointerData& data);
    // A tapped or held fuel.
    void DropFuel(FuelIngridientView& view);
    // The season-pass perk's action: every affordable fuel at once.
    void AutoDropFuel();
    // A slot view's speed-up.
    void Speedup();

    // The flows behind them; each request runs with the screen controller locked, released on
    // every path; a failure propagates.
    korv::Task<void> DropTapped(engine::core::ObjectRef<FuelIngridientView> view);
    korv::Task<void> DropDragged(engine::core::ObjectRef<FuelIngridientView> view);
    korv::Task<void> AutoDrop();
    korv::Task<void> DoSpeedup();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(FuelCraftScreen, (EntityScreen<IFuelEntityBehaviour>),
                         (header, slotList, ingridientList, dropTarget, rewardIcon, rewardName, rewardInventory, autoDropButton,
                          arrow),
                         (), ())

private:
    engine::loop::RoutineTask HelpRoutine();
    void StopHelp();
    std::int32_t FuelIndex(const configs::FuelProductionData::FuelData& fuel) const;
    engine::core::SceneObject* DropTargetObject();

    engine::loop::RoutineHandle help_;
    korv::Subscription dropped_;
    ButtonClickListener autoDropClick_;
};

// Registers the fuel hearth screen's component types and invokables.
void RegisterFuelCraftScreenTypes(engine::content::ContentTypes& types);
void RegisterFuelCraftScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
