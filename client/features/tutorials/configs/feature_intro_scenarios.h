#pragma once

#include <memory>
#include <string>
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

// The fountain of time, a boosted decor that turns spheres into energy: the cut-scene, the forced
// tap on the fountain, then its energy screen's bonus and recharge button. Ends at once when the
// fountain is not on the current scene.
class FountainOfTimeTutorial : public TutorialScenario {
public:
    static inline korv::localization::Lkey<> FountainText1 = "Заряжая статую сферами, можно получить больше энергии";
    static inline korv::localization::Lkey<> FountainText2 = "Давай попробуем!";
    static korv::localization::StaticKeyClass KeyClass();

    configs::Cutscene introCutscene;
    // The config of the fountain decor looked for on the current scene.
    std::shared_ptr<configs::EntityData> fountainData;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(FountainOfTimeTutorial, (TutorialScenario), (introCutscene, fountainData), (), ())
};

// The fountain's friend-invitation side: from the fountain's energy screen to the invitation
// screen, its next rewards and its invite button. Held back (Check) until invitations are on, the
// fountain is on the scene and it has no charge left.
class FountainOfTimeInvitationTutorial : public TutorialScenario {
public:
    static inline korv::localization::Lkey<> FountainInvitationText1 = "Есть простой способ получить Сферы, сейчас покажу";
    // The parameter is the player's nick.
    static inline korv::localization::Lkey<std::string> FountainInvitationText2 =
        "[name], приглашай друзей и получай за это награды!";
    static inline korv::localization::Lkey<> FountainInvitationText3 = "Ты получишь награду, когда твой друг достигнет 6 уровня";
    static inline korv::localization::Lkey<> FountainInvitationText4 = "Чуть не забыл о сферах. Больше друзей - больше сфер!";
    static inline korv::localization::Lkey<> FountainInvitationText5 = "Не забудь разослать приглашения!";
    static korv::localization::StaticKeyClass KeyClass();

    configs::Cutscene introCutscene;
    // The config of the fountain decor.
    std::shared_ptr<configs::EntityData> fountainData;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(FountainOfTimeInvitationTutorial, (TutorialScenario), (introCutscene, fountainData), (), ())
};

// Gifts waiting to be placed at home: the gifts button, then the first gift's place button at
// home or its move-home button elsewhere. Held back (Check) until a gift is waiting.
class GiftsTutorial : public TutorialScenario {
public:
    static inline const std::shared_ptr<LkeyStory> FirstStepMessage =
        std::make_shared<LkeyStory>("Ух ты, мы получили подарок! Давай взглянем на него");
    static inline const std::shared_ptr<LkeyStory> HomeLocationMessage =
        std::make_shared<LkeyStory>("Кажется, эта штука не только красивая, но ещё и полезная!");
    static inline const std::shared_ptr<LkeyStory> NonHomeLocationMessage = std::make_shared<LkeyStory>(
        "Такие подарки можно поставить только дома. Когда будешь готов, нажми на отмеченную кнопку");
    static korv::localization::StaticKeyClass KeyClass();

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(GiftsTutorial, (TutorialScenario), (), (), ())
};

// The merchant's shop of orders: the cut-scene, the forced tap on the first active merchant, then
// the shop's items and final reward. Ends after the cut-scene without a merchant on the scene.
class MerchantTutorial : public TutorialScenario {
public:
    static inline korv::localization::Lkey<> Text1 = "В этой лавке много заказов, выполняй их и получай награды";
    static inline korv::localization::Lkey<> Text2 = "Выполни все заказы и получи главную награду";
    static inline korv::localization::Lkey<> Text3 = "Всё нужное для заказов найдётся в этой экспедиции. Удачи!";
    static korv::localization::StaticKeyClass KeyClass();

    configs::Cutscene startCutscene;
    // The speaker of the three texts.
    std::shared_ptr<configs::CharacterData> character;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(MerchantTutorial, (TutorialScenario), (startCutscene, character), (), ())
};

// The plane that carries boxes of goods: the cut-scene, the forced tap on the plane, then its
// screen's first slot, rewards and timer. Ends at once without the plane on the scene.
class PlaneTutorial : public TutorialScenario {
public:
    static inline korv::localization::Lkey<> FirstText = "Заполни все коробки на полке, чтобы получить награду";
    static inline korv::localization::Lkey<> SecondText = "Чем больше коробок заполнишь, тем больше наград получишь";
    static inline korv::localization::Lkey<> ThirdText = "Чтобы получить награды, заполни самолет до истечения таймера";
    static korv::localization::StaticKeyClass KeyClass();

    configs::Cutscene repairCutscene;
    // The plane object on the scene.
    configs::SceneIdRef plane;
    // The speaker of the three texts.
    std::shared_ptr<configs::CharacterData> character;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(PlaneTutorial, (TutorialScenario), (repairCutscene, plane, character), (), ())
};

// The research station where resources are ordered: the cut-scene, the forced tap on the
// station, then its screen's list, the first item's timer and button. Ends after the cut-scene
// without the station.
class ResearchStationTutorial : public TutorialScenario {
public:
    static inline const std::shared_ptr<LkeyStory> ResearchText2 =
        std::make_shared<LkeyStory>("Вот список ресурсов, который ты можешь заказать");
    static inline const std::shared_ptr<LkeyStory> ResearchText3 = std::make_shared<LkeyStory>("Формирование заказа занимает время.");
    static inline const std::shared_ptr<LkeyStory> ResearchText4 =
        std::make_shared<LkeyStory>("Ресурс можно заказать за монеты и энергию");
    static inline const std::shared_ptr<LkeyStory> ResearchText5 =
        std::make_shared<LkeyStory>("Не забывай об этой возможности, Игрок");
    static korv::localization::StaticKeyClass KeyClass();

    configs::Cutscene initial;
    // The research station object.
    configs::SceneIdRef researchStation;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(ResearchStationTutorial, (TutorialScenario), (initial, researchStation), (), ())
};

// Files the classes as config types (called by RegisterTutorialConfigTypes).
void RegisterFeatureIntroScenarioTypes(korv::ConfigTypes& configs);

}  // namespace tamrows::client

KORV_EXTERN_CONFIG_TYPE(tamrows::client::FountainOfTimeTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::FountainOfTimeInvitationTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::GiftsTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::MerchantTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::PlaneTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::ResearchStationTutorial)
