#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/events/event_battle_pass.h"
#include "shared/configs/live/events/event_purchase.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/framework/configloader/config_type.h"

namespace tamrows::configs {

// The A/B test kinds that carry their replacement data themselves (the offer kinds are in
// ab_test_offer_kinds.h). Tests without fields only record their group, or switch a feature.

class ABTestBiggerEItemDrop : public ABTest {
public:
    ABTestDescriptor GetDescriptor() const override;
    BOOST_DESCRIBE_CLASS(ABTestBiggerEItemDrop, (ABTest), (), (), ())
};

// The come-back-tomorrow bonus can be activated only with it.
class ABTestComeBackTomorrowActive : public ABTest {
public:
    ABTestDescriptor GetDescriptor() const override;
    BOOST_DESCRIBE_CLASS(ABTestComeBackTomorrowActive, (ABTest), (), (), ())
};

// Token awards of an extra-token scoring system give fallbackReward instead, when it is set.
class ABTestDisableBonusRewardLine : public ABTest {
public:
    ItemStack fallbackReward;

    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestDisableBonusRewardLine, (ABTest), (fallbackReward), (), ())
};

// No parallel time-pressing event may start.
class ABTestDisableParallel : public ABTest {
public:
    ABTestDescriptor GetDescriptor() const override;
    BOOST_DESCRIBE_CLASS(ABTestDisableParallel, (ABTest), (), (), ())
};

// Replaces the steps of need-resources nodes of one expedition (its target).
class ABTestENodeNeedResourcesContent : public ABTest {
public:
    class NeedResourcesUpdate {
    public:
        std::shared_ptr<ENodeNeedResources> node;
        std::vector<ENodeResourceStep> steps;

        BOOST_DESCRIBE_CLASS(NeedResourcesUpdate, (), (node, steps), (), ())
    };

    std::shared_ptr<ExpeditionData> expedition;
    std::vector<NeedResourcesUpdate> nodesUpdate;

    const korv::GameItemOrComponent* targetObject() const override { return expedition.get(); }
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestENodeNeedResourcesContent, (ABTest), (expedition, nodesUpdate), (), ())
};

// A flat energy cash-back factor for listed scene objects.
class ABTestEnergyCashback : public ABTest {
public:
    float energyCashback = 0.0f;
    std::vector<SceneIdRef> entities;

    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestEnergyCashback, (ABTest), (energyCashback, entities), (), ())
};

// Swaps start-ups inside the time-pressing chains of the listed chain names.
class ABTestEventChainStartup : public ABTest {
public:
    class Substitution {
    public:
        std::shared_ptr<ChainGameEventStartup> original;
        std::shared_ptr<ChainGameEventStartup> replacement;

        BOOST_DESCRIBE_CLASS(Substitution, (), (original, replacement), (), ())
    };

    std::vector<std::string> chainName;
    std::vector<Substitution> substitutions;

    ABTestDescriptor GetDescriptor() const override;

    // Replaces, in place, each item whose start-up is the original of a substitution (the first
    // that matches) by a copy of the item with the replacement start-up.
    void Apply(std::vector<TimepressingEventChain::ChainItem>& target) const;
    // The player's chain items after every test of this kind that applies to the player with a
    // group of 1 or more and lists the chain name, in test order, each seeing the result of the
    // earlier ones; `original` unchanged when none applies.
    static std::vector<TimepressingEventChain::ChainItem> DoReplacementIfNeeded(
        const std::string& chainName, std::vector<TimepressingEventChain::ChainItem> original);

    BOOST_DESCRIBE_CLASS(ABTestEventChainStartup, (ABTest), (chainName, substitutions), (), ())
};

// The battle pass of one event (its target) uses these steps and this purchase.
class ABTestGameEventBattlePass : public ABTest {
public:
    std::shared_ptr<GameEventData> gameEvent;
    std::vector<GameEventBattlePassStep> steps;
    std::shared_ptr<GameEventPurchaseData> purchase;

    const korv::GameItemOrComponent* targetObject() const override { return gameEvent.get(); }
    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestGameEventBattlePass, (ABTest), (gameEvent, steps, purchase), (), ())
};

class ABTestIncreasingSegmentation : public ABTest {
public:
    ABTestDescriptor GetDescriptor() const override;
    BOOST_DESCRIBE_CLASS(ABTestIncreasingSegmentation, (ABTest), (), (), ())
};

class ABTestInterstitial : public ABTest {
public:
    ABTestDescriptor GetDescriptor() const override;
    BOOST_DESCRIBE_CLASS(ABTestInterstitial, (ABTest), (), (), ())
};

class ABTestMountainOfGifts : public ABTest {
public:
    ABTestDescriptor GetDescriptor() const override;
    BOOST_DESCRIBE_CLASS(ABTestMountainOfGifts, (ABTest), (), (), ())
};

// A new account's initial set-up uses npe (when set) instead of the default experience.
class ABTestNewPlayerExperience : public ABTest {
public:
    std::shared_ptr<NewPlayerExperienceConfig> npe;

    ABTestDescriptor GetDescriptor() const override;

    BOOST_DESCRIBE_CLASS(ABTestNewPlayerExperience, (ABTest), (npe), (), ())
};

// The new-player experience test under which the client changes the avatar and excavation jobs.
class ABTestNewPlayerExperienceNHLE : public ABTestNewPlayerExperience {
public:
    // A new-player experience is running for the current player and a test of this kind applies
    // to the player (group 1 or more).
    static bool IsActiveNpe();

    BOOST_DESCRIBE_CLASS(ABTestNewPlayerExperienceNHLE, (ABTestNewPlayerExperience), (), (), ())
};

// The client enables the rooms of a scene and their cloud drawing only with it.
class ABTestRoomClouds : public ABTest {
public:
    ABTestDescriptor GetDescriptor() const override;
    BOOST_DESCRIBE_CLASS(ABTestRoomClouds, (ABTest), (), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestBiggerEItemDrop)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestComeBackTomorrowActive)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestDisableBonusRewardLine)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestDisableParallel)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestENodeNeedResourcesContent)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestENodeNeedResourcesContent::NeedResourcesUpdate)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestEnergyCashback)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestEventChainStartup)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestEventChainStartup::Substitution)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestGameEventBattlePass)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestIncreasingSegmentation)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestInterstitial)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestMountainOfGifts)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestNewPlayerExperience)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestNewPlayerExperienceNHLE)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestRoomClouds)
