/*
 * Builds a small scene in which dynamites can be placed, blown and answered without a real screen
 * or asset store, and gives tests short calls to change and read it. The constructor lays out a
 * row of cells, the templates, the configs and the popups, and replaces the loader, the position
 * tool and the purchase with stubs tied to this object. Scene data and client clouds must agree,
 * so helpers that edit cells reload the clouds afterwards. Much of what is installed is global, so
 * only one world may live at a time.
 */
#include "client/world_objects/explosives/tests/support/explosion_world.h"

#include <algorithm>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/user_global.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/visuals/rendering/renderer_group.h"
#include "client/world/clouds/tests/support/cloud_world.h"
#include "client/world/entity/game_scene_object_pool.h"
#include "client/world_objects/tooltips/fixed_dynamite_confirm_tooltip.h"
#include "client/world_objects/world_object_services.h"
#include "engine/particles/particle_emitter.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/localization/ilkey.h"

namespace tamrows::client::testing {

namespace {
// Ties the two ends of the template load together: the content names this id, and the loader
// answers it with the template and any other id with null.
constexpr const char* kDynamiteGuid = "00000000-0000-0000-0000-0000000d1a01";
}

ExplosionWorld::ExplosionWorld(std::int32_t cells, std::vector<std::int32_t> open, std::int32_t power, float radius) {
    // A single row of hexagonal cells is joined left to right (a square row has no joins).
    entities.world.lagoon->fixedClouds = ConnectedGrid(cells, 1, false);
    scene->squareCloudTopology = false;
    // Starts from no open group, so only the listed cells are open.
    record->groups = CloudIdBitArray{};
    for (const std::int32_t cell : open) record->groups.Set(static_cast<CloudId>(cell), true);
    scenes.NotifyChanges();
    ReloadClouds();

    engine::core::ObjectTable& table = entities.world.table();
    // The obstacle effect: one looping emitter, so a played copy lives until it is stopped.
    engine::core::SceneObject& effect = table.Create("Dynamite effect");
    effect.SetActive(false);
    table.Create("Sparks", &effect).Add<engine::particles::ParticleEmitter>().loop = true;
    content->dynamiteEffect = &effect.Add<ObstacleEffect>();
    // The dynamite template.
    engine::core::SceneObject& templ = table.Create("Dynamite");
    templ.SetActive(false);
    auto& dynamite = templ.Add<DynamiteBehaviour>();
    dynamite.rendererGroup = &templ.Add<RendererGroup>();
    dynamite.unexploded = &table.Create("Charge", &templ);
    engine::core::SceneObject& boom = table.Create("Boom", &templ);
    boom.SetActive(false);
    dynamite.explosion = &boom;
    auto& life = templ.Add<SceneNodeTimedLife>();
    life.time = 1;
    // Off in the template, so that a copy does not start to count down while it is still being
    // placed.
    life.SetEnabled(false);
    dynamiteTemplate = &templ;
    content->dynamite = ObjectTemplateReference(korv::Guid::Parse(kDynamiteGuid));
    AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
        if (guid.ToString() != korv::Guid::Parse(kDynamiteGuid).ToString()) {
            return korv::Task<std::shared_ptr<void>>::FromResult(nullptr);
        }
        // A shared pointer with no owner behind it: the object table keeps the template, and
        // dropping the loader's result deletes nothing.
        return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), dynamiteTemplate));
    });

    dynamiteItem = configs::testing::MakeItem<configs::ItemData>(0xd1, "Dynamite");
    dynamiteConfig = configs::testing::MakeItem<configs::DynamiteConfig>(0xd2, "dynamites");
    dynamiteConfig->dynamite = dynamiteItem;
    dynamiteConfig->dynamitePower = power;
    dynamiteConfig->dynamiteRadius = radius;
    entities.world.configs->Reload({entities.world.home, entities.world.lagoon, dynamiteItem, dynamiteConfig});

    // The message box.
    const engine::core::SceneHandle boxScene = table.CreateScene();
    const engine::core::SceneHandle previous = table.RootScene();
    // Objects created without a parent go to the root scene, so the box is built while its own
    // scene is the root. The old root must be back before anything else is created.
    table.SetRootScene(boxScene);
    box = &table.Create("Box").Add<MessageBoxPopup>();
    box->header = &table.Create("Header", &box->Owner()).Add<LText>();
    box->text = &table.Create("Text", &box->Owner()).Add<LText>();
    table.SetRootScene(previous);
    GUIProvider::HandleLoadedScene<MessageBoxPopup>(boxScene);
    GUIProvider::RecordUsage(boxScene, typeid(MessageBoxPopup));

    // The confirm tooltip.
    engine::core::SceneObject& confirm = table.Create("Confirm tooltip");
    confirm.SetActive(false);
    GUIProvider::LoadedUIElements()[typeid(FixedDynamiteConfirmTooltip)] = &confirm.Add<FixedDynamiteConfirmTooltip>();

    WorldObjectServices& services = WorldObjectServices::Current();
    services.showMapPositionTool = [this](IMapPositionEditable& editable) {
        editing = &editable;
        ++toolOpened;
        // Each opening gets a result of its own; a task taken from an answered one would already
        // be complete.
        tool_ = {};
        // As the tool does: the object is placed first.
        editable.UpdatePosition({}, nullptr);
        return tool_.GetTask();
    };
    services.purchaseDynamite = [this] {
        ++purchases;
        return korv::Task<bool>::FromResult(purchaseAnswer);
    };
    Frames(2);
    // Last: loading the configs forgets the loaded singletons.
    GameFeelParameters::ReplaceInstance(parameters);
    GlobalContent::Install(content);
}

