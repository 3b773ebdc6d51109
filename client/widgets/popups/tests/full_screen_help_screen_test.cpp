/*
 * Tests the paged help screen and the pages the global content supplies for it. The fixture lends
 * the screen three hint and image slots and a hidden text to copy from; a test opens it with one
 * page or three, and an outside tap turns the page or, on the last, closes. Two helpers look
 * behind the displayed string to its key or arguments, so their checks do not depend on a
 * translation. The last test bypasses the screen and feeds JSON through GlobalContent.
 */
#include "client/widgets/popups/full_screen_help_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "client/visuals/content/global_content.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/content/content_error.h"
#include "engine/core/log.h"
#include "shared/localization/ilkey.h"

namespace tamrows::client::testing {
namespace {

using korv::localization::LString;

// The tap text as "1/3" for the paged key, a key's source text, or the text.
std::string TapText(const LText& label) {
    using Pair = korv::localization::LParamString<std::tuple<int, int>>;
    // Matches a parameter string of exactly two ints: (1, 3) becomes "1/3". A label without text
    // gives a null pointer, which both casts pass on as null down to the last line.
    if (const auto* paged = dynamic_cast<const Pair*>(label.text().get())) {
        return std::to_string(std::get<0>(paged->data())) + "/" + std::to_string(std::get<1>(paged->data()));
    }
    if (const auto* key = dynamic_cast<const korv::localization::ILkey*>(label.text().get())) return key->debugValue();
    return label.text() ? label.text()->Text().value_or("") : "<none>";
}

class FullScreenHelpTest : public PopupTest {
protected:
    FullScreenHelpTest() {
        screen = &Screen<FullScreenHelpScreen>("Help", [this](FullScreenHelpScreen& s, engine::core::SceneObject& o) {
            s.header = &world.gui.Object("Header", &o).Add<LText>();
            s.description = &world.gui.Object("Description", &o).Add<LText>();
            for (int i = 0; i < 3; ++i) {
                s.hints.push_back(&world.gui.Object("Hint " + std::to_string(i), &o).Add<LText>());
                s.images.push_back(&world.gui.Object("Image " + std::to_string(i), &o).Add<engine::ui::SpriteImage>());
            }
            s.tapToContinueText = &world.gui.Object("Tap", &o).Add<LText>();
        });
        extraSource = &world.gui.Object("Extra source", &canvas).Add<LText>();
        extraSource->Owner().SetActive(false);
    }
    static FullScreenHelpPage Page(const std::string& name, bool withDescription) {
        FullScreenHelpPage page;
        page.header = LString::FromText(name);
        if (withDescription) page.description = LString::FromText(name + " text");
        page.hint1 = LString::FromText(name + " hint");
        return page;
    }

    FullScreenHelpScreen* screen = nullptr;
    LText* extraSource = nullptr;
};

TEST_F(FullScreenHelpTest, ThreePagesTurnOnTapsWithTheirCountsAndTheirExtraTextsGo) {
    std::vector<int> extraCalls;
    (void)FullScreenHelpScreen::ShowFullScreenHelp(
        {Page("one", true), Page("two", false), Page("three", true)}, [&](FullScreenHelpScreen& s, int page) {
            extraCalls.push_back(page);
            // Spawned for page 0 alone; the 1 is the image slot that becomes the parent, not a
            // page number.
            if (page == 0) s.SpawnExtraText(extraSource, 1, LString::FromText("only on page one"));
        });
    world.Frames(3);
    ASSERT_TRUE(screen->IsFullyOpened());
    struct Step {
        const char* header;
        bool description;
        const char* tap;
        std::size_t extras;
    };
    const std::vector<Step> steps = {{"one", true, "1/3", 1}, {"two", false, "2/3", 0}, {"three", true, "3/3", 0}};
    // An ObjectRef turns false when its object is destroyed; it is declared outside the loop so
    // that the later pages can check the object taken on page 0.
    engine::core::ObjectRef<engine::core::SceneObject> extra;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].header);
        // The first page is up without a tap, so three pages need two taps to turn and a third to
        // close.
        if (i > 0) {
            screen->OutsideClick();
            world.Frames();
        }
        EXPECT_EQ(screen->header->text()->Text(), steps[i].header);
        EXPECT_EQ(screen->description->Owner().ActiveSelf(), steps[i].description);
        EXPECT_EQ(screen->hints[0]->text()->Text(), std::string(steps[i].header) + " hint");
        EXPECT_EQ(TapText(*screen->tapToContinueText), steps[i].tap);
        EXPECT_EQ(screen->spawned.size(), steps[i].extras);
        if (i == 0) {
            ASSERT_EQ(screen->spawned.size(), 1u);
            extra = screen->spawned[0];
            EXPECT_EQ(extra->Parent(), &screen->images[1]->Owner());
            EXPECT_TRUE(extra->ActiveSelf());
            EXPECT_EQ(extra->Get<LText>()->text()->Text(), "only on page one");
        } else {
            EXPECT_FALSE(extra) << "the first page's extra text is destroyed";
        }
        EXPECT_TRUE(screen->visible());
    }
    // One call per page, in order, with a zero-based index, while the tap text counts from 1.
    EXPECT_EQ(extraCalls, (std::vector<int>{0, 1, 2}));
    screen->OutsideClick();  // the third tap closes
    world.Frames(3);
    EXPECT_FALSE(screen->visible());
}

