/*
 * Checks how ContentTypes finds asset decoders by kind name and how it ends the process when a
 * name is registered twice.
 */
#include "engine/content/content_types.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/content/json_record.h"
#include "engine/content/tests/support/content_fixtures.h"

namespace engine::content {
namespace {

using test_support::Plain;
using test_support::Widget;

TEST(ContentTypes, DecodesAssetsByKind) {
    ContentTypes types;
    types.Asset<Plain>("LaunchParameters", [](std::string_view bytes) { return FromJson<Plain>(bytes, "launch"); });
    EXPECT_TRUE(types.HasAsset("LaunchParameters"));
    EXPECT_EQ(types.DecodeAsset<Plain>("LaunchParameters", R"({"small":4})").small, 4);
    EXPECT_THROW(types.DecodeAsset<Plain>("Catalogue", "{}"), std::out_of_range);
    // The kind is registered, so the lookup succeeds; the failure comes from asking for int where
    // the decoder was registered for Plain.
    EXPECT_THROW(types.DecodeAsset<int>("LaunchParameters", "{}"), std::bad_any_cast);
}

TEST(ContentTypesDeathTest, RefusesANameRegisteredTwice) {
    // The block runs in a child process, so each death check builds its own registry and the test
    // process goes on to the next.
    EXPECT_DEATH(
        {
            ContentTypes types;
            types.Component<Widget>("Widget");
            types.Component<Widget>("Widget");
        },
        "component type name is registered twice");
    EXPECT_DEATH(
        {
            ContentTypes types;
            types.Invokable("Press", &Widget::Press);
            types.Invokable("Press", &Widget::Press);
        },
        "invokable is registered twice");
    // The two decoders differ, so the repeated kind name alone is enough to be refused.
    EXPECT_DEATH(
        {
            ContentTypes types;
            types.Asset<int>("Locale", [](std::string_view) { return 1; });
            types.Asset<int>("Locale", [](std::string_view) { return 2; });
        },
        "asset kind is registered twice");
}

}  // namespace
}  // namespace engine::content
