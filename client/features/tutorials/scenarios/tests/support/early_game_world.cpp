/*
 * Runs early-game tutorial scenarios against one quest with one exercise, with the home HUD
 * showing. The constructor links exercise, quest and tutorial node, starts the expedition holding
 * the quest, and only then loads and shows the main screen. Run starts a scenario, and the waiting
 * helpers step frames until a state is reached or their limit runs out. Clicks go through the
 * tutorial layer's filter, so a test sees what the tutorial lets the player do.
 */
#include "client/features/tutorials/scenarios/tests/support/early_game_world.h"

#include <gtest/gtest.h>

#include "client/features/expeditions/hints/tests/support/guidance_world.h"
#include "client/features/tutorials/scenarios/early_game_scenario_bodies.h"
#include "client/features/expeditions/runtime/main_screen_quest_task.h"
#include "engine/physics/shapes.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {

namespace {

// Runs its action on every tap of its entity.
class TapAction final : public EntityBehaviour, public IEntityTapHandler {
public:
    std::function<void()> action;
    void Tap(engine::ui::PointerData*) override {
        if (action) action();
    }
    std::int32_t tapPriority() const override { return 5; }
};

}  // namespace

EarlyGameWorld::EarlyGameWorld() {
    InstallEarlyGameScenarios();
    exercise = configs::testing::MakeNode<configs::ENodeCharacterMilestone>(2, "find the reeds");
    quest = QuestWorld::Quest(1, "Lagoon quest", {exercise});
    node = configs::testing::MakeNode<configs::ENodeTutorial>(3, "tutorial");
    // The node only refers to the quest; the expedition below is made from the quest alone.
    node->activeQuest = quest;
    Begin({Expedition(7310, {quest}, configs::ExpeditionAccessibility::AutoStart, false)});
    mainScreen = &LoadHud(*this);
    // The quest list and the notification container are set before the screen is shown.
    mainScreen->questList = list;
    mainScreen->mainScreenNotificationContainer = hud->container->Get<engine::ui::UiRect>();
    (void)entities.world.Run(MainScreen::Show().ShowTask());
    Frames(2);
}

EarlyGameWorld::~EarlyGameWorld() {
    // The bodies are unfiled only after the tutorials have ended, since a running one may still
    // need them.
    EndTutorials();
    TutorialScenarioBodies::Reset();
}

korv::Task<TutorialSystem::Result> EarlyGameWorld::Run(std::shared_ptr<TutorialScenario> scenario, const char* assetName, bool withNode) {
    // The name is set before the tutorial starts, so a skip or failure in its first steps is
    // already reported under it.
    scenario->assetName = assetName;
    DelayedTask body = scenario->GetTutorial(withNode ? node : nullptr);
    started.push_back(TutorialSystem::StartTutorial(std::move(body), {}, scenario));
    return started.back();
}

void EarlyGameWorld::RunOut(const korv::Task<TutorialSystem::Result>& run, int frames) {
    // A tutorial that has already ended costs no frames. Reaching the limit is not reported, so
    // the caller checks the task itself.
    for (int i = 0; i < frames && !run.IsCompleted(); ++i) Frames(1);
}

// A null target is never reached, even while the arrow points at nothing and the two pointers are
// equal.
bool EarlyGameWorld::ArrowReaches(const engine::core::SceneObject* target, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (layer->arrowTarget() == target && target != nullptr) return true;
        Frames(1);
    }
    // Looks once more after the last frame, which the loop has run but not checked. With frames =
    // 0 this is the only check.
    return layer->arrowTarget() == target && target != nullptr;
}

// A failed ASSERT leaves only this function, and the calling test goes on. The row is found by the
// identity of its node, so the quest must hold this world's own exercise object.
void EarlyGameWorld::ClickHint() {
    for (int i = 0; i < 120 && Panel() == nullptr; ++i) Frames(1);
    MainScreenNotificationViewQuest* panel = Panel();
    ASSERT_NE(panel, nullptr) << "the quest hint opened the quest";
    MainScreenNotificationViewQuestExercise* row =
        panel->exercises.Find([this](MainScreenNotificationViewQuestExercise& r) { return r.node == exercise; });
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(ArrowReaches(&row->Owner()));
    (void)Click(row->Owner());
    Frames(3);
}

// Down goes first, as in a real press, but its answer is dropped: the result is that of Click
// alone.
bool EarlyGameWorld::Click(engine::core::SceneObject& target) {
    (void)Passes(target, InputEvent::Down);
    return Passes(target, InputEvent::Click);
}

EntityController& EarlyGameWorld::Opener(const char* name, std::int32_t id, engine::math::Vector2 at, std::function<void()> onTap) {
    EntityController& entity = entities.Entity(name, SceneId{id});
    entity.radius = 1;
    entity.Owner().localPosition = AlongRay(at, 100);
    entity.Owner().Add<engine::physics::SolidBox>().size = {2, 2, 2};
    entity.Owner().Add<TapAction>().action = std::move(onTap);
    entities.Attach(entity);
    // Activated last, once the box and the tap action are in place.
    entity.Owner().SetActive(true);
    Frames(2);
    return entity;
}

std::vector<float> EarlyGameWorld::AbortAmounts() const {
    std::vector<float> amounts;
    for (const Status::SendEvent* event : Sent<Status::SendEvent>()) {
        // Keeps the order in which the events were sent, so a test can compare the whole list.
        if (event->action == "TutorialAbort") amounts.push_back(event->amount);
    }
    return amounts;
}

void EarlyGameWorld::LoadItems(std::vector<std::shared_ptr<korv::GameItemBase>> items) {
    // The scenes and running expeditions are added to each reload, so a test passes only its own
    // extra items.
    items.push_back(entities.world.home);
    items.push_back(entities.world.lagoon);
    for (const auto& expedition : running) items.push_back(expedition);
    entities.world.configs->Reload(items);
}

engine::core::SceneObject& EarlyGameWorld::Part(engine::core::SceneObject& parent, std::string name) {
    engine::core::SceneObject& object = entities.world.table().Create(std::move(name), &parent);
    object.Add<engine::ui::UiRect>();
    return object;
}

}  // namespace tamrows::client::testing
