/*
 * Keeps one progress record per scene and decides which scene the character is on. Lookups go
 * through FindProgress, which answers null for a scene without a record, while RequireProgress
 * throws instead. Records are made by InitScene, usually on the way through ChangeScene, and by
 * StartNpe; a record may hold the grant that opened its scene, whose token later decides whether
 * the scene can be entered or kept. Validate ties these together after a load: it settles the
 * new-player experience first, then drops stale records, and only then picks and refreshes the
 * current scene, since each step depends on the result of the one before.
 */
#include "shared/modules/home/scenes.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/offer_facts.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::modules {

using configs::CloudCursor;
using configs::HomeSceneData;
using configs::ISceneAccessToken;
using configs::SceneData;
using configs::SceneProgress;

namespace {

// The shared pointer of a loaded config, which the collection keys by.
std::shared_ptr<SceneData> Shared(const SceneData& sceneData) {
    // shared_from_this needs the config to be owned by a shared pointer already; a scene built on
    // the stack would throw here. The const is cast away only because the collection's key type is
    // not const.
    return std::static_pointer_cast<SceneData>(std::const_pointer_cast<korv::GameItemBase>(sceneData.shared_from_this()));
}

bool SameScene(const SceneData* a, const SceneData* b) { return configs::GameItem::Equals(a, b); }

// Whether the discount's offer exists and is Active in the player's Offers module.
bool DiscountOfferActive(const configs::ActiveObstacleDiscount& discount) {
    // The Offers module is checked before its facts are asked for. A discount without an owner, or
    // a profile without that module, counts as inactive.
    if (!discount.owner || !korv::ModuleBase::ModuleExists("Offers")) return false;
    const configs::IOfferFacts* offers = configs::IOfferFacts::Current(true);
    return offers && offers->GetState(*discount.owner) == configs::OfferState::Active;
}

}  // namespace

configs::EnergyType Scenes::currentSceneEnergyType() const { return scene ? scene->energyType : configs::EnergyType::Normal; }

void Scenes::EnsureSceneAccess(const SceneData* sceneData) const {
    // A null scene in a request fails here too, so callers may use their scene pointer afterwards.
    if (!sceneData || !SameScene(sceneData, scene.get())) korv::RequestBase<void>::Fail("Character is not on this scene");
}

CloudCursor Scenes::avatarPosition() const {
    const configs::CloudGrid& grid = scene ? scene->clouds() : configs::CloudGrid::Empty();
    const SceneProgress* progress = FindProgress(scene.get());
    // A stored cell of 0 gives the grid's default spawn, a stored cell of 1 or more is looked up
    // in the grid. With no current scene the empty grid answers.
    if (!progress || static_cast<std::int32_t>(progress->avatarPos) < 1) return grid.avatarDefaultSpawn();
    return grid[static_cast<std::int32_t>(progress->avatarPos)];
}

// The collection keeps ownership: the pointer is good only until the scene's entry is removed or
// replaced. An entry holding a null record also answers null.
SceneProgress* Scenes::FindProgress(const SceneData* sceneData) const {
    if (!sceneData) return nullptr;
    std::shared_ptr<SceneProgress> progress;
    return scenes.TryGetValue(Shared(*sceneData), progress) ? progress.get() : nullptr;
}

SceneProgress& Scenes::RequireProgress(const SceneData* sceneData) const {
    SceneProgress* progress = FindProgress(sceneData);
    if (!progress) throw korv::NullReferenceException("The player has no progress of the scene");
    return *progress;
}

bool Scenes::Availible(const configs::SceneIdRef& ref) const {
    const SceneProgress* progress = FindProgress(ref.scene.get());
    return progress && !progress->cleared[ref.id];
}

std::shared_ptr<configs::ExpeditionData> Scenes::GetCurrentSceneExpedition() const {
    const SceneProgress* progress = FindProgress(scene.get());
    // Only access granted by an expedition node leads to an expedition; a home scene or another
    // kind of grant gives null.
    const auto* node = progress ? dynamic_cast<const configs::ENodeSceneAccess*>(progress->access.get()) : nullptr;
    configs::ExpeditionData* expedition = node ? node->owner() : nullptr;
    if (!expedition) return nullptr;
    return std::static_pointer_cast<configs::ExpeditionData>(
        std::const_pointer_cast<korv::GameItemBase>(expedition->shared_from_this()));
}

