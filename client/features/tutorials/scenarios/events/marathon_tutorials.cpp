/*
 * Leads the player through the marathon event's screen in three coroutines, each a chain of
 * awaited steps in which one step must finish before the next is built. Tabs, widgets and buttons
 * are read from the screen between those waits, so a widget is looked up only after the click on
 * its tab. The screen is held by plain reference, so it has to outlive the running task.
 * InstallMarathonTutorials registers the keys of KeyClass for localization, which has to happen
 * before the texts are shown.
 */
#include "client/features/tutorials/scenarios/events/marathon_tutorials.h"

#include <memory>

#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "client/features/tutorials/scenarios/events/event_tutorial_steps.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_text_anchor.h"
#include "engine/ui/controls.h"

namespace tamrows::client {

namespace {

using namespace tutorial_anchor;

using Steps = EventTutorialSteps;

// An empty list gives null, which the callers pass on or test. The pointer is copied out, so the
// list itself may be a temporary.
template <class T>
T* FirstOf(const std::vector<T*>& list) {
    return list.empty() ? nullptr : list.front();
}

// A collect button the player can press now: active, and its button (when it has one) enabled
// and interactable.
bool ActiveAndEnabled(const engine::core::SceneObject* button) {
    if (button == nullptr || !button->ActiveInHierarchy()) return false;
    // An object without a Button component counts as pressable once it is active in the hierarchy.
    const engine::ui::Button* control = button->Get<engine::ui::Button>();
    return control == nullptr || control->IsInteractable();
}

}  // namespace

korv::localization::StaticKeyClass MarathonTutorials::KeyClass() {
    using korv::localization::StaticKeyField;
    // Rewards1 is a shared LkeyStory and not a plain Lkey, so it is dereferenced here, and
    // RewardsTutorial passes it on without Steps::Text.
    return TutorialKeyClass("MarathonTutorials",
                            {StaticKeyField::Key("Starting1", Starting1), StaticKeyField::Key("Starting2", Starting2),
                             StaticKeyField::Key("Starting3", Starting3), StaticKeyField::Key("Starting4", Starting4),
                             StaticKeyField::Key("Rating1", Rating1), StaticKeyField::Key("Rating2", Rating2),
                             StaticKeyField::Key("Rating3", Rating3), StaticKeyField::Key("Rating4", Rating4),
                             StaticKeyField::Key("Rewards1", *Rewards1), StaticKeyField::Key("Rewards2", Rewards2),
                             StaticKeyField::Key("Rewards3", Rewards3), StaticKeyField::Key("Rewards4", Rewards4)});
}

DelayedTask MarathonTutorials::StartingTutorial(IMarathonGameEventScreen& screen) {
    co_await Steps::WithText(TutorialSteps::AnyTap(), Steps::Text(Starting1), kLowerRight);
    // The quest list is read only after the opening tap, so the click goes to the first quest not
    // taken at that moment.
    co_await Steps::WithText(TutorialSteps::ForceClickUI(FirstOf(screen.inactiveQuests())), Steps::Text(Starting2), kLowerRight);
    // The timer and the start button belong to the selected quest, so both are read after the
    // click that selects one.
    co_await Steps::WithText(Steps::AnyTapWithArrow(screen.questTimer(), 0), Steps::Text(Starting3), kLowerLeft);
    co_await Steps::WithText(TutorialSteps::ForceClickUI(screen.startButton()), Steps::Text(Starting4), kLowerLeft);
}

DelayedTask MarathonTutorials::RatingsTutorial(IMarathonGameEventScreen& screen) {
    engine::core::SceneObject* tab = screen.GetTabWithWidget(GameEventWidgetKind::Leaderboard);
    co_await Steps::WithText(TutorialSteps::ForceClickUI(tab, TutorialFocusMode::Arrow, 180), Steps::Text(Rating1), kLowerLeft);
    // Read after the tab click has finished. Without the widget the pointer gets a null target,
    // but its step and text are still awaited.
    IGameEventScoreWidget* score = screen.scoreWidget();
    co_await Steps::WithText(TutorialSteps::Point(score != nullptr ? score->score() : nullptr, 0, kScorePointSeconds),
                             Steps::Text(Rating2), kLowerLeft);
    IGameEventLeaderboardView* leaderboard = screen.leaderboardWidget();
    IGameEventLeaderboardElement* first = leaderboard != nullptr ? FirstOf(leaderboard->rows()) : nullptr;
    // This step is left out whole, text included, when there is no leaderboard, no row or no gifts
    // object in the first row; the pointers before and after it run even with a null target.
    if (engine::core::SceneObject* gifts = first != nullptr ? first->giftsObject() : nullptr)
        co_await Steps::WithText(TutorialSteps::Point(gifts, 90, kPointSeconds), Steps::Text(Rating3), kLowerLeft);
    co_await Steps::WithText(TutorialSteps::Point(leaderboard != nullptr ? leaderboard->playerAvatar() : nullptr, 0, kPointSeconds),
                             Steps::Text(Rating4), kMiddleRight);
}

DelayedTask MarathonTutorials::RewardsTutorial(IMarathonGameEventScreen& screen) {
    engine::core::SceneObject* tab = screen.GetTabWithWidget(GameEventWidgetKind::SeasonPass);
    co_await Steps::WithText(TutorialSteps::ForceClickUI(tab, TutorialFocusMode::Arrow, 180), Rewards1, kLowerLeft);
    IGameEventBattlePassView* pass = screen.battlePassWidget();
    engine::core::SceneObject* collect = pass != nullptr ? FirstOf(pass->freeCollectButtons()) : nullptr;
    // A missing pass, an empty button list or a button that can't be pressed skips both the forced
    // click and its text, and the tutorial goes on to the main tab.
    if (ActiveAndEnabled(collect)) co_await Steps::WithText(TutorialSteps::ForceClickUI(collect), Steps::Text(Rewards2), kLowerRight);
    co_await Steps::WithText(TutorialSteps::ForceClickUI(screen.mainTab(), TutorialFocusMode::Arrow, 180), Steps::Text(Rewards3),
                             kLowerRight);
    co_await Steps::WithText(TutorialSteps::AnyTap(), Steps::Text(Rewards4), kLowerRight);
}

void InstallMarathonTutorials() { korv::localization::StaticLocalization::LocalizeStaticKeys(MarathonTutorials::KeyClass()); }

}  // namespace tamrows::client
