/*
 * Exercises packing and checking on small content folders written to a temporary directory, and on
 * the committed content. SetUp writes a valid set of sources; a test adds or overwrites files with
 * Source, runs PackContent or CheckContentAsTheClient, and then looks at the result or at the
 * package on disk. Packages are read back through the engine's and client's own classes, so the
 * tests cover what a reader gets as well as what was written. Some tests also start the built
 * program, to cover its exit code and printed output.
 */
#include "tools/contentpack/content_pack.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "client/bundles/bundler_asset_list.h"
#include "client/bundles/bundler_utils.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/built_in.h"
#include "engine/assets/bundle.h"
#include "engine/audio/audio_assets.h"
#include "engine/audio/clip.h"
#include "engine/audio/tests/support/audio_fixture.h"
#include "engine/content/content_types.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/text/tests/support/built_in_fonts.h"

namespace tamrows::tools {
namespace {

namespace fs = std::filesystem;

// Each is 32 hexadecimal digits, as a file stem in a bundle folder must be to parse as a GUID. In
// the sources SetUp writes, kHome refers to kMaterial and kMaterial to kIcon, while kCoin and
// kCatalog refer to nothing; the dependency test rests on that chain.
constexpr const char* kIcon = "0a1b2c3d4e5f60718293a4b5c6d7e8f9";
constexpr const char* kCoin = "1b2c3d4e5f60718293a4b5c6d7e8f90a";
constexpr const char* kMaterial = "2c3d4e5f60718293a4b5c6d7e8f90a1b";
constexpr const char* kHome = "3d4e5f60718293a4b5c6d7e8f90a1b2c";
constexpr const char* kCatalog = "4e5f60718293a4b5c6d7e8f90a1b2c3d";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A content folder written from inline sources, and package folders beside it.
class ContentPackTest : public ::testing::Test {
protected:
    // Writes three bundles, home, icons and shared, whose references cross from one to the next,
    // and resources of each naming rule: a JSON asset, a plain file, the project list and a scene.
    // The sources must stay free of problems, since Pack reports any problem as a test failure.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "contentpack-test-XXXXXX").string();
        // mkdtemp replaces the X's in place with a unique suffix, so it needs the writable buffer
        // of `pattern`, and root_ can be set only after it. Each test gets a folder of its own.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Source("bundles/icons/" + std::string(kIcon) + ".txt", "icon bytes");
        Source("bundles/icons/" + std::string(kCoin) + ".json", R"({"type":"Sprite","name":"coin"})");
        Source("bundles/shared/" + std::string(kMaterial) + ".json",
               R"({"type":"Material","texture":{"guid":")" + std::string(kIcon) + R"("}})");
        Source("bundles/home/" + std::string(kHome) + ".scene",
               R"({"objects":[{"id":1,"name":"Home","components":[{"type":"Widget","id":2,"fields":{"icon":{"guid":")" +
                   std::string(kMaterial) + R"(","sub":""}}}]}]})");
        // This is the asset expected in the manifest's manifestGuids later on.
        Source("bundles/home/" + std::string(kCatalog) + ".json", R"({"type":"BundlerCatalog","items":[]})");
        Source("resources/LaunchParameters.json", R"({"type":"LaunchParameters","stand":"qa"})");
        Source("resources/cacert.pem", "-----BEGIN CERTIFICATE-----\n");
        Source("resources/project.json", R"({"scenes":["Scenes/Boot.scene"]})");
        Source("resources/Scenes/Boot.scene", R"({"objects":[]})");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes one file under content/, making its folders and replacing what was there, so a test
    // can override a file of SetUp by giving the same name. The stream is a temporary that closes
    // at the end of the statement, so the text is on disk before the next pack reads it.
    void Source(const std::string& file, const std::string& text) {
        const fs::path path = root_ / "content" / file;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    fs::path Content() const { return root_ / "content"; }
    fs::path Package(const std::string& name = "package") const { return root_ / name; }
    // Packs and turns every problem into a failure of the calling test. ADD_FAILURE does not stop
    // the test, so all problems are printed and the result is still returned. Tests that expect
    // problems call PackContent directly. Warnings are not looked at here.
    PackResult Pack(const std::string& name = "package") {
        PackResult result = PackContent(Content(), Package(name), false);
        for (const auto& problem : result.problems) ADD_FAILURE() << problem.ToString();
        return result;
    }
    // Every file of a package folder by its relative path.
    std::map<std::string, std::string> Files(const fs::path& package) const {
        // Keys are relative paths, so the maps of two package folders compare equal exactly when
        // they hold the same file names with the same bytes.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(package)) {
            if (entry.is_regular_file()) files[fs::relative(entry.path(), package).generic_string()] = Read(entry.path());
        }
        return files;
    }

    // Runs the program's check over `content`; gives its exit code and what it printed.
    static std::pair<int, std::string> RunCheck(const fs::path& content) {
        // The redirection joins standard error to the captured output, so a test sees all the
        // program prints, on either stream.
        const std::string command = std::string(CONTENTPACK_PATH) + " --check " + content.string() + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        // No test expects -1, so a shell that could not be started shows up as a failure with this
        // text.
        if (pipe == nullptr) return {-1, "popen failed"};
        std::string output;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        // pclose gives a wait status, not the exit code itself; WEXITSTATUS takes the code out of
        // it. The pipe is read to its end first, so the output is complete by then.
        const int status = pclose(pipe);
        return {WEXITSTATUS(status), output};
    }

    // Content and packages both lie under this folder, so TearDown removes everything with one
    // call.
    fs::path root_;
};

