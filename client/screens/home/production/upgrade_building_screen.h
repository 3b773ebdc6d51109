#pragma once

#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_fade.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/production/detail/entity_focus.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/quest_tutorials.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

class EntityBehaviour;

// The map object of an upgrade-building node as its screen reads it: the node's config, the
// building, and the completion (which locks the screens, sends the node's completion and shows the
// rewards). The expedition runtime implements it. Main thread.
class UpgradeBuildingBehaviour {
public:
    virtual ~UpgradeBuildingBehaviour() = default;
    virtual std::shared_ptr<configs::ENodeUpgradeBuilding> upgradeNode() const = 0;
    virtual EntityBehaviour* upgradeEntity() const = 0;
    virtual korv::Task<void> DoComplete() = 0;
};

// One row of the upgrade screen: an exercise node (with ItemStack::None) or a resource stack
// (without a node).
using UpgradeBuildingRow = std::pair<std::shared_ptr<configs::ExpeditionNode>, configs::ItemStack>;

// A row: its text, icon and counter, the help and go buttons while it has a hint, the complete
// mark and the completed colour once done. Main thread.
class UpgradeBuildingExercise : public engine::core::Component, public IDataView<UpgradeBuildingRow> {
public:
    engine::core::ObjectRef<LText> text;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> counter;
    engine::core::ObjectRef<engine::core::SceneObject> helpButton;
    engine::core::ObjectRef<engine::core::SceneObject> goButton;
    engine::core::ObjectRef<engine::core::SceneObject> completeButton;
    std::shared_ptr<TutorialHint> tutorial;
    engine::core::ObjectRef<engine::ui::SpriteImage> background;
    engine::math::Color colorNormal{1, 1, 1, 1};
    engine::math::Color colorCompleted{0.6f, 1, 0.6f, 1};

    using IDataView<UpgradeBuildingRow>::SetData;
    void SetData(UpgradeBuildingRow row) override;
    void SetData(const configs::ExpeditionNode* node);
    void SetData(const configs::ItemStack& stack);
    void DisplayButtons(bool isComplete);
    // Runs the row's hint, warning first when it leads to another scene; nothing without one.
    void Go();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(UpgradeBuildingExercise, (),
                         (text, icon, counter, helpButton, goButton, completeButton, background, colorNormal, colorCompleted), (),
                         ())

private:
    ButtonClickListener helpClick_;
    ButtonClickListener goClick_;
};

// The screen of an expedition building's upgrade: the exercises and resources it waits for with
// their progress, the rewards, and the upgrade button once everything is ready. Bound once when
// opened; the camera glides to the building (size 7, the building at (-0.55, -0.3) of the view).
// Main thread.
class UpgradeBuildingScreen : public UIScreen<>, public IDataView<std::shared_ptr<UpgradeBuildingBehaviour>> {
public:
    static inline korv::localization::Lkey<int> UpgradeToLevel = "Улучшение до уровня [0]";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<ScreenFade> fade;
    engine::core::ObjectRef<LText> entityName;
    engine::core::ObjectRef<LText> entityLevel;
    engine::core::ObjectRef<LText> upgradeText;
    SimpleList<UpgradeBuildingExercise> exercises;
    ItemStackList upgradeRewards;
    engine::core::ObjectRef<engine::core::SceneObject> upgradeButton;

    bool fadeTopScreen() const override { return true; }

    static GUIPromise<UpgradeBuildingScreen> Show(std::shared_ptr<UpgradeBuildingBehaviour> behaviour);
    void SetData(std::shared_ptr<UpgradeBuildingBehaviour> behaviour) override;
    korv::Task<void> OnOpen() override;
    void Close() override;
    // Starts the node's completion without waiting and closes at once.
    void UpgradeClick();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(UpgradeBuildingScreen, (),
                         (fade, entityName, entityLevel, upgradeText, exercises, upgradeRewards, upgradeButton), (), ())

private:
    std::shared_ptr<UpgradeBuildingBehaviour> data_;
    production_detail::EntityFocus focus_;
    ButtonClickListener upgradeClick_;
};

// Registers the upgrade screen's component types and invokables, and its static texts.
void RegisterUpgradeBuildingScreenTypes(engine::content::ContentTypes& types);
void RegisterUpgradeBuildingScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
