#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "client/gui/components/ui_animations.h"
#include "client/kernel/delegate.h"
#include "client/screens/home/common/expedition_quest.h"
#include "client/screens/home/hud/main_screen_quest_list.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/profile/system.h"

namespace tamrows::client {

class GameScene;

// Which live quests the HUD quest list shows at the current location, in which order, and which
// of them pop up as a quest notification when the player enters a location. It classifies the
// location (home, a chapter expedition's, an event expedition's), keeps the visible quests, and is
// the one place that adds, removes and orders the HUD's quest cards: the quest behaviours go
// through it, and the list view registers itself with it. Made afresh on every initialisation
// (order 100). Main thread.
class QuestHubSystem : public System<QuestHubSystem> {
public:
    // The class of the current location.
    enum class SortMode : std::int32_t {
        // Not an expedition's location (the home map included).
        Home = 0,
        // A location of a regular expedition.
        ChapterExpedition = 1,
        // A location of a special-event expedition.
        EventExpedition = 2,
    };

    QuestHubSystem();
    ~QuestHubSystem() override;

    // Listens to the world's scene changes.
    void Init() override;
    void Dispose() override;

    // The scene entry: RefreshVisibleQuestsAndAutoShow, then the registered list (when active and
    // enabled) binds the visible quests again.
    void WorldSceneChanged(GameScene* scene);

    // The sort key (ascending): 0 for a quest of a special-event expedition, 2 for one of a
    // home-scene expedition, 1 otherwise.
    static std::int32_t GetExpeiditonOrder(const ExpeditionQuest& quest);
    // On an event location: the quest is of that expedition; on a chapter location: its
    // expedition is not a home-scene one; at home: every quest.
    bool FilterQuest(const ExpeditionQuest& quest) const;
    // The quest may start here (the location's filter).
    bool IsQuestValidForLocation(const ExpeditionQuest& quest) const { return defaultFilter_(quest); }

    // Classifies the location by the access node of the scene's record in the Scenes module; a
    // scene without record, data or profile is logged and counts as Home.
    void RefreshSortType(GameScene* scene);
    // The visible quests anew: the live quests that pass the filter, stably sorted by the key
    // (equal keys keep the expedition system's order).
    void RefreshVisibleQuests(GameScene* scene);
    // The scene entry: queued in-progress quest notifications are dropped, the visible quests
    // rebuilt, then (unless on an event location) the first regular quest's notification is queued
    // ("Scene Enter First"), then the first event quest's ("Scene Enter Second").
    void RefreshVisibleQuestsAndAutoShow(GameScene* scene);
    // With a loaded world scene the visible quests anew; then the registered list binds them.
    void HardRefreshQuests();

    // The quest at the front of the visible quests unless already listed (the list view catches
    // up on its next binding).
    void AddQuest(const std::shared_ptr<ExpeditionQuest>& quest);
    // The quest out of the visible quests.
    void RemoveQuest(const std::shared_ptr<ExpeditionQuest>& quest);
    // The quest out of the visible quests and its card out of the registered list, animated; the
    // removal's playback (empty without a list or a card).
    AnimationPlayback RemoveQuestView(const std::shared_ptr<ExpeditionQuest>& quest);
    // The quest's card: the existing one, or a new one inserted first; with `scrollTo` a card out
    // of the list's sight is scrolled to the centre. Null without a registered list.
    MainScreenQuestView* AddQuestView(const std::shared_ptr<ExpeditionQuest>& quest, bool scrollTo);
    // The quest's existing card (null without a list or card), scrolled into sight like AddQuestView.
    MainScreenQuestView* GetQuestView(const std::shared_ptr<ExpeditionQuest>& quest, bool scrollTo);
    // Redraws the first card whose quest node is `node` or lists it among its exercises.
    void RefreshQuest(const configs::ExpeditionNode& node);

    // The list view registers itself: it becomes the current list and binds the visible quests.
    void SetCurrentQuestList(MainScreenQuestList& list);
    // The list view unregisters: forgotten when it is the current list.
    void RemoveCurrentQuestList(MainScreenQuestList& list);

    SortMode mode() const { return mode_; }
    // The expedition whose location the player is on, or null.
    const std::shared_ptr<const configs::ExpeditionData>& expedition() const { return expedition_; }
    // The quests the HUD shows, in display order.
    const std::vector<std::shared_ptr<ExpeditionQuest>>& visibleQuests() const { return visibleQuests_; }
    // The registered list view, or null.
    MainScreenQuestList* currentQuestList() const;

private:
    // The card when the list holds one for the quest; scrolled into sight when asked.
    MainScreenQuestView* Scrolled(MainScreenQuestList& list, const std::shared_ptr<ExpeditionQuest>& quest,
                                  MainScreenQuestView* view, bool scrollTo) const;

    SortMode mode_ = SortMode::Home;
    std::shared_ptr<const configs::ExpeditionData> expedition_;
    std::vector<std::shared_ptr<ExpeditionQuest>> visibleQuests_;
    std::function<std::int32_t(const ExpeditionQuest&)> defaultSorter_;
    std::function<bool(const ExpeditionQuest&)> defaultFilter_;
    engine::core::ObjectRef<MainScreenQuestList> currentQuestList_;
    Delegate<GameScene*> sceneChanged_;
};

}  // namespace tamrows::client
