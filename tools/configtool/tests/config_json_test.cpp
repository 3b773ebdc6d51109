/*
 * Tests the JSON side of the configuration tool, first through PackJson, DumpPacked and
 * PackJsonText in this process, then by running the built program. The round-trip tests take a
 * document to packed bytes, back to JSON and to bytes again, and compare the bytes. The refusal
 * tests hold the error texts, so rewording a message means changing its expectation here. The
 * fixture registers the sample types once, before the first test packs a document. The tests that
 * run the program are compiled only when CONFIGTOOL_PATH is defined, and each works in its own
 * temporary folder.
 */
#include "tools/configtool/config_json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>

#include <boost/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/tests/support/source_tree.h"
#include "shared/runtime/reflection_initialization.h"
#include "tools/configtool/sample_configs.h"

namespace tamrows::tools {
namespace {

// One document with the shapes that are easy to lose: a cycle (0 holds 1, whose upgrade refers
// back to 0), a null root, a root that is only a reference to an object nested in an earlier root,
// a null string and an empty list. The $id values follow the order in which the objects appear,
// and the checks below expect the same numbers in the dump.
const char kSource[] = R"({"roots": [
  {"$type": "tamrows.tools.SampleItemData, Tamrows.ToolSamples", "$id": 0, "assetName": "sword", "itemId": 4097,
   "rarity": 2, "price": 0.1, "title": "Sword", "rewards": [{"item": 7, "amount": 3}, {"item": 8, "amount": -1}],
   "steps": [{"text": "forge", "seconds": 60}], "upgrade": {"$type": "tamrows.tools.SampleItemData, Tamrows.ToolSamples",
   "$id": 1, "assetName": "great sword", "itemId": 4098, "upgrade": {"$ref": 0}}},
  null,
  {"$ref": 1},
  {"$type": "tamrows.tools.SampleItemData, Tamrows.ToolSamples", "$id": 2, "assetName": "empty", "title": null, "rewards": []}
]})";

class ConfigJsonTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The sample types are registered before the reflection is
    // initialised, and both come before any test body.
    static void SetUpTestSuite() {
        RegisterSampleConfigs();
        korv::ReflectionInitialization::Initialize();
    }
};

TEST_F(ConfigJsonTest, PackDumpPackGivesTheSameBytes) {
    const std::vector<std::uint8_t> first = PackJson(boost::json::parse(kSource));
    const boost::json::value dumped = DumpPacked(first);
    const std::vector<std::uint8_t> second = PackJson(dumped);
    // Compares bytes, since the dump need not repeat the spelling of the source. The next check
    // closes the loop from the other side: the second packing dumps to the same JSON as the first.
    EXPECT_EQ(first, second);
    EXPECT_EQ(DumpPacked(second), dumped);

    const auto& roots = dumped.as_object().at("roots").as_array();
    // An ASSERT, because the unchecked indexes 0 to 3 below need four elements.
    ASSERT_EQ(roots.size(), 4u);
    const auto& sword = roots[0].as_object();
    EXPECT_EQ(sword.at("title"), "Sword");
    // The field is held as a float, so the dump gives 0.1f widened to a double, about
    // 0.100000001490116, which is not equal to the double 0.1.
    EXPECT_EQ(sword.at("price").as_double(), static_cast<double>(0.1f));
    EXPECT_EQ(sword.at("rewards").as_array()[1].as_object().at("amount"), -1);
    // The cycle sword -> great sword -> sword survives as references.
    EXPECT_EQ(sword.at("upgrade").as_object().at("upgrade").as_object().at("$ref"), 0);
    EXPECT_TRUE(roots[1].is_null());
    // The great sword was already written inside roots[0], so this root stays a reference to $id 1
    // and is not written out a second time.
    EXPECT_EQ(roots[2].as_object().at("$ref"), 1);
    // Null must not come back as an empty string.
    EXPECT_TRUE(roots[3].as_object().at("title").is_null());
}

TEST_F(ConfigJsonTest, RejectsDocumentsThatDoNotFitTheTypes) {
    // Each source is valid JSON with one mistake: an unknown type, an unknown field, text for a
    // number, a reference to an object that was not given, and a document without "roots". The
    // parse therefore succeeds and the exception comes from PackJson.
    for (const char* source : {R"({"roots": [{"$type": "tamrows.tools.Missing, Tamrows.ToolSamples"}]})",
                               R"({"roots": [{"$type": "tamrows.tools.SampleItemData, Tamrows.ToolSamples", "nope": 1}]})",
                               R"({"roots": [{"$type": "tamrows.tools.SampleItemData, Tamrows.ToolSamples", "price": "x"}]})",
                               R"({"roots": [{"$ref": 5}]})", R"({"items": []})"}) {
        EXPECT_THROW(PackJson(boost::json::parse(source)), std::invalid_argument) << source;
    }
}

