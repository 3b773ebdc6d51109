/*
 * Builds the world that expedition node tests run in: icon row and timer templates, a loader that
 * hands them out by guid, and global content that refers to them. Run starts an expedition with
 * the given nodes and has to come before Record, which writes into the progress Run creates.
 * Advance moves time on, while Overhead and CompleteRequests read back the outcome. Loader and
 * content are installed globally, so the destructor clears both.
 */
#include "client/world_objects/features/tests/support/node_world.h"

#include "client/visuals/content/global_content.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tooltip_icons.h"
#include "client/widgets/tooltips/timer_tooltip.h"
#include "client/world/entity/world_ui.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client::testing {

namespace {
const korv::Guid kRowGuid = korv::Guid::Parse("00000000-0000-0000-0000-000000000f31");
const korv::Guid kTimerGuid = korv::Guid::Parse("00000000-0000-0000-0000-000000000f32");
}  // namespace

NodeWorld::NodeWorld() {
    profile.Add(expedition);

    engine::core::ObjectTable& table = entities.world.table();
    rowTemplate = &table.Create("Icon row template");
    rowTemplate->SetActive(false);
    engine::core::SceneObject& icons = table.Create("Icons", rowTemplate);
    engine::core::SceneObject& view = table.Create("Icon", &icons);
    view.SetActive(false);
    WorldIconView& iconView = AddRead<WorldIconView>(view);
    iconView.image = &view.Add<engine::ui::SpriteImage>();
    iconView.amount = &table.Create("Amount", &view).Add<LText>();
    TooltipIcons& row = AddRead<TooltipIcons>(*rowTemplate);
    row.iconsList = SimpleList<WorldIconView>(&iconView, nullptr);
    timerTemplate = &table.Create("Timer icons template");
    timerTemplate->SetActive(false);
    TimerIcons& timer = AddRead<TimerIcons>(*timerTemplate);
    timer.timer = &table.Create("Time", timerTemplate).Add<LText>();

    auto content = std::make_shared<GlobalContent>();
    content->worldUiIconLists.emplace_back(kRowGuid);
    content->timerIcons = ObjectTemplateReference(kTimerGuid);
    // An entry in templates wins over both built-in templates; without one, the timer guid gives
    // the timer and any other guid gives the icon row.
    AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
        engine::core::SceneObject* templ = guid == kTimerGuid ? timerTemplate : rowTemplate;
        if (auto found = templates.find(guid.ToString()); found != templates.end()) templ = found->second;
        // The pointer shares ownership with an empty one, so it refers to the template without
        // owning it, and dropping the last copy does not delete an object that belongs to the
        // table.
        return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), templ));
    });
    GlobalContent::Install(content);
}

NodeWorld::~NodeWorld() {
    GlobalContent::Install(nullptr);
    // The loader captures this fixture and must not be called after it is gone.
    AssetLoading::SetLoader({});
}

// Each call starts with empty progress, so records from an earlier run are dropped. Listeners are
// notified after the new pair is set.
void NodeWorld::Run(std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes) {
    data = configs::testing::MakeExpedition(900, std::move(nodes));
    running = std::make_shared<configs::ExpeditionProgress>();
    expedition.expeditions.Set(data, running);
    expedition.NotifyChanges();
}

// Creates the node's record when it is absent or null. The reference points into the current
// progress and, unlike Run, nothing is notified here.
configs::ExpeditionNodeProgress& NodeWorld::Record(const configs::ExpeditionNode& node) {
    std::shared_ptr<configs::ExpeditionNodeProgress> record;
    if (!running->progress.TryGetValue(node.fileId, record) || record == nullptr) {
        record = std::make_shared<configs::ExpeditionNodeProgress>();
        running->progress.Set(node.fileId, record);
    }
    return *record;
}

void NodeWorld::Advance(std::int64_t seconds, int frames) {
    // The clock moves before the frames run, so those frames already see the new time.
    clock.Advance(static_cast<std::int32_t>(seconds));
    Frames(frames);
}

const char* NodeWorld::Overhead(EntityController& entity) {
    engine::core::Component* content = entity.ui().content();
    if (content == nullptr) return "none";
    if (dynamic_cast<TimerIcons*>(content) != nullptr) return "timer";
    if (dynamic_cast<TooltipIcons*>(content) != nullptr) return "icons";
    return "other";
}

std::size_t NodeWorld::CompleteRequests() const {
    // Counts over everything still in the sent list, so a test that asks twice gets a running
    // total.
    std::size_t count = 0;
    for (const auto& request : sender->sent) {
        if (dynamic_cast<modules::Expedition::CompleteNode*>(request.get()) != nullptr) ++count;
    }
    return count;
}

}  // namespace tamrows::client::testing
