/*
 * Builds a small in-memory scene for quest tests, together with the probes that read it back. The
 * constructor assembles the HUD, the quest list and the notification and reward templates, and
 * publishes some of them through static registries that the destructor clears again. A test makes
 * nodes with Quest, wraps them with Expedition, which also stores a progress record for them, and
 * hands the result to Begin, which starts the systems and registers the list. After that Done,
 * EnterThrough and SceneEnter change the state, and the const methods report what the systems made
 * of it. `running` keeps the expeditions made, for Done to search and for the destructor to
 * unlink.
 */
#include "client/features/expeditions/runtime/tests/support/quest_world.h"

#include <stdexcept>
#include <utility>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/presentation/item_drop_view.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/ui/controls.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/economy/item_stack_serializer.h"

namespace tamrows::client::testing {

namespace {

using configs::testing::MakeExpedition;
using configs::testing::MakeNode;

// The answers' reward lists are read back through the stacks' serializer, registered before any
// serializer of a type holding stacks is built (built ones keep what they met).
const bool stackSerializer = [] {
    // The bool's value carries nothing: its initialiser exists so that the registration runs with
    // this unit's static initialisation, before a test body can construct a QuestWorld.
    ItemStackSerializer::Register();
    return true;
}();

// The object belongs to the table, so the returned reference is for wiring only. The rect is there
// from the start, which lets the constructor fetch the panel's with Get.
engine::core::SceneObject& RectObject(engine::core::ObjectTable& table, const char* name, engine::core::SceneObject& parent) {
    engine::core::SceneObject& object = table.Create(name, &parent);
    object.Add<engine::ui::UiRect>();
    return object;
}

}  // namespace

QuestWorld::QuestWorld() {
    // The flag is static, so a value left by an earlier test would carry over; the destructor
    // restores it too.
    QuestHud::acceptsAutoScreens = true;
    engine::core::ObjectTable& table = entities.world.table();
    table.Create("Events").Add<engine::ui::PointerEvents>();
    engine::core::SceneObject& canvas = table.Create("Canvas");
    canvas.Add<engine::ui::UiRect>().sizeDelta = {1920, 1080};
    canvas.Add<engine::ui::Canvas>();

    // The container is set between loading and showing, so bannerContainer() already answers with
    // an object when the HUD comes up.
    hud = &LoadScreen<QuestHud>("Quest HUD");
    hud->container = &RectObject(table, "Banners", canvas);
    (void)UIScreen<>::ShowRaw<QuestHud>();

    // The quest list and its card.
    engine::core::SceneObject& listObject = RectObject(table, "Quests", canvas);
    engine::core::SceneObject& card = RectObject(table, "Card", listObject);
    auto& view = AddRead<MainScreenQuestView>(card);
    view.icon = &RectObject(table, "Icon", card).Add<engine::ui::SpriteImage>();
    view.canBeCompletedGroup = &RectObject(table, "Badge", card);
    view.rewardGroup = &RectObject(table, "Rewards", card);
    // Attached without being finished as read: that step waits for Begin, because the list
    // registers with a hub that does not exist yet.
    list = &listObject.AttachUnread(std::make_unique<MainScreenQuestList>(), &engine::content::detail::CopyDescribed<MainScreenQuestList>,
                                    &engine::content::detail::RemapDescribed<MainScreenQuestList>);
    // The blueprint is itself a child of the list's object, so Cards has to pass over a card that
    // holds no quest.
    list->viewBlueprint = &view;

    // The notification's template.
    engine::core::SceneObject& templ = RectObject(table, "Quest banner", canvas);
    // The template stays inactive and hangs under the canvas, not under the banner container, so
    // Panel cannot mistake it for a shown notification.
    templ.SetActive(false);
    engine::core::SceneObject& panel = RectObject(table, "Panel", templ);
    auto& banner = AddRead<MainScreenNotificationViewQuest>(templ);
    banner.tooltip = panel.Get<engine::ui::UiRect>();
    banner.position = TooltipPosition::Right;
    banner.header = &RectObject(table, "Header", panel).Add<LText>();
    banner.newGroup = &RectObject(table, "New", panel);
    banner.pointerTop = &RectObject(table, "Pointer top", panel);
    banner.pointerBottom = &RectObject(table, "Pointer bottom", panel);
    banner.rewardGroup = &RectObject(table, "Reward group", panel);
    engine::core::SceneObject& strip = RectObject(table, "Reward", *banner.rewardGroup.Get());
    banner.rewards = &strip.Add<ItemStackView>();
    banner.resourcesGroup = &RectObject(table, "Resources", panel);
    engine::core::SceneObject& item = RectObject(table, "Item", *banner.resourcesGroup.Get());
    auto& itemView = item.Add<ItemStackView>();
    itemView.icon = &RectObject(table, "Icon", item).Add<engine::ui::SpriteImage>();
    itemView.count = &RectObject(table, "Count", item).Add<LText>();
    banner.resources = ItemStackList(&itemView);
    engine::core::SceneObject& rows = RectObject(table, "Rows", panel);
    engine::core::SceneObject& rowObject = RectObject(table, "Row", rows);
    auto& row = AddRead<MainScreenNotificationViewQuestExercise>(rowObject);
    row.icon = &RectObject(table, "Icon", rowObject).Add<engine::ui::SpriteImage>();
    row.counter = &RectObject(table, "Counter", rowObject).Add<LText>();
    engine::core::SceneObject& help = RectObject(table, "Help", rowObject);
    help.Add<engine::ui::Button>();
    row.helpGroup = &help;
    row.completeGroup = &RectObject(table, "Done", rowObject);
    row.completable = &RectObject(table, "Completable", rowObject);
    // Of the row's two looks only the normal one starts switched on.
    row.completable->SetActive(false);
    row.normal = &RectObject(table, "Normal", rowObject);
    banner.exercises = SimpleList<MainScreenNotificationViewQuestExercise>(&row, nullptr);
    panelTemplate = &banner;
    // The entry is keyed by the view's type and points at an object of this world, so it must not
    // outlive it: the destructor erases it.
    GUIProvider::LoadedUIElements()[typeid(MainScreenNotificationViewQuest)] = &banner;

    overlay = &table.Create("Overlay");
    // Drops searches below this object for the reward icons.
    ScreenController::Instance()->overayCanvas = overlay;
    engine::core::SceneObject& drop = table.Create("ItemDrop");
    drop.SetActive(false);
    content.itemDrop = &drop.Add<ItemDropView>();
    // The function captures this world and returns its `content` by reference; the destructor's
    // Reset drops it before the member goes.
    PresentationServices::Current().globalContent = [this]() -> const PresentationContent& { return content; };

    ExpeditionServices::Current().tryShowInterstitial = [this](const std::shared_ptr<configs::AdvertisementData>&) { ++interstitials; };
    Frames(2);
}

// This body runs before the members and the base class are torn down, so the scene, the hub and
// the expedition system still exist while the registries are emptied and the hub is disposed.
QuestWorld::~QuestWorld() {
    AutoScreens::ShowLaterQueue.clear();
    GUIProvider::LoadedUIElements().erase(typeid(MainScreenNotificationViewQuest));
    // Null when the test never called Begin.
    if (hub != nullptr) hub->Dispose();
    QuestHud::acceptsAutoScreens = true;
    PresentationServices::Reset();
    // Quests and exercises point at each other through their expedition: cut the links.
    for (const auto& data : running) {
        for (const auto& node : data->elements) {
            // The exercises are elements of the expedition as well, since Expedition adds them, so
            // this one walk also reaches their parents.
            if (auto* quest = dynamic_cast<configs::ENodeQuestLike*>(node.get())) quest->exercises.clear();
            node->parents.clear();
        }
    }
}

std::shared_ptr<configs::ENodeQuest> QuestWorld::Quest(std::int32_t fileId, const std::string& name,
                                                       std::vector<std::shared_ptr<configs::ExpeditionNode>> exercises) {
    auto quest = MakeNode<configs::ENodeQuest>(fileId, name);
    quest->startMode = configs::QuestStartMode::AnyScene;
    // The nodes are shared, so the caller's own pointers see the changed flag. The loop has to
    // come before the move below, which empties the vector.
    for (const auto& exercise : exercises) exercise->autoStart = false;
    quest->exercises = std::move(exercises);
    return quest;
}

// File ids 90 and 91 are taken by the nodes added here, so a test's own nodes need others. For
// example, a quest 1 with exercises 10 and 11 in a chapter gives MakeExpedition the nodes 1, 90,
// 91, 10, 11 in that order; without `chapter` node 91 is left out.
std::shared_ptr<configs::ExpeditionData> QuestWorld::Expedition(std::int32_t id, std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes,
                                                                configs::ExpeditionAccessibility accessibility, bool chapter) {
    // Every expedition carries a scene-access node (not started) so a location can name it.
    auto access = MakeNode<configs::ENodeSceneAccess>(90, "access");
    access->autoStart = false;
    access->scene = entities.world.lagoon;
    nodes.push_back(access);
    std::shared_ptr<configs::ENodeCharacterMilestone> finish;
    if (chapter) {
        finish = MakeNode<configs::ENodeCharacterMilestone>(91, "finish");
        finish->autoStart = false;
        nodes.push_back(finish);
    }
    // The exercises belong to the expedition too.
    std::vector<std::shared_ptr<configs::ExpeditionNode>> all = nodes;
    for (const auto& node : nodes) {
        // The loop walks `nodes` while `all` grows, so the insertion cannot invalidate the
        // iteration. It goes one level deep: the exercises of a quest that is itself an exercise
        // are not added.
        if (auto* quest = dynamic_cast<configs::ENodeQuestLike*>(node.get())) all.insert(all.end(), quest->exercises.begin(), quest->exercises.end());
    }
    auto data = MakeExpedition(id, std::move(all));
    data->accessibility = accessibility;
    if (chapter) {
        data->beginShutDownAfter = finish;
        data->finishNode = finish;
    }
    // The record is keyed by this very expedition object, and Done looks it up with the same
    // pointer taken from `running`.
    expedition.expeditions.Set(data, std::make_shared<configs::ExpeditionProgress>());
    running.push_back(data);
    return data;
}

void QuestWorld::Begin(std::vector<std::shared_ptr<configs::ExpeditionData>> expeditions) {
    // Both systems are made before either starts, and the hub starts first: its first scene
    // change (at once, over the loaded lagoon) meets no live quest, as at start-up, where the
    // systems start before the scene loads.
    Start(std::move(expeditions), false);
    hub = std::static_pointer_cast<QuestHubSystem>(QuestHubSystem::CreateSystem());
    hub->Init();
    system->Init();
    // The list registers with the hub as a scene file's list does when created.
    list->Owner().Table().FinishRead(list->Owner(), list->Owner().ActiveSelf(), {list});
    // Comes after FinishRead, so the hub already has its list when this refresh runs.
    system->Refresh();
    Frames(2);
}

// Changes only the record; SceneEnter is what tells the systems. The last scene-access node among
// the elements wins, and with none the access stays as it was.
void QuestWorld::EnterThrough(const std::shared_ptr<configs::ExpeditionData>& data) {
    for (const auto& node : data->elements) {
        if (dynamic_cast<configs::ENodeSceneAccess*>(node.get()) != nullptr) record->access = node;
    }
}

// The hub is told only after the expedition system's call has returned.
void QuestWorld::SceneEnter() {
    system->WorldSceneChanged(scene);
    hub->WorldSceneChanged(scene);
}

// The cast turns both a null processor and one of another type into null, so a test can also check
// that a quest is not live.
std::shared_ptr<ExpeditionQuestBehaviour> QuestWorld::Live(const configs::ExpeditionNode& quest) const {
    return std::dynamic_pointer_cast<ExpeditionQuestBehaviour>(system->GetNodeProcessor(&quest));
}

// Writes the completion straight into the record instead of sending a request: an exercise of file
// id 11 sets entry 11. The expedition is found by comparing owner pointers, so the node must
// belong to one made by Expedition.
void QuestWorld::Done(const configs::ExpeditionNode& exercise) {
    std::shared_ptr<configs::ExpeditionProgress> progress;
    for (const auto& data : running) {
        if (data.get() == exercise.owner()) expedition.expeditions.TryGetValue(data, progress);
    }
    // Stops the test here with a clear message; going on would dereference a null record.
    if (progress == nullptr) throw std::logic_error("the exercise's expedition does not run");
    progress->completed.Set(exercise.fileId, true);
    expedition.NotifyChanges();
}

std::vector<std::string> QuestWorld::Queued() const {
    std::vector<std::string> reasons;
    for (const auto& screen : AutoScreens::ShowLaterQueue) {
        // The queue can hold other kinds of screens, which are skipped without a trace in the
        // result.
        const auto* queued = dynamic_cast<const MainScreenQuestTaskSchedule*>(screen.get());
        if (queued != nullptr) reasons.push_back(queued->data->quest->data()->name() + ": " + queued->data->reason);
    }
    return reasons;
}

std::vector<std::string> QuestWorld::Visible() const {
    std::vector<std::string> names;
    for (const auto& quest : hub->visibleQuests()) names.push_back(quest->data()->name());
    return names;
}

// Names are joined by single spaces: shown cards for quests A and B give "A B", and no shown card
// gives an empty string.
std::string QuestWorld::Cards() const {
    std::string names;
    for (const engine::core::SceneObject* child : list->Owner().Children()) {
        const auto* card = child->Get<MainScreenQuestView>();
        if (!child->ActiveSelf() || card == nullptr || card->quest() == nullptr) continue;
        names += (names.empty() ? "" : " ") + card->quest()->data()->name();
    }
    return names;
}

MainScreenNotificationViewQuest* QuestWorld::Panel() const {
    for (engine::core::SceneObject* child : hud->container->Children()) {
        // A panel that is closing can still sit in the container, so it is passed over and the
        // search goes on to the next child.
        if (auto* shown = child->Get<MainScreenNotificationViewQuest>(); shown != nullptr && !shown->closing) return shown;
    }
    return nullptr;
}

}  // namespace tamrows::client::testing

namespace tamrows::client::testing {

std::vector<RewardSpawnAnimation> QuestWorld::Drops() const {
    std::vector<RewardSpawnAnimation> drops;
    for (ItemDropView* view : overlay->FindAllInChildren<ItemDropView>(true)) {
        // The template is told apart by its address, so it would not count as a spawned icon even
        // if it were found under the overlay.
        if (view != content.itemDrop.Get()) drops.push_back(view->dropAnimation);
    }
    return drops;
}

}  // namespace tamrows::client::testing
