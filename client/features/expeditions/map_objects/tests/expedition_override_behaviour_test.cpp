/*
 * Checks what a map object takes from the node behaviour it is bound to: the attractor settings,
 * its place in the scene's attractor registry, a priority and filter that follow its state, and
 * the view that asks for missing resources. The Binding fixture joins a Probe, whose state the
 * test sets by hand, to a ProbeNode that it keeps alive. The node makes the probe itself:
 * AddBehaviour on the node leads to CreateEntityBehaviour, which attaches it to the entity. The
 * screen cases start a task, run frames until the view is open, close it, and read the task's
 * result.
 */
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_client_logic.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/production/need_resources_craft_screen.h"
#include "client/screens/home/production/need_resources_screen.h"
#include "client/world/entity/world_ui.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {
namespace {

using configs::AttractorObjectState;
using configs::testing::MakeNode;

// A map object whose state the test sets.
class Probe final : public ExpeditionOverrideBehaviour<ExpeditionClientLogic> {
public:
    // The state is read anew on each call, so a test can change it between two checks without
    // binding the object again.
    AttractorObjectState objectState() const override { return state; }
    AttractorObjectState state = AttractorObjectState::Idle;
};

// A node behaviour that binds a probe to its objects.
class ProbeNode final : public ExpeditionClientLogic {
public:
    using ExpeditionClientLogic::ExpeditionClientLogic;
    // Reached through AddBehaviour. Attach gets the node by reference, so the node has to outlive
    // the probe's use of it.
    EntityBehaviour* CreateEntityBehaviour(EntityController& controller) override {
        return &Probe::Attach<Probe>(controller, *this);
    }
};

// A workshop for the craft screen with no recipes and no slots.
class EmptyWorkshop final : public EntityBehaviour, public ICraftScreenTarget {
public:
    ExpeditionBehaviour* expedition() const override { return node.get(); }
    std::int32_t craftSlotCount() const override { return 0; }
    korv::localization::LStringPtr entityName() const override { return korv::localization::LString::FromText("Workshop"); }
    std::vector<configs::MultiCraftRecipe> GetProducts() const override { return {}; }
    std::vector<std::int32_t> GetQueue() const override { return {}; }
    korv::Timestamp GetStartTime() const override { return korv::Timestamp::Null; }
    // Both requests return completed tasks, so nothing that awaits them is held up.
    korv::Task<void> Collect(engine::core::SceneObject*, std::int32_t) override { return korv::Task<void>::Completed(); }
    korv::Task<void> StartProduction(std::int32_t, engine::core::SceneObject*) override { return korv::Task<void>::Completed(); }
    bool CanProduce(std::int32_t) const override { return true; }
    // Shared ownership keeps the node alive while expedition() hands out a plain pointer to it.
    // That pointer is null until a test sets this field.
    std::shared_ptr<ExpeditionClientLogic> node;
};

class Binding : public ::testing::Test {
protected:
    Binding() {
        // The node settings and the character placed in the world share this one item, so both
        // mean the same character.
        fox = configs::testing::MakeItem<configs::CharacterData>(0x7501, "fox");
    }
    // An entity with id `id` carrying a probe bound to a live behaviour of `node`.
    Probe& Bound(std::shared_ptr<configs::ExpeditionNode> node, std::int32_t id) {
        auto behaviour = std::make_shared<ProbeNode>(std::move(node));
        // The node gets a default progress record first, so it is live by the time an object is
        // bound to it.
        behaviour->UpdateProgress(std::make_shared<configs::ExpeditionNodeProgress>());
        // The fixture holds on to the behaviour, because the local pointer ends with this call
        // while the probe is still in use.
        behaviours.push_back(behaviour);
        // A plain behaviour is placed only to obtain an entity with a controller; the probe is
        // then added to that same entity by the node.
        EntityBehaviour& placed = w.Place<EntityBehaviour>("Object " + std::to_string(id), id, nullptr);
        behaviour->AddBehaviour(*placed.controller());
        return *placed.controller()->GetBehaviour<Probe>();
    }
    // Asks the scene's registry and not the probe, so it shows what characters looking for an
    // attractor can find.
    bool Registered(Probe& probe) { return CharacterAttractorRegistry::Of(*w.scene).Contains(probe); }