TEST_F(ContentPackTest, FilesAreNamedByTheirHashesAndTheHashFileNamesTheManifestBundle) {
    const PackResult result = Pack();
    // regex_match must cover the whole name, so a leftover file, an unknown alias or a lower-case
    // hash in "b/" fails the test. The first group is the alias and the second the hash.
    const std::regex bundleName(R"((home|icons|shared|Bundler)\.([0-9A-F]{32})\.b)");
    std::vector<std::string> aliases;
    for (const auto& entry : fs::directory_iterator(Package() / "b")) {
        const std::string name = entry.path().filename().string();
        if (name == "hash") continue;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(name, match, bundleName)) << name;
        aliases.push_back(match[1]);
        std::ifstream in(entry.path(), std::ios::binary);
        // The hash is computed again from the finished file with the client's own function, which
        // ties the name to the bytes on disk.
        EXPECT_EQ(quarnel::bundler::BundlerUtils::ComputeStreamHash(in), match[2].str()) << name;
    }
    // The directory gives its entries in no fixed order. After the sort "Bundler" comes first,
    // because upper-case letters sort before lower-case ones.
    std::sort(aliases.begin(), aliases.end());
    EXPECT_EQ(aliases, (std::vector<std::string>{"Bundler", "home", "icons", "shared"}));
    // The whole file is compared, so "b/hash" holds the bare hash without a newline.
    EXPECT_EQ(Read(Package() / "b" / "hash"), result.manifestHash);
    EXPECT_TRUE(fs::exists(Package() / "b" / ("Bundler." + result.manifestHash + ".b")));
    EXPECT_TRUE(fs::exists(Package() / "resources.zip"));
}

