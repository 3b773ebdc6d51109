// The one-time move of a player's home to the normal home's new layout.

#include "shared/configs/catalog/world/home_scene_migration.h"

#include <algorithm>
#include <span>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/home_migration_facts.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_collection.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::configs {

IPlayerMapMigrationFacts& IPlayerMapMigrationFacts::Of(IPlayerMapFacts& map) {
    // A cross-cast between two unrelated interfaces: it succeeds only when the object behind the
    // map implements both.
    auto* facts = dynamic_cast<IPlayerMapMigrationFacts*>(&map);
    if (!facts) throw korv::NotSupportedException("The player map does not provide the home migration's changes");
    return *facts;
}

IExpeditionMigrationFacts& IExpeditionMigrationFacts::Of(IExpeditionFacts& expeditions) {
    auto* facts = dynamic_cast<IExpeditionMigrationFacts*>(&expeditions);
    if (!facts) throw korv::NotSupportedException("The Expedition module does not provide the home migration's changes");
    return *facts;
}

void HomeSceneMigration::CheckPossibleMigration() const {
    const IScenesFacts* scenes = IScenesFacts::Current();
    // Leaves before homeVersion is touched, so the player still qualifies for the migration once
    // the new-player experience is over.
    if (scenes && scenes->IsNpeActive()) return;
    const std::shared_ptr<HomeSceneData> normal = HomeSceneData::NormalHomeScene();
    if (!normal) return;
    ProfileExtra& extra = ProfileExtra::Instance();
    if (extra.homeVersion >= normal->homeSceneVersion) return;
    const std::int32_t previous = extra.homeVersion;
    // Versions are jumped, not stepped through: a profile at 1 with a normal home at 3 runs one
    // migration and is stored as 3.
    extra.homeVersion = normal->homeSceneVersion;
    PerformHomeSceneMigration(previous);
}

namespace {

// Steps 3 to 6 on the player map: buildings moved, the fox's charges carried over, decor and
// unknown objects taken off the map, tileables compensated and cleared.
void MigratePlayerMap(const HomeSceneMigration& migration, IPlayerMapFacts& map, ItemStackCollection& compensation) {
    IPlayerMapMigrationFacts& changes = IPlayerMapMigrationFacts::Of(map);
    for (const ResetBuildingPosition& entry : migration.buildingPositions) {
        // Listed buildings the player does not have on the map are skipped.
        if (map.IsPlaced(entry.id)) changes.MoveObject(entry.id, entry.x, entry.y, entry.r);
    }

    // Ids are collected here and deleted after the loop, so the map is not changed while its
    // objects are being walked.
    std::vector<SceneId> remove;
    for (const auto& [id, object] : map.Objects()) {
        // Tested before the config lookup, so the fox decor leaves the map without being handed
        // back to the player like other decor.
        if (object.id == static_cast<korv::ItemId>(migration.foxDecorItemId)) {
            remove.push_back(id);
            // A missing extra record or a negative count gives 0 charges. With several such
            // objects the last one visited decides the value.
            changes.fox().charges = std::max(object.extra ? object.extra->charges : 0, 0);
            continue;
        }
        const auto config = GameData::Get<PlayerEntityData>(object.id, false);
        // An object whose config is not found is removed with nothing given in return.
        if (!config) {
            remove.push_back(id);
            continue;
        }
        // Entities of other kinds fail this cast and stay on the map.
        if (const auto decor = std::dynamic_pointer_cast<PlayerNonPersistentEntityData>(config)) {
            remove.push_back(id);
            // Decor with an extra record is returned through the map's own award call; decor
            // without one goes back as a plain inventory count of 1.
            if (object.extra) {
                map.AddObjectAward(*decor, -1);
            } else {
                Inventory::Instance().RawAdd(decor, 1);
            }
        }
    }
    for (const SceneId id : remove) map.DeleteObject(id);

    for (const auto& tileable : changes.Tileables()) {
        // The counts must be read before ClearTileables below, which removes the positions they
        // are taken from.
        if (tileable) compensation.Add(ItemStack::Special(tileable.get(), map.TileablePositionCount(*tileable)));
    }
    changes.ClearTileables();
}

// Step 7: the compensation for the expansions bought on the old home.
void AddExpansionCompensation(const HomeSceneMigration& migration, const IScenesFacts& scenes, ItemStackCollection& compensation) {
    if (!migration.oldHomeScene) return;
    const SceneProgress* old = scenes.GetSceneProgress(*migration.oldHomeScene);
    if (!old) return;
    const auto& blockers = migration.oldHomeScene->expansionBlockers;
    // Only blockers listed by the old home's config are counted, so 3 cleared out of 5 gives the
    // key 3, whatever else is marked cleared in that scene.
    const auto cleared = static_cast<std::int32_t>(
        std::count_if(blockers.begin(), blockers.end(), [&](const HomeExpansionBlocker& blocker) { return old->cleared[blocker.id]; }));
    const std::span<const Dependency<ItemStack>> table(migration.oldExpansionBlockersCompensation);
    const std::int32_t index = BinarySearch::FindIndex(table, cleared);
    // A negative index means no table entry applies to this count, so nothing is added.
    if (index < 0) return;
    const ItemStack& stack = table[static_cast<std::size_t>(index)].value;
    if (stack.type != StackType::Nothing) compensation.Add(stack);
}

// Steps 9 to 11 on the expedition module.
void MigrateExpeditions(const HomeSceneMigration& migration, IExpeditionFacts& expeditions, korv::Timestamp now) {
    IExpeditionMigrationFacts& changes = IExpeditionMigrationFacts::Of(expeditions);
    for (const ExpeditionMigration& entry : migration.expeditionMigration) {
        // Progress is stored per expedition, so a target node without an owner has no record to be
        // marked in.
        if (!entry.to || !entry.to->owner()) continue;
        if (!expeditions.IsNodeCompleted(entry.from.get())) continue;
        const ExpeditionData& owner = *entry.to->owner();
        ExpeditionProgress* progress = expeditions.GetExpeditionProgress(owner);
        // A record may be added only when none exists, hence the lookup first. Two entries that
        // lead to the same expedition share one record: the second finds what the first created.
        if (!progress) progress = &changes.AddExpeditionProgress(owner);
        progress->completed.Set(entry.to->fileId, true);
    }
    // Runs after the node completions are carried over, because this removes the running records
    // the loop above may still need to read. Deletion comes last, so an expedition in both lists
    // ends up without a completion entry.
    for (const auto& expedition : migration.fullyCompleteExpeditions) {
        if (expedition) changes.SetExpeditionCompleted(*expedition, now);
    }
    for (const auto& expedition : migration.deleteExpeditions) {
        if (expedition) changes.DeleteExpedition(*expedition);
    }
}

}  // namespace

