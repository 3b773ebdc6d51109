/*
 * Checks how two profile patches are compared, copied and printed, with each module held as a BSON
 * document. Doc encodes the fields, Patch puts the documents under module names, and the tests
 * compare whole result strings or name lists, so wording, order and byte sizes are pinned. The two
 * comparisons follow different rules: CompareDiff accepts the same fields in another order, while
 * DifferingModules goes by the raw bytes.
 */
#include <gtest/gtest.h>

#include <bson/bson.h>

#include "shared/runtime/profile_data_utilities.h"

namespace korv {
namespace {

// A module document with the given int32 elements in order.
Bytes Doc(std::initializer_list<std::pair<const char*, int>> elements) {
    // The key length of -1 makes libbson measure the name itself. The data pointer belongs to the
    // document, so the bytes are copied before bson_destroy. One field with a one-letter name
    // takes 12 bytes: 4 for the length, 1 for the type, 2 for the name with its terminator, 4 for
    // the value and 1 for the end, hence the 12b in the expected texts.
    bson_t document;
    bson_init(&document);
    for (const auto& [name, value] : elements) bson_append_int32(&document, name, -1, value);
    Bytes bytes(bson_get_data(&document), bson_get_data(&document) + document.len);
    bson_destroy(&document);
    return bytes;
}

ProfileData Patch(std::initializer_list<std::pair<const char*, Bytes>> modules) {
    ProfileData patch;
    for (const auto& [name, bytes] : modules) patch.Set(name, bytes);
    return patch;
}

TEST(ProfileDataUtilitiesTest, CompareDiffListsEachDifferenceExactly) {
    const ProfileData local = Patch({{"Farm", Doc({{"a", 1}})},
                                     {"Inventory", Doc({{"x", 1}, {"y", 2}})},
                                     {"OnlyLocal", Doc({{"n", 1}})},
                                     {"SDebug", Doc({{"line", 1}})}});
    const ProfileData remote = Patch({{"Farm", Doc({{"a", 2}})},
                                      {"Inventory", Doc({{"y", 2}, {"x", 1}})},
                                      {"OnlyRemote", Doc({{"r", 3}})}});
    // OnlyLocal is the one module in the login patch, so it alone gets an original line. Inventory
    // is missing from the text because its fields differ merely in order, and SDebug because it is
    // ignored.
    const ProfileData login = Patch({{"OnlyLocal", Doc({{"n", 0}})}});
    const std::vector<std::string> ignore{"SDebug"};

    const std::optional<std::string> diff =
        ProfileDataUtilities::CompareDiff(local, remote, &login, "local", "remote", ignore);
    ASSERT_TRUE(diff.has_value());
    EXPECT_EQ(*diff,
              "Difference in Farm:\n"
              "local: {a: 1} :: 12b\n"
              "remote: {a: 2} :: 12b\n"
              "Difference in OnlyLocal:\n"
              "local: {n: 1} :: 12b\n"
              "remote: <none>\n"
              "original: {n: 0} :: 12b\n"
              "Difference in OnlyRemote:\n"
              "local: <none>\n"
              "remote: {r: 3} :: 12b\n");
}

TEST(ProfileDataUtilitiesTest, AgreeingPatchesGiveNothing) {
    ProfileData local = Patch({{"A", Doc({{"x", 1}, {"y", 2}})}, {"SDebug", Doc({{"l", 1}})}});
    ProfileData remote = Patch({{"A", Doc({{"y", 2}, {"x", 1}})}});
    // The hashes differ on purpose: they take no part in the comparison.
    local.Hash = "h1";
    remote.Hash = "h2";
    const std::vector<std::string> ignore{"SDebug"};
    EXPECT_FALSE(ProfileDataUtilities::CompareDiff(local, remote, nullptr, "local", "remote", ignore));
    EXPECT_FALSE(ProfileDataUtilities::CompareDiff(remote, local, nullptr, "local", "remote", ignore));
    // Without the ignore list the debug module counts.
    EXPECT_TRUE(ProfileDataUtilities::CompareDiff(local, remote, nullptr, "local", "remote"));
}

TEST(ProfileDataUtilitiesTest, DifferingModulesAreThoseNotIdenticalByteForByte) {
    const ProfileData local = Patch({{"Farm", Doc({{"a", 1}})},
                                     {"Inventory", Doc({{"x", 1}, {"y", 2}})},
                                     {"Same", Doc({{"s", 1}})},
                                     {"OnlyLocal", Doc({{"n", 1}})},
                                     {"SDebug", Doc({{"line", 1}})}});
    // Farm stands near the end here but first in the expected lists, because the first argument
    // sets the order; OnlyRemote, unknown to it, is added last.
    const ProfileData remote = Patch({{"OnlyRemote", Doc({{"r", 3}})},
                                      {"Same", Doc({{"s", 1}})},
                                      {"Inventory", Doc({{"y", 2}, {"x", 1}})},
                                      {"Farm", Doc({{"a", 2}})},
                                      {"SDebug", Doc({{"line", 2}})}});
    const std::vector<std::string> ignore{"SDebug"};
    // The reordered inventory counts, unlike in CompareDiff; a's order first, then the other's own.
    EXPECT_EQ(ProfileDataUtilities::DifferingModules(local, remote, ignore),
              (std::vector<std::string>{"Farm", "Inventory", "OnlyLocal", "OnlyRemote"}));
    EXPECT_EQ(ProfileDataUtilities::DifferingModules(local, remote),
              (std::vector<std::string>{"Farm", "Inventory", "OnlyLocal", "SDebug", "OnlyRemote"}));
    EXPECT_TRUE(ProfileDataUtilities::DifferingModules(remote, remote).empty());
}

TEST(ProfileDataUtilitiesTest, CloneAndText) {
    ProfileData profile = Patch({{"A", Doc({{"x", 1}})}});
    profile.Id = "p1";
    profile.Hash = "h";
    profile.IsCheater = true;
    // The clone leaves this pointer null, though the id, hash, cheater flag and module data are
    // carried over.
    profile.AdditionalInfo = std::make_shared<AdditionalInfo>();
    const ProfileData copy = ProfileDataUtilities::Clone(profile);
    EXPECT_EQ(copy.Id, "p1");
    EXPECT_EQ(copy.Hash, "h");
    EXPECT_TRUE(copy.IsCheater);
    EXPECT_EQ(copy.Data, profile.Data);
    EXPECT_EQ(copy.AdditionalInfo, nullptr);

    EXPECT_EQ(ProfileDataUtilities::ToString(profile), "Profile id:p1 hash: h\nA :: {x: 1} :: 12b\n");
    // An unset hash prints as nothing, leaving a trailing space, and a profile without modules
    // ends after its header line.
    ProfileData empty;
    empty.Id = "p2";
    EXPECT_EQ(ProfileDataUtilities::ToString(empty), "Profile id:p2 hash: \n");
}

}  // namespace
}  // namespace korv
