/*
 * Builds a home scene with its global services for behaviour tests and takes them down again. The
 * constructor starts the process-wide systems, fills in an inactive scene root and then activates
 * it; the destructor undoes the global installs, since those outlive the fixture. An entity is
 * created inactive, gets its behaviour and optional player record, and only then is attached. The
 * icon installers swap the global asset loader, so their order matters.
 */
#include "client/world_objects/home/tests/support/home_object_world.h"

#include "client/gui/text/ltext.h"
#include "client/kernel/game_callbacks.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tooltip_icons.h"
#include "client/widgets/world_views.h"
#include "engine/ui/sprite_image.h"
#include "shared/framework/core/guid.h"
#include "shared/profile/asset_reference.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/user_global.h"
#include "client/world/entity/entity_clouds.h"
#include "client/world_objects/home/home_object_services.h"
#include "client/world_objects/world_object_services.h"
#include "engine/ui/canvas.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {

HomeObjectWorld::HomeObjectWorld() {
    // Both modules join the profile before the systems and the scene are built, so whatever reads
    // the current profile from here on finds them.
    profile.Add(map);
    profile.Add(scenes);
    ResourceFakeSystem::CreateSystem();
    ResourceFakeSystem::Instance()->Init();
    GameCallbacks::CreateSystem();
    GameCallbacks::Instance()->Init();

    root = &world.table().Create("Home");
    // The root stays inactive until the scene data, the buildable area and the grid are set, so
    // activation meets a finished scene.
    root->SetActive(false);
    home = &root->Add<GameSceneHome>();
    home->attachedSceneData = SceneDataRef(std::shared_ptr<configs::SceneData>(world.home));
    home->grid.buildableRect = {0, 0, 20, 20};
    home->grid.scene = home;
    // The cast gives the null argument the pointer type SceneClouds*.
    home->grid.Init(static_cast<SceneClouds*>(nullptr));
    root->SetActive(true);
    EntityClouds::Install(*home, &clouds);

    engine::core::SceneObject& screensObject = world.table().Create("Screen controller");
    engine::core::SceneObject& canvas = world.table().Create("World UI canvas", &screensObject);
    canvas.Add<engine::ui::Canvas>();
    screens = &screensObject.Add<ScreenController>();
    screens->worldUiCanvas = &canvas;
    world.Frames(1);
}

HomeObjectWorld::~HomeObjectWorld() {
    // A set rowTemplate is the sign that InstallIconRows ran; without it the content, loader and
    // balance were not installed here and are left alone.
    if (rowTemplate != nullptr) {
        GlobalContent::Install(nullptr);
        AssetLoading::SetLoader({});
        IEconomyBalance::SetCurrent(nullptr);
    }
    // The fake clouds are a member, destroyed after this body and before the world, so the scene
    // must let go of the pointer here.
    EntityClouds::Install(*home, nullptr);
    ResourceFakeSystem::Instance()->Dispose();
    GameCallbacks::Instance()->Dispose();
    // Screens and service tables are global; resetting them keeps one test's overrides out of the
    // next.
    UserGlobal::Screens() = ShortageScreens();
    WorldObjectServices::Reset();
    HomeObjectServices::Reset();
}

EntityController& HomeObjectWorld::Entity(const std::string& name, std::int32_t id) {
    engine::core::SceneObject& object = world.table().Create(name, root);
    // Inactive, so that the caller can add and configure a behaviour before Attach switches the
    // object on.
    object.SetActive(false);
    EntityController& controller = object.Add<EntityController>();
    controller.id = static_cast<SceneId>(id);
    return controller;
}

void HomeObjectWorld::Attach(EntityController& entity) {
    home->AttachEntity(&entity);
    entity.Owner().SetActive(true);
    world.Frames(1);
}

void HomeObjectWorld::Own(std::int32_t id, engine::math::Vector2Int cell, std::int32_t r) {
    auto object = std::make_shared<configs::PlayerMapObject>();
    // The item id keeps only the low byte of the scene id: 7 gives 0x5007, and 0x107 gives 0x5007
    // too. EntityConfig uses the same formula, so record and config of one entity agree.
    object->id = static_cast<korv::ItemId>(0x5000 + (id & 0xff));
    object->x = cell.x;
    object->y = cell.y;
    object->r = r;
    map.objects.Set(static_cast<SceneId>(id), object);
}