TEST_F(ContentPackTest, TheAssetListGivesEachBundlesCrcSizeGuidsAndCompleteDependencies) {
    const PackResult result = Pack();
    engine::content::ContentTypes types;
    engine::loop::MainThreadQueue queue;
    engine::assets::AssetStore store(types, queue);
    // The manifest is not an entry of its own list, so there is no listed CRC to pass for it. The
    // bundles below are opened with the CRC their entry gives.
    const auto manifest = engine::assets::Bundle::Open(store, Package() / "b" / ("Bundler." + result.manifestHash + ".b"), 0);
    const auto text = manifest->ReadAsset("BundlerAssetList");
    ASSERT_TRUE(text);
    const auto list = quarnel::bundler::providers::BundlerAssetList::FromJson(*text);
    struct Expected {
        std::string alias;
        std::vector<std::int32_t> dependencies;
        std::vector<std::string> guids;
    };
    // Dependencies are positions in this list: home is 0, icons 1, shared 2. Home's scene refers
    // to a material in shared, which refers to an icon in icons, so home gets {1, 2}: icons is
    // reached only through shared, yet stands first because a dependency goes before the bundle
    // that needs it. Shared gets {1} and icons none.
    const std::vector<Expected> expected = {
        {"home", {1, 2}, {kHome, kCatalog}},
        {"icons", {}, {kIcon, kCoin}},
        {"shared", {1}, {kMaterial}},
    };
    // A fatal check, because the loop indexes the list by the expected positions.
    ASSERT_EQ(list->entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& entry = *list->entries[i];
        std::vector<std::string> guids = entry.guids;
        std::vector<std::string> want = expected[i].guids;
        // Both sides are sorted, so the test does not fix the order of GUIDs within an entry. The
        // order of aliases and dependencies is fixed.
        std::sort(guids.begin(), guids.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(entry.alias, expected[i].alias);
        EXPECT_EQ(entry.dependencies, expected[i].dependencies) << entry.alias << ": dependencies follow references";
        EXPECT_EQ(guids, want) << entry.alias;
        const fs::path file = Package() / "b" / entry.GetFileName();
        EXPECT_EQ(static_cast<std::uintmax_t>(entry.size), fs::file_size(file)) << entry.alias;
        const auto bundle = engine::assets::Bundle::Open(store, file, entry.crc);
        EXPECT_NE(entry.crc, 0u);
        if (entry.alias == "home") {
            // A scene in a bundle goes by its bare GUID, without ".scene"; a scene in the
            // resources keeps its path and extension, as BuildScenes shows below.
            EXPECT_EQ(bundle->ScenePaths(), std::vector<std::string>{kHome}) << "the scene bundle lists its scene";
        }
    }
    EXPECT_EQ(list->manifestGuids, std::vector<std::string>{kCatalog});

    // Reads the resources back from the package. The JSON asset is found without its extension and
    // its text equals the source exactly, so packing does not reformat JSON.
    engine::assets::BuiltIn builtIn(store, Package());
    EXPECT_EQ(builtIn.BuildScenes(), std::vector<std::string>{"Scenes/Boot.scene"});
    EXPECT_EQ(builtIn.Archive()->ReadAsset("cacert.pem"), "-----BEGIN CERTIFICATE-----\n");
    EXPECT_EQ(builtIn.Archive()->ReadAsset("LaunchParameters"), R"({"type":"LaunchParameters","stand":"qa"})");
}

TEST_F(ContentPackTest, AWavFileIsPackedAsAnAudioClip) {
    constexpr const char* kJingle = "6a7b8c9d0e1f2a3b4c5d6e7f8091a2b3";
    Source("bundles/sounds/" + std::string(kJingle) + ".wav", engine::audio::testing::Wav(16, 1, 8000, {1, 2, 3}));
    const PackResult result = Pack();
    engine::content::ContentTypes types;
    // The audio kinds go into the same `types` the store is built over, before a bundle is opened.
    // The asset list test reads only text and registers none.
    engine::audio::RegisterAssetKinds(types);
    engine::loop::MainThreadQueue queue;
    engine::assets::AssetStore store(types, queue);
    const auto manifest = engine::assets::Bundle::Open(store, Package() / "b" / ("Bundler." + result.manifestHash + ".b"), 0);
    const auto list = quarnel::bundler::providers::BundlerAssetList::FromJson(*manifest->ReadAsset("BundlerAssetList"));
    for (const auto& entry : list->entries) {
        // The extra folder makes a fourth bundle, so the entry is looked up by alias rather than
        // by position.
        if (entry->alias != "sounds") continue;
        const auto bundle = engine::assets::Bundle::Open(store, Package() / "b" / entry->GetFileName(), entry->crc);
        const auto clip = bundle->Load<std::shared_ptr<engine::audio::Clip>>(kJingle);
        ASSERT_TRUE(clip);
        // The source was built from three samples, so three frames show that the audio data itself
        // came through.
        EXPECT_EQ((*clip)->frames(), 3);
        return;
    }
    // Reached only when no entry has the alias; without it a missing bundle would let the test
    // pass with nothing checked.
    ADD_FAILURE() << "no sounds bundle";
}

TEST_F(ContentPackTest, APngFileIsPackedAsASprite) {
    constexpr const char* kPuff = "6a7b8c9d0e1f2a3b4c5d6e7f8091a2b4";
    engine::render::Texture picture("puff", 4, 2);
    // Eight colours fill the 4 by 2 picture. The width checked at the end, 4, is therefore the
    // whole picture's.
    picture.SetColors(std::vector<engine::math::Color32>(8, engine::math::Color32{255, 255, 255, 128}));
    Source("bundles/pictures/" + std::string(kPuff) + ".png", picture.EncodePng());
    const PackResult result = Pack();
    engine::content::ContentTypes types;
    engine::render::RegisterAssetKinds(types);
    engine::loop::MainThreadQueue queue;
    engine::assets::AssetStore store(types, queue);
    const auto manifest = engine::assets::Bundle::Open(store, Package() / "b" / ("Bundler." + result.manifestHash + ".b"), 0);
    const auto list = quarnel::bundler::providers::BundlerAssetList::FromJson(*manifest->ReadAsset("BundlerAssetList"));
    for (const auto& entry : list->entries) {
        if (entry->alias != "pictures") continue;
        const auto bundle = engine::assets::Bundle::Open(store, Package() / "b" / entry->GetFileName(), entry->crc);
        const auto sprite = bundle->Load<std::shared_ptr<engine::render::Sprite>>(kPuff);
        ASSERT_TRUE(sprite);
        ASSERT_NE((*sprite)->texture, nullptr);
        EXPECT_EQ((*sprite)->texture->Width(), 4);
        return;
    }
    ADD_FAILURE() << "no pictures bundle";
}

TEST_F(ContentPackTest, PackingTwiceGivesTheSameBytesAndARepackDropsStaleBundles) {
    Pack("first");
    Pack("second");
    const auto first = Files(Package("first"));
    // Six files: the bundles home, icons and shared, the manifest bundle, "b/hash" and
    // "resources.zip".
    EXPECT_EQ(first.size(), 6u);
    EXPECT_EQ(first, Files(Package("second")));

    // New icon bytes change the icons bundle's hash, which changes the asset list and so the
    // manifest's hash too. Two bundle files thus get new names; if the old ones stayed, the folder
    // would hold eight files instead of six. `first` was read into memory before this, so it still
    // holds the old hash to compare with.
    Source("bundles/icons/" + std::string(kIcon) + ".txt", "new icon bytes");
    Pack("first");
    const auto repacked = Files(Package("first"));
    EXPECT_EQ(repacked.size(), 6u) << "the old icons and manifest bundles are gone";
    EXPECT_NE(repacked.at("b/hash"), first.at("b/hash"));
}

TEST_F(ContentPackTest, CheckReportsEachProblemWithItsFileAndPathAndWritesNothing) {
    Source("bundles/shared/" + std::string(kMaterial) + ".json",
           R"({"type":"Material","layers":[{"mask":{"guid":"ffffffffffffffffffffffffffffffff"}}]})");
    Source("bundles/icons/not-a-guid.txt", "x");
    Source("bundles/icons/5f60718293a4b5c6d7e8f90a1b2c3d4e.json", R"({"name":"untyped"})");
    Source("resources/project.json", R"({"scenes":["Scenes/Boot.scene","Scenes/Gone.scene"]})");
    const PackResult result = PackContent(Content(), Package(), true);
    std::vector<std::string> problems;
    for (const auto& problem : result.problems) problems.push_back(problem.ToString());
    // The list is compared in order. In the icons folder "5f60..." sorts before "not-a-guid", and
    // both are found while reading. The reference is judged against the GUIDs of all bundles, and
    // "layers[0].mask" is the path the reference walk built. In the project list only the second
    // scene, index 1, is missing, so "scenes[1]" is named.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "bundles/icons/5f60718293a4b5c6d7e8f90a1b2c3d4e.json: type: a JSON asset names its kind in \"type\"",
                            "bundles/icons/not-a-guid.txt: the file's stem is no GUID",
                            "bundles/shared/" + std::string(kMaterial) +
                                ".json: layers[0].mask: refers to GUID ffffffffffffffffffffffffffffffff, which no bundle holds",
                            "resources/project.json: scenes[1]: names no scene of the resources",
                        }));
    EXPECT_FALSE(fs::exists(Package()));
    // The same sources with checkOnly false: the problems must stop the pack before even the
    // package folder is made.
    EXPECT_FALSE(PackContent(Content(), Package(), false).problems.empty());
    EXPECT_FALSE(fs::exists(Package())) << "a pack with problems writes nothing either";

    const std::string command = std::string(CONTENTPACK_PATH) + " --check " + Content().string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pclose(pipe);
    // The program reports problems through exit code 1 besides printing them.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(output.find("bundles/shared/" + std::string(kMaterial) + ".json: layers[0].mask: refers to GUID"),
              std::string::npos)
        << output;
}

