#pragma once

#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/production/entity_screen.h"
#include "client/widgets/award_item_view.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/item_stack_views.h"
#include "client/widgets/progress_bar.h"
#include "client/world_objects/home/mansion_entity_behaviour.h"
#include "engine/content/content_types.h"
#include "engine/ui/layout_group.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

// The award marker of one restoration step: (its awards, taken).
class MansionAwardView : public AwardItemView, public IDataView<std::pair<std::vector<configs::ItemStack>, bool>> {
public:
    // The step's awards were taken (the marker shows its unlocked sprite).
    bool taken = false;
    void SetData(std::pair<std::vector<configs::ItemStack>, bool> data) override {
        taken = data.second;
        AwardItemView::SetData(std::move(data.first), data.second);
    }
    BOOST_DESCRIBE_CLASS(MansionAwardView, (AwardItemView), (), (), ())
};

// The screen of the manor: its name (which the player may edit), the next restoration step with
// its cost, its place in the stage and the awards of the stage's steps, or why the next step is
// blocked. Redraws on Inventory changes while on top. Main thread.
class MansionScreen : public EntityScreen<MansionEntityBehaviour> {
public:
    template <class... T>
    using Lkey = korv::localization::Lkey<T...>;
    static inline Lkey<> Mansion = "Усадьба";
    static inline Lkey<> DefaultName = "Прекрасные холмы";
    static inline Lkey<> MansionUpgrade = "Улучшить усадбьу вы сможете на";
    static inline Lkey<> MaxMansionLevel = "Достингут последний уровень восстановления!";
    static inline Lkey<int> MansionNeedLevel = "Уровне [level]";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<UserInputText> mansionName;
    engine::core::ObjectRef<LText> stepNameText;
    engine::core::ObjectRef<LText> stepText;
    engine::core::ObjectRef<LText> unavailible;
    engine::core::ObjectRef<LText> nextLevel;
    engine::core::ObjectRef<LText> laborRewardText;
    SimpleList<ItemStackViewWithTooltip> resourceList;
    engine::core::ObjectRef<ItemStackView> buttonUpgrade;
    ProgressBar restorationProgress;
    engine::core::ObjectRef<engine::core::SceneObject> availableContent;
    engine::core::ObjectRef<engine::core::SceneObject> unavailableContent;
    engine::core::ObjectRef<engine::core::SceneObject> nextLevelContent;
    engine::core::ObjectRef<engine::ui::LineGroup> awardsGroup;
    SimpleList<MansionAwardView> awardList;
    std::vector<configs::ItemStack> needResources;
    // The name's edit control.
    engine::core::ObjectRef<engine::core::SceneObject> editNameButton;

    engine::math::Vector2 screenPos() const override { return {0.4f, 0}; }
    float zoom() const override { return 6.5f; }
    bool fadeTopScreen() const override { return true; }

    static GUIPromise<MansionScreen> Show(MansionEntityBehaviour& target);
    void Refresh() override;
    // The name's edit control and the upgrade button; each runs its flow without waiting.
    void EditMansionName();
    void BuildClick();
    korv::Task<void> EditName();
    korv::Task<void> Build();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(MansionScreen, (EntityScreen<MansionEntityBehaviour>),
                         (mansionName, stepNameText, stepText, unavailible, nextLevel, laborRewardText, resourceList, buttonUpgrade,
                          restorationProgress, availableContent, unavailableContent, nextLevelContent, awardsGroup, awardList,
                          editNameButton),
                         (), ())

private:
    ButtonClickListener editClick_, buildClick_;
};

void RegisterMansionScreenTypes(engine::content::ContentTypes& types);
void RegisterMansionScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
