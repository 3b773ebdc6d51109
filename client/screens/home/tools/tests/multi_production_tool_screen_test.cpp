/*
 * Drags a button across a row of buildings and checks which of them end up in the single request
 * sent to their shared node. FakeNode supplies the limits and records each request's tokens,
 * FakeBuilding ties a placed entity to a node, and MultiStage builds the screen, opens it on a
 * building and plays the drag frame by frame. A drag is bounded by the productions the node still
 * needs and by the money owned. After each request the test must answer it and run frames before
 * the button's list is checked or reused.
 */
#include "client/screens/home/tools/multi_production_tool_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/screens/home/tools/tests/support/tool_world.h"
#include "client/widgets/tests/support/read_component.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// A multi-production node whose buildings' timers and running count the test sets; its requests
// are plain node completions naming the buildings.
class FakeNode final : public IMultiProductionNode {
public:
    // Six buildings but a count of 4, at 10 money each: a drag over the whole row has to stop
    // before its end.
    FakeNode() {
        config->cost = ItemStack::Money(10);
        config->count = 4;
        config->producingBuildings = std::vector<configs::SceneIdRef>(6);
        config->inProgressStates = std::vector<std::string>{"Growing"};
    }
    const configs::ENodeMultiProduction& multiProduction() const override { return *config; }
    // Defined below FakeBuilding, because the body needs that complete type.
    korv::Timestamp GetGrowthTimer(const IMultiProductionBuilding& building) const override;
    std::int32_t GetInProgressCount() const override { return inProgress; }
    std::shared_ptr<modules::Expedition::CompleteNode> Seed(const std::vector<configs::SceneObjectToken>& tokens) override {
        return Request(tokens, 0);
    }
    std::shared_ptr<modules::Expedition::CompleteNode> Collect(const std::vector<configs::SceneObjectToken>& tokens) override {
        return Request(tokens, 1);
    }
    // Seed and Collect share this path and differ only in `p`, 0 for seeding and 1 for collecting.
    // The tokens are recorded when the request is made, whatever the answer turns out to be.
    std::shared_ptr<modules::Expedition::CompleteNode> Request(const std::vector<configs::SceneObjectToken>& tokens, std::int32_t p) {
        sent.push_back(tokens);
        auto request = std::make_shared<modules::Expedition::CompleteNode>();
        request->p = p;
        return request;
    }

    std::shared_ptr<configs::ENodeMultiProduction> config = std::make_shared<configs::ENodeMultiProduction>();
    std::int32_t inProgress = 0;
    std::vector<std::vector<configs::SceneObjectToken>> sent;
};

// A building bound to a node, with its production end time.
class FakeBuilding final : public PlayerEntityBehaviour, public IMultiProductionBuilding {
public:
    std::shared_ptr<IMultiProductionNode> expedition() const override { return node; }
    // The interface and the entity base both offer controller(); this answers the interface with
    // the entity's own.
    EntityController* controller() const override { return PlayerEntityBehaviour::controller(); }
    std::shared_ptr<FakeNode> node;
    // The tests leave this null, and the button then opens for seeding, not collecting.
    korv::Timestamp timer = korv::Timestamp::Null;
};

korv::Timestamp FakeNode::GetGrowthTimer(const IMultiProductionBuilding& building) const {
    // The unchecked downcast holds only while every building given to a FakeNode is a
    // FakeBuilding.
    return static_cast<const FakeBuilding&>(building).timer;
}

class MultiStage {
public:
    MultiStage() {
        w.profile.Add(expeditions);
        // The balance is set globally, so the destructor has to clear it again before `w` goes
        // away.
        IEconomyBalance::SetCurrent(w.balance);
        // Read as a scene file reads them, so the shown copy holds its own button.
        engine::core::ObjectTable& table = w.world.table();
        const engine::core::SceneHandle scene = table.CreateScene();
        const engine::core::SceneHandle previous = table.RootScene();
        // The new scene is the root only while the objects are created. The previous root is
        // restored before the scene is handed to the GUI provider.
        table.SetRootScene(scene);
        engine::core::SceneObject& o = table.Create("Multi tool");
        o.SetActive(false);
        auto& screen = AddRead<MultiProductionFarmScreen>(o);
        engine::core::SceneObject& buttonObject = table.Create("Drag button", &o);
        auto& icon = table.Create("Icon", &buttonObject).Add<engine::ui::SpriteImage>();
        auto& button = AddRead<MultiProductionDragButton>(buttonObject);
        button.image = &icon;
        button.inventoryCount = &table.Create("Count", &buttonObject).Add<LText>();
        // The links must be in place before the scene is handed over, because the screen shown
        // later is a copy of this one.
        screen.dragButton = &button;
        table.SetRootScene(previous);
        GUIProvider::HandleLoadedScene<MultiProductionFarmScreen>(scene);
    }
    ~MultiStage() {
        // Closes whatever a test left open, but not the main screen, and runs the frames while the
        // balance is still set.
        if (UIScreen<>* top = w.Top(); top != nullptr && top != w.mainScreen) top->Close();
        w.Frames(30);
        IEconomyBalance::SetCurrent(nullptr);
    }
    FakeBuilding& Building(std::int32_t id, const std::shared_ptr<FakeNode>& of) {
        // Buildings stand two cells apart along x: id 1 at 4, id 2 at 6, id 6 at 14.
        FakeBuilding& building = w.Placed<FakeBuilding>("Building" + std::to_string(id), id, 1, 1, {4 + 2 * (id - 1), 4});
        building.node = of;
        return building;
    }
    // Returns the button of the screen actually shown, not the one built in the constructor.
    MultiProductionDragButton& Open(FakeBuilding& tapped) {
        (void)MultiProductionFarmScreen::Show(tapped);
        w.Frames(30);
        auto* screen = ScreenController::Instance()->GetTopScreen<MultiProductionFarmScreen>();
        EXPECT_NE(screen, nullptr);
        return *screen->dragButton;
    }
    // Needs at least one building, since the drag starts over the first.
    void Drag(MultiProductionDragButton& button, const std::vector<FakeBuilding*>& over) {
        w.pointer = engine::ui::PointerData();
        w.pointer.position = w.ScreenAtCentre(*over.front());
        w.pointer.pressedObject = &button.Owner();
        button.OnBeginDrag(w.pointer);
        w.Frames(1);
        // One frame per building lets the drag notice each position. The first building is under
        // the pointer both at the start and in the first step, yet must be sent only once.
        for (FakeBuilding* building : over) {
            w.pointer.position = w.ScreenAtCentre(*building);
            w.Frames(1);
        }
        // A drag that reached its limit has already ended its own gesture, so only one still
        // active is stopped here.
        if (w.world.controller->GestureActive()) w.world.controller->StopGestureControl(&button);
        w.Frames(1);
    }
    static std::vector<SceneId> Ids(const std::vector<configs::SceneObjectToken>& tokens) {
        std::vector<SceneId> ids;
        for (const auto& token : tokens) ids.push_back(token.id);
        return ids;
    }

