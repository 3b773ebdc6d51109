/*
 * Exercises main screen icons from the side of their container: sorting them by priority, spawning
 * one from the templates of the global content, and finding the icon a stack should fly to. Small
 * icon types defined here record what they receive, and a loader replaced by the fixture serves
 * templates by GUID text and notes each request. The loader, the global content and the lookup of
 * an event's item are shared by the whole process, so the fixture resets all three when it ends.
 */
#include "client/widgets/customizable_main_screen_icon.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/widgets/tests/support/widget_world.h"
#include "client/visuals/content/global_content.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using Priority = CustomizableMainScreenIcon::Priority;

// An icon of a set priority that keeps the data it was given.
class PriorityIcon : public CustomizableMainScreenIcon, public IDataView<int> {
public:
    Priority shownPriority = Priority::Normal;
    std::vector<int> data;
    Priority priority() const override { return shownPriority; }
    void OnPointerClick(engine::ui::PointerData&) override {}
    using IDataView<int>::SetData;
    // Appends instead of overwriting, so a test can tell an icon that was bound twice, holding {7,
    // 8}, from a fresh copy, which would hold {8} alone.
    void SetData(int value) override { data.push_back(value); }
};

// Another icon type, for templates that are not a PriorityIcon.
class OtherIcon final : public CustomizableMainScreenIcon, public IDataView<int> {
public:
    void OnPointerClick(engine::ui::PointerData&) override {}
    using IDataView<int>::SetData;
    void SetData(int) override {}
};

// Adds nothing but an empty click handler, so its answer to IsFlyTargetFor is the one inherited
// from the event icon class.
class EventIcon final : public GameEventCustomizableMainScreenIcon {
public:
    void OnPointerClick(engine::ui::PointerData&) override {}
};

// A component standing for a live event's client behaviour.
class EventBehaviour final : public engine::core::Component {
public:
    // Read by the ownerItemId hook that the tests install; None stands for an event that has no
    // item.
    korv::ItemId item = korv::ItemId::None;
};

class MainScreenIconTest : public WidgetTest {
protected:
    // The installed loader captures this fixture, and byGuid points at objects of its world. The
    // destructor body runs before the members are destroyed, so the loader is gone before anything
    // it refers to.
    ~MainScreenIconTest() override {
        GlobalContent::Install(nullptr);
        AssetLoading::SetLoader({});
        GameEventCustomizableMainScreenIcon::ownerItemId = {};
    }

    engine::core::SceneObject& Container(std::string name = "Icons") { return world.gui.Object(std::move(name), &canvas); }

    PriorityIcon& Icon(engine::core::SceneObject& container, std::string name, Priority priority) {
        auto& icon = world.gui.Object(std::move(name), &container).Add<PriorityIcon>();
        icon.shownPriority = priority;
        return icon;
    }

    static std::vector<std::string> Names(const engine::core::SceneObject& container) {
        std::vector<std::string> names;
        for (const engine::core::SceneObject* child : container.Children()) names.push_back(child->name);
        return names;
    }

    // Global content whose icon templates are `templates`, in order, loaded at once.
    void UseTemplates(std::vector<engine::core::SceneObject*> templates) {
        auto content = std::make_shared<GlobalContent>();
        for (std::size_t i = 0; i < templates.size(); ++i) {
            // Adding 10 keeps the suffix at two digits, which completes the twelve of the last
            // group: index 0 ends in 10 and index 2 in 12. This holds for up to 90 templates; the
            // next one would make the group too long.
            const std::string guid = "00000000-0000-0000-0000-0000000001" + std::to_string(10 + i);
            // The key takes the round trip through Parse and ToString so that it is spelled
            // exactly as the text the loader looks up.
            byGuid[korv::Guid::Parse(guid).ToString()] = templates[i];
            content->specialMainScreenIcons.emplace_back(korv::Guid::Parse(guid));
        }
        AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
            asked.push_back(guid.ToString());
            // `at` throws for a GUID that was not registered by UseTemplates, so an unexpected
            // request cannot pass as an empty template.
            engine::core::SceneObject* templ = byGuid.at(guid.ToString());
            // The shared_ptr is made from an empty owner and the template's address, so it carries
            // the pointer without owning it, and releasing it does not delete the scene object.
            // The task is already complete, so a spawn gets its template within the same call.
            return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), templ));
        });
        GlobalContent::Install(content);
    }

    engine::core::SceneObject& Template(std::string name) {
        engine::core::SceneObject& templ = world.gui.Object(std::move(name));
        // The template is inactive, which gives the check that a spawned icon is active its
        // meaning: a copy that merely kept the template's state would fail it.
        templ.SetActive(false);
        return templ;
    }

    std::map<std::string, engine::core::SceneObject*> byGuid;
    // The templates loaded, by GUID text, in order.
    std::vector<std::string> asked;
};

