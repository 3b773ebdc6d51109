/*
 * Builds the headless world that the tests run in and takes it down again. The constructor packs
 * small JSON scenes, installs the global contexts, loads two scene configs and assembles a camera
 * rig with its controller. Scene loads then go through BuiltInSceneProvider to the engine's
 * loader, while requests wait in the fake sender until a test answers, fails or plays them.
 * Because those contexts are global, the destructor has to clear them before another World is
 * made.
 */
#include "client/world/tests/support/world.h"

#include <cmath>

#include "client/bundles/bundler.h"
#include "client/engine_bridge/async_operation_awaiter.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/simple_tween.h"
#include "client/world/world_services.h"
#include "client/world/world_types.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/io_exception.h"

namespace tamrows::client::testing {

namespace {

// Goes through GuidText so that the packed path has the same spelling as the one LoadScene builds
// from a GUID's text form.
std::string Path(const char* guid) { return "Scenes/" + World::GuidText(guid) + ".scene"; }

// Both arguments are pasted into the JSON unescaped, so they must already be valid there. Empty
// components give a root object with an empty component array.
std::string SceneTree(const std::string& rootName, const std::string& components) {
    return R"({"objects":[{"id":1,"name":")" + rootName + R"(","active":true,"components":[)" + components + "]}]}";
}

engine::assets::BundleContents Resources(std::vector<engine::assets::BundleContents::Scene> extra) {
    engine::assets::BundleContents contents;
    // The attachedSceneData ids here and below must match the ids of the configs made in the
    // constructor, 12293 and 12295.
    contents.scenes.push_back({Path(World::kHomeGuid),
                               SceneTree("Home", R"({"type":"GameScene","id":2,"fields":{"attachedSceneData":12293}})")});
    contents.scenes.push_back({Path(World::kLagoonGuid),
                               SceneTree("Lagoon", R"({"type":"GameScene","id":2,"fields":{"attachedSceneData":12295,)"
                                                   R"("viewArea":{"x":-20,"y":-10,"width":30,"height":24},)"
                                                   R"("zoomRange":{"min":2,"max":8}}})")});
    contents.scenes.push_back({Path(World::kPlainGuid), SceneTree("Plain", "")});
    for (auto& scene : extra) contents.scenes.push_back(std::move(scene));
    // Boot goes in last but at the front, so it heads the project's scene list, ahead of the
    // built-in and extra scenes.
    contents.scenes.insert(contents.scenes.begin(), {"Scenes/Boot.scene", R"({"objects":[]})"});
    std::string list;
    // The list is built after all insertions, because a scene added later would be packed but
    // missing from project.json.
    for (const auto& scene : contents.scenes) list += (list.empty() ? "\"" : ",\"") + scene.path + "\"";
    contents.assets.push_back({"project.json", "project",
                               R"({"layers":["Default","Unpicked","Selection","UI","Lighting","WorldUI"],"scenes":[)" + list + "]}"});
    return contents;
}

}  // namespace

korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>> BuiltInSceneProvider::LoadScene(const std::string& guidRef,
                                                                                          quarnel::bundler::SceneLoadMode mode) {
    // The caller's text may be a temporary: kept before the first suspension.
    const std::string guid = guidRef;
    const std::string path = "Scenes/" + guid + ".scene";
    const auto engineMode = mode == quarnel::bundler::SceneLoadMode::Additive ? engine::assets::SceneLoadMode::Additive
                                                                            : engine::assets::SceneLoadMode::Single;
    engine::assets::SceneLoad load = GuiContext::Current().scenes().LoadAsync(path, engineMode);
    co_await AsyncOperationAwaiter(load.op);
    // The exception ends the coroutine's task, so a caller meets it when taking the result, as
    // World::Run does.
    if (!load.scene || !load.scene->valid()) throw korv::IOException("Scene " + guid + " did not load: " + load.op->error());
    auto loaded = std::make_shared<quarnel::bundler::LoadedScene>();
    loaded->name = guid;
    loaded->path = path;
    co_return loaded;
}

// Names add up over calls, and duplicates are kept and counted in the result.
std::int32_t BuiltInSceneProvider::UnloadBundles(const std::vector<std::string>& names) {
    unloaded.insert(unloaded.end(), names.begin(), names.end());
    return static_cast<std::int32_t>(names.size());
}

// The known GUIDs are converted to text form before comparing, but the argument is not, so it must
// already be in that form. kMissingGuid is unknown unless a test adds it to `guids`.
bool BuiltInSceneProvider::ReferenceExists(const std::string& guid) {
    for (const char* known : {World::kHomeGuid, World::kLagoonGuid, World::kPlainGuid}) {
        if (guid == World::GuidText(known)) return true;
    }
    for (const std::string& extra : guids) {
        if (guid == World::GuidText(extra.c_str())) return true;
    }
    return false;
}

World::World(std::vector<engine::assets::BundleContents::Scene> extraScenes) : engine(Resources(std::move(extraScenes))) {
    // Has to precede any scene load, since the provider finds the engine's loader through
    // GuiContext::Current().
    GuiContext::Install(GuiContext::Of(engine.host()));
    RegisterWorldTypes(host().Types());
    sender = korv::testing::FakeRequestSender::Install();
    (void)quarnel::bundler::Bundler::Initialize(provider);

    home = configs::testing::MakeItem<configs::HomeSceneData>(12293, "Home");
    home->isDefault = true;
    home->scene = Scene(kHomeGuid);
    lagoon = configs::testing::MakeItem<configs::RegularSceneData>(12295, "Lagoon");
    lagoon->scene = Scene(kLagoonGuid);
    configs = std::make_unique<configs::testing::LoadedConfigs>(std::vector<std::shared_ptr<korv::GameItemBase>>{home, lagoon});

    engine::core::SceneObject& boot = table().Create("World");
    progressConfig = &boot.Add<LoadingProgressConfig>();
    progressConfig->sceneLoading.name = "SceneLoading";
    progressConfig->sceneLoading.length = 7;
    // Each marker's time is the number of markers before it: "start" lies at 0 and
    // "unload_dependencies" at 5. "Finish" then lies at 7, equal to the sequence length.
    for (const char* marker : {"start", "unload_scene", "load", "prefetch", "clean", "unload_dependencies"}) {
        progressConfig->sceneLoading.markers.push_back({marker, static_cast<float>(progressConfig->sceneLoading.markers.size())});
    }
    progressConfig->sceneLoading.markers.push_back({"Finish", 7});

    engine::core::SceneObject& rig = table().Create("Camera rig", &boot);
    engine::core::SceneObject& area = table().Create("Move area", &rig);
    area.localRotation = engine::math::Quaternion::FromEuler(90, 0, 0);
    engine::core::SceneObject& holder = table().Create("Camera holder", &area);
    engine::core::SceneObject& cameraObject = table().Create("Main camera", &holder);
    // 114.6 units back along the view direction (0, −1/2, √3/2): the size then reads as degrees.
    cameraObject.localRotation = engine::math::Quaternion::FromEuler(-60, 0, 0);
    // The parent area is turned 90° about x, so this offset of about (0, -99.2, -57.3) becomes (0,
    // 57.3, -99.2) in the world, above and behind the holder. The pitch likewise adds up to 90 -
    // 60 = 30°. Changing the area's rotation means working out both again.
    cameraObject.localPosition = {0, -57.3f * std::sqrt(3.0f), -57.3f};
    camera = &cameraObject.Add<engine::view::Camera>();
    // At 114.6 units, half of a 5° view spans 114.6 × tan(2.5°), about 5 units. The near and far
    // planes, 10 and 200, leave the holder's point inside the view.
    camera->fieldOfView = 5;
    camera->nearPlane = 10;
    camera->farPlane = 200;

    // The controller's start reads its camera rig: the rig is set before its object turns active.
    engine::core::SceneObject& controllerObject = table().Create("World controller", &boot);
    controllerObject.SetActive(false);
    controller = &controllerObject.Add<WorldController>();
    controller->cameraController.cameraHolder = &holder;
    controller->cameraController.moveArea = &area;
    controller->cameraController.mainCamera = camera;
    controller->cameraController.projectionController.cameras = {camera};
    // Reports no touching pointers, so a test that needs a gesture has to replace this function.
    controller->touchingPointers = [](engine::core::SceneObject*, engine::ui::PointerData*& first, engine::ui::PointerData*& second) {
        first = second = nullptr;
    };
    controllerObject.SetActive(true);
    Frames(1);
}

World::~World() {
    // The flows still waiting for a request or a screen end while the world is whole; each
    // suspended flow would otherwise outlive the test.
    EndPendingFlows(host().Table(), sender.get());
    // The engine and sender members are destroyed after this body, so the host still exists while
    // the globals are reset.
    configs.reset();
    quarnel::bundler::Bundler::Reset();
    korv::IRequestSender::SetCurrent(nullptr);
    // Hooks set by a test may capture its locals by reference, so they must not carry over into
    // the next one.
    WorldServices::Reset();
    SimpleTween::Reset();
    GuiContext::Install(nullptr);
}

void World::Frames(int frames, float seconds) {
    for (int i = 0; i < frames; ++i) engine.Frame(seconds);
}

// The queue is checked again on each turn, so a request sent in response to an answer is answered
// by the same call. No frames run here; flows that need one must be given it afterwards.
void World::AnswerRequests() {
    while (!sender->pending.empty()) sender->Answer(korv::SharedMessage());
}

std::vector<std::string> World::Markers() const {
    std::vector<std::string> markers;
    // Contains the sequence name set in the constructor, so the two must change together. An entry
    // "Loading: SceneLoading: load: x" yields "load"; without a further colon the whole rest is
    // kept.
    const std::string prefix = "Loading: SceneLoading: ";
    for (const auto& entry : engine.logger->Entries()) {
        if (entry.text.rfind(prefix, 0) != 0) continue;
        const std::string rest = entry.text.substr(prefix.size());
        markers.push_back(rest.substr(0, rest.find(':')));
    }
    return markers;
}

// Needs at least one pending request, as front() on an empty queue is undefined.
void World::PlayNextLocally() {
    const std::shared_ptr<korv::RequestBase<void>> request = sender->pending.front();
    sender->pending.pop_front();
    request->clientInfo->executedOffline = true;
    auto message = std::make_shared<korv::SharedMessage>();
    message->GameSessionTime = 17;
    message->PostHash = "local-hash";
    auto answer = std::make_shared<korv::SharedMessage>();
    // The failure is kept and delivered after the try block, so an exception thrown by Success is
    // not mistaken for a refusal by the rule.
    std::exception_ptr refused;
    try {
        request->PerformOffline(message, *answer, 17);
    } catch (...) {
        refused = std::current_exception();
    }
    if (refused) {
        request->Failure(refused);
    } else {
        // Stored before Success, so code that resumes on success can already read it.
        request->clientInfo->offlineResponse = answer;
        request->Success(*answer);
    }
}

AssetReferenceScene World::Scene(const char* guid) { return AssetReferenceScene(korv::Guid::Parse(guid)); }

std::string World::GuidText(const char* guid) { return korv::Guid::Parse(guid).ToString(); }

}  // namespace tamrows::client::testing