bool Scenes::CanAccessScene(const SceneData& sceneData, ISceneAccessToken*& accessToken) const {
    // Cleared first so that a refusal never leaves an old token with the caller. A home scene
    // answers true with a null token, so callers must judge by the result and not by the token.
    accessToken = nullptr;
    if (dynamic_cast<const HomeSceneData*>(&sceneData)) {
        return SameScene(&sceneData, HomeSceneData::GetActiveHomeScene().get());
    }
    const SceneProgress* progress = FindProgress(&sceneData);
    ISceneAccessToken* token = progress ? progress->accessToken() : nullptr;
    if (!token || !token->CanAccessScene()) return false;
    accessToken = token;
    return true;
}

void Scenes::InitScene(const std::shared_ptr<SceneData>& sceneData, std::shared_ptr<configs::GameItemComponent> grant) {
    // An existing record is left as it is and the new grant is discarded.
    if (!sceneData || FindProgress(sceneData.get())) return;
    auto progress = std::make_shared<SceneProgress>();
    // Stored before the token and Init run, so a lookup of this scene made from inside them
    // already finds the record.
    scenes.Set(sceneData, progress);
    progress->access = std::move(grant);
    if (const ISceneAccessToken* token = progress->accessToken()) token->InitScene(*progress);
    progress->Init();
}

SceneProgress& Scenes::ChangeScene(const std::shared_ptr<SceneData>& sceneData, std::shared_ptr<configs::GameItemComponent> grant) {
    if (!sceneData) throw korv::NullReferenceException("No scene to change to");
    // On a return visit the grant is not used; the record keeps the access it was created with.
    if (FindProgress(sceneData.get())) {
        ValidateActiveScene(sceneData);
    } else {
        InitScene(sceneData, std::move(grant));
    }
    scene = sceneData;
    return RequireProgress(sceneData.get());
}

void Scenes::ValidateActiveScene(const std::shared_ptr<SceneData>& sceneData) {
    SceneProgress* progress = FindProgress(sceneData.get());
    if (progress) {
        const configs::CloudGrid& grid = progress->clouds();
        // An equal hash means the cells match those the record was built for, so initial cells are
        // only added and unlocked ones stay. Otherwise Init runs on the record again.
        if (sceneData->cloudsHash == progress->groupHash) {
            for (const CloudId cell : grid.initialGroups) progress->groups.Set(cell, true);
        } else {
            progress->Init();
        }
        // A changed grid can leave the avatar on a cell that is no longer playable; it then goes
        // back to the spawn cell.
        if (!grid[static_cast<std::int32_t>(progress->avatarPos)].data().playable()) progress->avatarPos = grid.avatarSpawn;
        // The token's InitScene runs on every validation as well as at creation, so it has to cope
        // with a record that is already set up.
        if (const ISceneAccessToken* token = progress->accessToken()) token->InitScene(*progress);
    }
    // Outside the block above, so an expired discount goes even when the scene has no record.
    if (obstacleDiscount && !DiscountOfferActive(*obstacleDiscount)) obstacleDiscount = nullptr;
}

void Scenes::StartNpe() {
    if (npeActive) return;
    // A configuration without new-player experience settings has no experience to start.
    const configs::NewPlayerExperienceGlobalConfig* global = configs::NewPlayerExperienceGlobalConfig::Instance();
    if (!global) return;
    // The setup comes before the home scene is read because it can change, through the facts
    // interface, which experience is active and so which home applies.
    global->PerformInitialSetup(*this);
    const std::shared_ptr<HomeSceneData> home = HomeSceneData::GetActiveHomeScene();
    if (!home) throw korv::NullReferenceException("The new-player experience has no home scene");
    auto progress = std::make_shared<SceneProgress>();
    scenes.Set(home, progress);
    progress->Init();
}