// Scenes are read as the client reads them: an object id used twice and a field of the wrong type
// are problems naming the file and the object.
TEST_F(ContentPackTest, CheckReadsEverySceneAsTheClientDoes) {
    Source("resources/Scenes/Boot.scene", R"({"objects":[{"id":1,"name":"Boot"},{"id":1,"name":"Again"}]})");
    Source("bundles/home/" + std::string(kHome) + ".scene", R"({"objects":[{"id":3,"name":"Home","layer":"top"}]})");
    const PackResult result = PackContent(Content(), Package(), true);
    // Fatal, since the lines below index both problems. Each file has one fault: two objects share
    // id 1 in the boot scene, and "layer" is given a text in the home scene.
    ASSERT_EQ(result.problems.size(), 2u);
    EXPECT_EQ(result.problems[0].file, "bundles/home/" + std::string(kHome) + ".scene");
    EXPECT_NE(result.problems[0].message.find("Home"), std::string::npos) << result.problems[0].ToString();
    EXPECT_EQ(result.problems[1].file, "resources/Scenes/Boot.scene");
    EXPECT_NE(result.problems[1].message.find("the id 1 is used twice"), std::string::npos) << result.problems[1].ToString();
    // The message names the second holder of the id, "Again", not the first.
    EXPECT_NE(result.problems[1].message.find("Again"), std::string::npos) << result.problems[1].ToString();
}