// Takes back registrations that refer to this world or its objects and would otherwise dangle in
// the next test.
ExplosionWorld::~ExplosionWorld() {
    GUIProvider::LoadedUIElements().erase(typeid(FixedDynamiteConfirmTooltip));
    AssetLoading::SetLoader({});
    GlobalContent::Install(nullptr);
    GameFeelParameters::ReplaceInstance(nullptr);
}

// Ids serve as indices, so id 6 needs seven entries. The list only grows, and existing entries
// keep their place.
void ExplosionWorld::Grow(std::int32_t id) {
    auto& objects = entities.world.lagoon->entities;
    if (objects.size() <= static_cast<std::size_t>(id)) objects.resize(static_cast<std::size_t>(id) + 1);
}

// Obstacles lie at the front of a cell's objects and lastObstacle is their count. With objects 2
// and 6 and a count of 1, moving 5 in gives 2, 5, 6 and a count of 2. The id must be in cell 1
// beforehand, and cell 1 may hold obstacles only, since its count becomes its full size.
void ExplosionWorld::MoveToCell(std::int32_t id, std::int32_t cell) {
    auto& clouds = entities.world.lagoon->fixedClouds.clouds;
    auto& from = clouds.at(1);
    from.objects.erase(std::find(from.objects.begin(), from.objects.end(), SceneId{id}));
    from.lastObstacle = static_cast<std::int32_t>(from.objects.size());
    auto& to = clouds.at(static_cast<std::size_t>(cell));
    to.objects.insert(to.objects.begin() + to.lastObstacle, SceneId{id});
    ++to.lastObstacle;
    ReloadClouds();
}

// Drops the one flag and keeps the others. The reload carries the change over to the client
// clouds.
void ExplosionWorld::Unplayable(std::int32_t cell) {
    auto& data = entities.world.lagoon->fixedClouds.clouds.at(static_cast<std::size_t>(cell));
    data.flags = static_cast<configs::BasicCloudFlags>(static_cast<std::int32_t>(data.flags) &
                                                       ~static_cast<std::int32_t>(configs::BasicCloudFlags::Playable));
    ReloadClouds();
}

