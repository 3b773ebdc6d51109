#pragma once

#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/lkey_story.h"

namespace korv {
class ConfigTypes;
}

namespace tamrows::client {

// The picture puzzle of a mini-game node, taught once its screen is on top and the game started:
// the fourth piece dragged onto the field, then lifted off it again. Starts only on top of the
// puzzle screen, while the node's client logic is active.
class PuzzleMinigameTutorial : public TutorialScenario {
public:
    static inline const std::shared_ptr<LkeyStory> PuzzleFirstText =
        std::make_shared<LkeyStory>("Объедини детали в целую картинку!");
    static inline const std::shared_ptr<LkeyStory> PuzzleSecondText =
        std::make_shared<LkeyStory>("Зажми и перетащи деталь головоломки в игровое поле.");
    static inline const std::shared_ptr<LkeyStory> PuzzleThirdText =
        std::make_shared<LkeyStory>("Деталь можно вернуть на место, если ошибся.");
    static korv::localization::StaticKeyClass KeyClass();

    // The mini-game node whose puzzle is taught.
    std::shared_ptr<configs::ENodeMinigame> node;
    // The speaker of the three texts.
    std::shared_ptr<configs::CharacterData> character;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> tutorial) override {
        return FiledTutorial(std::move(tutorial));
    }

    BOOST_DESCRIBE_CLASS(PuzzleMinigameTutorial, (TutorialScenario), (node, character), (), ())
};

// The special order yielding a building item: the cut-scene, the building's build screen with the
// item pointed at, then the order board with the order rewarding it selected and its collect
// button pointed at.
class SpecialOrderTutorial : public TutorialScenario {
public:
    static inline const std::shared_ptr<LkeyStory> NeedCompleteSpecialOrder =
        std::make_shared<LkeyStory>("Пилы за деньги не купить - нужно выполнять особые заказы.");
    static korv::localization::StaticKeyClass KeyClass();

    configs::Cutscene initial;
    // The building whose build screen lists the item.
    configs::SceneIdRef requiredBuilding;
    // The item looked for in that screen and among the order rewards (any amount).
    configs::ItemStack requriedItem;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> tutorial) override {
        return FiledTutorial(std::move(tutorial));
    }

    BOOST_DESCRIBE_CLASS(SpecialOrderTutorial, (TutorialScenario), (initial, requiredBuilding, requriedItem), (), ())
};

// The swamp crossing: while the mini-game is on its first row, each round forces the tap on the
// first spawned path segment and then plays the round's cut-scene.
class SwampMinigameTutorial : public TutorialScenario {
public:
    // The entity carrying the swamp mini-game.
    configs::SceneIdRef target;
    configs::Cutscene before;
    // Played after a tap made while no direction of the row was closed.
    configs::Cutscene afterFirst;
    // Played after a tap made while some direction was already closed.
    configs::Cutscene afterSecond;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> tutorial) override {
        return FiledTutorial(std::move(tutorial));
    }

    BOOST_DESCRIBE_CLASS(SwampMinigameTutorial, (TutorialScenario), (target, before, afterFirst, afterSecond), (), ())
};

// The timer-gift chest of the tutorial node's active node: tapped, then its timer explained.
class TimerGiftTutorial : public TutorialScenario {
public:
    static inline korv::localization::Lkey<> Text1 =
        "У сундука есть таймер: возвращайся за подарком, когда время выйдет";
    static korv::localization::StaticKeyClass KeyClass();

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> tutorial) override {
        return FiledTutorial(std::move(tutorial));
    }

    BOOST_DESCRIBE_CLASS(TimerGiftTutorial, (TutorialScenario), (), (), ())
};

// The trader: the cut-scene, the tap on the trader, then its screen's orders, progress rewards and
// timer explained in the screen's own speech bubble.
class TraderTutorial : public TutorialScenario {
public:
    static inline korv::localization::Lkey<> Text1 = "Выполняй задания";
    static inline korv::localization::Lkey<> Text2 = "Чем больше заказов выполнишь, тем больше наград сможешь получить";
    static inline korv::localization::Lkey<> Text3 = "Золотой ключ нужен для открытия сундуков";
    static inline korv::localization::Lkey<> Text4 = "Чтобы получить награду, тебе нужно успеть всё за это время";
    static korv::localization::StaticKeyClass KeyClass();

    configs::Cutscene cutscene;
    // The trader on the map.
    configs::SceneIdRef traderEntity;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> tutorial) override {
        return FiledTutorial(std::move(tutorial));
    }

    BOOST_DESCRIBE_CLASS(TraderTutorial, (TutorialScenario), (cutscene, traderEntity), (), ())
};

// The greenhouse build: the cut-scene, the node's quest hint (a tap on the greenhouse passes and
// skips the forced one), the build screen's rows allocated, the missing resource's obstacle
// cleared, and the build button.
class GreenhouseTutorial : public TutorialScenario {
public:
    // The obstacle whose clearing yields the missing resource.
    configs::SceneIdRef obstacle;
    configs::Cutscene firstCutscene;
    // The greenhouse building site.
    configs::SceneIdRef greenhouse;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> tutorial) override {
        return FiledTutorial(std::move(tutorial));
    }

    BOOST_DESCRIBE_CLASS(GreenhouseTutorial, (TutorialScenario), (obstacle, firstCutscene, greenhouse), (), ())
};

// Files the six classes as config types (called by RegisterTutorialConfigTypes).
void RegisterNodeFeatureScenarioTypes(korv::ConfigTypes& configs);

}  // namespace tamrows::client

KORV_EXTERN_CONFIG_TYPE(tamrows::client::PuzzleMinigameTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::SpecialOrderTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::SwampMinigameTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::TimerGiftTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::TraderTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::GreenhouseTutorial)