// Every refusal names the file, the line and column, the object and the field; a value given twice
// names both places. Brick's itemId set to Wood's would make "buy wood" find Brick.
TEST_F(ConfigJsonTest, RefusalsNameThePlaceInTheSource) {
    const std::string item = R"("$type": "tamrows.tools.SampleItemData, Tamrows.ToolSamples")";
    // Lines and columns count from 1. A bad value is placed at the value, a repeated key at the
    // second key, and a repeated itemId at the opening brace of the second item. In the nesting
    // case ten characters precede the first bracket, so column 2058 is the 2048th bracket. An
    // object with an $id is named by it; one without is named by its path from the roots.
    const struct {
        std::string source;
        std::string message;
    } cases[] = {
        {"{\"roots\": [\n  {" + item + ", \"$id\": 0, \"assetName\": \"wood\", \"itemId\": 4097},\n  {" + item +
             ", \"$id\": 1, \"assetName\": \"brick\", \"itemId\": 4097}\n]}",
         "src.json:3:3: roots[1]: the items \"wood\" and \"brick\" have the same itemId 4097 (the first at src.json:2:3)"},
        {"{\"roots\": [\n  {" + item + ", \"$id\": 0, \"itemId\": 1},\n  {" + item + ", \"$id\": 0, \"itemId\": 2}\n]}",
         "src.json:3:73: roots[1].$id: the $id 0 is given twice (the first at src.json:2:3)"},
        {"{\"roots\": [{" + item + ", \"$id\": 4,\n  \"rewards\": [{\"item\": 7, \"amount\": 3}, {\"item\": 8, \"amount\": true}]}]}",
         "src.json:2:63: object $id 4 (tamrows.tools.SampleItemData, Tamrows.ToolSamples), field rewards[1].amount: "
         "expected a number, found true"},
        {"{\"roots\": [{" + item + ", \"itemId\": 1e12}]}",
         "src.json:1:85: roots[0].itemId: the number 1E12 does not fit the type ItemId"},
        {"{\"roots\": [{" + item + ", \"$id\": 0, \"upgrade\": {\"$ref\": 9}}]}",
         "src.json:1:105: object $id 0 (tamrows.tools.SampleItemData, Tamrows.ToolSamples), field upgrade.$ref: the "
         "$ref 9 names no object given before"},
        {"{\"roots\": [{\"$type\": \"tamrows.tools.Missing, Tamrows.ToolSamples\"}]}",
         "src.json:1:22: roots[0].$type: unknown type \"tamrows.tools.Missing, Tamrows.ToolSamples\""},
        {"{\"roots\": [\n  {\"itemId\": 1,}\n]}", "src.json:2:16: invalid JSON: syntax error"},
        // The parsed document keeps one value of a repeated key; the other would be lost silently.
        {"{\"roots\": [{" + item + ",\n  \"itemId\": 1, \"itemId\": 2}]}",
         "src.json:2:16: roots[0]: the key \"itemId\" is given twice (the first at src.json:2:3)"},
        // Nesting is bounded (the reader walks it recursively), well above what a dump writes.
        {"{\"roots\": " + std::string(3000, '['), "src.json:1:2058: invalid JSON: too deep"},
    };
    for (const auto& c : cases) {
        try {
            (void)PackJsonText(c.source, "src.json");
            ADD_FAILURE() << "packed: " << c.source;
        } catch (const std::invalid_argument& error) {
            // The whole message is compared, position included, so a shifted column fails as well.
            EXPECT_EQ(std::string(error.what()), c.message) << c.source;
        }
    }
}

#ifdef CONFIGTOOL_PATH
TEST_F(ConfigJsonTest, ProgramPacksAndDumps) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto directory = std::filesystem::temp_directory_path() / ("configtool_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool opens it.
    std::ofstream(directory / "source.json") << kSource;
    const std::string tool = CONFIGTOOL_PATH;
    // The command goes through the shell, which is why callers can append redirections such as
    // 2>/dev/null to the arguments.
    const auto run = [&](const std::string& arguments) { return std::system((tool + " " + arguments).c_str()); };
    const std::string d = directory.string();
    ASSERT_EQ(run("pack " + d + "/source.json " + d + "/configs.bin"), 0);
    ASSERT_EQ(run("dump " + d + "/configs.bin " + d + "/dump.json"), 0);
    ASSERT_EQ(run("pack " + d + "/dump.json " + d + "/again.bin"), 0);
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    // Two files that could not be read would both give an empty vector and compare equal, so the
    // first must be shown to hold something.
    EXPECT_FALSE(read(directory / "configs.bin").empty());
    EXPECT_EQ(read(directory / "configs.bin"), read(directory / "again.bin"));
    EXPECT_NE(run("pack " + d + "/missing.json " + d + "/x.bin 2>/dev/null"), 0);
    // Each refusal names its file or argument and what is wrong.
    std::ofstream(directory / "bad.bin") << "not packed";
    // The message is looked for anywhere in the error output, so a case may give only its telling
    // part, as the last one does.
    const struct {
        std::string arguments;
        std::string message;
    } refusals[] = {
        {"dump " + d + "/bad.bin " + d + "/x.json", d + "/bad.bin: not a packed configuration"},
        {"pack " + d + " " + d + "/x.bin", d + ": is a folder, not a file"},
        {"dump " + d + " " + d + "/x.json", d + ": is a folder, not a file"},
        {"generate " + d + "/x.bin abc", "the copies of generate are a whole number from 1 to 10000, not \"abc\""},
        {"generate " + d + "/x.bin -1", "not \"-1\""},
    };
    for (const auto& refusal : refusals) {
        const auto err = directory / "err.txt";
        // std::system gives a wait status, not the exit code. Asking for exactly 1 tells a refusal
        // from a shell that did not find the program, which gives 127.
        EXPECT_EQ(WEXITSTATUS(run(refusal.arguments + " 2>" + err.string())), 1) << refusal.arguments;
        std::ifstream file(err);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(refusal.message), std::string::npos) << refusal.arguments << "\n" << text;
    }
    // The refused pack and generate runs above all named x.bin as their output, and none may leave
    // it behind.
    EXPECT_FALSE(std::filesystem::exists(directory / "x.bin"));
    std::filesystem::remove_all(directory);
}