    ToolWorld w;
    modules::Expedition expeditions;
};

TEST(MultiProductionTool, ADragStartsWhatTheNodeStillNeedsAndSkipsOtherNodes) {
    struct Case {
        const char* what;
        std::int32_t money;
        bool otherNodeInTheMiddle;
        std::vector<SceneId> started;
        bool endedEarly;
    };
    // With 100 money the cost of 10 would cover ten, so the node's count of 4 is the limit. With
    // 20 money, 20 / 10 = 2 is reached first.
    const Case cases[] = {
        {"4 more needed, the cost owned for 10: 4 of 6 start and the drag ends", 100, false,
         {SceneId{1}, SceneId{2}, SceneId{3}, SceneId{4}}, true},
        {"buildings of another node are ignored", 100, true, {SceneId{1}, SceneId{3}, SceneId{4}, SceneId{5}}, true},
        {"the cost owned for 2: the drag ends at the second", 20, false, {SceneId{1}, SceneId{2}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MultiStage s;
        s.w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = c.money;
        auto node = std::make_shared<FakeNode>();
        auto other = std::make_shared<FakeNode>();
        std::vector<FakeBuilding*> row;
        // With the flag set, building 2 belongs to the other node. The drag passes over it without
        // using up a start and reaches 4 at building 5, leaving 6 out.
        for (std::int32_t id = 1; id <= 6; ++id) row.push_back(&s.Building(id, c.otherNodeInTheMiddle && id == 2 ? other : node));
        MultiProductionDragButton& button = s.Open(*row[0]);
        EXPECT_FALSE(button.isCollecting);
        // This is the node's count less what is in progress, 4 - 0. Money does not lower it, so it
        // is 4 even when only two can be paid for.
        EXPECT_EQ(button.remainingSeedCount, 4);
        s.Drag(button, row);
        ASSERT_EQ(node->sent.size(), 1u) << "one request for the drag";
        EXPECT_EQ(MultiStage::Ids(node->sent[0]), c.started);
        EXPECT_TRUE(other->sent.empty());
        s.w.AnswerNext();
        s.w.Frames(2);
        EXPECT_TRUE(button.dragList.empty());
    }
}

TEST(MultiProductionTool, NothingLeftShowsZeroAndARefusalSendsTheNextDragsBuildingsOnly) {
    MultiStage s;
    s.w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = 100;
    auto node = std::make_shared<FakeNode>();
    FakeBuilding& a = s.Building(1, node);
    FakeBuilding& b = s.Building(2, node);
    // All 4 productions are running, so 4 - 4 leaves nothing to start, although there is money
    // enough.
    node->inProgress = 4;
    MultiProductionDragButton& button = s.Open(a);
    EXPECT_EQ(button.remainingSeedCount, 0);
    EXPECT_EQ(button.inventoryCount->text()->Text().value_or("?"), "0");
    s.Drag(button, {&a});
    EXPECT_TRUE(node->sent.empty()) << "no production left: no drag";

    node->inProgress = 0;
    // Takes the count again from the changed node, 4 - 0, so the same open button can drag once
    // more.
    button.UpdateSeedCount();
    s.Drag(button, {&a});
    ASSERT_EQ(node->sent.size(), 1u);
    // Refuses the request. The button has to empty its list and leave the screens unlocked, just
    // as it must be ready for a new drag after a success.
    s.w.AnswerNext(true);
    s.w.Frames(2);
    EXPECT_TRUE(button.dragList.empty());
    EXPECT_FALSE(ScreenController::Instance()->locked());
    // Had the refused building stayed in the list, this second request would name 1 as well as 2.
    s.Drag(button, {&b});
    ASSERT_EQ(node->sent.size(), 2u);
    EXPECT_EQ(MultiStage::Ids(node->sent[1]), std::vector<SceneId>{SceneId{2}}) << "the refused building is not sent again";
    s.w.AnswerNext();
    s.w.Frames(2);
}

}  // namespace
}  // namespace tamrows::client::testing