std::shared_ptr<SceneProgress> Scenes::ResetSceneProgress(const SceneData& sceneData) {
    const std::shared_ptr<SceneData> key = Shared(sceneData);
    std::shared_ptr<SceneProgress> removed;
    if (scenes.TryGetValue(key, removed)) scenes.Remove(key);
    if (SameScene(&sceneData, scene.get())) scene = HomeSceneData::GetActiveHomeScene();
    // The answer shares ownership of the record, so the caller can still read it after its
    // removal.
    return removed;
}

void Scenes::MoveAvatar(const SceneData* sceneData, CloudId position) {
    if (SceneProgress* progress = FindProgress(sceneData)) progress->MoveAvatar(position);
}

void Scenes::Validate() {
    korv::Module<Scenes>::Validate();

    const configs::NewPlayerExperienceGlobalConfig* global = configs::NewPlayerExperienceGlobalConfig::Instance();
    // An experience ends when its config is gone, or when it is finite and its requirement is met.
    // An infinite one goes on regardless of the requirement.
    if (npeActive && global && (!currentNpe || (!currentNpe->infinite && global->requirement().met()))) {
        global->PerformUserConversion(*this);
    }

    const std::shared_ptr<HomeSceneData> normal = HomeSceneData::NormalHomeScene();
    // Removal waits until the loop is over, because erasing entries while iterating could
    // invalidate the iterator.
    std::vector<std::shared_ptr<SceneData>> stale;
    for (const auto& [sceneData, progress] : scenes) {
        bool keep = true;
        if (dynamic_cast<const HomeSceneData*>(sceneData.get())) {
            // A home other than the normal one goes only when no experience is active and the
            // profile has reached the normal home's version. With a normal version of 4, a profile
            // at 3 keeps its old home and a profile at 4 loses it.
            keep = !normal || SameScene(sceneData.get(), normal.get()) || npeActive ||
                   ProfileExtra::InstanceReadonly().homeVersion != normal->homeSceneVersion;
        } else if (const ISceneAccessToken* token = progress ? progress->accessToken() : nullptr) {
            // The token must still want the scene and still point at it. A scene without a token
            // never gets here and is kept.
            keep = token->ShouldKeepScene() && SameScene(token->scene().get(), sceneData.get());
        }
        if (keep) {
            if (progress) progress->Validate();
        } else {
            stale.push_back(sceneData);
        }
    }
    for (const auto& sceneData : stale) {
        scenes.Remove(sceneData);
        korv::Logger::Current().Log("Removing scene " + sceneData->itemIdAsString() + " from profile");
    }

    const std::shared_ptr<HomeSceneData> active = HomeSceneData::GetActiveHomeScene();
    bool moveHome = false;
    // With no current scene the cast gives null and the other branch runs, where the missing token
    // sends the character home. The same happens when the current scene was just removed as stale.
    if (dynamic_cast<const HomeSceneData*>(scene.get())) {
        moveHome = !SameScene(scene.get(), active.get());
    } else {
        const SceneProgress* progress = FindProgress(scene.get());
        const ISceneAccessToken* token = progress ? progress->accessToken() : nullptr;
        moveHome = !token || !SameScene(token->scene().get(), scene.get());
    }
    // Without an active home scene the character stays where it is.
    if (moveHome && active) ChangeScene(active, nullptr);
    if (scene) ValidateActiveScene(scene);
}

std::vector<SceneProgress*> Scenes::SceneProgresses() {
    std::vector<SceneProgress*> records;
    for (const auto& entry : scenes) {
        // Entries without a record are left out, so callers need no null check; the pointers
        // remain owned by the collection.
        if (entry.second) records.push_back(entry.second.get());
    }
    return records;
}

// Used by the config rules, which have no grant to pass, so the record starts without access.
void Scenes::InitScene(const SceneData& sceneData) { InitScene(Shared(sceneData), nullptr); }

korv::ItemId Scenes::CurrentSceneId() const { return scene ? scene->itemId : korv::ItemId::None; }

}  // namespace tamrows::modules
