/*
 * Spawns floating texts and icons over a world entity, or a text at a free point, and checks what
 * is shown, when typing runs and when the text closes. The fixture builds two templates and routes
 * asset loading to them, so a spawn call finds its template through the installed global content.
 * Time moves only as the tests step frames, which lets them place a check just before and just
 * after a closing time. Loader, content and animation hooks are static state shared with other
 * tests, so the destructor resets them.
 */
#include "client/widgets/tooltips/floating_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/widgets/tooltips/floating_icon.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/entity/world_ui.h"

namespace tamrows::client::testing {
namespace {

using korv::localization::LString;

// An entity world whose global content has floating-text and floating-icon templates, loaded at once.
class FloatingTextTest : public ::testing::Test {
protected:
    FloatingTextTest() {
        textTemplate.SetActive(false);
        LText& label = w.world.table().Create("Label", &textTemplate).Add<LText>();
        AddRead<FloatingText>(textTemplate).text = &label;
        iconTemplate.SetActive(false);
        AddRead<FloatingIcon>(iconTemplate);
        auto content = std::make_shared<GlobalContent>();
        content->floatingText = ObjectTemplateReference(korv::Guid::Parse("00000000-0000-0000-0000-000000000f20"));
        content->floatingIcon = ObjectTemplateReference(korv::Guid::Parse("00000000-0000-0000-0000-000000000f21"));
        // The last digit of the guid picks the template: one ending in f20 gives the text, and one
        // ending in f21, or anything else not ending in 0, gives the icon.
        AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
            engine::core::SceneObject* templ = guid.ToString().back() == '0' ? &textTemplate : &iconTemplate;
            // The outer pointer aliases an empty one, so it carries the template's address without
            // owning it. Dropping the last copy deletes nothing; the object stays with the world's
            // table.
            return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), templ));
        });
        GlobalContent::Install(content);
        w.Attach(entity);
        w.world.Frames();
    }
    // The loader captures this fixture, and a test's hooks capture its locals by reference. Left
    // installed, they would dangle once the test is over.
    ~FloatingTextTest() override {
        GlobalContent::Install(nullptr);
        AssetLoading::SetLoader({});
        FloatingIcon::playCharacterAnimation = {};
        FloatingText::characterIdle = {};
    }
    static std::string Shown(const FloatingText& floating) {
        const auto& value = floating.text->text();
        return value == nullptr ? "<none>" : value->ToString();
    }

    // The world must stay the first member: the templates and the entity below are built from it,
    // in declaration order, before the constructor body runs.
    EntityWorld w;
    engine::core::SceneObject& textTemplate = w.world.table().Create("Floating text template");
    engine::core::SceneObject& iconTemplate = w.world.table().Create("Floating icon template");
    EntityController& entity = w.Entity("Farm", SceneId{7});
};