TEST_F(MainScreenIconTest, SortPutsIconsFirstByPriorityAndKeepsOtherChildrenInOrder) {
    struct Case {
        const char* name;
        std::vector<Priority> priorities;  // of icons "0", "1", … placed after child "a"
        std::vector<std::string> order;
    };
    // In the first case the children start as a, 0, 1, 2, b. Icon 1 is High and goes first, then 2
    // as Medium and 0 as Normal, while a and b follow in their old order, although a stood before
    // the icons.
    const Case cases[] = {
        {"three priorities", {Priority::Normal, Priority::High, Priority::Medium}, {"1", "2", "0", "a", "b"}},
        {"already sorted", {Priority::High, Priority::Medium, Priority::Normal}, {"0", "1", "2", "a", "b"}},
        {"one icon", {Priority::Medium}, {"0", "a", "b"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a container of its own, since the children of an earlier case would
        // otherwise be sorted along with the new ones.
        engine::core::SceneObject& container = Container("Icons" + std::to_string(round++));
        world.gui.Object("a", &container);
        for (std::size_t i = 0; i < c.priorities.size(); ++i) Icon(container, std::to_string(i), c.priorities[i]);
        world.gui.Object("b", &container);
        CustomizableMainScreenIcon::Sort(container);
        EXPECT_EQ(Names(container), c.order);
        for (std::size_t i = 0; i < c.priorities.size(); ++i) {
            // The index a child reports must agree with its place in the list after the
            // reordering.
            EXPECT_EQ(container.Children()[i]->SiblingIndex(), static_cast<int>(i));
        }
    }
}

TEST_F(MainScreenIconTest, SpawnCopiesTheFirstTemplateOfTheTypeOnceThenMovesAndRebindsIt) {
    engine::core::SceneObject& other = Template("Other template");
    other.Add<OtherIcon>();
    engine::core::SceneObject& wanted = Template("Priority template");
    wanted.Add<PriorityIcon>().shownPriority = Priority::High;
    engine::core::SceneObject& second = Template("Second priority template");
    second.Add<PriorityIcon>();
    // The order matters: the first template has the wrong type, and of the two that fit only the
    // earlier one is High, so the priority of the copy tells which was taken.
    UseTemplates({&other, &wanted, &second});

    engine::core::SceneObject& first = Container("First");
    // A Normal icon is there beforehand, so the spawned High icon can reach index 0 only if the
    // container is sorted with it.
    Icon(first, "Low", Priority::Normal);
    engine::core::ObjectRef<PriorityIcon> held;
    PriorityIcon* spawned = CustomizableMainScreenIcon::SpawnSpecialIcon(first, held, 7);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(held.Get(), spawned);
    EXPECT_EQ(spawned->shownPriority, Priority::High) << "the first template that is a PriorityIcon";
    EXPECT_TRUE(spawned->Owner().ActiveInHierarchy());
    EXPECT_EQ(spawned->Owner().SiblingIndex(), 0) << "sorted before the lower icon";
    EXPECT_EQ(spawned->data, (std::vector<int>{7}));

    engine::core::SceneObject& moved = Container("Second");
    Icon(moved, "Low", Priority::Normal);
    const engine::math::Vector3 position = spawned->Owner().Position();
    // `held` still refers to the icon of the first call, so this call reparents that icon instead
    // of copying a template, sorts the new container and hands over the 8. The old container is
    // left with its Low icon alone.
    EXPECT_EQ(CustomizableMainScreenIcon::SpawnSpecialIcon(moved, held, 8), spawned) << "one icon, moved";
    EXPECT_EQ(spawned->Owner().Parent(), &moved);
    EXPECT_EQ(spawned->Owner().Position(), position) << "the world position stays";
    EXPECT_EQ(spawned->Owner().SiblingIndex(), 0);
    EXPECT_EQ(first.Children().size(), 1u);
    EXPECT_EQ(spawned->data, (std::vector<int>{7, 8}));
}

TEST_F(MainScreenIconTest, SpawnLoadsTheTemplatesOnlyUpToTheFirstOfTheType) {
    engine::core::SceneObject& other = Template("Other template");
    other.Add<OtherIcon>();
    engine::core::SceneObject& wanted = Template("Priority template");
    wanted.Add<PriorityIcon>();
    engine::core::SceneObject& later = Template("A later feature's template");
    later.Add<OtherIcon>();
    // The template that fits is the second of three, so two requests mean the search stopped
    // there; loading the whole list first would make three.
    UseTemplates({&other, &wanted, &later});
    engine::core::ObjectRef<PriorityIcon> held;
    ASSERT_NE(CustomizableMainScreenIcon::SpawnSpecialIcon(Container(), held, 1), nullptr);
    EXPECT_EQ(asked.size(), 2u) << "the template after the one that fits stays unread";
}

TEST_F(MainScreenIconTest, SpawnWithoutATemplateOfTheTypeGivesNoneAndKeepsTheVariable) {
    engine::core::SceneObject& other = Template("Other template");
    other.Add<OtherIcon>();
    engine::core::SceneObject& container = Container();
    engine::core::ObjectRef<PriorityIcon> held;
    EXPECT_EQ(CustomizableMainScreenIcon::SpawnSpecialIcon(container, held, 1), nullptr) << "no global content";
    UseTemplates({&other});
    // Content is installed by now, but its one template is of another type. Both ways of finding
    // nothing must leave `held` null and the container without a half-made child.
    EXPECT_EQ(CustomizableMainScreenIcon::SpawnSpecialIcon(container, held, 1), nullptr);
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_TRUE(container.Children().empty());
}

TEST_F(MainScreenIconTest, EventIconIsTheFlyTargetOnlyForItsEventsItem) {
    GameEventCustomizableMainScreenIcon::ownerItemId = [](const engine::core::Component& owner) {
        // The unchecked cast holds because the only owner this test assigns is an EventBehaviour.
        return static_cast<const EventBehaviour&>(owner).item;
    };
    engine::core::SceneObject& container = Container();
    auto& behaviour = world.gui.Object("Event", &container).Add<EventBehaviour>();
    auto& icon = world.gui.Object("EventIcon", &container).Add<EventIcon>();
    auto& base = Icon(container, "Base", Priority::Normal);
    const korv::ItemId token{0x501}, otherItem{0x502};
    struct Case {
        const char* name;
        korv::ItemId eventItem;
        bool owned;
        ItemStack stack;
        bool target;
    };
    // The fourth case guards against comparing ids alone: the event has no item and coins name
    // none either, so two empty ids could count as a match.
    const Case cases[] = {
        {"the event's item", token, true, ItemStack(configs::StackType::Item, 3, token), true},
        {"another item", token, true, ItemStack(configs::StackType::Item, 3, otherItem), false},
        {"coins", token, true, ItemStack::Money(5), false},
        {"an event without an item takes no coins", korv::ItemId::None, true, ItemStack::Money(5), false},
        {"no owner", token, false, ItemStack(configs::StackType::Item, 3, token), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One icon serves all the cases, so the event's item and the owner are both set anew each
        // round and nothing carries over from the case before.
        behaviour.item = c.eventItem;
        icon.owner = c.owned ? &behaviour : nullptr;
        EXPECT_EQ(icon.IsFlyTargetFor(c.stack), c.target);
        EXPECT_FALSE(base.IsFlyTargetFor(c.stack)) << "a base icon is the target of nothing";
    }
}

// The main screen's question goes to its icons in order: the first that takes the stack and has
// a target answers; an inactive icon or one without a target is passed over.
TEST_F(MainScreenIconTest, TheContainerAnswersWithTheTargetOfTheFirstIconTakingTheStack) {
    GameEventCustomizableMainScreenIcon::ownerItemId = [](const engine::core::Component& owner) {
        return static_cast<const EventBehaviour&>(owner).item;
    };
    const korv::ItemId token{0x601};
    engine::core::SceneObject& container = Container();
    // This icon has the highest priority and a target of its own, yet it must not answer, because
    // its class takes no stack.
    Icon(container, "Base", Priority::High).flyTarget = &world.gui.Object("Base target", &container).Add<ItemDropViewFlyTarget>();
    auto& behaviour = world.gui.Object("Event", &container).Add<EventBehaviour>();
    behaviour.item = token;
    EventIcon* icons[3] = {};
    ItemDropViewFlyTarget* targets[3] = {};
    for (int i = 0; i < 3; ++i) {
        engine::core::SceneObject& object = world.gui.Object("Event icon " + std::to_string(i), &container);
        icons[i] = &object.Add<EventIcon>();
        icons[i]->owner = &behaviour;
        targets[i] = &world.gui.Object("Target", &object).Add<ItemDropViewFlyTarget>();
        icons[i]->flyTarget = targets[i];
    }
    const ItemStack stack(configs::StackType::Item, 2, token);
    EXPECT_EQ(CustomizableMainScreenIcon::FlyTargetFor(container, stack), targets[0]);
    // Icons 0 and 1 would both still take the stack by its item; one is now inactive and the other
    // has no target, so the answer falls to icon 2.
    icons[0]->Owner().SetActive(false);
    icons[1]->flyTarget = nullptr;
    EXPECT_EQ(CustomizableMainScreenIcon::FlyTargetFor(container, stack), targets[2]);
    // The event icons refuse money because it is not their event's item, so no icon is left to
    // answer and the result is null.
    EXPECT_EQ(CustomizableMainScreenIcon::FlyTargetFor(container, ItemStack::Money(2)), nullptr) << "the base icon takes nothing";
}

}  // namespace
}  // namespace tamrows::client::testing
