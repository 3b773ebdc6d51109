#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/text/lkey_field.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/world_fields.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "client/world/entity/entity_handlers.h"
#include "shared/framework/core/event.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::client {

// Hides an object from the players of an active A/B test outside one group: for them it keeps
// the entity unspawned; players of the group, and players for whom the test is not active, see
// it as the other behaviours decide. Main thread.
class ABTestEntityBehaviour : public EntityBehaviour, public IEntitySpawnHandler, public IShouldHandle<IEntitySpawnHandler> {
public:
    // Authored: the test and the group that sees the object.
    ConfigRef<configs::ABTest> test;
    std::int32_t group = 0;

    ABTestEntityBehaviour() = default;
    ABTestEntityBehaviour(const ABTestEntityBehaviour& other)
        : EntityBehaviour(other), IEntitySpawnHandler(other), IShouldHandle<IEntitySpawnHandler>(other), test(other.test), group(other.group) {}

    std::int32_t behaviourPriority() const override { return 10; }
    bool shouldSpawn() const override { return false; }
    bool unspawnedStatePossible() const override { return true; }
    // The test is active for the player and the player's group differs from `group`.
    bool ShouldHandle() const override;
    // "АБ тест не существует" without a test; "АБ тест давно завершен" 30 days after the end of
    // its grouping; none otherwise.
    std::optional<std::string> Validate() const override;

    BOOST_DESCRIBE_CLASS(ABTestEntityBehaviour, (EntityBehaviour), (test, group), (), ())
};

// Marks an object as blocked until an expedition node is completed, with a message on tap; once
// the node is completed the behaviour removes itself (the entity stays). Main thread.
class SimpleBlockBehaviour : public EntityBehaviour, public IEntityTapHandler {
public:
    // Authored: the node and the message of a tap.
    ConfigRef<configs::ExpeditionNode> block;
    korv::localization::Lkey<> message;

    SimpleBlockBehaviour() = default;
    SimpleBlockBehaviour(const SimpleBlockBehaviour& other)
        : EntityBehaviour(other), IEntityTapHandler(other), block(other.block), message(other.message) {}

    // A record for the object with `block` as its prerequisite.
    std::shared_ptr<configs::SceneObjectData> GetSceneData() const;
    std::optional<std::string> Validate() const override;
    // The message (when set), then the entity tap.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // Listens to the expeditions; on every change a completed node destroys this behaviour.
    void OnAttach(GameScene& scene) override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(SimpleBlockBehaviour, (EntityBehaviour), (block, message), (), ())

private:
    void CheckBlock();
    korv::Subscription changes_;
};

// The map merchant of a merchant node: a tap opens the merchant screen once the node runs, and
// thanks the player once it is completed. Main thread.
class MerchantBehaviour : public EntityBehaviourWithAttachedNode<configs::ENodeMerchant>, public IEntityTapHandler {
public:
    static inline korv::localization::Lkey<> TapText = "Thank you, please come again!";

    MerchantBehaviour() = default;
    MerchantBehaviour(const MerchantBehaviour& other) : EntityBehaviourWithAttachedNode(other), IEntityTapHandler(other) {}

    // The node's client logic exists and has started.
    bool IsStarted() const;
    void ExportNodeSettings(configs::ENodeMerchant&) override {}
    // The entity tap; then the merchant screen while started, else TapText once completed.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }

    BOOST_DESCRIBE_CLASS(MerchantBehaviour, (EntityBehaviourWithAttachedNode), (), (), ())
};

}  // namespace tamrows::client
