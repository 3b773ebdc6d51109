/*
 * Checks the asset list on its own, with JSON given in the test and no bundle on disk. An entry's
 * alias and hash make its file name, and the names that would reach another folder are refused. A
 * parsed list is initialised before its GUIDs are looked up, and its dependency indexes refer to
 * positions in the entries array. The last test feeds the parser malformed text and looks for the
 * field at fault in the message.
 */
#include "client/bundles/bundler_asset_list.h"

#include <gmock/gmock.h>

#include <ios>

#include "shared/framework/core/system_errors.h"

namespace quarnel::bundler::providers {
namespace {

using ::testing::HasSubstr;
using Entry = BundlerAssetList::Entry;

constexpr char kHash[] = "D41D8CD98F00B204E9800998ECF8427E";

TEST(BundlerAssetListTest, FileNamesAreAliasHashAndSuffix) {
    struct Case {
        std::string alias;
        std::string hash;
        std::string fileName;
    };
    // The parts are joined as they stand: dots inside an alias stay, and the hash may have any
    // length, so "ui.main" and "AB" give "ui.main.AB.b".
    for (const Case& c : std::vector<Case>{
             {"icons", kHash, std::string("icons.") + kHash + ".b"},
             {"", kHash, std::string(".") + kHash + ".b"},
             {"ui.main", "AB", "ui.main.AB.b"},
         }) {
        Entry entry;
        entry.alias = c.alias;
        entry.hash = c.hash;
        EXPECT_EQ(entry.GetFileName(), c.fileName);
        EXPECT_EQ(entry.ToString(), c.fileName);
    }
    // The manifest's own entry is built from a hash alone: its alias is "Bundler", its lists are
    // empty and its crc is 0.
    auto manifest = BundlerAssetList::GetManifestEntry("anything goes");
    EXPECT_EQ(manifest->ToString(), "Bundler.anything goes.b");
    EXPECT_TRUE(manifest->guids.empty() && manifest->dependencies.empty());
    EXPECT_EQ(manifest->crc, 0u);
}

TEST(BundlerAssetListTest, FileNamesThatLeaveTheFolderAreRefused) {
    // Both parts are checked, for either kind of slash and for a NUL. The NUL case passes its
    // length, 3, since the literal would otherwise end at the NUL and leave the harmless "b".
    for (const auto& [alias, hash] : std::vector<std::pair<std::string, std::string>>{
             {"../x", kHash}, {"a", "b/c"}, {"a\\b", kHash}, {"a", std::string("b\0c", 3)}}) {
        Entry entry;
        entry.alias = alias;
        entry.hash = hash;
        EXPECT_THROW((void)entry.GetFileName(), std::ios_base::failure) << alias << " " << hash;
    }
}

TEST(BundlerAssetListTest, GuidsMapToTheLaterEntryAndUnknownOnesFail) {
    // "g2" stands in entries a and b, so lookups must give b, the later one. The crc of b is the
    // largest 32-bit unsigned value, which a signed 32-bit read could not hold.
    auto list = BundlerAssetList::FromJson(R"({
        "entries": [
            {"alias": "a", "hash": "1", "guids": ["g1", "g2"], "preload": true},
            {"alias": "b", "hash": "2", "guids": ["g2"], "dependencies": [0], "crc": 4294967295, "size": 12},
            {"alias": "c", "hash": "3", "preload": true, "loadFromMemory": true}
        ],
        "manifestGuids": ["g1"]})");
    const auto& preload = list->Initialize();
    // The address is compared, not the contents: a second call must hand back the same list and
    // not build another.
    EXPECT_EQ(&list->Initialize(), &preload);
    ASSERT_EQ(preload.size(), 2u);
    EXPECT_EQ(preload[1]->alias, "c");
    EXPECT_EQ(list->GetFromGuid("g2")->alias, "b");
    EXPECT_EQ(list->GetFromGuid("g2")->crc, 4294967295u);
    EXPECT_TRUE(list->HasReference("g1"));
    EXPECT_FALSE(list->HasReference("g3"));
    EXPECT_EQ(list->TryGetFromGuid("g3"), nullptr);
    try {
        (void)list->GetFromGuid("g3");
        FAIL();
    } catch (const korv::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Object with GUID g3 not present in manifest");
    }
    // With three entries the valid indexes are 0 to 2, so 3 is the first one past the end.
    EXPECT_THROW((void)list->GetByDependencyIndex(3), korv::IndexOutOfRangeException);
    EXPECT_THROW((void)list->GetByDependencyIndex(-1), korv::IndexOutOfRangeException);
    EXPECT_EQ(list->GetReachableFileNames(), (std::set<std::string>{"a.1.b", "b.2.b", "c.3.b"}));

    // The map goes from an entry to the GUIDs of the entries that depend on it. Entry b names
    // index 0, so a gets b's "g2"; nothing depends on b or c.
    auto dependants = list->GetAllGuidsThatReferenceEntries();
    EXPECT_EQ(dependants[list->entries[0]], (std::vector<std::string>{"g2"}));
    EXPECT_TRUE(dependants[list->entries[1]].empty());
    EXPECT_TRUE(dependants[list->entries[2]].empty());
}

TEST(BundlerAssetListTest, MalformedListsGiveClearErrors) {
    struct Case {
        std::string json;
        std::string message;
    };
    // Each text breaks one rule. Numbers fail in different ways: a crc of -1 is an integer but out
    // of range, 1.5 is no integer, and the dependency 4294967296, one more than 32 bits can hold,
    // gets the non-integer message.
    for (const Case& c : std::vector<Case>{
             {"", "is not JSON"},
             {"[]", "is not a JSON object"},
             {R"({"entries": 3})", "Field 'entries' is not an array"},
             {R"({"entries": [1]})", "Field 'entries' holds a non-object"},
             {R"({"entries": [{"alias": 1}]})", "Field 'alias' is not a string"},
             {R"({"entries": [{"crc": -1}]})", "Field 'crc' is out of range"},
             {R"({"entries": [{"size": 1.5}]})", "Field 'size' is not an integer in range"},
             {R"({"entries": [{"dependencies": [4294967296]}]})", "Field 'dependencies' holds a non-integer"},
             {R"({"entries": [{"preload": "yes"}]})", "Field 'preload' is not a boolean"},
             {R"({"manifestGuids": [null]})", "Field 'manifestGuids' holds a non-string"},
         }) {
        try {
            (void)BundlerAssetList::FromJson(c.json);
            ADD_FAILURE() << c.json << ": no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.json;
        }
    }
}

}  // namespace
}  // namespace quarnel::bundler::providers