// Object templates are trees too: each must read cleanly and hold exactly one root object.
TEST_F(ContentPackTest, CheckReadsEveryObjectTemplateAndWantsOneRoot) {
    const std::string folder = "bundles/templates/";
    // The first template is valid and must add no problem. The next two have zero and two roots,
    // and the last has a single root but a "layer" of the wrong type, so its problem can come only
    // from the scene reader. Files are read in name order, so the problems follow the order of
    // this table.
    const std::pair<const char*, const char*> cases[] = {
        {"5f60718293a4b5c6d7e8f90a1b2c3d40", R"({"type":"ObjectTemplate","objects":[{"id":1,"name":"Fine"}]})"},
        {"5f60718293a4b5c6d7e8f90a1b2c3d41", R"({"type":"ObjectTemplate","objects":[]})"},
        {"5f60718293a4b5c6d7e8f90a1b2c3d42",
         R"({"type":"ObjectTemplate","objects":[{"id":1,"name":"One"},{"id":2,"name":"Two"}]})"},
        {"5f60718293a4b5c6d7e8f90a1b2c3d43", R"({"type":"ObjectTemplate","objects":[{"id":3,"name":"Bad","layer":"top"}]})"},
    };
    for (const auto& [guid, text] : cases) Source(folder + guid + ".json", text);
    const PackResult result = PackContent(Content(), Package(), true);
    std::vector<std::string> problems;
    // These shortened texts serve only as the message shown if the count is wrong.
    for (const auto& problem : result.problems) problems.push_back(problem.file + ": " + problem.message.substr(0, 40));
    ASSERT_EQ(result.problems.size(), 3u) << ::testing::PrintToString(problems);
    EXPECT_EQ(result.problems[0].file, folder + cases[1].first + ".json");
    EXPECT_EQ(result.problems[0].message, "an object template holds one root object, not 0");
    EXPECT_EQ(result.problems[1].message, "an object template holds one root object, not 2");
    EXPECT_EQ(result.problems[2].file, folder + cases[3].first + ".json");
    EXPECT_NE(result.problems[2].message.find("Bad"), std::string::npos) << result.problems[2].ToString();
}

