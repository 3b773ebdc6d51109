#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <boost/json.hpp>

#include "client/engine_bridge/locale_assets.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "client/gui/text/ltext_list_view.h"
#include "engine/content/tree_reader.h"
#include "engine/core/tests/support/source_tree.h"
#include "shared/localization/locale.h"

namespace tamrows::client {
namespace {

std::string ReadSample(const std::string& name) {
    std::ifstream in(engine::testing::SourceTree() / "content/bundles/ui" / name);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The sample UI bundle: its locales decode, and its template's labels and separated list work
// once read over the GUI's component types.
TEST(SampleContentTest, LabelTemplateFillsItsSeparatedList) {
    testing::GuiWorld world;
    RegisterGuiTypes(world.host().Types());
    const auto english = DecodeLocale(ReadSample("5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d51.json"), "Locale");
    const auto russian = DecodeLocale(ReadSample("5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d52.json"), "RussianLocale");
    EXPECT_EQ(english->name, "English");
    EXPECT_EQ(russian->name, "Russian");
    korv::localization::Locale::SetLocale(english);

    const std::string scene = ReadSample("5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d53.scene");
    ASSERT_FALSE(scene.empty());
    const auto read = engine::content::ReadTree(world.host().Types(), scene, "ui.scene", world.host().Table());
    for (const auto& warning : read.warnings) {
        EXPECT_NE(warning.find("ScrollView"), std::string::npos) << warning;  // the engine's scroll view is not authored yet
    }
    ASSERT_EQ(read.roots.size(), 1u);
    auto* view = read.roots[0]->Get<LTextListView>();
    ASSERT_NE(view, nullptr);
    auto* title = read.roots[0]->FindInChildren<LText>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->RawText(), "Rewards");

    using korv::localization::LString;
    view->SetData({LString::FromText("a"), LString::FromText("b"), LString::FromText("c")});
    ASSERT_EQ(view->list.itemsCount(), 3);
    EXPECT_EQ(view->list.GetElement(2)->Owner().name, "Label #2");
    EXPECT_EQ(view->list.GetElement(2)->RawText(), "c");
    ASSERT_EQ(view->list.separators.size(), 3u);
    EXPECT_TRUE(view->list.separators[2]->ActiveSelf());
    korv::localization::Locale::SetLocale(russian);
    EXPECT_EQ(title->RawText(), "Награды");
    korv::localization::Locale::SetLocale(nullptr);
}

// The keys of a sample locale file.
std::set<std::string> LocaleKeys(const std::string& name) {
    std::set<std::string> keys;
    const boost::json::value document = boost::json::parse(ReadSample(name));
    for (const boost::json::value& entry : document.at("locale").as_array()) {
        keys.insert(std::string(entry.at("key").as_string()));
    }
    return keys;
}

// Every localized text of an object tree: objects holding a "key" and a "placeholder".
void CollectTextKeys(const boost::json::value& value, std::set<std::string>& keys) {
    if (const boost::json::object* object = value.if_object()) {
        const boost::json::value* key = object->if_contains("key");
        if (key != nullptr && key->is_string() && object->contains("placeholder")) keys.insert(std::string(key->as_string()));
        for (const auto& member : *object) CollectTextKeys(member.value(), keys);
    } else if (const boost::json::array* array = value.if_array()) {
        for (const boost::json::value& element : *array) CollectTextKeys(element, keys);
    }
}

// A text of the sample configs without a line in a locale shows as "???": every caption,
// description and message the configs name has its line in both sample locales.
TEST(SampleContentTest, EveryTextOfTheSampleConfigsHasALineInBothLocales) {
    std::ifstream in(engine::testing::SourceTree() / "content/configs.json");
    std::set<std::string> used;
    CollectTextKeys(boost::json::parse(std::string(std::istreambuf_iterator<char>(in), {})), used);
    ASSERT_GT(used.size(), 100u) << "the configs' texts were found";
    for (const char* locale : {"5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d51.json", "5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d52.json"}) {
        const std::set<std::string> lines = LocaleKeys(locale);
        for (const std::string& key : used) EXPECT_TRUE(lines.contains(key)) << locale << " lacks " << key;
    }
}

}  // namespace
}  // namespace tamrows::client
