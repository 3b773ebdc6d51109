/*
 * Binds quests to a carousel of cards and exercises to the rows inside each card, then turns
 * button clicks into calls on the quest or the node's behaviour. Data runs downward: RefreshQuests
 * gives the ordered quests to the swipe list, QuestView::SetData gives a quest's exercises to its
 * row list, and FullExerciseView::SetData reads one node. The state is read while binding, so a
 * later change of progress shows only after another SetData. Clicks use whatever the last binding
 * left in the members. The host calls Setup before RefreshQuests, which uses up the quest to open
 * on.
 */
#include "client/screens/home/hud/quest_views.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/screens/home/common/home_services.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "shared/economy/economy_balance.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/shared_utils.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client {

namespace {

// Takes the plain result of Get(), so a card or row laid out without some optional part still
// binds: the null is skipped.
void SetActive(engine::core::SceneObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// The scene config of the loaded world scene; none without one.
const configs::SceneData* LoadedScene() {
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    // The pointer does not own the config; RefreshQuests uses it only within its own call.
    return scene != nullptr ? scene->attachedSceneData.Get().get() : nullptr;
}

}  // namespace

// ---- Exercise row ----

void FullExerciseView::SetData(std::shared_ptr<const configs::ExpeditionNode> data) {
    node_ = std::move(data);
    // Cleared before the null check, so a row bound to null cannot run the previous node's
    // behaviour or hint. Its widgets keep their last look. The reset of help also matters below,
    // where a completed node never assigns it.
    help = nullptr;
    processor_ = nullptr;
    if (node_ == nullptr) return;
    const configs::ExpeditionNode& node = *node_;

    // 1. The icon: the node's own, else the experience icon.
    if (engine::ui::SpriteImage* image = icon.Get()) {
        std::shared_ptr<Icon> shown = node.icon();
        if (shown == nullptr) shown = IEconomyBalance::Current().experienceIcon();
        GlobalContentExtensions::SetIcon(*image, shown);
    }

    // 2. A quest exercise asks to finish that quest.
    if (LText* label = text.Get()) {
        auto name = std::make_shared<korv::localization::Lkey<>>(node.text);
        if (dynamic_cast<const configs::ENodeQuest*>(&node) != nullptr) {
            label->SetText(FinishQuest[name]);
        } else {
            label->SetText(name);
        }
    }

    // 3. Progress or the check mark.
    configs::ExpeditionNodeProgress* record = nullptr;
    // Without a profile the lookup is skipped, record stays null and the node counts as locked.
    // The record is read further down only when unlocked is true.
    const bool unlocked = korv::Profile::current() != nullptr && modules::Expedition::InstanceReadonly().IsNodeUnlocked(&node, record);
    const bool completed = unlocked && node.completed();
    SetActive(progressContainer.Get(), false);
    SetActive(check.Get(), completed);
    // Three outcomes: a completed node shows the check mark alone, an unfinished one that can hide
    // its progress shows neither, and any other shows progress. A locked node with a total of 5
    // passes 0 and 5 to Relative.
    if (!completed && !node.CanHideProgress()) {
        SetActive(progressContainer.Get(), true);
        const std::int32_t done = unlocked ? node.GetProgress(record) : 0;
        if (LText* label = progress.Get()) {
            label->SetText(GlobalKeys::Relative(static_cast<float>(done), static_cast<float>(node.total())));
        }
    }

    // 4.–6. The node's behaviour, its hint and its complete button.
    HomeServices& services = HomeServices::Current();
    processor_ = services.nodeProcessor(node);
    // A completed node gets no hint, so help stays null and the next line hides the button.
    if (!completed) help = services.nodeTutorial(node);
    SetActive(helpButton.Get(), help != nullptr);
    // A null caption means that there is no complete button, either because the node has no
    // behaviour or because the behaviour offers no text.
    const korv::localization::LStringPtr caption = processor_ != nullptr ? processor_->CompleteButtonText() : nullptr;
    SetActive(completeButton.Get(), caption != nullptr);
    if (caption != nullptr) {
        if (LText* label = completeButtonText.Get()) label->SetText(caption);
    }
}

korv::localization::StaticKeyClass FullExerciseView::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "FullExerciseView";
    // A further static key of the row needs its own entry here to be part of the returned
    // description.
    type.fields = {korv::localization::StaticKeyField::Key("FinishQuest", FinishQuest)};
    return type;
}

