/*
 * Shows a fame widget at the first and then at the top of two levels and checks its label, bar and
 * rewards object. The level rules come from configs built in memory and the player's state from a
 * small profile that makes itself the current one. Both must be in place before the widget is
 * activated, and a later change reaches it through the module's notification.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/gui/core/tests/support/gui_world.h"
#include "client/widgets/fame_widget.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/runtime/client_profile.h"

namespace tamrows::client::testing {
namespace {

// A loaded client profile whose only module is the relations.
class RelationsProfile final : public korv::ClientProfile {
public:
    RelationsProfile() {
        korv::Profile::SetCurrent(this);
        initialized = true;
    }
    // Clears the current profile so that the global pointer does not outlive this object.
    ~RelationsProfile() override { korv::Profile::SetCurrent(nullptr); }
    std::string id() const override { return "client"; }
    // Returns the relations whatever type is asked for, so this profile suits only code that needs
    // no other module.
    korv::ModuleBase& GetModule(std::type_index, bool) override { return relations; }
    korv::Timestamp time() const override { return korv::Timestamp(1); }
    std::string hash() const override { return {}; }
    void setHash(std::string_view) override {}
    void ApplyClientPatch(const korv::ProfileData&) override {}
    modules::Relations relations;
};

// Two fame levels (0 and 20 fame), the widget with its label, bar and rewards object.
class FameWidgetTest : public ::testing::Test {
protected:
    FameWidgetTest() {
        // Members are built before this body runs, so the profile is already current when the
        // module is registered and the configs are loaded.
        korv::ModuleBase::ResetRegistry();
        korv::ModuleBase::Register<modules::Relations>();
        auto rules = configs::testing::MakeItem<configs::RelationsData>(0x800, "relations");
        rules->fameLevels.resize(2);
        rules->fameLevels[1].fame = 20;
        configs = std::make_unique<configs::testing::LoadedConfigs>(std::vector<std::shared_ptr<korv::GameItemBase>>{rules});
    }
    // Runs while the members still exist, so the listeners are dropped before the widget and the
    // profile they connect are destroyed.
    ~FameWidgetTest() override { korv::ModuleBase::ClearAllEventListeners(); }

    FameWidget& Widget() {
        engine::core::SceneObject& object = world.Object("Fame");
        engine::core::SceneObject& fill = world.Object("Fill", &object);
        // The object is inactive while its parts are wired, so the widget first becomes active at
        // the end, with its label, bar and rewards already set.
        object.SetActive(false);
        auto& widget = object.Add<FameWidget>();
        widget.level = engine::core::ObjectRef<LText>(&world.Object("Level", &object).Add<LText>());
        widget.bar.bar = engine::core::ObjectRef<engine::ui::UiRect>(&fill.Add<engine::ui::UiRect>());
        widget.bar.text = engine::core::ObjectRef<LText>(&world.Object("Caption", &object).Add<LText>());
        widget.nextLevelRewards = engine::core::ObjectRef<engine::core::SceneObject>(&rewards);
        object.SetActive(true);
        return widget;
    }

    GuiWorld world;
    std::unique_ptr<configs::testing::LoadedConfigs> configs;
    RelationsProfile profile;
    // Created through `world`, so it must stay declared after it: members are initialized in the
    // order of their declaration.
    engine::core::SceneObject& rewards = world.Object("Rewards");
};

TEST_F(FameWidgetTest, ShowsTheLevelFromOneAndTheTopLevelAsMax) {
    FameWidget& widget = Widget();
    // The profile counts levels from 0 and the label from 1, so level 0 reads "1" and level 1
    // reads "2".
    EXPECT_EQ(widget.level.Get()->text()->Text(), "1");
    EXPECT_EQ(widget.nextLevel(), &configs::RelationsData::Instance()->fameLevels[1]);
    EXPECT_TRUE(rewards.ActiveSelf());
    EXPECT_EQ(widget.bar.anchorValue(), 0);
    // The top level: "Max" on a full bar, no next level rewards.
    profile.relations.fameLevel = 1;
    // The assignment is a plain field write; this call tells the listeners, and the checks follow
    // without a frame in between.
    profile.relations.NotifyChanges();
    EXPECT_EQ(widget.level.Get()->text()->Text(), "2");
    // Index 1 is the last of the two levels, so the next one must come back as null instead of
    // being read from beyond the end of the list.
    EXPECT_EQ(widget.nextLevel(), nullptr);
    EXPECT_FALSE(rewards.ActiveSelf());
    EXPECT_EQ(widget.bar.anchorValue(), 1);
    ASSERT_NE(widget.bar.text.Get()->text()->keySource(), nullptr);
    EXPECT_EQ(widget.bar.text.Get()->text()->keySource()->debugValue(), "Max");
}

}  // namespace
}  // namespace tamrows::client::testing
