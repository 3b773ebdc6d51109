/*
 * Keeps the list of quests for the player's location and drives the HUD cards and entry
 * notifications from it. A scene change first classifies the location, then filters and sorts the
 * live quests, queues up to two notifications and refreshes the registered list view. The vector
 * of visible quests and the list view are separate states: some methods change just one of them,
 * and binding the list hands the vector over to it. The list view can come and go, so each use of
 * it tests for null.
 */
#include "client/features/expeditions/runtime/quest_hub_system.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/features/expeditions/runtime/main_screen_quest_task.h"
#include "client/gui/core/auto_screens.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {

namespace {

// A quest without an expedition counts as regular, not as an event.
bool IsSpecialEvent(const configs::ExpeditionData* expedition) {
    return expedition != nullptr && expedition->accessibility == configs::ExpeditionAccessibility::SpecialEvent;
}

bool IsSpecialEvent(const ExpeditionQuest& quest) { return IsSpecialEvent(quest.expedition().get()); }

// The quest's in-progress notification, queued (what the quest behaviour's AutoShowQuest does).
void AutoShowQuest(const std::shared_ptr<ExpeditionQuest>& quest, const std::string& reason) {
    std::make_shared<MainScreenQuestTask>(quest, TaskShowMode::InProgress, reason)->Show();
}

}  // namespace

// The filter captures this, so it is tied to this object's address and must not be carried over to
// another instance.
QuestHubSystem::QuestHubSystem()
    : defaultSorter_(&QuestHubSystem::GetExpeiditonOrder),
      defaultFilter_([this](const ExpeditionQuest& quest) { return FilterQuest(quest); }) {}

QuestHubSystem::~QuestHubSystem() = default;

// The delegate is kept in a member so that Dispose can remove the same one. If no WorldController
// exists yet, nothing is subscribed.
void QuestHubSystem::Init() {
    sceneChanged_ = Delegate<GameScene*>::Of<&QuestHubSystem::WorldSceneChanged>(this);
    if (WorldController* world = WorldController::Instance()) world->AddSceneChanged(sceneChanged_);
    System<QuestHubSystem>::Init();
}

void QuestHubSystem::Dispose() {
    if (WorldController* world = WorldController::Instance()) world->RemoveSceneChanged(sceneChanged_);
    currentQuestList_ = nullptr;
    visibleQuests_.clear();
}

// The quests are rebuilt even with no list registered, because SetCurrentQuestList hands them to a
// list that arrives later.
void QuestHubSystem::WorldSceneChanged(GameScene* scene) {
    RefreshVisibleQuestsAndAutoShow(scene);
    MainScreenQuestList* list = currentQuestList();
    if (list != nullptr && list->ActiveAndEnabled()) list->Refresh();
}

std::int32_t QuestHubSystem::GetExpeiditonOrder(const ExpeditionQuest& quest) {
    const std::shared_ptr<const configs::ExpeditionData> expedition = quest.expedition();
    // Tested first, so a home-scene expedition gets 2 even if it is also a special event.
    if (expedition != nullptr && expedition->IsHomeSceneExpedition()) return 2;
    return IsSpecialEvent(expedition.get()) ? 0 : 1;
}

bool QuestHubSystem::FilterQuest(const ExpeditionQuest& quest) const {
    switch (mode_) {
    // Compares addresses, so both sides must share the same config object. RefreshSortType picks
    // this mode just when expedition_ is not null.
    case SortMode::EventExpedition: return quest.expedition().get() == expedition_.get();
    case SortMode::ChapterExpedition: {
        const std::shared_ptr<const configs::ExpeditionData> of = quest.expedition();
        return of == nullptr || !of->IsHomeSceneExpedition();
    }
    case SortMode::Home: break;
    }
    return true;
}

