/*
 * Builds the world that entity tests run in, together with a cloud map whose answers a test can
 * set. The constructor joins a scene, the clouds, a screen controller and its canvas, records
 * floating texts and runs one frame before the test begins. Entities are made inactive and
 * unattached, which gives a test time to add views and behaviours first.
 */
#include "client/world/entity/tests/support/entity_world.h"

#include <algorithm>

#include "client/world/entity/entity_views.h"
#include "client/world/world_services.h"
#include "engine/ui/canvas.h"
#include "shared/localization/ilkey.h"

namespace tamrows::client::testing {

std::int32_t FakeClouds::GetEntityVisibility(SceneId id) const {
    // The interface makes this method const, so the counter is raised through a cast.
    // EntityVisible asks through here as well and adds to the same count.
    ++const_cast<FakeClouds*>(this)->visibilityQueries;
    const auto found = visibility.find(id);
    return found != visibility.end() ? found->second : 2;
}

CloudId FakeClouds::EntityVisible(SceneId id) const { return GetEntityVisibility(id) > 0 ? CloudId{3} : CloudId::None; }

void FakeClouds::RegisterTransparentArea(TransparentCloudsArea& area) {
    // An area registered twice is kept once. The list holds plain pointers and does not own the
    // areas.
    if (std::find(areas.begin(), areas.end(), &area) == areas.end()) areas.push_back(&area);
}

bool FakeClouds::IsInsideTransparentArea(engine::math::Vector3 worldPos) const {
    return std::any_of(areas.begin(), areas.end(), [&](const TransparentCloudsArea* area) { return area->IsInside(worldPos); });
}

void LogBehaviour::OnAttach(GameScene& scene) {
    EntityBehaviour::OnAttach(scene);
    Note("attach");
}

EntityWorld::EntityWorld() {
    root = &world.table().Create("Scene");
    scene = &root->Add<GameScene>();
    scene->attachedSceneData = SceneDataRef(std::shared_ptr<configs::SceneData>(world.home));
    EntityClouds::Install(*scene, &clouds);
    engine::core::SceneObject& screensObject = world.table().Create("Screen controller");
    worldUiCanvas = &world.table().Create("World UI canvas", &screensObject);
    worldUiCanvas->Add<engine::ui::Canvas>();
    screens = &screensObject.Add<ScreenController>();
    screens->worldUiCanvas = worldUiCanvas;
    WorldServices::Current().floatingText = [this](EntityController& entity, const korv::localization::LString& text, bool,
                                                   const std::string&, bool) {
        // Text that comes from a key is recorded by the key's debug value, other text as it reads.
        const korv::localization::ILkey* key = text.keySource();
        floated.push_back(entity.Owner().name + ": " + (key != nullptr ? key->debugValue() : text.ToString()));
    };
    world.Frames(1);
}

EntityWorld::~EntityWorld() {
    // The cloud map is destroyed before the world, as members go in reverse order, so the scene
    // has to let go of it here.
    if (scene != nullptr) EntityClouds::Install(*scene, nullptr);
}

EntityController& EntityWorld::Entity(const std::string& name, SceneId id) {
    engine::core::SceneObject& object = world.table().Create(name, root);
    // Inactive until attached, as a loaded entity is by its attachment; its views and behaviours
    // are collected then.
    object.SetActive(false);
    EntityController& controller = object.Add<EntityController>();
    controller.id = id;
    return controller;
}

EntityViewBase& EntityWorld::View(EntityController& entity, const std::string& name) {
    engine::core::SceneObject& object = world.table().Create(name, &entity.Owner());
    return object.Add<EntityViewBase>();
}

}  // namespace tamrows::client::testing
