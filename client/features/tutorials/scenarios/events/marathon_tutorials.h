#pragma once

#include <memory>
#include <vector>

#include "client/features/tutorials/scenarios/events/event_screen_contracts.h"
#include "client/kernel/delayed_task.h"
#include "engine/core/scene_object.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/lkey_story.h"

namespace tamrows::client {

// What the marathon tutorials read of the marathon event's screen, beyond the tabs and widgets
// every event screen shares. Implemented by the live events' marathon screen. Main thread.
class IMarathonGameEventScreen : public virtual ICommonGameEventScreen {
public:
    // The views of the quests not yet taken, in list order.
    virtual std::vector<engine::core::SceneObject*> inactiveQuests() const = 0;
    // The timer of the selected quest.
    virtual engine::core::SceneObject* questTimer() const = 0;
    // The button that starts the selected quest.
    virtual engine::core::SceneObject* startButton() const = 0;
};

// The marathon event's three tutorials: the timed quests, the leaderboard and the pass rewards.
// The marathon screen starts each at most once per event (the event progress's tutorial bits 0, 1
// and 2). Each entry takes the open screen and returns a new cold task; all texts go into the
// tutorial speech box with the default speaker. Stateless. Main thread.
class MarathonTutorials {
public:
    static inline korv::localization::Lkey<> Starting1 = "Выполняй задания на время и получай за это очки";
    static inline korv::localization::Lkey<> Starting2 = "Давай посмотрим на задание";
    static inline korv::localization::Lkey<> Starting3 = "Чтобы получать награду, нужно уложиться во время";
    static inline korv::localization::Lkey<> Starting4 = "Не забудь приступить к заданию, чтобы начался отсчёт таймера";
    static inline korv::localization::Lkey<> Rating1 = "А-а, вот и соревнования начались. Хочешь принять участие?";
    static inline korv::localization::Lkey<> Rating2 = "Соревнуйся с игроками по количеству очков за выполненные задания!";
    static inline korv::localization::Lkey<> Rating3 = "Награды за призовые места особенно ценые!";
    static inline korv::localization::Lkey<> Rating4 = "Итоги будем подводить после окончания фестиваля, успехов!";
    // "[name]" is the player's name.
    static inline const std::shared_ptr<LkeyStory> Rewards1 =
        std::make_shared<LkeyStory>("[name], а вот и твои первые очки! А что там с наградами?");
    static inline korv::localization::Lkey<> Rewards2 = "Смотри, тебе доступна первая награда!";
    static inline korv::localization::Lkey<> Rewards3 = "Каждое выполненное задание приближает тебя к новой награде!";
    static inline korv::localization::Lkey<> Rewards4 = "Пора выбрать новое задание и приступить к его выполнению!";
    static korv::localization::StaticKeyClass KeyClass();

    // How long the ratings pointers stay without a touch: the score, then the others.
    static constexpr float kScorePointSeconds = 10;
    static constexpr float kPointSeconds = 5;

    // The quests, the first quest taken, its timer and its start.
    static DelayedTask StartingTutorial(IMarathonGameEventScreen& screen);
    // The leaderboard tab, then pointers at the score, the first place's rewards (when that row
    // shows them) and the player's own row.
    static DelayedTask RatingsTutorial(IMarathonGameEventScreen& screen);
    // The pass tab, the first free reward collected (when its button is active and enabled), back
    // to the main tab and a closing line.
    static DelayedTask RewardsTutorial(IMarathonGameEventScreen& screen);
};

// Names the marathon tutorials' texts (called by InstallTutorialScenarios).
void InstallMarathonTutorials();

}  // namespace tamrows::client