// Fonts are read as the client reads them: random bytes, an empty file and a cut-off font are
// problems naming the file, for the pack and the check, in the resources and in a bundle alike.
TEST_F(ContentPackTest, AFontTheClientCannotReadIsAProblemNamingIt) {
    const std::string font = engine::text::testing::FontBytes("DejaVuSans");
    // Makes sure there is enough font data for the two cuts below, half the file and all but the
    // last byte, to be real truncations of a font.
    ASSERT_GT(font.size(), 1000u);
    Source("resources/Fonts/Good.ttf", font);
    // The two cuts give different reasons: half a font is "not a font", while a font short of one
    // byte is recognised and then found to be cut off. That last case also covers a bundle folder
    // and the ".otf" extension.
    const struct {
        std::string file;
        std::string bytes;
        std::string why;
    } cases[] = {
        {"resources/Fonts/Random.ttf", "\x13\x37\xc0\xde random bytes that are no font", "not a font"},
        {"resources/Fonts/Empty.ttf", "", "not a font"},
        // FreeType refuses this one itself.
        {"resources/Fonts/Truncated.ttf", font.substr(0, font.size() / 2), "not a font"},
        {"bundles/icons/5f60718293a4b5c6d7e8f90a1b2c3d4e.otf", font.substr(0, font.size() - 1), "the file is cut off"},
    };
    for (const auto& c : cases) Source(c.file, c.bytes);
    for (const bool checkOnly : {true, false}) {
        SCOPED_TRACE(checkOnly ? "check" : "pack");
        const PackResult result = PackContent(Content(), Package(), checkOnly);
        std::map<std::string, std::string> problems;
        for (const auto& problem : result.problems) problems[problem.file] = problem.message;
        // Good.ttf is among the sources as well, so an equal count also shows that the whole font
        // is accepted.
        EXPECT_EQ(problems.size(), std::size(cases)) << ::testing::PrintToString(problems);
        for (const auto& c : cases) {
            ASSERT_TRUE(problems.contains(c.file)) << c.file;
            // rfind with position 0 looks only at the start of the text, so this is a prefix test;
            // the message may go on with more detail.
            EXPECT_EQ(problems[c.file].rfind("the client cannot read this font: " + c.why, 0), 0u) << problems[c.file];
        }
        EXPECT_FALSE(fs::exists(Package()));
    }
    const std::string command = std::string(CONTENTPACK_PATH) + " --check " + Content().string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 1);
    EXPECT_NE(output.find("resources/Fonts/Truncated.ttf: the client cannot read this font: not a font"), std::string::npos)
        << output;
}

