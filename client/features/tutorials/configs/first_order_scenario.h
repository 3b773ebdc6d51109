#pragma once

#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/lkey_story.h"

namespace korv {
class ConfigTypes;
}

namespace tamrows::client {

// The first orders: two cut-scenes, the forced tap on the order board, then the first order the
// player can fulfil selected and sent, a second one sent when one still qualifies, and, with
// `requireClose`, the board closed by the player.
class FirstOrderTutorial : public TutorialScenario {
public:
    static inline korv::localization::Lkey<> Text1 = "Первый заказ";
    static inline korv::localization::Lkey<> Text2 = "Закрыть окно";
    static inline const std::shared_ptr<LkeyStory> SecondOrderClickHint =
        std::make_shared<LkeyStory>("Отправим ещё один заказ, не улетать же с одним!");
    static korv::localization::StaticKeyClass KeyClass();

    configs::Cutscene initial;
    configs::Cutscene meetSid;
    // The order board object on the home map.
    configs::SceneIdRef orderboard;
    // The tutorial ends by making the player close the order board.
    bool requireClose = false;
    // The speaker of the three texts.
    std::shared_ptr<configs::CharacterData> hintCharacter;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(FirstOrderTutorial, (TutorialScenario),
                         (initial, meetSid, orderboard, requireClose, hintCharacter), (), ())
};

// Files the class as a config type (called by RegisterTutorialConfigTypes).
void RegisterFirstOrderScenarioTypes(korv::ConfigTypes& configs);

}  // namespace tamrows::client

KORV_EXTERN_CONFIG_TYPE(tamrows::client::FirstOrderTutorial)