void FullExerciseView::OnCreated() {
    // The handlers read processor_ and help at the time of the click, so listening once serves
    // every later SetData.
    completeClick_.Listen(completeButton, [this] { CompleteClick(); });
    helpClick_.Listen(helpButton, [this] { HelpClick(); });
    Component::OnCreated();
}

void FullExerciseView::CompleteClick() {
    if (processor_ != nullptr) processor_->CompleteButtonClick();
}

void FullExerciseView::HelpClick() {
    engine::core::SceneObject* button = helpButton.Get();
    engine::ui::UiRect* target = button != nullptr ? button->Get<engine::ui::UiRect>() : nullptr;
    // The behaviour goes along with the hint only when it says that it needs resources; otherwise
    // null is passed in its place.
    const std::shared_ptr<ExpeditionBehaviour> resources =
        processor_ != nullptr && processor_->isNeedResources() ? processor_ : nullptr;
    HomeServices::Current().showHintOnButton(target, help, resources, QuestTutorialContext::Quest);
}

void FullExerciseView::DebugHelpClick(ICheatInterface* /*cheats*/) {
    if (!korv::BuildVersion::Cheats) return;
    if (help == nullptr || !help->pointsOnEntity()) return;
    HelpClick();
}

// ---- Quest card ----

QuestView::QuestView(const QuestView& other)
    : BoundView<QuestListWidget>(other),
      header(other.header),
      character(other.character),
      exercises(other.exercises),
      rewards(other.rewards),
      complete(other.complete),
      showCutscene(other.showCutscene),
      fader(other.fader),
      scaleFactor(other.scaleFactor),
      mid(other.mid),
      stable(other.stable),
      end(other.end),
      darkenColor(other.darkenColor),
      styles(other.styles) {}

void QuestView::OnCreated() {
    // The copy constructor leaves out the quest and both listeners, so each copied card has to
    // subscribe its own buttons here.
    completeClick_.Listen(complete, [this] { AwaitableExtensions::Eat(Complete()); });
    cutsceneClick_.Listen(showCutscene, [this] { DoShowCutscene(); });
    BoundView<QuestListWidget>::OnCreated();
}

void QuestView::DeactivateStyles() {
    for (const Style& style : styles) SetActive(style.body.Get(), false);
}

void QuestView::SetData(std::shared_ptr<ExpeditionQuest> data) {
    // 1. The quest, every style hidden.
    quest_ = std::move(data);
    // Done before the null check, so a card bound to null loses its styled body while its rows,
    // rewards and buttons stay as last bound.
    DeactivateStyles();
    if (quest_ == nullptr) return;
    const std::shared_ptr<const configs::ENodeQuest> node = quest_->data();

    // 2. The first style's header, else the card's own.
    LText* title = header.Get();
    // Only the first style is ever switched on here. With styles present the card's own header is
    // not written, even when that style has no header; title is then null and the text is skipped.
    if (!styles.empty()) {
        SetActive(styles.front().body.Get(), true);
        title = styles.front().header.Get();
    }
    if (title != nullptr && node != nullptr) title->SetText(std::make_shared<korv::localization::Lkey<>>(node->text));

    // 3. The cutscene button.
    SetActive(showCutscene.Get(), node != nullptr && node->startCutscene.IsSet());

    // 4. The rewards with the quest's expedition item.
    if (node != nullptr && rewards.GetBlueprint() != nullptr) rewards.SetData(SharedUtils::AppendExpeditionItem(node->rewards, node.get(), 1));

    // 5. One row per exercise.
    if (exercises.GetBlueprint() != nullptr) exercises.SetData(quest_->exercises());

    // 6. The complete button.
    SetActive(complete.Get(), quest_->mayComplete());
}

float QuestView::UpdateSwipeProperties(float progress, int /*index*/, int /*count*/) {
    const float distance = std::abs(progress);
    if (engine::ui::SpriteImage* image = fader.Get()) {
        // Negative alpha (within one card of the centre) shows as transparent.
        image->color = engine::math::Color{darkenColor.r, darkenColor.g, darkenColor.b,
                                           std::max(0.0f, (distance - 1) * darkenColor.a)};
        // The fader takes input from a tenth of a card onward, although it stays fully transparent
        // up to a whole card.
        image->hitTarget = distance > 0.1f;
    }
    // The cap at one card stops farther cards from shrinking more. With scaleFactor 0.9, a
    // distance of 0.5 gives 0.95, and 1 or 3 both give 0.9. For the alpha above, a distance of 1.5
    // with darkenColor.a at 0.4 gives 0.2.
    const float scale = 1 + std::min(distance, 1.0f) * (scaleFactor - 1);
    Owner().localScale = {scale, scale, scale};
    // The order is stable, mid, end, unlike the fields' declaration order; all are floats, so a
    // swap would compile unnoticed.
    return SwipeList::BouncyPosition(progress, stable, mid, end);
}

