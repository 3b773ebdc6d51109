/*
 * Drives the icon row as an entity's UI holder makes it, with a fake cutscene screen in the static
 * slot and an asset loader that answers at once. The fixture builds one row template. Filling the
 * holder copies it, and the copy's fade recorder writes to the log the tests read. The tests
 * follow the row through a cutscene, through the holder's different fill and clear forms, and
 * through the overhead icon service that the tap-text behaviour uses.
 */
#include "client/widgets/tooltip_icons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/entity/tap_text_behaviour.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_services.h"

namespace tamrows::client::testing {
namespace {

using korv::localization::LString;

// Records the fades asked of the row as "in" / "out", with "!" for a forced start.
class FadeRecorder final : public engine::core::Component, public IFadeAnimationProvider {
public:
    // Held by shared pointer so that a copied component keeps writing to the template's log. The
    // fixture reads that log without having to find the copy.
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
    float Fade(bool fadeIn, bool force, float&) override {
        log->push_back(std::string(fadeIn ? "in" : "out") + (force ? "!" : ""));
        return 0;
    }
};

// A cutscene screen the test drives: whether one plays and the listeners told.
struct FakeCutscenes {
    bool playing = false;
    std::vector<ICutsceneScreenStatusListener*> listeners;

    // The three functions capture `this` and sit in a program-wide slot, so the object has to stay
    // where it was built for as long as they are installed.
    FakeCutscenes() {
        CutsceneStatusSlot& slot = TooltipIcons::cutscenes();
        slot.playing = [this] { return playing; };
        slot.addListener = [this](ICutsceneScreenStatusListener& l) {
            // Keeps the slot's rule that adding one listener twice leaves one entry.
            if (std::find(listeners.begin(), listeners.end(), &l) == listeners.end()) listeners.push_back(&l);
        };
        slot.removeListener = [this](ICutsceneScreenStatusListener& l) { std::erase(listeners, &l); };
    }
    // Emptying the slot drops the functions that hold `this`. A row filled later would otherwise
    // call into a destroyed object.
    ~FakeCutscenes() { TooltipIcons::cutscenes() = {}; }
    void Set(bool active) {
        playing = active;
        // `playing` changes before anyone is told, so a listener that asks the slot sees the new
        // state. The loop walks a copy of the list, because a listener may add or remove itself
        // while being told.
        for (ICutsceneScreenStatusListener* l : std::vector<ICutsceneScreenStatusListener*>(listeners)) l->OnCutsceneStatusChange(active);
    }
};

// An entity world whose global content names one icon row template (skin DefaultBlack): a row
// with a help sign and an icon view (image and amount) under "Icons".
class TooltipIconsTest : public ::testing::Test {
protected:
    TooltipIconsTest() {
        rowTemplate.SetActive(false);
        engine::core::SceneObject& icons = w.world.table().Create("Icons", &rowTemplate);
        engine::core::SceneObject& view = w.world.table().Create("Icon", &icons);
        view.SetActive(false);
        WorldIconView& iconView = AddRead<WorldIconView>(view);
        iconView.image = &view.Add<engine::ui::SpriteImage>();
        iconView.amount = &w.world.table().Create("Amount", &view).Add<LText>();
        engine::core::SceneObject& help = w.world.table().Create("Help", &rowTemplate);
        TooltipIcons& row = AddRead<TooltipIcons>(rowTemplate);
        row.iconsList = SimpleList<WorldIconView>(&iconView, nullptr);
        row.helpIcon = &help;
        // The copies log here too, so this one pointer serves a row made later by the holder.
        fades = rowTemplate.Add<FadeRecorder>().log;
        auto content = std::make_shared<GlobalContent>();
        // The single entry has index 0, which is where DefaultBlack is looked up. A skin with a
        // higher index finds no template.
        content->worldUiIconLists.emplace_back(korv::Guid::Parse("00000000-0000-0000-0000-000000000f30"));
        AssetLoading::SetLoader([this](const korv::Guid&, std::type_index, bool) {
            // The guid is ignored and the task is already complete, so content can be shown
            // without waiting. The pointer has an empty owner: the world's table keeps the
            // template, and releasing the pointer deletes nothing.
            return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), &rowTemplate));
        });
        GlobalContent::Install(content);
        IEconomyBalance::SetCurrent(balance);
        w.Attach(entity);
        w.world.Frames();
    }
    ~TooltipIconsTest() override {
        // These globals are reset in the destructor's body, while the members still exist. The
        // loader in particular captures `this` and hands out `rowTemplate`.
        GlobalContent::Install(nullptr);
        AssetLoading::SetLoader({});
        IEconomyBalance::SetCurrent(nullptr);
    }

    // Declared before `w` and so destroyed after it: a row that goes down with the world can still
    // reach a live fake to unregister.
    FakeCutscenes cutscenes;
    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    EntityWorld w;
    // Created in the world's table, so it has to be declared after `w`.
    engine::core::SceneObject& rowTemplate = w.world.table().Create("Icon row template");
    std::shared_ptr<std::vector<std::string>> fades;
    EntityController& entity = w.Entity("Field", SceneId{5});
};

