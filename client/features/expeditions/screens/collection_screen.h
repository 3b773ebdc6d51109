#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/progress_bar.h"
#include "client/widgets/tooltips/list_tooltips.h"
#include "engine/core/object_ref.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class CollectionScreen;
class ExpeditionCollectionBehaviour;

// One required collection item on the collection screen: its icon, collected out of total, and a
// mark (done, or a question mark while items are missing). Tapping a row with missing items
// points at the closed chests that hold its item. Main thread.
class CollectionItemView : public BoundView<CollectionScreen>,
                           public IDataView<configs::ItemStack>,
                           public engine::ui::PointerClickReceiver {
public:
    // Authored.
    engine::core::ObjectRef<engine::core::SceneObject> completeMark, questionMark;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<LText> count;

    std::int32_t collectedCount = 0;
    std::int32_t totalCount = 0;
    configs::ItemStack stack;

    bool IsEnough() const { return collectedCount >= totalCount; }
    // Shows the stack's item with what the owning screen's collection holds of it.
    void SetData(configs::ItemStack data) override;
    using IDataView<configs::ItemStack>::SetData;
    // With items missing, the owning screen's hint at this item's closed chests.
    void OnPointerClick(engine::ui::PointerData& data) override;

    BOOST_DESCRIBE_CLASS(CollectionItemView, (), (completeMark, questionMark, icon, count), (), ())
};

// The collection of an expedition's collection node: the required items with what was found,
// the progress, the time left and, once everything is collected, the button that claims the
// reward; the reward shows in a tooltip. It closes itself at the end time; closing it with
// everything collected claims the reward. Main thread.
class CollectionScreen : public UIScreen<> {
public:
    // Authored: the claim button, the rows, the reward tooltip, the time left, the progress bar's
    // group and bar, the button that opens the reward tooltip and the close button.
    engine::core::ObjectRef<engine::ui::Button> rewardButton;
    SimpleList<CollectionItemView> requiredItems;
    engine::core::ObjectRef<RewardTooltip> rewardTooltip;
    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<engine::core::SceneObject> progressGo;
    ProgressBar progress;
    engine::core::ObjectRef<engine::ui::Button> tooltipButton, closeButton;
    // The collection shown.
    std::shared_ptr<ExpeditionCollectionBehaviour> Collection;

    // Opens the screen over the collection.
    static GUIPromise<CollectionScreen> Show(std::shared_ptr<ExpeditionCollectionBehaviour> behaviour);
    // An open collection screen shows this collection.
    static bool IsShowing(const ExpeditionCollectionBehaviour& behaviour);
    void SetData(std::shared_ptr<ExpeditionCollectionBehaviour> behaviour) { Collection = std::move(behaviour); }
    // Points at the node's chests that hold the stack's item and are still closed.
    void ShowHint(const configs::ItemStack& stack);
    // The reward tooltip with the node's rewards.
    void TooltipButtonOnClick();
    // Claims the reward, then closes.
    void RewardButtonOnClick();

    // Listens to its buttons; redraws on Inventory changes while active.
    void OnCreated() override;
    // With everything collected the reward is claimed on the way out.
    korv::Task<void> OnClose() override;
    // The rows, the claim button or the progress, and the time left (none before the node's start
    // was answered); closes once the end time has passed.
    void Refresh() override;

    BOOST_DESCRIBE_CLASS(CollectionScreen, (),
                         (rewardButton, requiredItems, rewardTooltip, timer, progressGo, progress, tooltipButton, closeButton), (),
                         ())

private:
    // Claims the reward through the behaviour (fire and forget).
    void RunCollection();
    ButtonClickListener rewardClick_, tooltipClick_, closeClick_;
};

// The collection screen's component types and invokables.
void RegisterCollectionScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
