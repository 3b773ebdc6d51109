#include "client/features/expeditions/minigames/hidden_objects_root_behaviour.h"
#include "client/features/expeditions/minigames/minigame_behaviour.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/map_objects/tests/support/scene_objects_world.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/content/state_animation.h"
#include "client/widgets/tooltip_icons.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/entity_views.h"
#include "client/world/entity/world_ui.h"
#include "engine/anim/clip.h"
#include "engine/content/content_types.h"
#include "engine/content/read_context.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;

// A mini-game kind that counts the taps it takes.
class CountingMinigame final : public MinigameBehaviour {
public:
    void Tap(engine::ui::PointerData*) override { ++taps; }
    int taps = 0;
    BOOST_DESCRIBE_CLASS(CountingMinigame, (MinigameBehaviour), (), (), ())
};

const korv::Guid kWhiteGuid = korv::Guid::Parse("00000000-0000-0000-0000-000000000f35");

// The scene-object world over a running expedition: a gate node (1), then the test's node (2)
// behind it, and the lagoon objects 4 and 5 to find. The overhead skins up to White are icon rows;
// the White one alone has a help sign, so what stands overhead tells its skin and the help marker.
struct EntityWorld {
    EntityWorld() {
        const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
        while (content->worldUiIconLists.size() < 4) content->worldUiIconLists.emplace_back(korv::Guid::Parse("00000000-0000-0000-0000-000000000f31"));
        content->worldUiIconLists.emplace_back(kWhiteGuid);
        engine::core::SceneObject& white = s.w.entities.world.table().Instantiate(*s.w.rowTemplate);
        white.name = "White row";
        white.SetActive(false);
        engine::core::SceneObject& help = s.w.entities.world.table().Create("Help", &white);
        help.SetActive(false);
        white.Get<TooltipIcons>()->helpIcon = &help;
        s.w.AddTemplate(kWhiteGuid, white);
        ExpeditionServices::Current().pointOnEntity = [this](EntityController& entity) {
            pointed.push_back(static_cast<std::int32_t>(entity.id));
            return ExpeditionServices::Done();
        };
    }

    // Runs the expedition of the gate and `node` (behind it) and starts the expedition system.
    void Run(const std::shared_ptr<configs::ExpeditionNode>& node) {
        node->parents = {gate};
        s.w.Run({gate, node});
        s.w.Start({s.w.data});
        s.w.PlayAll();
    }
    // The gate completes, as its answer tells the module.
    void OpenGate() {
        s.w.running->completed.Set(gate->fileId, true);
        s.w.expedition.NotifyChanges();
        s.w.Frames(2);
    }
    // What stands over the entity: "none", "white" (with "+help" when the help sign shows),
    // "other", with the first icon's text after a colon when it shows one (a keyed text reads as its
    // arguments: the tests have no locale).
    static std::string Overhead(EntityController& entity) {
        const auto* row = dynamic_cast<const TooltipIcons*>(entity.ui().content());
        if (row == nullptr) return entity.ui().content() == nullptr ? "none" : "other";
        std::string shown = row->helpIcon.Get() == nullptr ? "other" : "white";
        if (const engine::core::SceneObject* help = row->helpIcon.Get(); help != nullptr && help->ActiveSelf()) shown += "+help";
        const WorldIconView* view = row->iconsList.itemsCount() > 0 ? row->iconsList.GetElement(0) : nullptr;
        if (view != nullptr && view->amount.Get() != nullptr && view->amount->Owner().ActiveSelf() && view->amount->text() != nullptr) {
            shown += ":" + view->amount->text()->Text().value_or("");
        }
        return shown;
    }
    // The mini-game entity at object 3's column, bound to `node`.
    CountingMinigame& PlaceMinigame(const std::shared_ptr<configs::ENodeMinigame>& node) {
        return s.w.Place<CountingMinigame>("Game", 3, nullptr, s.w.AlongRay(SceneObjectsWorld::Column(3), 100),
                                           [node](CountingMinigame& game) {
                                               game.node = node;
                                               game.icon = std::make_shared<Icon>(korv::Guid::Parse("00000000-0000-0000-0000-0000000001c0"));
                                           });
    }

