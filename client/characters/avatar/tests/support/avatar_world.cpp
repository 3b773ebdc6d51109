/*
 * Builds a world in which the player avatar can spawn and offers the steps a test takes with it:
 * spawning, tapping, waiting and reading back what was sent or shown. The constructor fills the
 * obstacle world, assembles two inactive templates in its object table, then installs services,
 * global content and an asset loader that are shared statics. The destructor takes the avatar and
 * those installs away again. The helpers move time on only by running frames of the obstacle
 * world.
 */
#include "client/characters/avatar/tests/support/avatar_world.h"

#include "client/characters/avatar/avatar_services.h"
#include "client/gui/text/ltext.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tooltips/floating_text.h"
#include "client/world/clouds/tests/support/cloud_world.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/world_object_services.h"
#include "engine/render/display.h"
#include "shared/framework/core/system_errors.h"
#include "shared/localization/ilkey.h"

namespace tamrows::client::testing {

namespace {
constexpr const char* kAvatarGuid = "00000000-0000-0000-0000-00000000a7a1";
constexpr const char* kTextGuid = "00000000-0000-0000-0000-00000000a7a2";
}  // namespace

AvatarWorld::AvatarWorld() {
    obstacles.profile.Add(roleplaying);
    roleplaying.character = std::make_shared<configs::AvatarBody>(configs::AvatarBody::Gender::Female,
                                                                  configs::AvatarBody::Modification::White);
    // The reference writes into the lagoon's own configuration, so the new grid and its start cell
    // must be in place before ReloadClouds runs.
    configs::CloudGrid& grid = obstacles.entities.world.lagoon->fixedClouds;
    grid = ConnectedGrid(4, 3, true);
    grid.avatarSpawn = CloudId{0};
    obstacles.ReloadClouds();

    engine::core::ObjectTable& table = obstacles.entities.world.table();
    avatarTemplate = &table.Create("PlayerAvatar");
    // Switched off before the first component is added, so the template is inactive during its
    // whole assembly.
    avatarTemplate->SetActive(false);
    avatarTemplate->Add<EntityController>();
    auto& display = table.Create("Body", avatarTemplate).Add<engine::render::SkinnedMeshDisplay>();
    avatarTemplate->Add<PlayerAvatar>().generatedTarget = &display;

    textTemplate = &table.Create("Floating text template");
    textTemplate->SetActive(false);
    LText& label = table.Create("Label", textTemplate).Add<LText>();
    AddRead<FloatingText>(*textTemplate).text = &label;

    content = std::make_shared<GlobalContent>();
    content->playerAvatar = ObjectTemplateReference(korv::Guid::Parse(kAvatarGuid));
    content->floatingText = ObjectTemplateReference(korv::Guid::Parse(kTextGuid));
    // The loader captures this, so it must not outlive the world; the destructor replaces it with
    // an empty one.
    AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
        engine::core::SceneObject* found = guid == korv::Guid::Parse(kAvatarGuid) ? avatarTemplate
                                           : guid == korv::Guid::Parse(kTextGuid)  ? textTemplate
                                                                                   : nullptr;
        // Looked up before the templates are handed out, so an entry in assets wins even under a
        // template's own GUID.
        if (const auto asset = assets.find(guid.ToString()); asset != assets.end()) {
            return korv::Task<std::shared_ptr<void>>::FromResult(asset->second);
        }
        // An unknown GUID gives a failed task that names it, so a forgotten asset shows up as an
        // error and not as a null object.
        if (found == nullptr) {
            return korv::Task<std::shared_ptr<void>>::FromException(
                std::make_exception_ptr(korv::InvalidOperationException("no asset " + guid.ToString())));
        }
        // Shares ownership with an empty pointer: the result points at the template but owns
        // nothing, so dropping it deletes nothing.
        return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), found));
    });
    GlobalContent::Install(content);
    InstallAvatarServices(WorldServices::Current(), WorldObjectServices::Current());
    obstacles.Frames(1);
}

AvatarWorld::~AvatarWorld() {
    // The avatar goes first, while the services and content it was spawned with are still
    // installed.
    if (PlayerAvatar* avatar = PlayerAvatar::Instance.Get()) avatar->Owner().Table().DestroyNow(&avatar->Owner());
    PlayerAvatar::Instance = nullptr;
    WorldServices::Reset();
    GlobalContent::Install(nullptr);
    AssetLoading::SetLoader({});
}

PlayerAvatar& AvatarWorld::Spawn() {
    PlayerAvatar::SpawnAtScene(*obstacles.scene);
    PlayerAvatar* avatar = PlayerAvatar::Instance.Get();
    if (avatar == nullptr) throw korv::InvalidOperationException("the avatar did not spawn");
    obstacles.Frames(3);
    return *avatar;
}

engine::math::Vector3 AvatarWorld::Cell(std::int32_t id) const {
    return obstacles.scene->topology().WorldPosition(obstacles.entities.world.lagoon->fixedClouds[id]);
}

void AvatarWorld::TapAt(engine::math::Vector3 point, int frames) {
    const engine::math::Vector3 screen = obstacles.entities.world.controller->WorldToScreen(point);
    obstacles.Tap({screen.x, screen.y});
    obstacles.Frames(frames);
}

bool AvatarWorld::FramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each frame and once more after the last: with maxFrames 2 that is up to
        // three tests around two frames, and with 0 a single test and no frame.
        if (done()) return true;
        obstacles.Frames(1);
    }
    return done();
}

std::vector<modules::Scenes::Move*> AvatarWorld::Moves() const {
    std::vector<modules::Scenes::Move*> found;
    for (const auto& request : obstacles.sender->sent) {
        // The pointers are borrowed from the recorded requests and hold only as long as the
        // recorder keeps them.
        if (auto* move = dynamic_cast<modules::Scenes::Move*>(request.get())) found.push_back(move);
    }
    return found;
}

std::vector<std::string> AvatarWorld::FreeTexts() const {
    std::vector<std::string> texts;
    for (const FloatingText* text : obstacles.entities.worldUiCanvas->FindAllInChildren<FloatingText>(true)) {
        const auto& value = text->text != nullptr ? text->text->text() : nullptr;
        const korv::localization::ILkey* key = value != nullptr ? value->keySource() : nullptr;
        texts.push_back(value == nullptr ? "<none>" : key != nullptr ? key->debugValue() : value->ToString());
    }
    return texts;
}

}  // namespace tamrows::client::testing