std::shared_ptr<configs::PlayerEntityData> HomeObjectWorld::EntityConfig(std::int32_t id) {
    return configs::testing::MakeItem<configs::PlayerEntityData>(0x5000 + (id & 0xff), "Building");
}

std::int32_t HomeObjectWorld::Locks(std::int32_t x, std::int32_t y) { return home->grid.At(x, y).locks; }

EntityController* HomeObjectWorld::Occupant(std::int32_t x, std::int32_t y) { return home->grid.At(x, y).entity; }

void HomeObjectWorld::InstallIconRows() {
    rowTemplate = &world.table().Create("Icon row template");
    rowTemplate->SetActive(false);
    engine::core::SceneObject& icons = world.table().Create("Icons", rowTemplate);
    engine::core::SceneObject& view = world.table().Create("Icon", &icons);
    view.SetActive(false);
    WorldIconView& iconView = AddRead<WorldIconView>(view);
    iconView.image = &view.Add<engine::ui::SpriteImage>();
    iconView.amount = &world.table().Create("Amount", &view).Add<LText>();
    TooltipIcons& row = AddRead<TooltipIcons>(*rowTemplate);
    row.iconsList = SimpleList<WorldIconView>(&iconView, nullptr);
    auto content = std::make_shared<GlobalContent>();
    // Eight entries share one id, and the loader below ignores the id, so any index from 0 to 7
    // resolves to the same template.
    for (int skin = 0; skin < 8; ++skin) content->worldUiIconLists.emplace_back(korv::Guid::Parse("00000000-0000-0000-0000-000000000f30"));
    engine::core::SceneObject* templ = rowTemplate;
    // The lambda copies the raw template pointer instead of capturing the fixture. The returned
    // shared_ptr has no owner, so releasing it never deletes the template, which belongs to the
    // world's object table.
    AssetLoading::SetLoader([templ](const korv::Guid&, std::type_index, bool) {
        return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), templ));
    });
    GlobalContent::Install(content);
    balance->moneyIcon = std::make_shared<Icon>();
    IEconomyBalance::SetCurrent(balance);
}

void HomeObjectWorld::InstallExclamationView() {
    static const korv::Guid kExclamation = korv::Guid::Parse("00000000-0000-0000-0000-000000000e01");
    exclamationTemplate = &world.table().Create("Exclamation template");
    exclamationTemplate->SetActive(false);
    exclamationTemplate->Add<LText>();
    // Loaded() is dereferenced unchecked, hence the need for the content that InstallIconRows puts
    // in place.
    GlobalContent::Loaded()->exclamationView = ObjectTemplateReference(kExclamation);
    engine::core::SceneObject* rows = rowTemplate;
    engine::core::SceneObject* mark = exclamationTemplate;
    // Replaces the earlier loader, so it has to serve both templates: the exclamation id gives the
    // mark, any other id gives the icon row.
    AssetLoading::SetLoader([rows, mark](const korv::Guid& guid, std::type_index, bool) {
        engine::core::SceneObject* templ = guid == kExclamation ? mark : rows;
        return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), templ));
    });
}

std::int32_t HomeObjectWorld::OverheadIcons(const EntityController& entity) {
    // The cast yields null for missing content and for content of another kind, so both read as
    // -1, while 0 means a row without icons.
    const auto* row = dynamic_cast<const TooltipIcons*>(entity.ui().content());
    return row != nullptr ? row->iconsList.itemsCount() : -1;
}

void HomeObjectWorld::AnswerNext(bool fail) {
    // A message without Error counts as success; the failure case fills in a disconnect error.
    korv::SharedMessage answer;
    if (fail) {
        answer.Error = std::make_shared<korv::SharedError>();
        answer.Error->Type = korv::ErrorType::Disconnected;
        answer.Error->Message = "refused";
    }
    world.sender->Answer(answer);
}

void HomeObjectWorld::Advance(std::int64_t seconds) {
    // The value is narrowed to 32 bits, so it must fit an int32. No frame is run here; a test that
    // needs the effects of the new time on screen calls Frames afterwards.
    clock.Advance(static_cast<std::int32_t>(seconds));
}

}  // namespace tamrows::client::testing