// The order of steps matters: the normal home becomes the current scene first, then the map, scene
// and expedition steps run, and the awards are paid once all compensation has been gathered. Each
// module that is absent only skips its own steps. An exception from any step before the award
// leaves the compensation unpaid by this call.
void HomeSceneMigration::PerformHomeSceneMigration(std::int32_t) const {
    korv::Profile* profile = korv::Profile::current();
    const korv::Timestamp now = profile ? profile->time() : korv::Timestamp();
    const std::shared_ptr<HomeSceneData> normal = HomeSceneData::NormalHomeScene();
    // Without a scenes module that provides the facts the profile has no scene progress: the
    // scene steps have nothing to change.
    IScenesFacts* scenes = IScenesFacts::CurrentForUpdate();
    if (scenes && normal) {
        scenes->SetCurrentScene(normal);
        scenes->InitScene(*normal);
    }

    // Collects the default rewards, the tileables and the expansion compensation, so that they are
    // paid in a single transaction.
    ItemStackCollection compensation;
    compensation.Add(defaultRewards);

    if (IPlayerMapFacts* map = IPlayerMapFacts::Current(false)) MigratePlayerMap(*this, *map, compensation);

    if (scenes) {
        AddExpansionCompensation(*this, *scenes, compensation);
        if (SceneProgress* home = normal ? scenes->GetSceneProgressForUpdate(*normal) : nullptr) {
            // The cleared marks are replaced, not merged: after this the home's cleared obstacles
            // are those in clearObstacles, regardless of earlier progress there.
            home->cleared.Clear(0);
            for (const SceneId id : clearObstacles) home->cleared.Set(id, true);
        }
    }

    if (IExpeditionFacts* expeditions = IExpeditionFacts::Current(false)) MigrateExpeditions(*this, *expeditions, now);

    // One list serves both the transaction and the mail, so the mail shows exactly what was passed
    // to the award.
    const std::vector<ItemStack> awards = compensation.ToVector();
    TransactionInfo(&TransactionSource::Migration).Award(awards);

    auto mail = std::make_shared<MigrationCompleteMail>();
    mail->awards = awards;
    mail->migrationTime = now;
    // The awards were given above; a profile without a mailbox only misses the list of them.
    if (IMailboxFacts* mailbox = IMailboxFacts::Current()) {
        mailbox->AddToMailboxGeneratedMessage(std::move(mail), korv::ObjectId::GenerateNewId().ToString());
    }
}

}  // namespace tamrows::configs
