#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/live/expeditions/gift_nodes.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class ExpeditionMountainOfGiftsBehaviour;
class MountainOfGiftsExpeditionEntityBehaviour;
class MountainOfGiftsScreen;

// One step of the mountain's screen: its price (one view per price stack, the authored first one
// the template of the others), its instant reward ("Сразу +[count]" with the reward's icon), its
// full rewards, its picture and "Этап [n]" caption, the done, active or locked mark against the
// screen's climbing step, the gold decoration on the last step only, and the upgrade button.
// Main thread.
class MountainOfGiftsElementView : public BoundView<MountainOfGiftsScreen>, public IDataView<configs::ENodeMountainOfGifts::Step> {
public:
    static inline korv::localization::Lkey<int> InstantReward = "Сразу +[count]";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    // Authored.
    engine::core::ObjectRef<ItemStackView> priceTemplate;
    engine::core::ObjectRef<LText> instantRewardAmount;
    engine::core::ObjectRef<engine::ui::SpriteImage> instantRewardIcon;
    engine::core::ObjectRef<engine::ui::SpriteImage> stageView;
    SimpleList<ItemStackView> fullRewards;
    engine::core::ObjectRef<LText> stageText;
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> gold;
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> nonGold;
    engine::core::ObjectRef<engine::core::SceneObject> doneState, activeState, lockState;
    engine::core::ObjectRef<engine::core::SceneObject> upgradeButton;

    // The step shown.
    configs::ENodeMountainOfGifts::Step step;
    // The price views in use, the template first.
    std::vector<engine::core::ObjectRef<ItemStackView>> priceElements;
    // The step's index as last shown; -1 before.
    std::int32_t index = -1;

    void SetData(configs::ENodeMountainOfGifts::Step data) override { SetData(std::move(data), 0); }
    // Shows step `stepIndex` of the owner's mountain (see the class comment).
    void SetData(configs::ENodeMountainOfGifts::Step data, int stepIndex) override;
    // The owner's upgrade of this step.
    void UpgradeClick();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(MountainOfGiftsElementView, (),
                         (priceTemplate, instantRewardAmount, instantRewardIcon, stageView, fullRewards, stageText, gold, nonGold,
                          doneState, activeState, lockState, upgradeButton),
                         (), ())

private:
    // One price view per stack: copies of the template added, surplus copies destroyed (the
    // template only leaves the list and hides).
    void FitPriceViews(std::size_t count);
    ButtonClickListener upgradeClick_;
};

// The mountain of gifts' screen, for the climbing pass only: one element per step with the
// current step active, the time left until the expedition closes (the screen closes then), and
// the rules page. Buying a step covers a shortage first, then sends the purchase under the screen
// lock and redraws; the redraw closes the screen once the walk turns to collecting. Main thread.
class MountainOfGiftsScreen : public UIScreen<> {
public:
    // The node behaviour and the map object shown; set by SetData.
    std::shared_ptr<ExpeditionMountainOfGiftsBehaviour> behaviour;
    engine::core::ObjectRef<MountainOfGiftsExpeditionEntityBehaviour> entity;
    // The rules page; set by whoever dresses the screen.
    FullScreenHelpPage help;
    // Authored.
    SimpleList<MountainOfGiftsElementView> list;
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<engine::core::SceneObject> helpButton;
    // The climbing step as last drawn.
    std::int32_t activeStep = 0;

    // Opens the screen for the map object.
    static GUIPromise<MountainOfGiftsScreen> Show(MountainOfGiftsExpeditionEntityBehaviour& target);
    // Keeps the object and its node behaviour.
    void SetData(MountainOfGiftsExpeditionEntityBehaviour& target);
    // Opens the rules page.
    void Help();
    // Buys the step (fire and forget): a shortage the player does not cover ends it; otherwise the
    // object's Upgrade under the screen lock, then the redraw; the lock goes on every path.
    void Upgrade(const configs::ENodeMountainOfGifts::Step& step);
    korv::Task<void> UpgradeFlow(configs::ENodeMountainOfGifts::Step step);
    // Collecting: closes. Otherwise the climbing step, the close timer and the elements, then the
    // base refresh.
    void Refresh() override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(MountainOfGiftsScreen, (), (list, timer, helpButton), (), ())

private:
    ButtonClickListener helpClick_;
};

// The mountain screen's component types.
void RegisterMountainOfGiftsScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