// The assets are read with the client's own decoders over the packed configs (the committed
// content's configs.bin): a cutscene slide naming a character the configs do not hold, a tutorial
// scenarios file with a field of the wrong type and a mini-game catalogue naming a level that is
// no scene are problems naming the file and the place; a scene or tutorial field the client does
// not know is a warning, and passes.
TEST_F(ContentPackTest, CheckReadsTheAssetsAsTheClientDoesOverThePackedConfigs) {
    // The check loads this file from the content folder, so it must be there before the first
    // call. Character 12500 is one it holds and 99999 one it does not, as the cases below show.
    fs::copy_file(fs::path(CONTENT_SOURCE_DIR) / "configs.bin", Content() / "configs.bin");
    const std::string cutscene = "bundles/cutscenes/5f60718293a4b5c6d7e8f90a1b2c3d50.json";
    const std::string tutorial = "bundles/tutorial/5f60718293a4b5c6d7e8f90a1b2c3d51.json";
    const std::string minigames = "bundles/minigames/5f60718293a4b5c6d7e8f90a1b2c3d52.json";
    // Builds a cutscene with one slide. The argument is pasted in without quotes, so it becomes a
    // JSON number.
    const auto talk = [](const char* character) {
        return std::string(R"({"type":"CutsceneInstance","name":"Test","left":12500,"elements":[)"
                           R"({"$type":"tamrows.configs.MoveCharacter, Tamrows.Shared","assetName":"Test.1","character":)") +
               character + "}]}";
    };
    const std::string goodTutorial = R"({"type":"TutorialScenarios","name":"TutorialScenarios","nalanyPirate":0})";
    const std::string goodCatalogue = R"({"type":"BundlerMinigamesCatalog","name":"Minigames","references":[{"name":"Home","guid":")" +
                                      std::string(kHome) + R"("}]})";
    // Each case has at most one thing wrong and uses the good text for the other files, so the
    // problem found can be traced to one file. In the "speed" case insert(1, ...) puts the member
    // right after the opening brace, making it a top-level field of the cutscene; there an unknown
    // field is a problem, while in the tutorial file it is only a warning.
    const struct {
        const char* name;
        std::string cutscene, tutorial, catalogue;
        std::string file;     // of the one problem ("" for none)
        std::string message;  // a part of its message
        std::string warning = {};  // the warning besides the scene's ("" for none)
    } cases[] = {
        {"sound", talk("12500"), goodTutorial, goodCatalogue, "", ""},
        {"a slide names an unknown character", talk("99999"), goodTutorial, goodCatalogue, cutscene,
         "Cutscene .elements[0].character: no loaded config item 99999 of class CharacterData"},
        {"a cutscene field the reader does not know", talk("12500").insert(1, R"("speed":2,)"), goodTutorial, goodCatalogue,
         cutscene, ".speed"},
        {"a tutorial field of the wrong type", talk("12500"), R"({"type":"TutorialScenarios","nalanyPirate":"pirate"})",
         goodCatalogue, tutorial, "nalanyPirate must be a whole number"},
        {"a level that is no scene", talk("12500"), goodTutorial,
         R"({"type":"BundlerMinigamesCatalog","references":[{"name":"Lost","guid":")" + std::string(kIcon) + R"("}]})",
         minigames, "the level \"Lost\" names GUID " + std::string(kIcon) + ", which is no scene of the bundles"},
        {"a misspelt tutorial field", talk("12500"), R"({"type":"TutorialScenarios","nalanyPirat":3})", goodCatalogue, "", "",
         tutorial + ": the client logs: TutorialScenarios: unknown field \"nalanyPirat\" is read past"},
    };
    // The home scene carries a field no component type knows.
    Source("bundles/home/" + std::string(kHome) + ".scene",
           R"({"objects":[{"id":1,"name":"Home","components":[{"type":"SampleCoin","id":2,"fields":{"glow":true}}]}]})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three files are written anew for each case, so nothing of the previous case remains.
        Source(cutscene, c.cutscene);
        Source(tutorial, c.tutorial);
        Source(minigames, c.catalogue);
        const PackResult result = CheckContentAsTheClient(Content());
        std::vector<std::string> problems;
        for (const auto& problem : result.problems) problems.push_back(problem.ToString());
        if (c.file.empty()) {
            EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        } else {
            ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
            EXPECT_EQ(result.problems[0].file, c.file);
            EXPECT_NE(problems[0].find(c.message), std::string::npos) << problems[0];
        }
        std::vector<std::string> warnings;
        for (const auto& warning : result.warnings) warnings.push_back(warning.ToString());
        // The home scene's unknown field "glow" is there in all cases and gives this warning each
        // time. A case's own warning is expected before it, hence the insertion at the front.
        std::vector<std::string> expected = {"bundles/home/" + std::string(kHome) + ".scene: Home.SampleCoin.glow: unknown field"};
        if (!c.warning.empty()) expected.insert(expected.begin(), c.warning);
        EXPECT_EQ(warnings, expected);
    }

    // The program names the file and the slide, and fails.
    Source(cutscene, talk("99999"));
    // The files of the last case are still in place. Its misspelt tutorial field gives only a
    // warning, so the cutscene just written is the one problem of this run.
    const auto [status, output] = RunCheck(Content());
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find(cutscene + ": the client cannot read this CutsceneInstance: Cutscene .elements[0].character"),
              std::string::npos)
        << output;
    // Warnings are printed too, marked as such, even when problems fail the run.
    EXPECT_NE(output.find("warning: bundles/home/"), std::string::npos) << output;
}

