#pragma once

#include <memory>
#include <vector>

#include "client/features/tutorials/scenarios/events/event_screen_contracts.h"
#include "client/kernel/delayed_task.h"
#include "engine/core/scene_object.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/lkey_story.h"

namespace engine::ui {
class ScrollView;
}

namespace tamrows::configs {
class GameItem;
}

namespace tamrows::client {

class EntityBehaviour;

// What the upgrade-decor tutorial reads of the upgrade-decor event's behaviour. Implemented by
// the live events' upgrade-decor behaviour. Main thread.
class IUpgradeDecorEvent {
public:
    virtual ~IUpgradeDecorEvent() = default;
    // Whether the player has received (placed) the event's decor.
    virtual bool IsDecorReceived() const = 0;
    // The placed decor's behaviour, or null while there is none.
    virtual EntityBehaviour* decorBehavior() const = 0;
    // The event's config, by which the home HUD finds the event's side icon.
    virtual const configs::GameItem* eventData() const = 0;
};

// One decor-state view of the upgrade-decor screen.
class IUpgradeDecorItemView {
public:
    virtual ~IUpgradeDecorItemView() = default;
    // The view's own object (the scroll target).
    virtual engine::core::SceneObject* view() const = 0;
    // The rewards button of the view's current state.
    virtual engine::core::SceneObject* GetRewardsButton() const = 0;
};

// What the upgrade-decor tutorial reads of the upgrade-decor event's screen. Implemented by the
// live events' upgrade-decor screen, which starts the tutorial when it opens at home while the
// decor is not received. Main thread.
class IGameEventUpgradeDecorScreen {
public:
    virtual ~IGameEventUpgradeDecorScreen() = default;
    // The button that starts placing the decor.
    virtual engine::core::SceneObject* putButton() const = 0;
    // The button that upgrades the decor.
    virtual engine::core::SceneObject* upgradeButton() const = 0;
    // The views of the upgrade's cost, in list order.
    virtual std::vector<engine::core::SceneObject*> upgradeCost() const = 0;
    // The decor-state views shown, in list order, and their scroll.
    virtual std::vector<IUpgradeDecorItemView*> decorStates() const = 0;
    virtual engine::ui::ScrollView* decorStatesScroll() const = 0;
    // The event the screen shows.
    virtual IUpgradeDecorEvent* current() const = 0;
};

// The upgrade-decor event's walk-through: the decor placed, the rewards by level, the upgrade's
// cost and the first upgrade, and finally the forced tap on the placed decor. Every text is
// spoken by the default tutorial speaker. Stateless. Main thread.
class UpgradeDecorEventTutorial {
public:
    static inline const std::shared_ptr<LkeyStory> UpgradeDecorText2 = std::make_shared<LkeyStory>("Вот этот декор ты будешь улучшать");
    static inline const std::shared_ptr<LkeyStory> UpgradeDecorText3 = std::make_shared<LkeyStory>("Давай установим его");
    static inline const std::shared_ptr<LkeyStory> UpgradeDecorText4 = std::make_shared<LkeyStory>("Чуть не забыл о наградах");
    static inline const std::shared_ptr<LkeyStory> UpgradeDecorText5 =
        std::make_shared<LkeyStory>("В конце события ты получишь награды");
    static inline const std::shared_ptr<LkeyStory> UpgradeDecorText6 =
        std::make_shared<LkeyStory>("Чем выше уровень твоего декора, тем больше награда");
    static inline const std::shared_ptr<LkeyStory> UpgradeDecorText7 =
        std::make_shared<LkeyStory>("Для улучшения декора тебе потребуются особые предметы");
    static inline const std::shared_ptr<LkeyStory> UpgradeDecorText8 =
        std::make_shared<LkeyStory>("Ты можешь создать их в своих постройках");
    static inline const std::shared_ptr<LkeyStory> UpgradeDecorText9 =
        std::make_shared<LkeyStory>("Самое время приступить к улучшению!");
    static korv::localization::StaticKeyClass KeyClass();

    // The smooth scroll to the last decor state: its position and speed.
    static constexpr float kScrollPosition = 0.5f;
    static constexpr float kScrollSpeed = 2;

    // A new cold task of the walk-through. Without the placed decor at the end: "No entity".
    static DelayedTask StartTutorial();
};

// Names the tutorial's texts (called by InstallTutorialScenarios).
void InstallUpgradeDecorEventTutorial();

}  // namespace tamrows::client
