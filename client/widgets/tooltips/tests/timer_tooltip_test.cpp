/*
 * Checks that a timer tooltip closes when its countdown ends and shows only the parts it was
 * given. The fixture registers a hand-built template, and Open shows it on an entity and runs the
 * world until the tooltip exists. The device clock and the current profile both read the fixture's
 * `now`, so a test moves time by changing that one number and running frames.
 */
#include "client/widgets/tooltips/timer_tooltip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "client/gui/text/ltime_left.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "shared/framework/core/game_clock.h"
#include "shared/runtime/client_profile.h"

namespace tamrows::client::testing {
namespace {

using korv::localization::LString;

// A current client profile whose time is `*now`: game-time timers run on it.
class ClockProfile final : public korv::ClientProfile {
public:
    // Keeps a reference, not a copy, so later changes to the caller's variable show up in time().
    // The variable must outlive this profile.
    explicit ClockProfile(const std::int64_t& now) : now_(now) {
        korv::Profile::SetCurrent(this);
        initialized = true;
    }
    ~ClockProfile() override { korv::Profile::SetCurrent(nullptr); }
    std::string id() const override { return "client"; }
    korv::ModuleBase& GetModule(std::type_index, bool) override { throw std::logic_error("no modules"); }
    korv::Timestamp time() const override { return korv::Timestamp(static_cast<std::int32_t>(now_)); }
    std::string hash() const override { return {}; }
    void setHash(std::string_view) override {}
    void ApplyClientPatch(const korv::ProfileData&) override {}

private:
    const std::int64_t& now_;
};

// An entity world with a loaded timer tooltip template (header, message, timer, an item list
// under "Items") and the game clock at `now` seconds.
class TimerTooltipTest : public ::testing::Test {
protected:
    TimerTooltipTest() {
        // The clock reads `now` through `this` on each call, which is why the destructor has to
        // replace it before the fixture is gone.
        korv::GameClock::SetDeviceClock([this] { return now; });
        templateObject.SetActive(false);
        auto label = [&](const char* name, engine::core::SceneObject& parent) -> LText& {
            return w.world.table().Create(name, &parent).Add<LText>();
        };
        engine::core::SceneObject& itemsObject = w.world.table().Create("Items", &templateObject);
        engine::core::SceneObject& viewObject = w.world.table().Create("Item", &itemsObject);
        // The item view serves as the pattern for the list's entries, so it stays inactive itself.
        viewObject.SetActive(false);
        TimerTooltip& templ = AddRead<TimerTooltip>(templateObject);
        templ.header = &label("Header", templateObject);
        templ.message = &label("Message", templateObject);
        templ.timer = &label("Timer", templateObject);
        templ.items = ItemStackList(&viewObject.Add<ItemStackView>());
        // Registered by type, so Show finds this template as already loaded.
        GUIProvider::LoadedUIElements()[typeid(TimerTooltip)] = &templ;
        w.Attach(entity);
        w.world.Frames();
    }
    ~TimerTooltipTest() override {
        // The map holds a plain pointer into the world. The entry goes here, in the destructor's
        // body, because `w` and the template are destroyed right after it.
        GUIProvider::LoadedUIElements().erase(typeid(TimerTooltip));
        korv::GameClock::SetDeviceClock({});
    }
    TimerTooltip* Open(std::int32_t seconds, korv::localization::LStringPtr message,
                       std::optional<std::vector<configs::ItemStack>> items) {
        // The deadline counts from the current `now`: at 200000, Open(3, ...) gives 200003.
        auto promise = TimerTooltip::Show(entity, korv::Timestamp(static_cast<std::int32_t>(now) + seconds),
                                          LString::FromText("Header"), std::move(message), std::move(items));
        return w.world.Run(promise.ShowTask());
    }

    // The order of these members matters. `now` is set before the profile binds to it, and the
    // profile is current before the world and the entity are built; destruction runs the other way
    // round, so the world goes first.
    std::int64_t now = 200000;
    ClockProfile profile{now};
    EntityWorld w;
    engine::core::SceneObject& templateObject = w.world.table().Create("Timer tooltip template");
    EntityController& entity = w.Entity("Field", SceneId{4});
};

TEST_F(TimerTooltipTest, TheTooltipClosesItselfWhenItsTimeLeftRunsOut) {
    TimerTooltip* tooltip = Open(3, nullptr, std::nullopt);
    ASSERT_NE(tooltip, nullptr);
    engine::core::ObjectRef<TimerTooltip> held = tooltip;
    EXPECT_NE(std::dynamic_pointer_cast<LTimeLeft>(tooltip->timer->text()), nullptr);
    // The clock is now 200002 against a deadline of 200003, so the tooltip must still be open. The
    // next step to 200004 is past the deadline.
    now += 2;
    w.world.Frames(70);
    EXPECT_TRUE(held.Get() != nullptr && !held->closing) << "one second is left";
    now += 2;
    w.world.Frames(70);
    // By now the tooltip may be closing or already destroyed; the ObjectRef makes both cases
    // readable, where the raw pointer could dangle.
    EXPECT_TRUE(held.Get() == nullptr || held->closing);
}

TEST_F(TimerTooltipTest, TheMessageAndTheItemsShowOnlyWhenGiven) {
    struct Case {
        bool message;
        bool items;
    };
    // The cases share one entity and nothing closes the tooltip between them, so each later case
    // updates the one already open. The third case therefore also checks that a message shown by
    // the second is hidden again.
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        std::optional<std::vector<configs::ItemStack>> items;
        if (c.items) items = std::vector<configs::ItemStack>{configs::ItemStack::Money(5), configs::ItemStack::Cash(1)};
        TimerTooltip* tooltip = Open(60, c.message ? LString::FromText("Soon") : nullptr, items);
        ASSERT_NE(tooltip, nullptr);
        EXPECT_EQ(tooltip->message->Owner().ActiveSelf(), c.message) << c.message << c.items;
        EXPECT_EQ(tooltip->items.container()->ActiveSelf(), c.items) << c.message << c.items;
        if (c.items) {
            EXPECT_EQ(tooltip->items.itemsCount(), 2);
        }
        EXPECT_EQ(entity.ui().GetContainerIfExists()->Owner().FindAllInChildren<TimerTooltip>(true).size(), 1u)
            << "one timer tooltip per entity";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
