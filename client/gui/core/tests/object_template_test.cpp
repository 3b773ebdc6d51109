/*
 * Checks how a JSON record becomes an object tree that serves as a template. Decode checks the
 * record's shape, while the tree itself is read on the first request for a SceneObject pointer and
 * then kept with the asset. A probe component counts its created hooks, which tells a dormant
 * template from a live copy. Its type must be registered with the host before a tree that names it
 * is read.
 */
#include "client/gui/core/object_template.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <boost/describe.hpp>
#include <boost/json.hpp>

#include "client/gui/core/tests/support/gui_world.h"
#include "engine/content/content_error.h"

namespace tamrows::client {

// A component that counts its created hooks.
class TemplateProbe final : public engine::core::Component {
public:
    int value = 0;
    // Shared by all probes, templates and copies alike, so the fixture sets it back to 0 before
    // each test.
    static inline int created = 0;
    void OnCreated() override { ++created; }
};
// Makes the field known by name, so that "value" under "fields" in a record can reach it.
BOOST_DESCRIBE_STRUCT(TemplateProbe, (), (value))

namespace {

using engine::core::SceneObject;
using quarnel::bundler::Asset;

// One root with a probe and one child. The 7 differs from the probe's initial 0, so finding it
// proves that the field was read.
constexpr const char* kMarker =
    R"({"type":"ObjectTemplate","name":"Marker","objects":[{"id":1,"name":"Marker","components":)"
    R"([{"type":"TemplateProbe","id":2,"fields":{"value":7}}],"children":[{"id":3,"name":"Child"}]}]})";

class ObjectTemplateTest : public ::testing::Test {
protected:
    ObjectTemplateTest() {
        world.host().Types().Component<TemplateProbe>("TemplateProbe");
        TemplateProbe::created = 0;
    }
    static Asset Decode(const char* text) { return ObjectTemplate::Decode(boost::json::parse(text).as_object()); }
    // The pointer is not an owner: it is valid only while the asset lives and the tree has not
    // been destroyed.
    static SceneObject* RootOf(const Asset& asset) {
        return static_cast<SceneObject*>(asset.AsType(typeid(SceneObject*)).get());
    }

    testing::GuiWorld world;
};

// The template is read once, inactive in the kept scene, so its own components get no hooks; a
// copy is a live tree; a destroyed template is read again; the tree goes with its asset.
TEST_F(ObjectTemplateTest, TheTreeIsReadOnceAsAnInactiveTemplateAndCopiesAreLive) {
    // Declared outside the block so that it outlives the asset and can show that the tree is gone.
    engine::core::ObjectRef<SceneObject> kept;
    {
        const Asset asset = Decode(kMarker);
        EXPECT_EQ(asset.AsType(typeid(std::string*)), nullptr) << "a template is no other type";
        SceneObject* root = RootOf(asset);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(RootOf(asset), root) << "read once";
        EXPECT_EQ(root->name, "Marker");
        // The root's own flag stays on and only its surroundings make it inactive, so a copy
        // placed elsewhere is active without further steps.
        EXPECT_TRUE(root->ActiveSelf());
        EXPECT_FALSE(root->ActiveInHierarchy());
        EXPECT_EQ(root->Scene(), engine::core::ObjectTable::KeptScene());
        EXPECT_EQ(TemplateProbe::created, 0);

        SceneObject& copy = world.host().Table().Instantiate(*root);
        EXPECT_TRUE(copy.ActiveInHierarchy());
        ASSERT_NE(copy.Get<TemplateProbe>(), nullptr);
        EXPECT_EQ(copy.Get<TemplateProbe>()->value, 7);
        EXPECT_EQ(copy.Children().size(), 1u);
        // Exactly one hook has run, the copy's; instantiating must not wake the template.
        EXPECT_EQ(TemplateProbe::created, 1);

        world.host().Table().DestroyNow(root);
        SceneObject* again = RootOf(asset);
        ASSERT_NE(again, nullptr) << "a destroyed template is read again";
        EXPECT_EQ(again->Get<TemplateProbe>()->value, 7);
        kept = again;
    }
    world.Frames();
    EXPECT_EQ(kept.Get(), nullptr) << "the tree goes with its asset";
}

// A record without a tree is refused when decoded; a tree the reader refuses or that holds no
// object fails each use with the template's name, and is not read again for that context.
TEST_F(ObjectTemplateTest, BrokenTemplatesFailNamingThemselves) {
    EXPECT_THROW(Decode(R"({"type":"ObjectTemplate","name":"Nothing"})"), std::invalid_argument);
    // Here "objects" is present but is an object and not an array, which is refused like a missing
    // one.
    EXPECT_THROW(Decode(R"({"type":"ObjectTemplate","objects":{}})"), std::invalid_argument);
    struct Case {
        const char* text;
        const char* message;
    };
    // The messages are matched as parts of the error text: Empty fixes the reason as well, Odd
    // only the template's name.
    const Case cases[] = {
        {R"({"name":"Empty","objects":[]})", "object template Empty: holds no object"},
        {R"({"name":"Odd","objects":[{"id":1,"name":"A","children":[7]}]})", "object template Odd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Asset asset = Decode(c.text);
        // The second use must fail with the same message, not return null or a half-read tree.
        for (int use = 0; use < 2; ++use) {
            try {
                (void)RootOf(asset);
                ADD_FAILURE() << "no failure";
            } catch (const engine::content::ContentError& error) {
                EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            }
        }
    }
    // Counted before the read, so the last check shows that neither One nor the rejected Other
    // adds a root to the kept scene.
    const std::size_t before = world.host().Table().Roots(engine::core::ObjectTable::KeptScene()).size();
    const Asset twoRoots = Decode(R"({"name":"Two","objects":[{"id":1,"name":"One"},{"id":2,"name":"Other"}]})");
    ASSERT_NE(RootOf(twoRoots), nullptr);
    EXPECT_EQ(RootOf(twoRoots)->name, "One");
    EXPECT_TRUE(world.engine.logger->Contains("object template Two: only the first root is the template; Other is left out"));
    EXPECT_EQ(world.host().Table().Roots(engine::core::ObjectTable::KeptScene()).size(), before);
}

}  // namespace
}  // namespace tamrows::client
