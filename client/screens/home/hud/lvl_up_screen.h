#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_view.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/icon.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

// One thing a new level unlocks: its icon, the tooltip text and whether it is new (not available
// at any lower level).
using LevelUnlock = std::tuple<std::shared_ptr<Icon>, korv::localization::LStringPtr, bool>;

// One entry of the level-up screen's unlock list: the icon, the "new" plate and a text tooltip on
// tap. Main thread.
class UnlockItem : public engine::core::Component, public IDataView<LevelUnlock> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<engine::core::SceneObject> newPlate;
    korv::localization::LStringPtr description;

    // Sets the icon, shows the plate per the flag and keeps the text for the tooltip.
    void SetData(LevelUnlock data) override;
    // Opens a text tooltip with the kept text above the item (bound to a tap on it).
    void ShowTooltip();
    // Listens to the Button on the item's object.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(UnlockItem, (), (icon, newPlate), (), ())

private:
    ButtonClickListener tap_;
};

// The screen shown after the player's level was raised: the new level, the level's rewards and
// what the level unlocks (shop objects, clothing, crops, products). Opened only by DoLevelUp, which
// the automatic-popup queue runs while a level-up is available, one flow at a time. Main thread.
class LvlUpScreen : public UIScreen<> {
public:
    static inline korv::localization::Lkey<> ClothHintText = "Доступен новый предмет одежды";
    static inline korv::localization::Lkey<> ShopHintText = "Можно купить в магазине";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> FarmHintText = "Выращивается на [0]";
    static inline korv::localization::Lkey<korv::localization::LStringPtr> CraftHintText = "Производится в [0]";
    // The keys as the static key pass sees them, in declaration order.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> level;
    SimpleList<ItemStackView> rewards;
    SimpleList<UnlockItem> unlocks;
    engine::core::ObjectRef<engine::ui::ScrollView> scroll;
    engine::core::ObjectRef<engine::core::SceneObject> newStuffText;

    bool fadeTopScreen() const override { return true; }
    // Shows the player's current level, the reward stacks and the level's unlocks (see Unlocks);
    // the caption over the unlocks shows only when there is one, and the list scrolls to the first.
    void SetData(const std::vector<configs::ItemStack>& rewardStacks);
    void OnCreated() override;

    // What the level unlocks, in this order: shop objects with an instance of that level (new when
    // no instance is of a lower level), clothing of that level (not during the new-player
    // experience), then the recipes of that level without a game event of every field building
    // and of every production building, in config order. Reads the loaded configs and the current
    // profile.
    static std::vector<LevelUnlock> Unlocks(std::int32_t newLevel);

    // Opens the screen with the rewards.
    static GUIPromise<LvlUpScreen> Show(std::vector<configs::ItemStack> rewardStacks);
    // Raises the level by one request, reports it to the analytics, plays the level-up jingle and
    // shows the screen until it closes. A failed request fails the task before anything is shown.
    static korv::Task<void> DoLevelUp();
    // The permanent popup check: DoLevelUp's task while a level-up is available, else none.
    static korv::Task<void> CheckLevelUp(Inventory& inventory);
    // Registers CheckLevelUp with the automatic-popup queue (the type's static set-up).
    static void RegisterLevelUpCheck();

    BOOST_DESCRIBE_CLASS(LvlUpScreen, (), (level, rewards, unlocks, scroll, newStuffText), (), ())
};

// Registers the level-up screen's component types and invokables under their scene names.
void RegisterLvlUpScreenTypes(engine::content::ContentTypes& types);
// Declares the level-up screen to the reflection pass: its static keys, and the static set-up that
// registers the level-up check (run once per program at the first reflection start-up).
void RegisterLvlUpScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