// A card without an owning widget, or a widget without a list, ignores the click; SwipeRightClick
// does the same.
void QuestView::SwipeLeftClick() {
    if (QuestListWidget* list = owner(); list != nullptr && list->questList.Get() != nullptr) list->questList->SwipeLeft();
}

void QuestView::SwipeRightClick() {
    if (QuestListWidget* list = owner(); list != nullptr && list->questList.Get() != nullptr) list->questList->SwipeRight();
}

void QuestView::DoShowCutscene() {
    if (quest_ == nullptr || quest_->data() == nullptr) return;
    // A throw while starting the cutscene ends here with a fixed log text, so it does not reach
    // the button's listener.
    try {
        WorldServices::Current().showCutscene(quest_->data()->startCutscene, nullptr, false);
    } catch (...) {
        korv::Logger::Current().LogError("[QuestView] The quest's cutscene failed to start");
    }
}

korv::Task<void> QuestView::Complete() {
    if (quest_ == nullptr) co_return;
    // The card may be destroyed or bound to another quest during the wait. The reference tells
    // whether this still exists, and the local pointer keeps the quest alive until its completion
    // returns. No member may be touched after the wait before alive is checked.
    const engine::core::ObjectRef<QuestView> alive(this);
    const std::shared_ptr<ExpeditionQuest> quest = quest_;
    co_await quest->Complete();
    if (!alive) co_return;
    QuestListWidget* list = owner();
    if (UIScreen<>* screen = list != nullptr ? list->owner() : nullptr) screen->Close();
}

// ---- Carousel ----

void QuestListWidget::Setup(std::shared_ptr<const configs::GameEventData> gameEvent, std::shared_ptr<ExpeditionQuest> openOnQuest) {
    // Nothing on screen changes yet. The event is kept for every later refresh, while the quest to
    // open on serves just the next one.
    gameEvent_ = std::move(gameEvent);
    openOnQuest_ = std::move(openOnQuest);
}

void QuestListWidget::RefreshQuests() {
    // 1. The quests of the loaded scene first, the order otherwise kept.
    quests_ = HomeServices::Current().activeQuests(gameEvent_.get(), false);
    const configs::SceneData* scene = LoadedScene();
    // For quests A, B, C, D of which B and D start on the loaded scene, the result is B, D, A, C.
    // Null entries count as not matching and go to the back part.
    std::stable_partition(quests_.begin(), quests_.end(),
                          [scene](const auto& quest) { return quest != nullptr && quest->ShouldStartOnScene(scene); });
    SwipeList* list = questList.Get();
    if (list != nullptr) list->SetData<std::shared_ptr<ExpeditionQuest>>(quests_);

    // 2. The quest to open on, once.
    if (openOnQuest_ != nullptr) {
        // Follows SetData, so the list already holds the current quests when it looks for this
        // one. The quest is marked as viewed even without a list, and clearing it keeps later
        // refreshes from moving the carousel again.
        if (list != nullptr) list->ScrollTo(openOnQuest_);
        openOnQuest_->MarkAsViewed();
        openOnQuest_ = nullptr;
    }

    // 3. The empty carousel's text.
    if (LText* label = NoMoreQuestsText.Get()) {
        // Set in both directions, so a refresh that brings quests hides the text again.
        label->Owner().SetActive(quests_.empty());
        label->SetText(std::make_shared<korv::localization::Lkey<>>(MainScreen::NoQuestHeader));
    }
}

void RegisterQuestViewTypes(engine::content::ContentTypes& types) {
    // These strings are the scene names, so renaming a class must leave them unchanged.
    types.Component<QuestListWidget>("QuestListWidget");
    types.Component<QuestView>("QuestView");
    types.Component<FullExerciseView>("FullExerciseView");
}

}  // namespace tamrows::client
