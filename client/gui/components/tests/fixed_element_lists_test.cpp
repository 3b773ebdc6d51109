/*
 * Tests lists with a fixed number of visible views together with the arrows and the dot scrollbar
 * that follow them. The fixture makes arrows and dots on the world's canvas, and MakeScrollList
 * wires them to a list before it becomes active. Data set on the list then decides the dot count
 * and which arrows show, and index changes update both. Timed tests let simulated seconds pass and
 * compare the index before and after a glide.
 */
#include "client/gui/components/fixed_element_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/gui/components/dot_scrollbar.h"
#include "client/gui/components/tests/support/list_world.h"
#include "client/gui/core/gui_services.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client::testing {
namespace {

std::vector<int> Items(int count) {
    std::vector<int> items;
    for (int i = 0; i < count; ++i) items.push_back(i);
    return items;
}

// A list world with arrows and a dot scrollbar (one dot template with a SimpleIconView).
class FixedElementListsTest : public ::testing::Test {
protected:
    ListWorld lw;
    // The arrows and the dots object are made from lw's canvas, so they have to be declared after
    // lw.
    engine::core::SceneObject& left = lw.world.Object("Left", &lw.canvas);
    engine::core::SceneObject& right = lw.world.Object("Right", &lw.canvas);
    engine::core::SceneObject& dotsObject = lw.world.Object("Dots", &lw.canvas);
    // Sprites are compared by address, so these two objects tell a lit dot from an unlit one and
    // must live as long as the dots that use them.
    engine::render::Sprite on, off;
    DotScrollbar* dots = nullptr;

    void SetUp() override {
        dots = &AddDots(lw, dotsObject, on, off);
    }
    FixedElementScrollList& MakeScrollList(int shown, float autoScroll = 0) {
        // Adds a component to the world's one list object, so a test calls this once. It sets no
        // data; the caller does that when the arrows and dots are wired.
        lw.list->SetActive(false);
        auto& list = lw.list->Add<FixedElementScrollList>();
        list.element = lw.item->Get<engine::ui::UiRect>();
        list.displayElementCount = shown;
        list.autoScrollTimer = autoScroll;
        list.navigateLeft = &left;
        list.navigateRight = &right;
        list.dots = dots;
        lw.list->SetActive(true);
        return list;
    }
    std::vector<const engine::render::Sprite*> DotSprites() const {
        std::vector<const engine::render::Sprite*> shown;
        for (SimpleIconView* view : dots->list.Elements()) shown.push_back(view->Get<engine::ui::SpriteImage>()->sprite);
        return shown;
    }
};

TEST_F(FixedElementListsTest, ArrowsAndDotsFollowTheIndex) {
    auto& list = MakeScrollList(2);
    list.SetData<int>(Items(5));
    // Two of five items show at once, so the list can start at 5 − 2 + 1 = 4 places, with one dot
    // for each.
    EXPECT_EQ(dots->count(), 4);
    EXPECT_EQ(DotSprites(), (std::vector<const engine::render::Sprite*>{&on, &off, &off, &off}));
    EXPECT_FALSE(left.ActiveSelf());
    EXPECT_TRUE(right.ActiveSelf());
    struct Case {
        int index;
        bool left, right;
    };
    // From index 3 on, the last item is already in view and the right arrow goes. The left one
    // shows as soon as the index is above 0.
    for (const Case& c : {Case{1, true, true}, Case{2, true, true}, Case{3, true, false}, Case{4, true, false}}) {
        SCOPED_TRACE(c.index);
        list.ScrollTo(c.index);
        EXPECT_EQ(left.ActiveSelf(), c.left);
        EXPECT_EQ(right.ActiveSelf(), c.right);
        EXPECT_EQ(dots->active(), c.index);
    }
    // One item: nothing to move to.
    list.SetData<int>(Items(1));
    EXPECT_FALSE(left.ActiveSelf());
    EXPECT_FALSE(right.ActiveSelf());
}

TEST_F(FixedElementListsTest, ViewsAreLaidOutSideBySideAndGlideWithTheSmoothIndex) {
    auto& list = MakeScrollList(2);
    list.SetData<int>(Items(5));
    lw.world.Frames();
    EXPECT_FLOAT_EQ(list.Sizes(engine::ui::Axis::Horizontal).preferred, 200);
    const auto x = [&](int k) { return list.renderers[static_cast<std::size_t>(k)]->anchoredPosition.x; };
    EXPECT_FLOAT_EQ(x(1) - x(0), 100);
    // Slot 2 is a spare beyond the two shown. It is hidden at rest and needed during a glide, when
    // parts of three items are in view.
    EXPECT_FALSE(list.renderers[2]->Owner().ActiveSelf());
    list.SwipeRight();
    // Three frames stop the glide midway, so the spare view is seen in use. The second that
    // follows lets the glide finish, after which slot 0 is bound to item 1.
    lw.world.Frames(3);
    EXPECT_TRUE(list.renderers[2]->Owner().ActiveSelf());
    EXPECT_LT(x(0), x(1));
    lw.Seconds(1);
    EXPECT_EQ(list.index(), 1);
    EXPECT_EQ(list.renderers[0]->Owner().Get<IntView>()->data, 1);
    EXPECT_FALSE(list.renderers[2]->Owner().ActiveSelf());
}

TEST_F(FixedElementListsTest, AutomaticScrollGlidesToTheEndFromTheStartAndStepsBackElsewhere) {
    auto& one = MakeScrollList(1, 2);
    one.SetData<int>(Items(1));
    lw.Seconds(3);
    // A single item leaves nowhere to go, so even 3 seconds with a timer of 2 start no glide.
    EXPECT_FALSE(one.updating());

    one.SetData<int>(Items(4));
    EXPECT_TRUE(one.autoScrollWait().has_value());
    // Just short of the 2-second timer, so nothing has moved yet. The next 1.5 seconds cover the
    // rest of the wait and the whole glide from 0 to 3.
    lw.Seconds(1.9f);
    EXPECT_EQ(one.index(), 0);
    lw.Seconds(1.5f);
    EXPECT_EQ(one.index(), 3);
    EXPECT_FALSE(one.updating());
    // Each 2.6 seconds hold one wait and one glide, and away from the start a glide goes back one
    // index: 3 to 2, then 2 to 1.
    lw.Seconds(2.6f);
    EXPECT_EQ(one.index(), 2);
    lw.Seconds(2.6f);
    EXPECT_EQ(one.index(), 1);
}

TEST_F(FixedElementListsTest, ToolListWithFewerItemsThanItsRoomNeverScrolls) {
    lw.list->SetActive(false);
    auto& tools = lw.list->Add<ToolList>();
    tools.element = lw.item->Get<engine::ui::UiRect>();
    lw.list->SetActive(true);
    tools.SetData<int>(Items(3));
    lw.world.Frames();
    // The pitch shrinks to the number of items although eight views exist, and the preferred width
    // follows it: 3 × 100 = 300.
    EXPECT_EQ(tools.pitch(), 3);
    EXPECT_EQ(tools.renderers.size(), 8u);
    EXPECT_FLOAT_EQ(tools.Sizes(engine::ui::Axis::Horizontal).preferred, 300);
    tools.SwipeRight();
    lw.Seconds(1);
    EXPECT_EQ(tools.index(), 0);
    // The answer is again the target asked for and not the place reached: all three items are in
    // view, so the index stays 0.
    EXPECT_EQ(tools.ScrollTo(2), 2);
    EXPECT_EQ(tools.index(), 0);
    int shown = 0;
    for (const auto& view : tools.renderers) shown += view->Owner().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3);
}