    SceneObjectsWorld s;
    std::shared_ptr<configs::ENodeMinigame> gate = MakeNode<configs::ENodeMinigame>(1, "gate");
    std::vector<std::int32_t> pointed;
};

// The icon and the taps follow the node's live behaviour and state through Expedition changes
// alone: nothing while the node is locked, the White icon without the help sign once it is live
// (available or started), nothing again once it is completed.
TEST(MinigameBehaviour, TheIconAndTheTapsFollowTheNodeWithoutASceneReload) {
    EntityWorld e;
    auto game = MakeNode<configs::ENodeMinigame>(2, "game");
    e.Run(game);
    CountingMinigame& minigame = e.PlaceMinigame(game);
    EntityController& entity = *minigame.controller();

    EXPECT_EQ(minigame.processor(), nullptr) << "locked behind the gate";
    EXPECT_EQ(e.Overhead(entity), "none");
    e.s.TapObject(3);
    EXPECT_EQ(minigame.taps, 0) << "a locked game ignores taps";

    e.OpenGate();
    ASSERT_NE(minigame.processor(), nullptr);
    EXPECT_EQ(game->state(), configs::NodeState::Available);
    EXPECT_EQ(e.Overhead(entity), "white") << "the icon shows at once, without the help sign";
    e.s.TapObject(3);
    EXPECT_EQ(minigame.taps, 1);

    e.s.w.Record(*game);
    e.s.w.expedition.NotifyChanges();
    e.s.w.Frames(2);
    EXPECT_EQ(game->state(), configs::NodeState::InProgress);
    EXPECT_EQ(e.Overhead(entity), "white");

    e.s.w.running->completed.Set(game->fileId, true);
    e.s.w.expedition.NotifyChanges();
    e.s.w.Frames(2);
    EXPECT_EQ(game->state(), configs::NodeState::Completed);
    EXPECT_EQ(e.Overhead(entity), "none") << "a completed game shows no icon";
    e.s.TapObject(3);
    EXPECT_EQ(minigame.taps, 1) << "nor takes taps";
}