// The entity's UI holds one content at a time, whatever its type: the first text pushes out the
// icon, the second text pushes out the first.
TEST_F(FloatingTextTest, ASecondSpawnReplacesTheEntitysContent) {
    FloatingIcon* icon = FloatingIcon::SpawnFloatingIcon(entity, nullptr, 0);
    ASSERT_NE(icon, nullptr);
    FloatingText* first = FloatingText::SpawnFloatingText(entity, LString::FromText("one"), false, 0, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(entity.ui().content(), first) << "the text replaces the icon";
    w.world.Frames(2);
    FloatingText* second = FloatingText::SpawnFloatingText(entity, LString::FromText("two"), false, 0, false);
    EXPECT_EQ(entity.ui().content(), second);
    w.world.Frames(2);
    EXPECT_EQ(Shown(*second), "two");
    // Counts the texts under the container, because a replaced one could linger there although
    // content() already points to its successor.
    EXPECT_EQ(entity.ui().GetContainerIfExists()->Owner().FindAllInChildren<FloatingText>(true).size(), 1u)
        << "one floating text over the entity";
}

TEST_F(FloatingTextTest, AnimationPlaysOnlyWhenNonZeroAndTheCharacterIsIdle) {
    std::vector<std::int32_t> played;
    FloatingIcon::playCharacterAnimation = [&](EntityController&, std::int32_t animation) { played.push_back(animation); };
    bool idle = true;
    FloatingText::characterIdle = [&](EntityController&) { return idle; };
    struct Case {
        std::int32_t animation;
        bool idle;
        bool plays;
    };
    // Animation 0 means none, even for an idle character; 4 is dropped while the character is busy
    // and played once it is idle.
    const Case cases[] = {{0, true, false}, {4, false, false}, {4, true, true}};
    for (const Case& c : cases) {
        // The hook appends to one vector for all cases, so it is emptied before each spawn.
        played.clear();
        idle = c.idle;
        FloatingText::SpawnFloatingText(entity, LString::FromText("hi"), false, c.animation, false);
        EXPECT_EQ(played.size(), c.plays ? 1u : 0u) << c.animation << " " << c.idle;
    }
}

TEST_F(FloatingTextTest, SkipTextEndsTheTypingAndAutoCloseFollowsFiveSecondsLater) {
    FloatingText* floating = FloatingText::SpawnFloatingText(entity, LString::FromText("A long remark to type"), true, 0, true);
    ASSERT_NE(floating, nullptr);
    w.world.Frames(20);
    EXPECT_TRUE(floating->textAnimationRunning());
    floating->SkipText();
    EXPECT_FALSE(floating->textAnimationRunning());
    w.world.Frames(2);
    EXPECT_FALSE(floating->textAnimationRunning()) << "no further typing";
    // The text may be destroyed while frames run, so from here it is reached through a reference
    // that can turn null, not through the raw pointer.
    engine::core::ObjectRef<FloatingText> held = floating;
    // 18 steps of 0.25 s make 4.5 s, still short of five. The six steps further down bring the
    // total to 6 s, past the limit.
    for (int i = 0; i < 18; ++i) w.world.Frames(1, 0.25f);
    EXPECT_TRUE(held.Get() != nullptr && !held->closing) << "open for five seconds";
    for (int i = 0; i < 6; ++i) w.world.Frames(1, 0.25f);
    // Either state counts as closed: already destroyed, or still there and on its way out. The
    // null test comes first so that closing is never read through a null reference.
    EXPECT_TRUE(held.Get() == nullptr || held->closing) << "closed after five seconds";
}

TEST_F(FloatingTextTest, AFreeTextIsAnchoredAtItsPositionShownAtOnceAndGoesWithItsRoot) {
    const engine::math::Vector3 at{4, 0, -2};
    FloatingText* floating = FloatingText::SpawnFreeFloatingText(at, LString::FromText("Can't go there"));
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(Shown(*floating), "Can't go there") << "shown without typing";
    EXPECT_FALSE(floating->textAnimationRunning());
    auto* root = floating->Owner().Parent()->Get<WorldUIRoot>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Owner().Parent(), w.worldUiCanvas);
    ASSERT_NE(root->target(), nullptr);
    EXPECT_EQ(root->target()->uiPivot(), at);
    EXPECT_EQ(root->target()->spawnType(), ObjectSpawnState::NonInteractable) << "shown, but takes no taps";
    const engine::core::ObjectRef<WorldUIRoot> held = root;
    // 16 steps of 0.25 s are 4 s, with the text still open; the next 16 reach 8 s, by when text
    // and root are both gone.
    for (int i = 0; i < 16; ++i) w.world.Frames(1, 0.25f);
    EXPECT_NE(held.Get(), nullptr) << "open while the text shows";
    for (int i = 0; i < 16; ++i) w.world.Frames(1, 0.25f);
    EXPECT_EQ(held.Get(), nullptr) << "the root goes once the text has closed itself";
}

}  // namespace
}  // namespace tamrows::client::testing