void QuestHubSystem::RefreshSortType(GameScene* scene) {
    expedition_ = nullptr;
    // The throws serve as local exits: each failed lookup lands in the catch below, is logged and
    // ends as Home, so callers see no exception from them.
    try {
        const std::shared_ptr<configs::SceneData> data = scene != nullptr ? scene->attachedSceneData.Get() : nullptr;
        if (data == nullptr) throw std::runtime_error("the scene has no scene data");
        const modules::Scenes* scenes = detail::ScenesModule();
        if (scenes == nullptr) throw std::runtime_error("no Scenes module");
        std::shared_ptr<configs::SceneProgress> record;
        if (!scenes->scenes.TryGetValue(data, record) || record == nullptr) {
            throw std::runtime_error("the scene " + data->name() + " has no record");
        }
        const auto* access = dynamic_cast<const configs::ENodeSceneAccess*>(record->access.get());
        // An access node of another type, or one without an owner, is no error: it falls through
        // to Home without a log entry.
        if (access != nullptr && access->owner() != nullptr) {
            expedition_ = std::dynamic_pointer_cast<const configs::ExpeditionData>(access->owner()->shared_from_this());
            mode_ = IsSpecialEvent(expedition_.get()) ? SortMode::EventExpedition : SortMode::ChapterExpedition;
            return;
        }
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
    // Both fields are reset together, so Home never carries an expedition.
    expedition_ = nullptr;
    mode_ = SortMode::Home;
}

void QuestHubSystem::RefreshVisibleQuests(GameScene* scene) {
    // Must run before the loop, since the filter reads the mode and expedition set here.
    RefreshSortType(scene);
    visibleQuests_.clear();
    if (ExpeditionSystem* system = ExpeditionSystem::Instance()) {
        for (std::shared_ptr<ExpeditionQuest>& quest : system->ActiveNodesOfType<ExpeditionQuest>()) {
            if (defaultFilter_(*quest)) visibleQuests_.push_back(std::move(quest));
        }
    }
    // Quests A, B, C, D with keys 1, 0, 2, 1 end up as B, A, D, C: the event first, the home one
    // last, and A still ahead of D.
    std::stable_sort(visibleQuests_.begin(), visibleQuests_.end(),
                     [this](const std::shared_ptr<ExpeditionQuest>& a, const std::shared_ptr<ExpeditionQuest>& b) {
                         return defaultSorter_(*a) < defaultSorter_(*b);
                     });
}

void QuestHubSystem::RefreshVisibleQuestsAndAutoShow(GameScene* scene) {
    // Runs before the new ones are queued; otherwise notifications from the last location would
    // pile up and this call would drop the fresh ones too. New and Manual notifications stay
    // queued.
    AutoScreens::RemoveAutoScreensOfType<MainScreenQuestTaskSchedule>(
        [](MainScreenQuestTaskSchedule& queued) { return queued.data != nullptr && queued.data->mode == TaskShowMode::InProgress; });
    RefreshVisibleQuests(scene);
    // Relies on the sorted order. A home-scene quest also counts as regular, but sorts last, so it
    // is picked just when no other regular quest is visible.
    const auto firstWhere = [this](bool specialEvent) -> std::shared_ptr<ExpeditionQuest> {
        for (const std::shared_ptr<ExpeditionQuest>& quest : visibleQuests_) {
            if (IsSpecialEvent(*quest) == specialEvent) return quest;
        }
        return nullptr;
    };
    // On an event location the filter leaves only that event's quests, so there is no regular one
    // to find. Elsewhere both notifications can be queued, the regular one first.
    if (mode_ != SortMode::EventExpedition) {
        if (const std::shared_ptr<ExpeditionQuest> regular = firstWhere(false)) AutoShowQuest(regular, "Scene Enter First");
    }
    if (const std::shared_ptr<ExpeditionQuest> event = firstWhere(true)) AutoShowQuest(event, "Scene Enter Second");
}

void QuestHubSystem::HardRefreshQuests() {
    // Without a current scene the old quests are kept and bound again. No notification is queued
    // here.
    if (GameScene* scene = detail::CurrentScene()) RefreshVisibleQuests(scene);
    if (MainScreenQuestList* list = currentQuestList()) list->SetData(visibleQuests_, ListDataOperation::Default);
}

void QuestHubSystem::AddQuest(const std::shared_ptr<ExpeditionQuest>& quest) {
    if (quest == nullptr || std::find(visibleQuests_.begin(), visibleQuests_.end(), quest) != visibleQuests_.end()) return;
    // Goes to the front whatever its sort key; the next RefreshVisibleQuests puts it in sorted
    // order.
    visibleQuests_.insert(visibleQuests_.begin(), quest);
}

void QuestHubSystem::RemoveQuest(const std::shared_ptr<ExpeditionQuest>& quest) { std::erase(visibleQuests_, quest); }

AnimationPlayback QuestHubSystem::RemoveQuestView(const std::shared_ptr<ExpeditionQuest>& quest) {
    // Taken out of the vector even when no list is registered, so a later binding does not bring
    // the card back.
    RemoveQuest(quest);
    MainScreenQuestList* list = currentQuestList();
    return list != nullptr ? list->RemoveElement(quest) : AnimationPlayback();
}

MainScreenQuestView* QuestHubSystem::Scrolled(MainScreenQuestList& list, const std::shared_ptr<ExpeditionQuest>& quest,
                                              MainScreenQuestView* view, bool scrollTo) const {
    // A card already in sight is left where it is, so the list does not jump.
    if (view != nullptr && scrollTo && !list.IsVisible(quest)) list.ScrollTo(quest);
    return view;
}

// Changes the list view alone. A quest that should survive the next SetData must also be in the
// visible quests, through AddQuest.
MainScreenQuestView* QuestHubSystem::AddQuestView(const std::shared_ptr<ExpeditionQuest>& quest, bool scrollTo) {
    MainScreenQuestList* list = currentQuestList();
    if (list == nullptr || quest == nullptr) return nullptr;
    MainScreenQuestView* view = nullptr;
    list->TryGetView(quest, view);
    // A new card comes first among its siblings (the list's own insertion moves it there).
    if (view == nullptr) view = list->InsertElement(quest);
    return Scrolled(*list, quest, view, scrollTo);
}

MainScreenQuestView* QuestHubSystem::GetQuestView(const std::shared_ptr<ExpeditionQuest>& quest, bool scrollTo) {
    MainScreenQuestList* list = currentQuestList();
    if (list == nullptr || quest == nullptr) return nullptr;
    MainScreenQuestView* view = nullptr;
    list->TryGetView(quest, view);
    return Scrolled(*list, quest, view, scrollTo);
}

void QuestHubSystem::RefreshQuest(const configs::ExpeditionNode& node) {
    MainScreenQuestList* list = currentQuestList();
    if (list == nullptr) return;
    MainScreenQuestView* view = nullptr;
    // Matches by address, so a copy of the node with equal contents finds no card.
    const auto showsNode = [&node](MainScreenQuestView& card) {
        const std::shared_ptr<ExpeditionQuest>& quest = card.quest();
        if (quest == nullptr) return false;
        if (quest->node().get() == &node) return true;
        for (const auto& exercise : quest->exercises()) {
            if (exercise.get() == &node) return true;
        }
        return false;
    };
    if (list->TryFindView(showsNode, view) && view != nullptr) view->Refresh();
}

void QuestHubSystem::SetCurrentQuestList(MainScreenQuestList& list) {
    currentQuestList_ = &list;
    list.SetData(visibleQuests_, ListDataOperation::Default);
}

void QuestHubSystem::RemoveCurrentQuestList(MainScreenQuestList& list) {
    // If a new list registers before the old one unregisters, the old one's late call must not
    // clear the new one.
    if (currentQuestList_.Get() == &list) currentQuestList_ = nullptr;
}

MainScreenQuestList* QuestHubSystem::currentQuestList() const { return currentQuestList_.Get(); }

}  // namespace tamrows::client