// A scene file names the icon by its sprite's GUID and the title by its key.
TEST(MinigameBehaviour, ASceneFileGivesTheIconAndTheTitle) {
    struct Case {
        const char* fields;
        bool icon;
        const char* title;
    };
    const std::vector<Case> cases = {
        {R"({"icon": "6f2b8c41a9d34e5f8b7c6d5e4f3a7405", "title": "expedition.lagoon.focus"})", true, "expedition.lagoon.focus"},
        {R"({"icon": "", "title": "expedition.lagoon.focus"})", false, "expedition.lagoon.focus"},
        {R"({"icon": null})", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        engine::content::ContentTypes types;
        types.Component<CountingMinigame>("CountingMinigame");
        engine::content::ReadContext context("Lagoon.scene", &types);
        CountingMinigame game;
        game.icon = std::make_shared<Icon>(korv::Guid::Parse("00000000-0000-0000-0000-0000000001c0"));
        types.FindFiller("CountingMinigame")(game, boost::json::parse(c.fields), context);
        EXPECT_TRUE(context.Warnings().empty());
        EXPECT_EQ(Icon::References(game.icon), c.icon);
        if (c.icon) {
            EXPECT_EQ(game.icon->assetGuid, korv::Guid::Parse("6f2b8c41a9d34e5f8b7c6d5e4f3a7405"));
        }
        EXPECT_EQ(game.title.key().value_or(""), c.title);
    }
}

// The hidden-objects root of a find node over objects 4 and 5, with its search and completed views;
// the search view fades out over half a second when it goes.
struct RootWorld : EntityWorld {
    RootWorld() {
        find->list = {s.Ref(4), s.Ref(5)};
        find->overrideIcon = std::make_shared<Icon>(korv::Guid::Parse("00000000-0000-0000-0000-0000000001c1"));
        Run(find);
        (void)s.Object(4);
        (void)s.Object(5);
        root = &s.w.Place<HiddenObjectsRootBehaviour>("Root", 3, nullptr, s.w.AlongRay(SceneObjectsWorld::Column(3), 100),
                                                      [this](HiddenObjectsRootBehaviour& behaviour) {
                                                          behaviour.node = find;
                                                          behaviour.activeState = "Searching";
                                                          behaviour.completeState = "Found";
                                                          EntityController& entity = *behaviour.Owner().Get<EntityController>();
                                                          EntityViewBase& searching = s.w.entities.View(entity, "Searching");
                                                          auto vanish = std::make_shared<engine::anim::Clip>();
                                                          vanish->length = 0.5f;
                                                          searching.Owner().Add<StateAnimation>().deactivateAnimation = vanish;
                                                          (void)s.w.entities.View(entity, "Found");
                                                          entity.defaultView = &searching;
                                                      });
    }
    EntityController& entity() const { return *root->controller(); }
    std::string View() const { return entity().GetActiveView() != nullptr ? entity().GetActiveView()->Owner().name : "none"; }
    // The object `id`'s bit set in the node's record.
    void Found(std::int32_t p) {
        s.w.Record(*find).p = p;
        s.w.expedition.NotifyChanges();
        s.w.Frames(2);
    }

    std::shared_ptr<configs::ENodeFindObjects> find = MakeNode<configs::ENodeFindObjects>(2, "shells");
    HiddenObjectsRootBehaviour* root = nullptr;
};

// Nothing overhead before the node is unlocked; then its icon with found of total in the White
// skin with the help sign; on the Expedition change that completes the node the root switches to
// its completed view with the fade and shows nothing more.
TEST(HiddenObjectsRootBehaviour, ItShowsFoundOfTotalWhileUnlockedAndSwitchesToTheCompletedViewWithAnimation) {
    RootWorld r;
    EXPECT_EQ(r.View(), "Searching");
    EXPECT_EQ(r.Overhead(r.entity()), "none") << "locked";
    r.OpenGate();
    EXPECT_EQ(r.Overhead(r.entity()), "white+help:(0, 2)");
    r.Found(0b10);
    EXPECT_EQ(r.Overhead(r.entity()), "white+help:(1, 2)");
    EXPECT_EQ(r.View(), "Searching");

    engine::core::SceneObject& searching = *r.entity().GetActiveView()->Owner().Parent()->Children().front();
    ASSERT_EQ(searching.name, "Searching");
    r.s.w.running->completed.Set(r.find->fileId, true);
    r.s.w.expedition.NotifyChanges();
    r.s.w.Frames(2);
    EXPECT_EQ(r.View(), "Found");
    EXPECT_EQ(r.Overhead(r.entity()), "none") << "a completed search shows nothing";
    EXPECT_TRUE(searching.ActiveSelf()) << "the search view fades out";
    r.s.w.Frames(40);
    EXPECT_FALSE(searching.ActiveSelf());
    EXPECT_EQ(r.View(), "Found") << "the entity's own updates keep the completed view";
    r.entity().UpdateState();
    EXPECT_EQ(r.View(), "Found");
}

// A tap points at the objects still to find; the run asks for no warning.
TEST(HiddenObjectsRootBehaviour, ATapPointsAtTheObjectsStillToFind) {
    RootWorld r;
    r.OpenGate();
    r.Found(0b01);
    r.s.TapObject(3);
    EXPECT_EQ(r.pointed, std::vector<std::int32_t>{5}) << "object 4 is found";
}

}  // namespace
}  // namespace tamrows::client::testing
