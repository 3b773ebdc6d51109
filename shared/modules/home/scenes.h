#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/catalog/world/cloud_grid.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/expeditions/scene_object_token.h"
#include "shared/configs/live/offers/obstacle_discount_facts.h"
#include "shared/configs/live/offers/popup_noise.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/profile/current_scene_facts.h"
#include "shared/economy/inventory.h"
#include "shared/profile/object_with_group.h"

namespace tamrows::configs {
class ExpeditionData;
class ISceneAccessToken;
}  // namespace tamrows::configs

namespace tamrows::modules {

// The player's progress per scene, keyed by the scene config (stored under its item id text). A
// stored entry whose scene config no longer exists is dropped at load instead of failing it.
class ScenesCollection : public configs::ItemCollection<configs::SceneData, std::shared_ptr<configs::SceneProgress>> {
public:
    ScenesCollection() : ItemCollection(true) {}
};

// The player's world state: the progress of every scene the player has entered, the scene the
// character is in, the obstacle discount an offer grants and the new-player experience. The rules
// of the home world and of the expeditions read it through the config facts it implements
// (IScenesFacts, IObstacleDiscountFacts) and the statistics through ICurrentSceneFacts. A profile
// module: changed only inside its requests, its validation and the login rule, on the profile's
// thread.
class Scenes : public korv::Module<Scenes>,
               public configs::IScenesFacts,
               public configs::IObstacleDiscountFacts,
               public ICurrentSceneFacts {
public:
    // Progress of every scene the player has entered.
    ScenesCollection scenes;
    // The scene the character is in now; a stored scene that no longer exists loads as none.
    std::shared_ptr<configs::SceneData> scene;
    // The energy discount on obstacles that an active offer grants; none without one.
    std::shared_ptr<configs::ActiveObstacleDiscount> obstacleDiscount;
    // The player is in a new-player experience.
    bool npeActive = false;
    // The new-player experience in effect; loads as none when its config no longer exists.
    std::shared_ptr<configs::NewPlayerExperienceConfig> currentNpe;

    // The response of the mass clears: the awards per object cleared, beside the request's whole
    // reward list.
    class RewardsPerObjectResponse : public Inventory::RewardsResponse {
    public:
        configs::EntityRewards entityRewards;
        BOOST_DESCRIBE_CLASS(RewardsPerObjectResponse, (Inventory::RewardsResponse), (entityRewards), (), ())
    };
    // The answer of RespawnHomeSceneObjects: the objects that came back or went away.
    class RespawnHomeSceneObjectsResponse : public korv::Response {
    public:
        std::vector<SceneId> respawned;
        BOOST_DESCRIBE_CLASS(RespawnHomeSceneObjectsResponse, (korv::Response), (respawned), (), ())
    };

    // Queries ------------------------------------------------------------------------------------
    // The current scene's energy type; Normal without a current scene.
    configs::EnergyType currentSceneEnergyType() const;
    // Fails with "Character is not on this scene" unless `sceneData` is the current scene.
    void EnsureSceneAccess(const configs::SceneData* sceneData) const;
    // The avatar's cell of the current scene: the stored cell, or the grid's spawn cell when it is
    // below 1 or the scene has no progress. Valid while the scene config lives.
    configs::CloudCursor avatarPosition() const;
    // The progress of the scene, or null.
    configs::SceneProgress* FindProgress(const configs::SceneData* sceneData) const;
    // The progress of the scene; NullReferenceException (a null reference on the peer) when the
    // player has none.
    configs::SceneProgress& RequireProgress(const configs::SceneData* sceneData) const;
    // True when the referenced scene has progress and the object is not cleared there.
    bool Availible(const configs::SceneIdRef& ref) const;
    // The expedition whose scene-access node opened the current scene; null otherwise.
    std::shared_ptr<configs::ExpeditionData> GetCurrentSceneExpedition() const;
    // A home scene is accessible only when it is the active home scene (no token); another scene
    // when its progress holds a token that allows it now, which is then given out.
    bool CanAccessScene(const configs::SceneData& sceneData, configs::ISceneAccessToken*& accessToken) const;

    // Changes -------------------------------------------------------------------------------------
    // Creates the scene's progress when it has none: the grant (may be null) becomes its access,
    // the grant's token prepares it, then the record's Init runs.
    void InitScene(const std::shared_ptr<configs::SceneData>& sceneData, std::shared_ptr<configs::GameItemComponent> grant);
    // Validates a scene that already has progress, or creates it; then the scene becomes the
    // current scene. Answers its progress.
    configs::SceneProgress& ChangeScene(const std::shared_ptr<configs::SceneData>& sceneData,
                                        std::shared_ptr<configs::GameItemComponent> grant);
    // Brings the scene's progress up to date with its config (cloud hash, initial cells, avatar
    // cell, token) and drops a discount whose offer is no longer active.
    void ValidateActiveScene(const std::shared_ptr<configs::SceneData>& sceneData);
    // Starts the new-player experience once: the setup of the experience config, then a fresh
    // progress of the (new) active home scene. Nothing without loaded experience settings.
    void StartNpe();
    // Removes the scene's progress and answers it (null when none); the current scene moves to
    // the active home scene when it was that scene.
    std::shared_ptr<configs::SceneProgress> ResetSceneProgress(const configs::SceneData& sceneData);
    // That scene's progress MoveAvatar; nothing when the scene has no progress.
    void MoveAvatar(const configs::SceneData* sceneData, CloudId position);
    // After every load: ends an experience that may end, drops stale scenes, moves the character
    // to a scene it may be on and validates that scene.
    void Validate() override;

    // The facts the config rules read -------------------------------------------------------------
    bool IsNpeActive() const override { return npeActive; }
    std::shared_ptr<configs::NewPlayerExperienceConfig> GetCurrentNpe() const override { return currentNpe; }
    const configs::SceneProgress* GetSceneProgress(const configs::SceneData& sceneData) const override {
        return FindProgress(&sceneData);
    }
    configs::SceneProgress* GetSceneProgressForUpdate(const configs::SceneData& sceneData) override {
        return FindProgress(&sceneData);
    }
    void SetCurrentNpe(std::shared_ptr<configs::NewPlayerExperienceConfig> npe) override { currentNpe = std::move(npe); }
    void SetNpeActive(bool active) override { npeActive = active; }
    std::vector<configs::SceneProgress*> SceneProgresses() override;
    void InitScene(const configs::SceneData& sceneData) override;
    std::shared_ptr<configs::SceneData> GetCurrentScene() const override { return scene; }
    void SetCurrentScene(std::shared_ptr<configs::SceneData> sceneData) override { scene = std::move(sceneData); }
    std::shared_ptr<configs::ActiveObstacleDiscount> GetObstacleDiscount() const override { return obstacleDiscount; }
    void SetObstacleDiscount(std::shared_ptr<configs::ActiveObstacleDiscount> discount) override {
        obstacleDiscount = std::move(discount);
    }
    korv::ItemId CurrentSceneId() const override;

    // Requests of the scene life cycle -------------------------------------------------------------
    // Moves the avatar on a scene (nothing when the scene has no progress).
    class Move : public Request<> {
    public:
        std::shared_ptr<configs::SceneData> scene;
        CloudId position = CloudId::None;
        void Process(Scenes& module) override;
        BOOST_DESCRIBE_CLASS(Move, (Request<>), (scene, position), (), ())
    };
    // Travels to the scene a grant opens, or home without one.
    class Warp : public Request<> {
    public:
        std::shared_ptr<configs::GameItemComponent> sceneAccess;
        void Process(Scenes& module) override;
        BOOST_DESCRIBE_CLASS(Warp, (Request<>), (sceneAccess), (), ())
    };
    // Runs the active home scene's object respawn (without force).
    class RespawnHomeSceneObjects : public Request<RespawnHomeSceneObjectsResponse> {
    public:
        void Process(Scenes& module, RespawnHomeSceneObjectsResponse& response) override;
        BOOST_DESCRIBE_CLASS(RespawnHomeSceneObjects, (Request<RespawnHomeSceneObjectsResponse>), (), (), ())
    };
    // Ends a finite new-player experience once its conversion requirement is met.
    class CompleteNewPlayerExperience : public Request<> {
    public:
        void Process(Scenes& module) override;
        BOOST_DESCRIBE_CLASS(CompleteNewPlayerExperience, (Request<>), (), (), ())
    };

    // Puts fuel into the fuel production of the scene the character is on.
    class AddFuel : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::SceneData> scene;
        std::int32_t fuelIndex = 0;
        void Process(Scenes& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(AddFuel, (Request<Inventory::RewardsResponse>), (scene, fuelIndex), (), ())
    };
    // Frees the first closed slot of the scene's fuel production.
    class SpeedupFuel : public Request<> {
    public:
        std::shared_ptr<configs::SceneData> scene;
        void Process(Scenes& module) override;
        BOOST_DESCRIBE_CLASS(SpeedupFuel, (Request<>), (scene), (), ())
    };

    // Requests of clearing -------------------------------------------------------------------------
    // Clears one object with energy, then unlocks the cells the client lists.
    class Clear : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::SceneData> scene;
        ObjectWithGroup obstacle;
        std::int32_t energy = 0;
        CloudId avatarPos = CloudId::None;
        // Null: none.
        std::optional<std::vector<CloudId>> clearGroups;
        bool discountActive = false;
        bool adsChest = false;
        void Process(Scenes& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(Clear, (Request<Inventory::RewardsResponse>),
                             (scene, obstacle, energy, avatarPos, clearGroups, discountActive, adsChest), (), ())
    };
    // Works an object that is used rather than cleared (a simple production).
    class Interact : public Request<Inventory::RewardsResponse> {
    public:
        configs::SceneObjectToken obj;
        std::int32_t speedupCash = 0;
        CloudId avatarPos = CloudId::None;
        void Process(Scenes& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(Interact, (Request<Inventory::RewardsResponse>), (obj, speedupCash, avatarPos), (), ())
    };
    // Throws one dynamite item on a group of obstacles.
    class DynamiteClear : public Request<RewardsPerObjectResponse> {
    public:
        std::shared_ptr<configs::SceneData> scene;
        std::vector<ObjectWithGroup> obstacles;
        void Process(Scenes& module, RewardsPerObjectResponse& response) override;
        BOOST_DESCRIBE_CLASS(DynamiteClear, (Request<RewardsPerObjectResponse>), (scene, obstacles), (), ())
    };
    // Sets off a dynamite placed in the scene by its author.
    class FixedDynamiteClear : public Request<RewardsPerObjectResponse> {
    public:
        SceneId dynamiteId = SceneId::None;
        std::shared_ptr<configs::SceneData> scene;
        std::vector<ObjectWithGroup> obstacles;
        void Process(Scenes& module, RewardsPerObjectResponse& response) override;
        BOOST_DESCRIBE_CLASS(FixedDynamiteClear, (Request<RewardsPerObjectResponse>), (dynamiteId, scene, obstacles), (),
                             ())
    };
    // Unlocks cells whose obstacles are all cleared.
    class ClearGroups : public Request<> {
    public:
        std::shared_ptr<configs::SceneData> scene;
        std::vector<CloudId> groups;
        void Process(Scenes& module) override;
        BOOST_DESCRIBE_CLASS(ClearGroups, (Request<>), (scene, groups), (), ())
    };
    // Brings back a respawnable object once its time has come.
    class RespawnObstacle : public Request<> {
    public:
        SceneId target = SceneId::None;
        std::shared_ptr<configs::SceneData> scene;
        void Process(Scenes& module) override;
        BOOST_DESCRIBE_CLASS(RespawnObstacle, (Request<>), (target, scene), (), ())
    };
    // Pays to bring a respawnable object's time forward to now.
    class SpeedupRespawnable : public Request<> {
    public:
        std::shared_ptr<configs::SceneData> scene;
        SceneId respawnableId = SceneId::None;
        std::int32_t cash = 0;
        void Process(Scenes& module) override;
        BOOST_DESCRIBE_CLASS(SpeedupRespawnable, (Request<>), (scene, respawnableId, cash), (), ())
    };

    BOOST_DESCRIBE_CLASS(Scenes, (), (scenes, scene, obstacleDiscount, npeActive, currentNpe), (), ())
};

}  // namespace tamrows::modules

template <>
struct korv::SerializationTraits<tamrows::modules::Scenes> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto allowDeletion = korv::Members("scene", "currentNpe");
};
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Scenes::RewardsPerObjectResponse)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Scenes::RespawnHomeSceneObjectsResponse)
#define TAMROWS_SCENES_REQUEST_TRAITS(Name) KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Scenes::Name)
TAMROWS_SCENES_REQUEST_TRAITS(Move)
TAMROWS_SCENES_REQUEST_TRAITS(Warp)
TAMROWS_SCENES_REQUEST_TRAITS(RespawnHomeSceneObjects)
TAMROWS_SCENES_REQUEST_TRAITS(CompleteNewPlayerExperience)
TAMROWS_SCENES_REQUEST_TRAITS(AddFuel)
TAMROWS_SCENES_REQUEST_TRAITS(SpeedupFuel)
TAMROWS_SCENES_REQUEST_TRAITS(Clear)
TAMROWS_SCENES_REQUEST_TRAITS(Interact)
TAMROWS_SCENES_REQUEST_TRAITS(DynamiteClear)
TAMROWS_SCENES_REQUEST_TRAITS(FixedDynamiteClear)
TAMROWS_SCENES_REQUEST_TRAITS(ClearGroups)
TAMROWS_SCENES_REQUEST_TRAITS(RespawnObstacle)
TAMROWS_SCENES_REQUEST_TRAITS(SpeedupRespawnable)
#undef TAMROWS_SCENES_REQUEST_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::AddFuel)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::Clear)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::ClearGroups)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::CompleteNewPlayerExperience)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::DynamiteClear)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::FixedDynamiteClear)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::Interact)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::Move)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::RespawnHomeSceneObjects)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::RespawnHomeSceneObjectsResponse)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::RespawnObstacle)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::RewardsPerObjectResponse)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::SpeedupFuel)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::SpeedupRespawnable)
KORV_EXTERN_SERIALIZER(tamrows::modules::Scenes::Warp)
KORV_EXTERN_SERIALIZER(tamrows::modules::ScenesCollection)