TEST_F(FixedElementListsTest, ClickingADotRaisesItsIndexOnlyForTheScrollbarsOwnDots) {
    dots->SetParameters(3, 1);
    EXPECT_EQ(DotSprites(), (std::vector<const engine::render::Sprite*>{&off, &on, &off}));
    std::vector<int> raised;
    auto subscription = dots->changed.Subscribe([&](int i) { raised.push_back(i); });
    // The third dot raises 2. The arrow is no dot of this scrollbar and null is no object, so
    // neither of the next two calls raises anything.
    dots->ChildClicked(&dots->list.Elements()[2]->Owner());
    dots->ChildClicked(&left);
    dots->ChildClicked(nullptr);
    EXPECT_EQ(raised, std::vector<int>{2});
    // A negative count is taken as no dots at all.
    dots->SetParameters(-1, 0);
    EXPECT_TRUE(dots->list.Elements().empty());
}

TEST_F(FixedElementListsTest, AnIconViewShowsAnIconsTextureWhole) {
    engine::render::Texture texture("Icon", 8, 4);
    std::string asked;
    // The replacement refers to the local texture and asked, so the services are reset at the end,
    // before those go out of scope.
    GuiServices::Current().icon = [&](const std::string& name) -> const engine::render::Texture* {
        asked = name;
        return &texture;
    };
    SimpleIconView& view = *dots->list.GetBlueprint();
    const Icon icon(korv::Guid::Parse("0123456789abcdef0123456789abcdef"));
    view.SetData(icon);
    const engine::render::Sprite* shown = view.Get<engine::ui::SpriteImage>()->sprite;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(asked, icon.guid());
    EXPECT_EQ(shown->texture, &texture);
    EXPECT_FLOAT_EQ(shown->texelRect.width, 8);
    EXPECT_FLOAT_EQ(shown->texelRect.height, 4);
    // A default Icon clears the sprite, so the earlier icon does not linger on a reused view.
    view.SetData(Icon());
    EXPECT_EQ(view.Get<engine::ui::SpriteImage>()->sprite, nullptr);
    GuiServices::Reset();
}

}  // namespace
}  // namespace tamrows::client::testing
