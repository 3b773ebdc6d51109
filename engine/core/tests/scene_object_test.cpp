/*
 * Checks how scene objects find components, order siblings and change parents, with tables of
 * cases run in a loop. The lookup tests run over one small tree in which some objects are inactive
 * and one component is disabled, and compare ids in the order found. Tests that only read share a
 * single tree, while those that change it build a fresh one for each case, so no case sees the
 * effects of another. The last test covers calls that must end the program.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object_table.h"

namespace engine::core {
namespace {

struct Collider : Component {
    std::string id;
    explicit Collider(std::string i) : id(std::move(i)) {}
};

// An interface that is not a component: lookups find it by dynamic type.
struct IView {
    virtual ~IView() = default;
    virtual std::string Id() const = 0;
};

// IView is a second polymorphic base beside Component, so the two base pointers into one View
// differ and a lookup by IView has to convert the pointer it returns.
struct View : Component, IView {
    std::string id;
    explicit View(std::string i) : id(std::move(i)) {}
    std::string Id() const override { return id; }
};

// root [root] -> a [a, view av] -> ac (inactive) [ac]
//             -> b (inactive) [b] -> bc [bc]
//             -> c [c, disabled c2]
struct LookupTree {
    // Declared before the references because members are initialised in order: each Create needs
    // the table, and a child's Create needs its parent's reference already bound.
    ObjectTable table;
    SceneObject& root = table.Create("root");
    SceneObject& a = table.Create("a", &root);
    SceneObject& ac = table.Create("ac", &a);
    SceneObject& b = table.Create("b", &root);
    SceneObject& bc = table.Create("bc", &b);
    SceneObject& c = table.Create("c", &root);

    LookupTree() {
        root.Add<Collider>("root");
        a.Add<Collider>("a");
        a.Add<View>("av");
        ac.Add<Collider>("ac");
        b.Add<Collider>("b");
        bc.Add<Collider>("bc");
        c.Add<Collider>("c");
        // Lookups pass over inactive objects but not disabled components: c2 is expected even
        // where inactive objects are left out.
        c.Add<Collider>("c2").SetEnabled(false);
        // Only ac and b are switched off themselves. bc keeps its own flag and is inactive through
        // b, which is why a lookup from bc without inactive objects finds nothing.
        ac.SetActive(false);
        b.SetActive(false);
    }
    SceneObject& Named(const std::string& name) {
        for (SceneObject* o : {&root, &a, &ac, &b, &bc, &c}) {
            if (o->name == name) return *o;
        }
        // A mistyped name in a case table ends the test here instead of handing back a wrong
        // object.
        throw std::logic_error(name);
    }
};

// Keeps the order of the hits, so comparing the ids checks the visiting order as well as the set
// found.
std::vector<std::string> Ids(const std::vector<Collider*>& found) {
    std::vector<std::string> ids;
    for (const Collider* f : found) ids.push_back(f->id);
    return ids;
}

TEST(SceneObjectLookupTest, ChildrenInPreOrderWithAndWithoutInactive) {
    struct Case {
        const char* from;
        bool includeInactive;
        std::vector<std::string> expected;
    };
    // From root without inactive objects, ac drops out by its own flag and b takes bc with it,
    // which leaves root, a, c and c2. Starting at b gives an empty list, since the starting object
    // is filtered like the others.
    const Case cases[] = {
        {"root", false, {"root", "a", "c", "c2"}},
        {"root", true, {"root", "a", "ac", "b", "bc", "c", "c2"}},
        {"a", true, {"a", "ac"}},
        {"b", true, {"b", "bc"}},
        {"b", false, {}},
        {"bc", false, {}},
    };
    LookupTree tree;
    for (const Case& c : cases) {
        SceneObject& from = tree.Named(c.from);
        const std::vector<Collider*> all = from.FindAllInChildren<Collider>(c.includeInactive);
        EXPECT_EQ(Ids(all), c.expected) << c.from << " " << c.includeInactive;
        // The single lookup must agree with the full one: its result is the front of the list, or
        // null when the list is empty.
        Collider* first = from.FindInChildren<Collider>(c.includeInactive);
        EXPECT_EQ(first, all.empty() ? nullptr : all.front()) << c.from << " " << c.includeInactive;
        // A component's lookups start at its own object.
        if (Collider* own = from.Get<Collider>()) {
            EXPECT_EQ(Ids(own->FindAllInChildren<Collider>(c.includeInactive)), c.expected) << c.from;
        }
    }
}

TEST(SceneObjectLookupTest, ParentsOwnObjectFirstAndInterfacesFound) {
    struct Case {
        const char* from;
        bool includeInactive;
        const char* collider;  // nullptr: none
        const char* view;
    };
    // From bc without inactive objects the walk passes over bc and b and ends at root. No view is
    // found from there in either mode, because the only View sits on a, which is not an ancestor
    // of bc.
    const Case cases[] = {
        {"ac", true, "ac", "av"},
        {"ac", false, "a", "av"},  // the own object is inactive: the nearest active ancestor
        {"bc", true, "bc", nullptr},
        {"bc", false, "root", nullptr},
        {"a", false, "a", "av"},
        {"root", false, "root", nullptr},
    };
    LookupTree tree;
    for (const Case& c : cases) {
        SceneObject& from = tree.Named(c.from);
        const Collider* collider = from.FindInParents<Collider>(c.includeInactive);
        // A dash stands for no hit on both sides, so a null result is compared as text and never
        // dereferenced.
        EXPECT_EQ(collider == nullptr ? "-" : collider->id, c.collider == nullptr ? "-" : c.collider) << c.from;
        const IView* view = from.FindInParents<IView>(c.includeInactive);
        EXPECT_EQ(view == nullptr ? "-" : view->Id(), c.view == nullptr ? "-" : c.view) << c.from;
    }
    std::vector<IView*> views = tree.root.FindAllInChildren<IView>(true);
    // An assertion that ends the test, because the next line indexes the first element.
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->Id(), "av");
}

// A type nothing derives from, which Get tells by its type alone.
struct Tag final : Component {};

TEST(SceneObjectLookupTest, TreeVersionMovesOnWhenATreeChangesShapeOnly) {
    struct Case {
        const char* name;
        bool moves;
        std::function<void(LookupTree&)> change;
    };
    // The last three cases leave lookup results as they were. Toggling bc, for instance, has no
    // effect while its parent b is inactive.
    const std::vector<Case> cases{
        {"create", true, [](LookupTree& t) { t.table.Create("d", &t.root); }},
        {"attach", true, [](LookupTree& t) { t.c.Add<Tag>(); }},
        {"disable a component", true, [](LookupTree& t) { t.c.Get<Collider>()->SetEnabled(false); }},
        {"deactivate", true, [](LookupTree& t) { t.a.SetActive(false); }},
        {"reparent", true, [](LookupTree& t) { t.c.SetParent(&t.a); }},
        {"reorder", true, [](LookupTree& t) { t.c.MoveToFirst(); }},
        {"destroy a component now", true, [](LookupTree& t) { t.table.DestroyNow(t.c.Get<Collider>()); }},
        {"destroy an object now", true, [](LookupTree& t) { t.table.DestroyNow(&t.c); }},
        {"rename and move", false, [](LookupTree& t) { t.c.name = "x", t.c.localPosition = {1, 2, 3}; }},
        {"activate under an inactive parent", false, [](LookupTree& t) { t.bc.SetActive(false), t.bc.SetActive(true); }},
        {"enable an enabled component", false, [](LookupTree& t) { t.c.Get<Collider>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        LookupTree tree;
        // Read after the tree is built, since creating objects and attaching components move the
        // version too. The counter is static and so not tied to one table.
        const std::uint64_t before = SceneObject::TreeVersion();
        c.change(tree);
        EXPECT_EQ(SceneObject::TreeVersion() != before, c.moves) << c.name;
    }
    LookupTree tree;
    EXPECT_EQ(tree.c.Get<Tag>(), nullptr);
    Tag& tag = tree.c.Add<Tag>();
    EXPECT_EQ(tree.c.Get<Tag>(), &tag);
    // Asking for the const type must reach the same instance as asking for the plain one.
    EXPECT_EQ(tree.c.Get<const Tag>(), &tag);
}

TEST(SceneObjectOrderTest, ChildAndRootOrder) {
    struct Case {
        const char* name;
        bool roots;  // the four objects are roots of the default scene instead of children
        const char* moved;
        // Only -1 and -2 are set apart, so the case for an index below 0 uses -5, which does reach
        // SetChildIndex.
        int op;  // -1 MoveToFirst, -2 MoveToLast, else SetChildIndex(op)
        std::string expected;
        int index;
    };
    // The index is the place in the finished list: moving B to 2 in ABCD takes it out, leaving
    // ACD, and puts it back before D, giving ACBD. An index of 99 ends up as 3, the last place
    // among four.
    const Case cases[] = {
        {"MoveToFirst", false, "C", -1, "CABD", 0},
        {"MoveToLast", false, "A", -2, "BCDA", 3},
        {"MoveToLast of the last", false, "D", -2, "ABCD", 3},
        {"SetChildIndex forward", false, "B", 2, "ACBD", 2},
        {"SetChildIndex backward", false, "D", 0, "DABC", 0},
        {"SetChildIndex past the end clamps", false, "A", 99, "BCDA", 3},
        {"SetChildIndex below 0 clamps", false, "C", -5, "CABD", 0},
        {"roots MoveToFirst", true, "D", -1, "DABC", 0},
        {"roots SetChildIndex", true, "A", 1, "BACD", 1},
    };
    for (const Case& c : cases) {
        ObjectTable table;
        SceneObject& parent = table.Create("P");
        SceneObject* moved = nullptr;
        for (const char* name : {"A", "B", "C", "D"}) {
            SceneObject& o = table.Create(name, c.roots ? nullptr : &parent);
            if (o.name == c.moved) moved = &o;
        }
        // P is itself a root, created before the four, and would otherwise show up in the order
        // read below.
        if (c.roots) parent.SetParent(moved);  // leaves exactly the four as roots
        if (c.op == -1) {
            moved->MoveToFirst();
        } else if (c.op == -2) {
            moved->MoveToLast();
        } else {
            moved->SetChildIndex(c.op);
        }
        std::string order;
        const auto& list = c.roots ? table.Roots(ObjectTable::DefaultScene()) : parent.Children();
        for (const SceneObject* o : list) order += o->name;
        EXPECT_EQ(order, c.expected) << c.name;
        EXPECT_EQ(moved->SiblingIndex(), c.index) << c.name;
    }
}

TEST(SceneObjectOrderTest, SetParentAppendsAndKeepsTheChosenPose) {
    ObjectTable table;
    SceneObject& parent = table.Create("P");
    parent.localPosition = {10, 0, 0};
    parent.localScale = {2, 2, 2};
    table.Create("first", &parent);
    SceneObject& kept = table.Create("kept");
    SceneObject& local = table.Create("local");
    kept.localPosition = local.localPosition = {1, 2, 3};
    // Keeping the world pose recomputes the local one: (1 - 10) / 2 = -4.5 for x, and a local
    // scale of one half cancels the parent's 2.
    kept.SetParent(&parent, true);
    // Keeping the local pose moves the object in the world instead: x becomes 10 + 2 * 1 = 12.
    local.SetParent(&parent, false);
    EXPECT_EQ(parent.Children().back(), &local);
    EXPECT_EQ(kept.SiblingIndex(), 1);
    EXPECT_NEAR(kept.Position().x, 1, 1e-5);
    EXPECT_NEAR(kept.localPosition.x, -4.5, 1e-5);
    EXPECT_NEAR(kept.LossyScale().y, 1, 1e-6);
    EXPECT_NEAR(local.Position().x, 12, 1e-5);
    EXPECT_EQ(table.Roots(ObjectTable::DefaultScene()).size(), 1u);
}

TEST(SceneObjectDeathTest, SetParentOntoItselfOrADescendantStops) {
    ObjectTable table;
    SceneObject& root = table.Create("root");
    SceneObject& child = table.Create("child", &root);
    SceneObject& grandchild = table.Create("grandchild", &child);
    // The call runs in a child process, so the tree here stays unchanged for the next check. The
    // second argument is a pattern that the error output must match.
    EXPECT_DEATH(root.SetParent(&grandchild), "descendants");
    EXPECT_DEATH(child.SetParent(&child), "itself");
    EXPECT_DEATH(root.SetLayer(32), "layer");
}

}  // namespace
}  // namespace engine::core
