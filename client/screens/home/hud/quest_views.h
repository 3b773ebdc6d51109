#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/simple_list.h"
#include "client/gui/components/swipe_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/debug_click_handler.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "client/screens/home/common/expedition_quest.h"
#include "client/widgets/item_stack_list.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/math/color.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// One exercise row of a quest card: the node's text, its progress or check mark, a complete button
// when the node's behaviour offers one and a help button that shows the node's guidance hint.
// Main thread.
class FullExerciseView final : public engine::core::Component, public IDataView<std::shared_ptr<const configs::ExpeditionNode>> {
public:
    static inline korv::localization::Lkey<korv::localization::LStringPtr> FinishQuest = "Выполните задание '[name]'";
    // The static keys of the row, for the static key pass.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> text;
    engine::core::ObjectRef<engine::core::SceneObject> progressContainer;
    engine::core::ObjectRef<LText> progress;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    engine::core::ObjectRef<engine::core::SceneObject> check;
    engine::core::ObjectRef<engine::core::SceneObject> completeButton;
    engine::core::ObjectRef<LText> completeButtonText;
    engine::core::ObjectRef<engine::core::SceneObject> helpButton;
    std::shared_ptr<TutorialHint> help;

    // Binds the node: icon, text, progress (0 of the total while locked; none for a single-action
    // node of total 1) or check, the node's behaviour, help and complete buttons.
    void SetData(std::shared_ptr<const configs::ExpeditionNode> node) override;
    const std::shared_ptr<const configs::ExpeditionNode>& node() const { return node_; }
    const std::shared_ptr<ExpeditionBehaviour>& processor() const { return processor_; }
    // The node behaviour's complete action, when there is a behaviour.
    void CompleteClick();
    // Shows the hint at the help button.
    void HelpClick();
    // Developer builds only: HelpClick for a hint that points at entities.
    void DebugHelpClick(ICheatInterface* cheats);
    // Listens to the complete and help buttons.
    void OnCreated() override;

private:
    std::shared_ptr<const configs::ExpeditionNode> node_;
    std::shared_ptr<ExpeditionBehaviour> processor_;
    ButtonClickListener completeClick_;
    ButtonClickListener helpClick_;
};
BOOST_DESCRIBE_STRUCT(FullExerciseView, (),
                      (text, progressContainer, progress, icon, check, completeButton, completeButtonText, helpButton))

class QuestListWidget;

// One quest card of the carousel: header, rewards, the quest's exercises and the complete and
// cutscene buttons; side cards shrink and darken. Main thread.
class QuestView final : public BoundView<QuestListWidget>,
                        public ISwipeView,
                        public IDataView<std::shared_ptr<ExpeditionQuest>> {
public:
    // An alternative card look: its body and its header.
    struct Style {
        std::string name;
        engine::core::ObjectRef<engine::core::SceneObject> body;
        engine::core::ObjectRef<LText> header;
        bool Active() const { return body.Get() != nullptr && body->ActiveSelf(); }
        BOOST_DESCRIBE_CLASS(Style, (), (name, body, header), (), ())
    };

    QuestView() = default;
    QuestView(const QuestView& other);

    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<engine::ui::SpriteImage> character;
    SimpleList<FullExerciseView> exercises;
    ItemStackList rewards;
    engine::core::ObjectRef<engine::core::SceneObject> complete;
    engine::core::ObjectRef<engine::core::SceneObject> showCutscene;
    engine::core::ObjectRef<engine::ui::SpriteImage> fader;
    float scaleFactor = 0.9f;
    float mid = 0.05f;
    float stable = 0.25f;
    float end = 0.05f;
    engine::math::Color darkenColor{0.25f, 0.25f, 0.25f, 0.4f};
    std::vector<Style> styles;

    void SetData(std::shared_ptr<ExpeditionQuest> quest) override;
    const std::shared_ptr<ExpeditionQuest>& quest() const { return quest_; }
    // The card's look at `progress` cards from the centre: darkening beyond one card, input only
    // near the centre, the side scale; answers the card's bouncy position.
    float UpdateSwipeProperties(float progress, int index, int count) override;
    void SwipeLeftClick();
    void SwipeRightClick();
    // Plays the quest's start cutscene, not awaited.
    void DoShowCutscene();
    // Completes the quest, then closes the screen that owns the widget; a failure leaves it open.
    korv::Task<void> Complete();
    void DeactivateStyles();
    // Listens to the complete and cutscene buttons.
    void OnCreated() override;

private:
    std::shared_ptr<ExpeditionQuest> quest_;
    ButtonClickListener completeClick_;
    ButtonClickListener cutsceneClick_;
};
BOOST_DESCRIBE_STRUCT(QuestView, (),
                      (header, character, exercises, rewards, complete, showCutscene, fader, scaleFactor, mid, stable, end,
                       darkenColor, styles))

// A carousel of the live quests of one game event, hosted by a screen that calls Setup and then
// RefreshQuests. Main thread.
class QuestListWidget final : public BoundView<UIScreen<>> {
public:
    engine::core::ObjectRef<SwipeList> questList;
    engine::core::ObjectRef<LText> NoMoreQuestsText;

    // Shows the main screen's NoQuestHeader when no quest is left.
    void Setup(std::shared_ptr<const configs::GameEventData> gameEvent, std::shared_ptr<ExpeditionQuest> openOnQuest);
    // Fills the carousel: the quests of the loaded scene first, then jumps once to openOnQuest.
    void RefreshQuests();
    // The quests shown, in order.
    const std::vector<std::shared_ptr<ExpeditionQuest>>& quests() const { return quests_; }

private:
    std::shared_ptr<ExpeditionQuest> openOnQuest_;
    std::shared_ptr<const configs::GameEventData> gameEvent_;
    std::vector<std::shared_ptr<ExpeditionQuest>> quests_;
};
BOOST_DESCRIBE_STRUCT(QuestListWidget, (), (questList, NoMoreQuestsText))

// Registers the quest views' component types under their scene names.
void RegisterQuestViewTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
