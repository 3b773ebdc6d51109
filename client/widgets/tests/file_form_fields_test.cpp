/*
 * Reads one JSON scene through the real tree reader with the presentation, GUI and widget types
 * registered, then checks that the fields of each component hold the values written in the text.
 * The scene, the sound table and the checks are tied together by position: root n of the tree that
 * was read is entry n of the object list, and SoundGuid(i) stands for entry i of the table. A
 * component added to the scene therefore needs its place in the list, a higher root count and its
 * own block of checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "client/gui/components/dot_scrollbar.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "client/presentation/main_audio.h"
#include "client/widgets/check_box_progress_bar.h"
#include "client/widgets/energy_widget.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "client/widgets/popups/progress_view.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/widget_types.h"
#include "engine/content/tree_reader.h"

namespace tamrows::client::testing {
namespace {

// The GUIDs of the sounds and sprites the file names.
constexpr const char* kSound[] = {"0a000000000000000000000000000001", "0a000000000000000000000000000002",
                                  "0a000000000000000000000000000003", "0a000000000000000000000000000004"};

// Parsing and printing the constant gives it the same form as assetGuid.ToString() on a loaded
// field, so the comparisons do not depend on how a Guid is printed. The index counts from 0 and is
// not range checked; the table has entries 0 to 3.
std::string SoundGuid(int index) { return korv::Guid::Parse(kSound[index]).ToString(); }

template <class T>
std::vector<std::string> Guids(const std::vector<T>& references) {
    // Turning the references into plain texts lets one comparison cover the length, the order and
    // the content of a list, and a failure prints readable names.
    std::vector<std::string> guids;
    for (const T& reference : references) {
        // The two kinds of reference have different members, so the choice has to be made at
        // compile time: with a plain if, both branches would have to compile for each T.
        if constexpr (std::is_same_v<T, SpriteField>) {
            guids.push_back(reference.asset.guid);
        } else {
            // An unset reference becomes an empty string instead of being left out, so the entries
            // after it keep their positions.
            guids.push_back(reference.IsSet() ? reference.assetGuid.ToString() : std::string());
        }
    }
    return guids;
}

// One object per component, each field the file form now carries set to a value of its own.
constexpr const char* kScene = R"({"objects": [
  {"id": 3, "name": "Dots", "components": [{"type": "DotScrollbar", "id": 4, "fields": {
    "activeView": {"guid": "dot-on"}, "inactiveView": {"guid": "dot-off"}}}]},
  {"id": 5, "name": "Check", "components": [{"type": "CheckBoxProgressBarElement", "id": 6, "fields": {
    "spriteOn": {"guid": "check-on"}, "spriteOff": {"guid": "check-off"}}}]},
  {"id": 7, "name": "Goal", "components": [{"type": "ProgressViewElement", "id": 8, "fields": {
    "completedSound": "0a000000000000000000000000000001"}}]},
  {"id": 9, "name": "Banner", "components": [{"type": "MainScreenNotificationViewGenericProgress", "id": 10, "fields": {
    "openSound": "0a000000000000000000000000000002", "closeSound": "0a000000000000000000000000000003",
    "onTooltipSound": "0a000000000000000000000000000004"}}]},
  {"id": 11, "name": "Energy", "components": [{"type": "EnergyWidget", "id": 12, "fields": {
    "soundFillNotFull": "0a000000000000000000000000000001",
    "soundFillOverflow": ["0a000000000000000000000000000002", "0a000000000000000000000000000003"]}}]},
  {"id": 13, "name": "Reward", "components": [{"type": "RewardScreen", "id": 14, "fields": {
    "ratingSprites": [{"guid": "first"}, {"guid": "second"}, {"guid": "third"}],
    "showAudio": "0a000000000000000000000000000004",
    "fullAnimationClip": {"guid": "full"}, "simpleAnimationClip": {"guid": "simple"}}}]},
  {"id": 15, "name": "Box", "components": [{"type": "MessageBoxPopup", "id": 16, "fields": {
    "buttonStyles": [{"guid": "style-green"}, {"guid": "style-red"}]}}]}
]})";

TEST(FileFormFieldsTest, AFileThatSetsEachFieldLoadsToThatValue) {
    GuiWorld world;
    // The reward screen's clips are read by the shared codec of authored clips, which takes them
    // from the open bundles (the world fields' tests load them); without bundles they stay unset.
    auto& types = world.host().Types();
    // ReadTree is handed this registry, so the component types have to be in it before the scene
    // is read.
    RegisterPresentationTypes(types);
    RegisterGuiTypes(types);
    RegisterGuiWidgetTypes(types);
    const auto read = engine::content::ReadTree(types, kScene, "fields.scene", world.host().Table());
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    // The blocks below index roots 0 to 6, so a wrong count must end the test here.
    ASSERT_EQ(read.roots.size(), 7u);

    const auto* dots = read.roots[0]->Get<DotScrollbar>();
    // A component that did not load gives null; stopping here keeps the field checks from
    // dereferencing it. The other blocks do the same.
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->activeView.asset.guid, "dot-on");
    EXPECT_EQ(dots->inactiveView.asset.guid, "dot-off");

    const auto* check = read.roots[1]->Get<CheckBoxProgressBarElement>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->spriteOn.asset.guid, "check-on");
    EXPECT_EQ(check->spriteOff.asset.guid, "check-off");

    const auto* goal = read.roots[2]->Get<ProgressViewElement>();
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->completedSound.assetGuid.ToString(), SoundGuid(0));

    const auto* banner = read.roots[3]->Get<MainScreenNotificationViewGenericProgress>();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->openSound.assetGuid.ToString(), SoundGuid(1));
    EXPECT_EQ(banner->closeSound.assetGuid.ToString(), SoundGuid(2));
    EXPECT_EQ(banner->onTooltipSound.assetGuid.ToString(), SoundGuid(3));

    const auto* energy = read.roots[4]->Get<EnergyWidget>();
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(energy->soundFillNotFull.assetGuid.ToString(), SoundGuid(0));
    // The order of the clips counts as well: the energy widget plays them in turn by index.
    EXPECT_EQ(Guids(energy->soundFillOverflow), (std::vector<std::string>{SoundGuid(1), SoundGuid(2)}));

    const auto* reward = read.roots[5]->Get<RewardScreen>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(Guids(reward->ratingSprites), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(reward->showAudio.assetGuid.ToString(), SoundGuid(3));
    // The scene text does name both clips, so null here comes from the bundles not being open, and
    // the check on warnings above shows that this is not reported as one.
    EXPECT_EQ(reward->fullAnimationClip, nullptr);
    EXPECT_EQ(reward->simpleAnimationClip, nullptr);

    const auto* box = read.roots[6]->Get<MessageBoxPopup>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Guids(box->buttonStyles), (std::vector<std::string>{"style-green", "style-red"}));
}

}  // namespace
}  // namespace tamrows::client::testing