// The committed content passes, and the check says so in its one verdict line: nothing the
// readers log on the way (a screen's safe area, a body without its bundles, a node the configs
// would hold) reaches the output.
TEST_F(ContentPackTest, TheCommittedContentPassesWithOnlyTheVerdictLine) {
    // Runs over the committed folder itself rather than a copy, which works because a check writes
    // nothing.
    const auto [status, output] = RunCheck(CONTENT_SOURCE_DIR);
    EXPECT_EQ(status, 0) << output;
    // The whole output must match, so one more line before or after the verdict, a warning
    // included, fails the test. The number of files is left open, so content can be added without
    // changing this.
    EXPECT_TRUE(std::regex_match(output, std::regex(R"(\[ContentPack\] [0-9]+ files read: no problems\n)"))) << output;
}

// A content folder that is missing, is a file or holds no sources packs nothing and fails naming it,
// in both modes.
TEST_F(ContentPackTest, NoContentFolderIsAProblemNamingIt) {
    // The path climbs out of content/, so the file lands directly in root_, beside the content
    // folder.
    Source("../plain-file", "x");
    fs::create_directories(root_ / "empty");
    // The three paths reach the three refusals in ReadSources: "no such folder", "not a folder"
    // and "holds neither bundles/ nor resources/". Each returns at once, so exactly one problem is
    // expected.
    for (const fs::path& content : {root_ / "missing", root_ / "plain-file", root_ / "empty"}) {
        SCOPED_TRACE(content.string());
        for (const bool checkOnly : {true, false}) {
            const PackResult result = PackContent(content, Package(), checkOnly);
            ASSERT_EQ(result.problems.size(), 1u);
            // The problem gives the content path as it was passed in, since there is no file
            // inside the folder to name.
            EXPECT_EQ(result.problems[0].file, content.string());
            EXPECT_FALSE(fs::exists(Package()));
        }
    }
}

}  // namespace
}  // namespace tamrows::tools