FixedDynamiteBehaviour& ExplosionWorld::Fixed(std::int32_t id, std::int32_t cell, engine::math::Vector3 at, float radius,
                                              std::int32_t energy, std::int32_t cashCost) {
    Grow(id);
    auto& lagoon = *entities.world.lagoon;
    // Added behind the obstacles without raising lastObstacle, so the dynamite is not taken for
    // one.
    lagoon.fixedClouds.clouds.at(static_cast<std::size_t>(cell)).objects.push_back(SceneId{id});
    EntityController& entity = entities.Entity("Fixed dynamite", SceneId{id});
    entity.radius = 1;
    entity.Owner().localPosition = at;
    entity.Owner().Add<engine::physics::SolidBox>().size = {1, 1, 1};
    auto& fixed = entity.Owner().Add<FixedDynamiteBehaviour>();
    fixed.radius = radius;
    fixed.energy = energy;
    fixed.cashCost = cashCost;
    fixed.unexplode = &entities.world.table().Create("Charge", &entity.Owner());
    engine::core::SceneObject& boom = entities.world.table().Create("Boom", &entity.Owner());
    boom.SetActive(false);
    fixed.explosionAnim = &boom;
    // Made from the behaviour's fields, so it has to come after they are set; the object is then
    // in the scene data before the clouds reload and the entity is attached.
    lagoon.dynamites.push_back(*fixed.GetSceneData());
    ReloadClouds();
    entities.Attach(entity);
    entity.Owner().SetActive(true);
    Frames(1);
    return fixed;
}

void ExplosionWorld::SetDynamites(std::int32_t count) {
    profile.inventory.items.Set(dynamiteItem->itemId, count);
    profile.inventory.NotifyChanges();
}

std::int32_t ExplosionWorld::Dynamites() const { return profile.inventory.ItemCount(dynamiteItem->itemId); }

void ExplosionWorld::SetCash(std::int32_t amount) {
    profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count = amount;
    profile.inventory.NotifyChanges();
}

std::int32_t ExplosionWorld::Cash() const { return profile.inventory.cash(); }

// With move false the object keeps its last preview, even if rocks have gone since. Editing is
// finished before the result is set, because the result is what lets the waiting flow go on.
void ExplosionWorld::Confirm(engine::math::Vector3 at, bool move) {
    if (editing != nullptr) {
        if (move) editing->UpdatePosition(at, nullptr);
        editing->FinishEditing(true);
    }
    tool_.SetResult(at);
    Frames(2);
}

void ExplosionWorld::Cancel() {
    if (editing != nullptr) editing->FinishEditing(false);
    // An empty position tells the flow that the tool was cancelled.
    tool_.SetResult(std::nullopt);
    Frames(2);
}

// Looks below the scene's own object only. The template is created without a parent and so is not
// counted.
std::vector<DynamiteBehaviour*> ExplosionWorld::DynamiteObjects() const {
    std::vector<DynamiteBehaviour*> found;
    for (auto* dynamite : scene->Owner().FindAllInChildren<DynamiteBehaviour>(true)) found.push_back(dynamite);
    return found;
}

ObstacleEffect* ExplosionWorld::EffectOf(const ObstacleBehaviour& obstacle) { return obstacle.FindInChildren<ObstacleEffect>(true); }

// Null both for a rock without a renderer group and for one without a tint.
const RendererGroupEffectTemplate* ExplosionWorld::TintOf(const ObstacleBehaviour& obstacle) const {
    const RendererGroup* group = obstacle.rendererGroup();
    return group != nullptr ? group->currentEffect() : nullptr;
}

// Empty when the box is missing or hidden. A shown box with a label or key missing still gives a
// text, with that half left blank.
std::optional<std::string> ExplosionWorld::MessageShown() const {
    if (box == nullptr || !box->Owner().ActiveInHierarchy()) return std::nullopt;
    // The source texts of the keys shown (the tests load no translations): "header: text".
    const auto source = [](const LText* label) {
        const auto* key = label != nullptr ? dynamic_cast<const korv::localization::ILkey*>(label->text().get()) : nullptr;
        return key != nullptr ? key->debugValue() : std::string();
    };
    return source(box->header.Get()) + ": " + source(box->text.Get());
}

bool ExplosionWorld::ScreenLocked() const {
    const ScreenController* controller = ScreenController::Instance();
    return controller != nullptr && controller->locked();
}

}  // namespace tamrows::client::testing