TEST_F(TooltipIconsTest, ARowFilledDuringACutsceneStaysFadedOutUntilItEnds) {
    // Set directly, since no row is listening yet. The row has to ask the slot itself while it is
    // being filled.
    cutscenes.playing = true;
    TooltipIcons* row = entity.ui().SetIcons(configs::ItemStack::Money(12));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(*fades, (std::vector<std::string>{"out!"})) << "out, restarted from fully shown";
    w.world.Frames(10);
    EXPECT_EQ(fades->size(), 1u) << "nothing fades it in meanwhile";
    cutscenes.Set(false);
    EXPECT_EQ(*fades, (std::vector<std::string>{"out!", "in"}));
    // Filled again without a cutscene: in from where it is; one registration throughout.
    row->SetData(std::vector<configs::ItemStack>{configs::ItemStack::Money(1)});
    EXPECT_EQ(fades->back(), "in");
    EXPECT_EQ(cutscenes.listeners.size(), 1u);
    cutscenes.Set(true);
    EXPECT_EQ(fades->back(), "out");
    // The frames after Destroy let the destruction take effect before the listener list is
    // checked.
    w.world.table().Destroy(&row->Owner());
    w.world.Frames();
    EXPECT_TRUE(cutscenes.listeners.empty()) << "a destroyed row stops listening";
}

TEST_F(TooltipIconsTest, TheHolderFormsFillTheRowOrClearTheContent) {
    TooltipIcons* row = entity.ui().SetIcons(configs::ItemStack::Money(12));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(entity.ui().content(), row);
    ASSERT_EQ(row->iconsList.itemsCount(), 1);
    // The stack's amount 12 becomes the text "12" of the single icon view.
    EXPECT_EQ(row->iconsList.GetElement(0)->amount->text()->ToString(), "12");
    // The same skin again keeps the row; the icon form with help shows the sign.
    auto icon = std::make_shared<Icon>();
    TooltipIcons* again = entity.ui().SetIcons(icon, LString::FromText("x2"), true);
    EXPECT_EQ(again, row);
    EXPECT_TRUE(row->helpIcon->ActiveSelf());
    EXPECT_EQ(entity.ui().SetIcons(icon, nullptr, false), row);
    EXPECT_FALSE(row->helpIcon->ActiveSelf());
    EXPECT_FALSE(row->iconsList.GetElement(0)->amount->Owner().ActiveSelf()) << "no text hides the amount";
    // A null icon or sprite clears the content; a skin without a template gives none.
    EXPECT_EQ(entity.ui().SetIcons(std::shared_ptr<Icon>(), nullptr, false), nullptr);
    EXPECT_EQ(entity.ui().content(), nullptr);
    // Puts content back, so that the null sprite below has something to clear.
    entity.ui().SetIcons(configs::ItemStack::Money(3));
    // The cast selects the raw sprite overload, as the typed null pointer above selects the icon
    // one.
    EXPECT_EQ(entity.ui().SetIcons(static_cast<const engine::render::Sprite*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(entity.ui().content(), nullptr);
    // The skin's index lies outside the one-entry list, so the lookup ends before any template is
    // asked for.
    EXPECT_EQ(entity.ui().SetIconList(IconTooltipSkin::CashGreen), nullptr);
}

// A tap-text object with a permanent icon carries it overhead, alone and without text, in the
// DefaultBlack row; without the flag or without an icon its overhead stays clear.
TEST_F(TooltipIconsTest, ATapTextObjectsPermanentIconShowsOverheadInTheDefaultBlackRow) {
    InstallWidgetWorldServices(WorldServices::Current());
    const auto icon = std::make_shared<engine::render::Sprite>();
    struct Case {
        const char* what;
        bool permanent, withIcon, shown;
    };
    // The three objects get scene ids 40, 41 and 42, clear of the fixture's entity 5.
    std::int32_t id = 40;
    for (const Case c : {Case{"a permanent icon", true, true, true}, Case{"an icon shown on taps only", false, true, false},
                         Case{"the flag without an icon", true, false, false}}) {
        SCOPED_TRACE(c.what);
        EntityController& object = w.Entity(c.what, SceneId{id++});
        auto& tap = object.Owner().Add<TapTextBehaviour>();
        // The flag and the icon are set before Attach, so attaching and the first frames already
        // see them.
        tap.permanentIcon = c.permanent;
        if (c.withIcon) tap.icon.sprite = icon;
        w.Attach(object);
        w.world.Frames();
        auto* row = dynamic_cast<TooltipIcons*>(object.ui().content());
        if (!c.shown) {
            EXPECT_EQ(object.ui().content(), nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->iconsList.itemsCount(), 1);
        const WorldIconView* shown = row->iconsList.GetElement(0);
        EXPECT_EQ(shown->image->sprite, icon.get());
        EXPECT_FALSE(shown->amount->Owner().ActiveSelf()) << "no text";
    }
    // The services outlive the test, so the slot goes back to what a freshly built WorldServices
    // holds.
    WorldServices::Current().overheadIcon = WorldServices().overheadIcon;
}

}  // namespace
}  // namespace tamrows::client::testing
