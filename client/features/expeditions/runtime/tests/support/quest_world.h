#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_quest_behaviour.h"
#include "client/features/expeditions/runtime/main_screen_quest_task.h"
#include "client/features/expeditions/runtime/quest_hub_system.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/gui/core/main_screen.h"
#include "client/gui/core/ui_screen.h"
#include "client/presentation/presentation_services.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/scene_nodes.h"

namespace tamrows::client::testing {

// A main screen over the world with the HUD parts the quests use: the quest list and the banner
// container. Whether queued popups open over it is the test's (off to inspect the queue).
class QuestHud final : public UIScreen<>, public IMainScreen {
public:
    engine::core::SceneObject* bannerContainer() override { return container; }
    bool allowWorldInteractions() const override { return true; }
    bool safeToPushAutoScreen() const override { return acceptsAutoScreens; }

    engine::core::SceneObject* container = nullptr;
    static inline bool acceptsAutoScreens = true;
};

// The expedition world on the lagoon with the quest hub and a HUD on top: a canvas with the quest
// list "Quests" (cards "Card" with an icon, a badge and a reward strip), the
// banner container and the quest notification's template (header, new badge, pointers, reward
// strip, an exercise row "Row" with icon, counter, help button, done mark and two looks, and a
// resource list), and the reward icons' template over an overlay. Requests play locally
// (PlayAll). Quests are made by Quest; the expeditions run once Begin has loaded them.
class QuestWorld : public ExpeditionWorld {
public:
    QuestWorld();
    ~QuestWorld();

    // A quest node `name` of the file id over the exercises (each autoStart false, so only the
    // quest flags it), of start mode AnyScene.
    static std::shared_ptr<configs::ENodeQuest> Quest(std::int32_t fileId, const std::string& name,
                                                      std::vector<std::shared_ptr<configs::ExpeditionNode>> exercises = {});
    // An expedition of the nodes with a running record; `accessibility` as given (AutoStart
    // normal), a finish and shutdown node when `chapter` (else a home-scene expedition).
    std::shared_ptr<configs::ExpeditionData> Expedition(std::int32_t id, std::vector<std::shared_ptr<configs::ExpeditionNode>> nodes,
                                                        configs::ExpeditionAccessibility accessibility, bool chapter);
    // Makes the hub, loads the expeditions, makes the expedition system and refreshes; no scene
    // change reaches the hub with the quests live (SceneEnter does).
    void Begin(std::vector<std::shared_ptr<configs::ExpeditionData>> expeditions);
    // The lagoon becomes a location of the expedition (its record's access is a scene-access
    // node of it).
    void EnterThrough(const std::shared_ptr<configs::ExpeditionData>& expedition);
    // The world scene changes to the lagoon again (the hub and the expedition system are told).
    void SceneEnter();
    // The live quest behaviour of the node.
    std::shared_ptr<ExpeditionQuestBehaviour> Live(const configs::ExpeditionNode& quest) const;
    // The exercise is done (its completion bit in its expedition's record), told to the module.
    void Done(const configs::ExpeditionNode& exercise);
    // The reasons of the queued quest notifications, in queue order, as "quest: reason".
    std::vector<std::string> Queued() const;
    // The visible quests' names, in order.
    std::vector<std::string> Visible() const;
    // The shown cards' quests in the children's order.
    std::string Cards() const;
    // The notification panel shown, or null.
    MainScreenNotificationViewQuest* Panel() const;
    // The animations of the reward icons spawned so far.
    std::vector<RewardSpawnAnimation> Drops() const;

    QuestHud* hud = nullptr;
    MainScreenQuestList* list = nullptr;
    MainScreenNotificationViewQuest* panelTemplate = nullptr;
    std::shared_ptr<QuestHubSystem> hub;
    // The reward icons' overlay and template.
    engine::core::SceneObject* overlay = nullptr;
    PresentationContent content;
    std::vector<std::shared_ptr<configs::ExpeditionData>> running;
    // The interstitial placements asked for.
    int interstitials = 0;
};

}  // namespace tamrows::client::testing