// The program knows the client's tutorial scenario classes: the sample's tutorial nodes pack and
// dump with their scenarios, fields kept. This test program registers no such class, so the same
// document does not pack here: a class not registered fails the load.
TEST_F(ConfigJsonTest, ProgramReadsTheSamplesTutorialScenarios) {
    const auto directory = std::filesystem::temp_directory_path() / ("configtool_tutorials_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    const std::string tool = CONFIGTOOL_PATH;
    const std::string d = directory.string();
    const std::string source = (engine::testing::SourceTree() / "content" / "configs.json").string();
    ASSERT_EQ(std::system((tool + " pack " + source + " " + d + "/configs.bin 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((tool + " dump " + d + "/configs.bin " + d + "/dump.json 2>/dev/null").c_str()), 0);
    std::ifstream file(directory / "dump.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Keyed by the full type name, so a second object of the same type replaces the first and the
    // size counts distinct types.
    std::map<std::string, boost::json::object> scenarios;
    // A std::function, because the walk calls itself by name. Scenarios can sit at any depth, so
    // it goes on into the members of a matched object too.
    std::function<void(const boost::json::value&)> walk = [&](const boost::json::value& value) {
        if (value.is_object()) {
            const boost::json::object& object = value.as_object();
            const auto* type = object.if_contains("$type");
            // The part after the comma names the library, so this picks the client's classes
            // whatever their names are.
            if (type != nullptr && type->is_string() && type->as_string().ends_with(", Tamrows.Client")) {
                scenarios[std::string(type->as_string())] = object;
            }
            for (const auto& member : object) walk(member.value());
        } else if (value.is_array()) {
            for (const auto& element : value.as_array()) walk(element);
        }
    };
    walk(boost::json::parse(text));
    // Checked before the lookups below, as at() throws on a missing key.
    ASSERT_EQ(scenarios.size(), 4u) << text.substr(0, 200);
    const boost::json::object& point = scenarios.at("tamrows.client.PointOnObjectTutorial, Tamrows.Client");
    EXPECT_EQ(point.at("assetName"), "PointOnBushTutorial");
    EXPECT_EQ(point.at("target").at("id"), 1) << "the home's bush";
    const boost::json::object& mailbox = scenarios.at("tamrows.client.MailBoxTutorial, Tamrows.Client");
    EXPECT_EQ(mailbox.at("mailbox").at("id"), 25);
    const boost::json::object& trader = scenarios.at("tamrows.client.TraderTutorial, Tamrows.Client");
    EXPECT_EQ(trader.at("traderEntity").at("id"), 17) << "the home's trader";
    const boost::json::object& research = scenarios.at("tamrows.client.ResearchStationTutorial, Tamrows.Client");
    EXPECT_EQ(research.at("researchStation").at("id"), 14) << "the home's research station";

    const std::string cutscene = R"({"roots": [{"$type": "tamrows.client.CutsceneTutor, Tamrows.Client", "$id": 0, "assetName": "x"}]})";
    std::ofstream(directory / "cutscene.json") << cutscene;
    EXPECT_EQ(std::system((tool + " pack " + d + "/cutscene.json " + d + "/cutscene.bin 2>/dev/null").c_str()), 0);
    // The document the program has just packed is refused in this process, and the error has to
    // name the class.
    try {
        (void)PackJson(boost::json::parse(cutscene));
        ADD_FAILURE() << "packed without the scenario classes";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("tamrows.client.CutsceneTutor, Tamrows.Client"), std::string::npos) << error.what();
    }
    std::filesystem::remove_all(directory);
}
#endif

}  // namespace
}  // namespace tamrows::tools
