#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/core/mail_message.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/timestamp.h"
#include "shared/economy/binary_search.h"
#include "shared/profile/scene_id.h"

namespace tamrows::configs {

// A building's new cell and rotation on the home grid.
struct ResetBuildingPosition {
    SceneId id = SceneId::None;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t r = 0;
    BOOST_DESCRIBE_CLASS(ResetBuildingPosition, (), (id, x, y, r), (), ())
};

// A node completion carried to a new node: when `from` is completed (or empty), `to` is marked
// completed.
struct ExpeditionMigration {
    std::shared_ptr<ExpeditionNode> from;
    std::shared_ptr<ExpeditionNode> to;
    BOOST_DESCRIBE_CLASS(ExpeditionMigration, (), (from, to), (), ())
};

// The mail that lists what the home migration awarded. The awards are given by the migration
// itself, so accepting the mail does nothing.
class MigrationCompleteMail : public MailMessage {
public:
    std::vector<ItemStack> awards;
    korv::Timestamp migrationTime;

    std::string type() const override { return "MigrationCompleteMail"; }
    void OnAccepted() override {}

    BOOST_DESCRIBE_CLASS(MigrationCompleteMail, (MailMessage), (awards, migrationTime), (), ())
};

// The one-time migration of players whose home was built on an older layout (one loaded).
class HomeSceneMigration : public GameItemSingleton<HomeSceneMigration> {
public:
    // Compensation every migrated player gets.
    std::vector<ItemStack> defaultRewards;
    std::vector<ResetBuildingPosition> buildingPositions;
    // The obstacles of the normal home that are cleared after the migration.
    std::vector<SceneId> clearObstacles;
    // The item id of the fox decor object, whose charges move to the map fox.
    std::int32_t foxDecorItemId = 0;
    std::vector<std::shared_ptr<ExpeditionData>> fullyCompleteExpeditions;
    std::vector<std::shared_ptr<ExpeditionData>> deleteExpeditions;
    std::vector<ExpeditionMigration> expeditionMigration;
    std::shared_ptr<HomeSceneData> oldHomeScene;
    std::shared_ptr<ExpansionObstacleData> oldExpansion;
    // The object the client focuses after the migration.
    SceneIdRef focusReference;
    std::int32_t clearScreenQueuePriority = 10;
    // Keyed by the number of cleared expansion blockers of the old home.
    std::vector<Dependency<ItemStack>> oldExpansionBlockersCompensation;

    // Migrates the current profile once per home version: nothing while the player is in the
    // new-player experience or when the profile's homeVersion is at least the normal home's
    // homeSceneVersion (or no normal home is loaded); otherwise raises homeVersion to that version
    // first, so a failing step is not repeated, and runs PerformHomeSceneMigration. Inside
    // requests (the new-player conversion, the login), on the profile's thread.
    void CheckPossibleMigration() const;
    // Moves the current player to the normal home's new layout, awards the compensation (source
    // Migration) and mails the list of it. `oldVersion` is not consulted by the steps.
    void PerformHomeSceneMigration(std::int32_t oldVersion) const;

    BOOST_DESCRIBE_CLASS(HomeSceneMigration, (GameItemSingleton<HomeSceneMigration>),
                         (defaultRewards, buildingPositions, clearObstacles, foxDecorItemId, fullyCompleteExpeditions,
                          deleteExpeditions, expeditionMigration, oldHomeScene, oldExpansion, focusReference, clearScreenQueuePriority,
                          oldExpansionBlockersCompensation),
                         (), ())
};

}  // namespace tamrows::configs

// The mail is stored in the mailbox by its public members.
KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::MigrationCompleteMail)

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpeditionMigration)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::HomeSceneMigration>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::HomeSceneMigration)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ResetBuildingPosition)