TEST_F(FullScreenHelpTest, OnePageShowsThePlainTapTextAndClosesOnTheFirstTap) {
    int calls = 0;
    Page("alone", false).Show([&](FullScreenHelpScreen&) { ++calls; });
    world.Frames(3);
    EXPECT_EQ(calls, 1);
    // A lone page has no count, so TapText() falls through to the key's source text instead of
    // giving "1/1".
    EXPECT_EQ(TapText(*screen->tapToContinueText), "Tap to continue");
    screen->OutsideClick();
    world.Frames(3);
    EXPECT_FALSE(screen->visible());
}

// The key text of a page's text; "<none>" when it has none.
std::string HelpKey(const korv::localization::LStringPtr& text) {
    const auto* key = dynamic_cast<const korv::localization::ILkey*>(text.get());
    return key == nullptr ? "<none>" : key->key().value_or("<no key>");
}

TEST_F(FullScreenHelpTest, TheMigrationHelpPagesComeFromTheGlobalContentFile) {
    EXPECT_TRUE(MigrationCompleteHelpPages().empty());  // no content loaded
    // The three entries take different paths: a plain string serves as its own key, an object
    // names its key apart from the placeholder, and a string in place of a page falls back to a
    // default page.
    GlobalContent::Install(GlobalContent::FromJson(R"({"migrationCompleteHelp": [
        {"image1": "0b000000000000000000000000000001", "header": "Your home has moved", "hint1": "Find your buildings"},
        {"header": "Everything is kept", "description": {"key": "migration.kept", "placeholder": "Kept"}},
        "not a page"]})"));
    std::vector<std::string> warnings;
    // Listening starts after the install, so the single warning comes from reading the pages, not
    // from parsing the JSON.
    const auto listening = engine::core::Log::Listen([&](engine::core::LogType, const std::string& text, const std::string&) {
        warnings.push_back(text);
    });
    const std::vector<FullScreenHelpPage> pages = MigrationCompleteHelpPages();
    // The bad entry keeps its place as a default page instead of shortening the list, so index 2
    // in the warning matches its position in the result.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].image1.assetGuid.ToString(), "0b000000-0000-0000-0000-000000000001");
    EXPECT_EQ(HelpKey(pages[0].header), "Your home has moved");
    EXPECT_EQ(HelpKey(pages[0].hint1), "Find your buildings");
    EXPECT_EQ(HelpKey(pages[0].description), "<none>");
    EXPECT_EQ(HelpKey(pages[1].description), "migration.kept");
    EXPECT_EQ(HelpKey(pages[2].header), "<none>");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "[Content] GlobalContent: migrationCompleteHelp[2]: expected a help page object; keeping the default");

    GlobalContent::Install(GlobalContent::FromJson(R"({"migrationCompleteHelp": null})"));
    EXPECT_TRUE(MigrationCompleteHelpPages().empty());
    GlobalContent::Install(nullptr);
    // An object where the list belongs fails the whole parse, unlike a bad entry within the list,
    // which costs a warning. The content was already cleared above, so none is left for later
    // tests.
    EXPECT_THROW(GlobalContent::FromJson(R"({"migrationCompleteHelp": {"header": "one page"}})"), engine::content::ContentError);
}

}  // namespace
}  // namespace tamrows::client::testing
