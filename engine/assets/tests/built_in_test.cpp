/*
 * Writes a real resources.zip into a test folder and reads it back through BuiltIn, checking which
 * names load, which give none and which throw. BuiltInWorld supplies the store, the folder and a
 * registered JSON kind; each test writes an archive first and then makes a BuiltIn on that folder.
 * When the archive changes, the tests make a new BuiltIn rather than reuse the earlier one.
 */
#include "engine/assets/built_in.h"

#include <gtest/gtest.h>

#include <string>

#include <boost/describe/class.hpp>

#include "engine/assets/tests/support/assets_world.h"
#include "engine/content/json_record.h"

namespace engine::assets {
namespace {

using test_support::World;

// The describe macro lists the members so that FromJson can fill them by name; a member left out
// of the list would not be read.
struct Parameters {
    std::string stand;
    bool allowHiddenVersions = false;
    BOOST_DESCRIBE_CLASS(Parameters, (), (stand, allowHiddenVersions), (), ())
};

// The kind is registered in the constructor body, after the World base has built `types`.
struct BuiltInWorld : World {
    BuiltInWorld() {
        types.Asset<Parameters>("LaunchParameters", [](std::string_view bytes) {
            return content::FromJson<Parameters>(bytes, "LaunchParameters");
        });
    }
    void WriteArchive(const BundleContents& contents) {
        WriteBundle(folder / "resources.zip", contents, true, EntryNames::Nested);
    }
};

TEST(BuiltInTest, ResourcesLoadByTheirNamesAndAMissingOneGivesNone) {
    BuiltInWorld w;
    w.WriteArchive({{{"LaunchParameters", "LaunchParameters", R"({"stand":"qa","allowHiddenVersions":true})"},
                     {"cacert.pem", "text", "-----BEGIN CERTIFICATE-----\n"},
                     {"LoadingScreens/LoadingScreenParameters", "text", "screens"}},
                    {}});
    BuiltIn builtIn(w.store, w.folder.path());
    const auto parameters = builtIn.Load<Parameters>("LaunchParameters");
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->stand, "qa");
    EXPECT_TRUE(parameters->allowHiddenVersions);
    const auto certificates = builtIn.Load<std::string>("cacert.pem");
    ASSERT_TRUE(certificates);
    EXPECT_EQ(*certificates, "-----BEGIN CERTIFICATE-----\n");
    EXPECT_EQ(*builtIn.Load<std::string>("LoadingScreens/LoadingScreenParameters"), "screens");
    // A well-formed name that the archive lacks gives none, while the malformed names below throw.
    EXPECT_FALSE(builtIn.Load<std::string>("LoadingScreens/Missing"));
    EXPECT_FALSE(builtIn.Load<std::string>("LaunchParameters")) << "another type gives none";
    for (const char* bad : {"../cacert.pem", "LoadingScreens//x", "./LaunchParameters", "a\\b", ""}) {
        EXPECT_THROW(builtIn.Load<std::string>(bad), BundleError) << bad;
    }
    EXPECT_TRUE(w.store.OpenBundles().empty()) << "the built-in archive is no bundle";
    Bundle::UnloadAll(w.store, true);
    EXPECT_TRUE(builtIn.Load<std::string>("cacert.pem")) << "unloading every bundle leaves the built-in resources";
}

TEST(BuiltInTest, WithoutAnArchiveOrWithABrokenOneNothingLoads) {
    BuiltInWorld w;
    {
        BuiltIn builtIn(w.store, w.folder.path());
        EXPECT_FALSE(builtIn.Load<std::string>("cacert.pem"));
        EXPECT_TRUE(builtIn.BuildScenes().empty());
    }
    // An unreadable archive counts as an absent one: construction does not throw, and loads give
    // none.
    test_support::WriteFile(w.folder / "resources.zip", "not an archive");
    BuiltIn broken(w.store, w.folder.path());
    EXPECT_FALSE(broken.Load<std::string>("cacert.pem"));
    // This archive is readable, but its only listed scene has no entry, so the whole list comes
    // back empty.
    w.WriteArchive({{{"project.json", "project", R"({"scenes":["Scenes/Missing.scene"]})"}}, {}});
    BuiltIn dangling(w.store, w.folder.path());
    EXPECT_TRUE(dangling.BuildScenes().empty()) << "a project list naming a missing scene is refused";
}

}  // namespace
}  // namespace engine::assets
