/*
 * Checks the roulette object on a map stone: the values it reads from its node and the record, the
 * spin as a completion request, and the tap that opens the screen. The fixture puts a recorder in
 * place of the service that opens the screen and binds the object by announcing the scene to the
 * node behaviour. Requests stay pending in the world's sender until a case fails or drops them, so
 * a spin remains under way for as long as the case needs.
 */
#include "client/features/expeditions/map_objects/expedition_roulette_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/production/roulette_screen.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;
using CompleteNode = modules::Expedition::CompleteNode;

// A roulette node on the stone at the screen centre (lagoon object 3), spins free of charge, the
// roulette screen's opening recorded.
class RouletteObject : public ::testing::Test {
protected:
    RouletteObject() {
        node = MakeNode<configs::ENodeRoulette>(1, "Roulette");
        // Ties the node to object 3 of the lagoon; the scene change below binds the stone through
        // this reference.
        node->sceneRef = configs::SceneIdRef(w.entities.world.lagoon, 3);
        node->cost = configs::ItemStack::None;
        node->scoreVariants = {10, 20, 30};
        node->totalScore = 60;
        node->skin = configs::ENodeRoulette::Skin::RouletteStoneScreen;
        node->overrideIcon = std::make_shared<Icon>();
        w.Run({node});
        // The services are shared beyond this fixture, so the former opener is kept and put back
        // in the destructor. The recorder captures `this` and must not stay behind.
        kept = WorldObjectServices::Current().showRouletteScreen;
        WorldObjectServices::Current().showRouletteScreen = [this](IRouletteBehaviour& roulette) {
            opened.push_back(&roulette);
            return korv::Task<void>::Completed();
        };
        roulette = std::make_shared<ExpeditionRoulette>(node);
        entity = w.Object<EntityBehaviour>("Stone").controller();
        // This call gives the stone its roulette behaviour, so Object() has something to return
        // only from here on.
        roulette->SceneChanged(*w.scene);
    }
    ~RouletteObject() override {
        WorldObjectServices::Current().showRouletteScreen = kept;
        // Drops the requests that a case left unanswered before the fixture's members are
        // destroyed.
        w.sender->pending.clear();
    }
    ExpeditionRouletteBehaviour* Object() const { return entity->GetBehaviour<ExpeditionRouletteBehaviour>(); }
    // Fails the oldest pending request and removes it. At least one must be pending, since front()
    // on an empty queue is undefined.
    void FailNext() {
        w.sender->pending.front()->Failure(std::make_exception_ptr(std::runtime_error("refused")));
        w.sender->pending.pop_front();
    }

    ExpeditionWorld w;
    std::shared_ptr<configs::ENodeRoulette> node;
    std::shared_ptr<ExpeditionRoulette> roulette;
    EntityController* entity = nullptr;
    decltype(WorldObjectServices::showRouletteScreen) kept;
    std::vector<IRouletteBehaviour*> opened;
};

TEST_F(RouletteObject, ReadsTheNodeAndTheScoreLeftInTheRecord) {
    ExpeditionRouletteBehaviour* object = Object();
    ASSERT_NE(object, nullptr) << "the scene change binds the stone";
    EXPECT_EQ(object->health(), 0) << "without progress";
    EXPECT_EQ(object->total(), 60);
    EXPECT_EQ(object->scoreVariants(), (std::vector<std::int32_t>{10, 20, 30}));
    EXPECT_EQ(object->skin(), configs::ENodeRoulette::Skin::RouletteStoneScreen);
    EXPECT_EQ(object->node(), node);
    EXPECT_EQ(object->objectState(), configs::AttractorObjectState::Idle);
    auto record = std::make_shared<configs::ExpeditionNodeProgress>();
    // The record's `p` is what health() reports: 40 here, while total() stays the node's 60.
    record->p = 40;
    roulette->UpdateProgress(record);
    EXPECT_EQ(object->health(), 40);
    w.Frames(2);
    EXPECT_STREQ(NodeWorld::Overhead(*entity), "icons") << "the node's icon over the stone";
}

TEST_F(RouletteObject, ASpinIsTheNodesCompletionOneAtATimeAndNoneOnceTheNodeStopped) {
    roulette->UpdateProgress(std::make_shared<configs::ExpeditionNodeProgress>());
    ExpeditionRouletteBehaviour* object = Object();
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->Roll(), nullptr);
    EXPECT_EQ(object->Roll(), nullptr) << "the first spin is unanswered";
    ASSERT_EQ(w.Count<CompleteNode>(), 1u);
    // The request carries the `p` of the untouched record, 0.
    EXPECT_EQ(w.Sent<CompleteNode>().front()->p, 0);
    FailNext();
    EXPECT_NE(object->Roll(), nullptr) << "a failed spin frees the next";
    w.sender->pending.clear();
    roulette->Stop();
    EXPECT_EQ(object->Roll(), nullptr);
}

TEST_F(RouletteObject, ATapOpensTheRouletteScreenForTheStone) {
    roulette->UpdateProgress(std::make_shared<configs::ExpeditionNodeProgress>());
    w.TapCentre();
    w.Frames(2);
    ASSERT_EQ(opened.size(), 1u);
    // The recorder stored interface pointers, so the object is cast to the same base before the
    // two are compared.
    EXPECT_EQ(opened.front(), static_cast<IRouletteBehaviour*>(Object()));
}

TEST_F(RouletteObject, AFailedSpinOnTheScreenReleasesTheScreenLockAndChangesNothing) {
    roulette->UpdateProgress(std::make_shared<configs::ExpeditionNodeProgress>());
    RouletteScreen& screen = w.LoadScreen<RouletteScreen>("RouletteScreen");
    screen.SetData(static_cast<IRouletteBehaviour&>(*Object()));
    // The flow runs up to the unanswered request within this call, so the lock is already held
    // before any frame has run.
    korv::Task<void> spin = screen.RollFlow();
    EXPECT_EQ(ScreenController::Instance()->locks(), 1) << "locked while the spin is under way";
    FailNext();
    // The frames let the flow resume with the error and release its lock. The error still reaches
    // the caller, as the faulted task shows.
    w.Frames(2);
    EXPECT_TRUE(spin.IsFaulted());
    EXPECT_EQ(ScreenController::Instance()->locks(), 0);
    EXPECT_EQ(Object()->health(), 0);
}

}  // namespace
}  // namespace tamrows::client::testing
