#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
}  // namespace tamrows::client
