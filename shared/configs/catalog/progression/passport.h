#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/core/duration.h"

namespace tamrows::configs {

class ExpeditionNode;
class SceneData;

// A purchase whose pre-processing and completion are forwarded to a config sold through it (an
// ICustomPurchasable item or component, such as a passport).
class CustomUnlockPurchaseData : public PurchaseData {
public:
    std::shared_ptr<korv::GameItemOrComponent> purchasable;
    BOOST_DESCRIBE_CLASS(CustomUnlockPurchaseData, (PurchaseData), (purchasable), (), ())
};

// The rewards of a passport exercise for one purchase group.
struct PassportReward {
    std::vector<ItemStack> rewards;
    // Paid in addition when the passport was bought within its bonus time.
    std::vector<ItemStack> bonusRewards;
    BOOST_DESCRIBE_CLASS(PassportReward, (), (rewards, bonusRewards), (), ())
};

// The base of the passport's exercises; each pays its reward once.
class PassportExercise : public GameItemComponent {
public:
    // Shown as a chapter heading.
    bool isChapter = false;
    // Indexed by purchase group.
    std::vector<PassportReward> passportRewards;
    AssetReference<Sprite> background;
    std::shared_ptr<Icon> icon;

    BOOST_DESCRIBE_CLASS(PassportExercise, (GameItemComponent), (isChapter, passportRewards, background, icon), (), ())
};

// Completed by opening the passport.
class FirstOpenExercise : public PassportExercise {
public:
    BOOST_DESCRIBE_CLASS(FirstOpenExercise, (PassportExercise), (), (), ())
};

// Completed at a player level.
class LevelPassportExercise : public PassportExercise {
public:
    std::int32_t level = 0;
    BOOST_DESCRIBE_CLASS(LevelPassportExercise, (PassportExercise), (level), (), ())
};

// Completed with an expedition node; scene is the location shown.
class ExpeditionCompleteExercise : public PassportExercise {
public:
    std::shared_ptr<ExpeditionNode> node;
    std::shared_ptr<SceneData> scene;
    BOOST_DESCRIBE_CLASS(ExpeditionCompleteExercise, (PassportExercise), (node, scene), (), ())
};

// A bought progression booklet of exercises (elements, in display order).
class PassportData : public GameItemContainer<PassportExercise> {
public:
    // The purchase of one purchase group and its advertised extra value.
    struct PassportPurchaseInfo {
        std::shared_ptr<CustomUnlockPurchaseData> purchase;
        std::int32_t profit = 0;
        BOOST_DESCRIBE_CLASS(PassportPurchaseInfo, (), (purchase, profit), (), ())
    };

    std::shared_ptr<Icon> inactiveIcon;
    // Both must hold before the passport can start.
    NewPlayerExperienceProgression npePrerequisite = NewPlayerExperienceProgression::None;
    std::shared_ptr<ExpeditionNode> prerequisite;
    // A purchase within this time after the start unlocks the bonus rewards.
    korv::Duration bonusDuration = korv::Duration::Days(7);
    // After its completion the passport is withdrawn.
    std::shared_ptr<ExpeditionNode> deactivateNode;
    // When not zero, an unbought passport is withdrawn this long after its start.
    korv::Duration duration;
    AssetReference<Sprite> banner;
    // Indexed by the player's purchase group.
    std::vector<PassportPurchaseInfo> purchasesInfo;
    // The purchase group used before the player has a progress record.
    std::int32_t purchaseGroupFallback = 0;
    // The passport's screen.
    AssetReferenceScene skin;

    BOOST_DESCRIBE_CLASS(PassportData, (GameItemContainer<PassportExercise>),
                         (inactiveIcon, npePrerequisite, prerequisite, bonusDuration, deactivateNode, duration, banner,
                          purchasesInfo, purchaseGroupFallback, skin),
                         (), ())
};

}  // namespace tamrows::configs
