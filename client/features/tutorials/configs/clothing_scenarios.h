#pragma once

#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/lkey_story.h"

namespace korv {
class ConfigTypes;
}

namespace tamrows::client {

// The atelier's craft tour: the forced tap on the atelier, the welcome text, the given clothing
// selected in the craft list and sewn, the message box confirmed, and the new piece tried on in the
// avatar editor.
class ClothesCraftTutorial : public TutorialScenario {
public:
    static inline korv::localization::Lkey<> Text1 = "Добро пожаловать в Ателье!";
    static inline korv::localization::Lkey<> Text2 = "Давай попробуем сшить что-то по эскизу";
    static inline korv::localization::Lkey<> Text3 = "Нитки и ткани для шитья приносят заказы и задания";
    static inline korv::localization::Lkey<> Text4 = "Давай попробуем сшить этот предмет одежды";
    static inline korv::localization::Lkey<> Text5 = "Замечательно получилось, у тебя талант! Давай примерим";
    // A story text: "[name]" is the player's nick.
    static inline const std::shared_ptr<LkeyStory> Text7 = std::make_shared<LkeyStory>("[name], тебе идёт!");
    static korv::localization::StaticKeyClass KeyClass();

    // The atelier building on the home map.
    configs::SceneIdRef atelier;
    // The clothing whose sketch the player sews.
    std::shared_ptr<configs::ClothingData> clothingToCraft;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(ClothesCraftTutorial, (TutorialScenario), (atelier, clothingToCraft), (), ())
};

// The atelier's shop tour: the sketch shop with its refresh timer, then, while the craft screen
// shows its sets group, the sets screen with its reward and timer. Starts only while the clothing
// shop has an active set.
class ClothesShopTutorial : public TutorialScenario {
public:
    static inline korv::localization::Lkey<> Text1 = "Давай покажу магазин эскизов";
    static inline korv::localization::Lkey<> Text2 = "Здесь много эскизов, присмотри себе чего-то";
    static inline korv::localization::Lkey<> Text3 = "Ассортимент регулярно обновляется, не забудь купить интересный эскиз!";
    static inline korv::localization::Lkey<> Text4 = "Рассказывает про награду";
    static inline korv::localization::Lkey<> Text5 = "Покупай Эскизы в магазине, чтобы сшить полный комплект!";
    static inline korv::localization::Lkey<> Text6 = "Про награды";
    static inline korv::localization::Lkey<> Text7 = "Про таймер";
    static korv::localization::StaticKeyClass KeyClass();

    // The atelier building on the home map.
    configs::SceneIdRef atelier;

    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override {
        return FiledTutorial(std::move(node));
    }

    BOOST_DESCRIBE_CLASS(ClothesShopTutorial, (TutorialScenario), (atelier), (), ())
};

// Files the two classes as config types (called by RegisterTutorialConfigTypes).
void RegisterClothingScenarioTypes(korv::ConfigTypes& configs);

}  // namespace tamrows::client

KORV_EXTERN_CONFIG_TYPE(tamrows::client::ClothesCraftTutorial)
KORV_EXTERN_CONFIG_TYPE(tamrows::client::ClothesShopTutorial)
