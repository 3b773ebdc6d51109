/*
 * Holds the types registered in the program against the schema listing kept in content/schema. The
 * registry is written out as text and read back with the same parser as the checked-in files, so
 * both sides become maps of blocks keyed by type name and differences of layout drop out. The
 * comparison runs in both directions, from listing to registry and back. The fixture must have
 * registered and initialised the shared types first; the parser test at the end needs neither.
 */
#include "engine/core/tests/support/source_tree.h"
#include "tools/configtool/schema_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/config_type_table.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/startup/shared_logic_registration.h"
#include "tools/configtool/sample_configs.h"

namespace tamrows::tools {
namespace {

// The checked-in listing: every content/schema/*.txt file, in name order.
std::string CheckedInListing() {
    const std::filesystem::path dir = engine::testing::SourceTree() / "content" / "schema";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    // A directory is iterated in no specified order, so sorting makes the text the same on each
    // run.
    std::sort(files.begin(), files.end());
    std::string text;
    for (const auto& file : files) {
        std::ifstream in(file);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Keeps the last line of a file without a final newline from running into the first header
        // of the next.
        text.push_back('\n');
    }
    return text;
}

// The number of type header lines (lines that start with neither a blank nor "#").
std::size_t HeaderCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t start = 0; start < text.size();) {
        // On a last line without a newline, find gives npos; the minimum turns that into the
        // text's size, and start then moves past the end and stops the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // An empty line has end equal to start and is skipped before its first character is looked
        // at. "class B : A\n  y Int32\n\nenum E : Byte" counts 2.
        if (end > start && text[start] != ' ' && text[start] != '#' && text[start] != '\r') ++count;
        start = end + 1;
    }
    return count;
}

// The registered types the checked-in listing describes: all but those of the libraries the tool's
// other tests register in the same program (its samples and the generator test's client library).
std::map<std::string, SchemaBlock> RegisteredGameTypes() {
    auto registered = ParseSchemaListing(WriteSchemaListing());
    for (const std::string_view library : {std::string_view(kSampleLibrary), std::string_view("Tamrows.TestClient")}) {
        for (const korv::ConfigType* type : korv::ConfigTypeTable::Global().Types()) {
            // Full names end in ", " and the library, while the parsed blocks are keyed by the
            // short name. Erasing a name that is not there does nothing.
            if (type->name.ends_with(", " + std::string(library))) registered.erase(type->shortName);
        }
    }
    return registered;
}

// Puts each member on its own line, so a failed comparison of two blocks shows which fields
// differ.
std::string Join(const SchemaBlock& block) {
    std::string text = block.header + "\n";
    for (const auto& member : block.members) text += "  " + member + "\n";
    return text;
}

class SchemaListingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterSharedLogic();
        korv::ReflectionInitialization::Initialize();
    }
};

// The registry and the checked-in listing agree: the failures list the types missing on either side
// and the fields whose types differ.
TEST_F(SchemaListingTest, RegisteredTypesMatchTheCheckedInListing) {
    const auto registered = RegisteredGameTypes();
    const auto expected = ParseSchemaListing(CheckedInListing());
    EXPECT_FALSE(expected.contains("")) << "member lines before any type header";
    // A map holds one entry per name, so a type listed twice shows only here: three headers, two
    // of them for the same type, leave two entries.
    EXPECT_EQ(HeaderCount(CheckedInListing()), expected.size()) << "a type is listed in more than one block";
    for (const auto& [name, block] : expected) {
        const auto it = registered.find(name);
        if (it == registered.end()) {
            ADD_FAILURE() << "listed but not registered:\n" << Join(block);
        } else {
            EXPECT_EQ(Join(it->second), Join(block)) << "type " << name;
        }
    }
    // The loop above starts from the listing and cannot see a type that only the registry has.
    for (const auto& [name, block] : registered) {
        if (!expected.contains(name)) ADD_FAILURE() << "registered but not listed:\n" << Join(block);
    }
}

TEST_F(SchemaListingTest, KeepsTheDeclaredSpellingsOfStoredNames) {
    const auto registered = ParseSchemaListing(WriteSchemaListing());
    const struct {
        const char* type;
        const char* member;
    } cases[] = {
        {"GlobalConfigs", "battlePassPremiumTicketLevels Int32"},
        {"SpeedupType", "ExpeditionCraft 4"},
    };
    for (const auto& c : cases) {
        const auto it = registered.find(c.type);
        // Stops before the end iterator would be dereferenced.
        ASSERT_NE(it, registered.end()) << c.type;
        const auto& members = it->second.members;
        EXPECT_NE(std::find(members.begin(), members.end(), c.member), members.end()) << c.type << ": " << c.member;
    }
}

TEST(SchemaListingParseTest, IgnoresOrderCommentsAndTrailingBlanks) {
    const auto a = ParseSchemaListing("# area\nclass B : A\n  y Int32\n  x String[]\n\nenum E : Byte\n  One 1\n");
    // The same two types as above, with the blocks and members in another order, blanks after a
    // header and an indented comment that must not count as a member.
    const auto b = ParseSchemaListing("enum E : Byte  \n  One 1\nclass B : A\n  x String[]\n  # later: z Other\n  y Int32\n");
    EXPECT_EQ(a, b);
    ASSERT_TRUE(a.contains("B"));
    EXPECT_EQ(a.at("B").header, "class B : A");
    // The counterpart to the equality above: a changed field type must still make two listings
    // differ.
    EXPECT_NE(ParseSchemaListing("class B : A\n  y Int32\n"), ParseSchemaListing("class B : A\n  y Int64\n"));
}

}  // namespace
}  // namespace tamrows::tools