    ExpeditionWorld w;
    std::shared_ptr<configs::CharacterData> fox;
    std::vector<std::shared_ptr<ProbeNode>> behaviours;
};

// Production-kind and find-objects nodes give their objects the node's attractor settings; every
// other kind (the multi-craft node among them) none, so its object never attracts characters.
TEST_F(Binding, OnlyProductionAndFindObjectsNodesMakeTheirObjectsAttractCharacters) {
    auto production = MakeNode<configs::ENodeProduction>(1, "Oven");
    production->attractorSettings.foundAttractCharacters = {fox};
    auto find = MakeNode<configs::ENodeFindObjects>(2, "Shells");
    find->attractorSettings.foundAttractCharacters = {fox};
    auto craft = MakeNode<configs::ENodeMultiCraft>(3, "Workshops");
    struct Case {
        const char* name;
        std::shared_ptr<configs::ExpeditionNode> node;
        bool attracts;
    };
    // The three objects live in the same world, so each row takes the next id: 4, 5 and 6.
    std::int32_t id = 4;
    for (const Case& c : std::vector<Case>{{"production", production, true}, {"find objects", find, true}, {"multi-craft", craft, false}}) {
        Probe& probe = Bound(c.node, id++);
        EXPECT_EQ(Registered(probe), c.attracts) << c.name;
        EXPECT_EQ(probe.attractorSettings.foundAttractCharacters.size(), c.attracts ? 1u : 0u) << c.name;
    }
}

TEST_F(Binding, TheAttractorFilterAndPriorityFollowTheObjectState) {
    auto production = MakeNode<configs::ENodeProduction>(1, "Oven");
    production->attractorSettings.foundAttractCharacters = {fox};
    Probe& probe = Bound(production, 4);
    CharacterEntityBehaviour& drawn = w.Character("Fox").Owner().Add<CharacterEntityBehaviour>();
    drawn.character = fox;
    CharacterEntityBehaviour& other = w.Character("Owl").Owner().Add<CharacterEntityBehaviour>();
    other.character = configs::testing::MakeItem<configs::CharacterData>(0x7502, "owl");
    struct Case {
        AttractorObjectState state;
        std::int32_t priority;
        bool filters;
    };
    // Idle has the lower priority of 200, the other states 300. None has 300 as well, yet its
    // filter turns the fox away, so the priority alone does not tell whether an object attracts.
    for (const Case& c : std::vector<Case>{{AttractorObjectState::Idle, 200, true},
                                           {AttractorObjectState::Working, 300, true},
                                           {AttractorObjectState::Ready, 300, true},
                                           {AttractorObjectState::None, 300, false}}) {
        probe.state = c.state;
        EXPECT_EQ(probe.priority(), c.priority) << static_cast<int>(c.state);
        EXPECT_EQ(probe.Filter(&drawn), c.filters) << static_cast<int>(c.state);
        EXPECT_FALSE(probe.Filter(&other)) << "not among the drawn characters";
    }
    // A null character is a valid question and is answered with no.
    EXPECT_FALSE(probe.Filter(nullptr));

    // The loop ends in None, where the filter rejects the fox. The registry can return the probe
    // only after the state is set back.
    probe.state = AttractorObjectState::Idle;
    CharacterAttractorRegistry& registry = CharacterAttractorRegistry::Of(*w.scene);
    EXPECT_EQ(registry.GetAttractor(&drawn), &probe);
    behaviours.front()->Stop();
    w.Frames(1);
    // The check is for any answer but this probe, null included, as the registry decides what to
    // offer instead.
    EXPECT_NE(registry.GetAttractor(&drawn), static_cast<ICharacterAttractor*>(&probe)) << "the object left the registry with its node";
}

// The view opened by skin: the tooltip yields what it stored in `purchased`, the craft screen
// false, and any value outside the skins opens the default screen.
TEST_F(Binding, ShowNeedResourcesOpensTheViewOfTheSkin) {
    Probe& probe = Bound(MakeNode<configs::ENodeProduction>(1, "Oven"), 4);
    NeedResourcesScreen& screen = w.LoadScreen<NeedResourcesScreen>("NeedResourcesScreen");
    NeedResourcesCraftScreen& craft = w.LoadScreen<NeedResourcesCraftScreen>("NeedResourcesCraftScreen");
    engine::core::SceneObject& templ = w.entities.world.table().Create("NeedResourcesTooltip");
    // The template stays inactive, so the search for an open tooltip further down, which asks for
    // ActiveSelf, cannot take it for one.
    templ.SetActive(false);
    templ.Add<engine::ui::UiRect>();
    NeedResourcesTooltip& tooltipTemplate = templ.Add<NeedResourcesTooltip>();
    // The table of loaded elements is static and keeps a plain pointer into this test's world, so
    // the entry is erased at the end of the test.
    GUIProvider::LoadedUIElements()[typeid(NeedResourcesTooltip)] = &tooltipTemplate;

    // Each call makes a new data object, so a `purchased` value written in one round does not
    // carry over to the next.
    const auto data = [&probe] {
        auto made = std::make_shared<NeedResourcesData>();
        made->entity = probe.controller();
        return made;
    };
    // 0 is the default skin and 7 lies outside the known ones; both have to open the same screen
    // and pass on the result it is closed with.
    for (const std::int32_t skin : {0, 7}) {
        korv::Task<bool> shown = probe.ShowNeedResources(data(), static_cast<configs::NeedResourcesSkin>(skin), nullptr);
        w.Frames(3);
        ASSERT_EQ(ScreenController::Current<NeedResourcesScreen>(), &screen) << skin;
        screen.CloseWithResult(true);
        w.Frames(3);
        ASSERT_TRUE(shown.IsCompleted()) << skin;
        EXPECT_TRUE(shown.GetResult()) << skin;
    }

    EmptyWorkshop& workshop = w.Place<EmptyWorkshop>("Workshop", 5, nullptr);
    // The workshop shares the probe's own node behaviour, which has to be set before the craft
    // screen asks for its expedition.
    workshop.node = behaviours.front();
    korv::Task<bool> crafted = probe.ShowNeedResources(data(), configs::NeedResourcesSkin::CraftScreen, &workshop);
    w.Frames(3);
    ASSERT_EQ(ScreenController::Current<NeedResourcesCraftScreen>(), &craft);
    craft.Close();
    w.Frames(3);
    ASSERT_TRUE(crafted.IsCompleted());
    EXPECT_FALSE(crafted.GetResult());

    for (const bool purchased : {false, true}) {
        const std::shared_ptr<NeedResourcesData> asked = data();
        korv::Task<bool> tooltip = probe.ShowNeedResources(asked, configs::NeedResourcesSkin::Tooltip, nullptr);
        w.Frames(3);
        NeedResourcesTooltip* open = nullptr;
        // The tooltip is not a current screen of the controller; it has to be looked up among the
        // children of the entity's UI container.
        for (engine::core::SceneObject* child : probe.controller()->ui().GetContainer(false)->Owner().Children()) {
            if (auto* found = child->Get<NeedResourcesTooltip>(); found != nullptr && child->ActiveSelf()) open = found;
        }
        ASSERT_NE(open, nullptr) << purchased;
        // Written while the tooltip is open and before it closes, which shows that the result is
        // taken at the close and not when the tooltip opens.
        asked->purchased = purchased;
        open->Close();
        w.Frames(3);
        ASSERT_TRUE(tooltip.IsCompleted()) << purchased;
        EXPECT_EQ(tooltip.GetResult(), purchased);
    }
    GUIProvider::LoadedUIElements().erase(typeid(NeedResourcesTooltip));
}

}  // namespace
}  // namespace tamrows::client::testing
