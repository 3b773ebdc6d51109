/*
 * Runs the language screen against a hand-built list and checks which rows show, where the
 * highlighted row sits, and what a language change loads, sends and locks. Locale loading is
 * replaced by a service that records each request and fails on demand, and a test answers or
 * refuses the server request itself, so it can look at the state in between. The tests build the
 * screen, set the current locale and only then open it, because the rows are arranged for the
 * locale current at that moment. The cheat flag, the startup services and the current locale are
 * process-wide, so the fixture puts them back or clears them when it ends.
 */
#include "client/account/settings/language_select_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/startup/initialization.h"
#include "client/startup/startup_services.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/localization/locale.h"
#include "shared/profile/status_requests.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client::testing {
namespace {

// Loads a locale by making a bare locale of that name current; a language listed in `missing`
// fails to load.
class LocaleServices final : public StartupServices {
public:
    korv::Task<void> LoadAndSetLocale(std::optional<std::string> language) override {
        // Recorded before the failure check, so a load that fails still counts as asked for.
        loads.push_back(language.value_or("<none>"));
        if (language && *language == missing) throw std::runtime_error("No locale asset " + *language);
        korv::localization::Locale::SetLocale(std::make_shared<korv::localization::Locale>(language.value_or("English")));
        return korv::Task<void>::Completed();
    }
    std::vector<std::string> loads;
    std::string missing;
};

class LanguageSelectTest : public PopupTest {
protected:
    LanguageSelectTest() {
        korv::Logger::SetCurrent(logger);
        Initialization::SetServices(services);
    }
    // Later tests in the process share these settings. The services are cleared, while the cheat
    // flag and the locale return to the values saved when the fixture was constructed.
    ~LanguageSelectTest() override {
        Initialization::SetServices(nullptr);
        korv::BuildVersion::Cheats = cheats_;
        korv::localization::Locale::SetLocale(locale_);
    }
    // The screen as its scene holds it: a list of English, the highlighted row, Russian and a
    // cheat-only Chinese, built in a build with or without cheats.
    void Build(bool cheats) {
        // Set before the rows are created, so code that runs during their creation already sees
        // this build's flag.
        korv::BuildVersion::Cheats = cheats;
        screen = &Screen<LanguageSelectScreen>("Languages", [this](LanguageSelectScreen& s, engine::core::SceneObject& o) {
            list = &Part("List", o);
            for (const char* language : {"English", "Active", "Russian", "ChineseSimplified"}) {
                // Rows become children of the list in loop order, and this is the starting order
                // that Rows() reports.
                engine::core::SceneObject& row = Part(language, *list);
                LText& caption = Part("Caption", row).Add<LText>();
                // The highlighted row has no button. The screen gets its object and caption
                // directly, and the row stays out of `buttons`, so Offered() cannot list it.
                if (std::string(language) == "Active") {
                    s.active = &row;
                    s.activeText = &caption;
                    continue;
                }
                // The fields are read before the button's creation hook runs, as from its scene.
                auto& button = row.AttachUnread(std::make_unique<LanguageSelectButton>(),
                                                &engine::content::detail::CopyDescribed<LanguageSelectButton>,
                                                &engine::content::detail::RemapDescribed<LanguageSelectButton>);
                button.language = language;
                button.debugOnly = std::string(language) == "ChineseSimplified";
                button.text = &caption;
                row.Table().FinishRead(row, row.ActiveSelf(), {&button});
                // A plain pointer for lookups only; the row took ownership of the button when it
                // was attached.
                buttons.push_back(&button);
            }
        });
    }
    engine::core::SceneObject& Part(const std::string& name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = world.gui.Object(name, &parent);
        object.Add<engine::ui::UiRect>();
        return object;
    }
    void Open() {
        (void)LanguageSelectScreen::Show();
        world.Frames(30);
        ASSERT_EQ(world.controller->GetTopScreen<LanguageSelectScreen>(), screen);
    }
    static void UseLocale(const std::string& name) {
        korv::localization::Locale::SetLocale(std::make_shared<korv::localization::Locale>(name));
    }
    // The rows the list shows, in order (the highlighted one as "Active").
    std::vector<std::string> Rows() const {
        // Walks the list's children rather than `buttons`, so a change of position shows up.
        // Switching from Russian to English turns {"English", "Active"} into {"Active",
        // "Russian"}. Only the row's own active flag is read, not that of its parents.
        std::vector<std::string> rows;
        for (const engine::core::SceneObject* row : list->Children()) {
            if (row->ActiveSelf()) rows.push_back(row->name);
        }
        return rows;
    }
    // The languages whose buttons show, in list order.
    std::vector<std::string> Offered() const {
        // The order is that of creation and does not follow later moves of rows, so tests of the
        // highlighted row's place use Rows() instead.
        std::vector<std::string> offered;
        for (const LanguageSelectButton* button : buttons) {
            if (button->Owner().ActiveSelf()) offered.push_back(button->language);
        }
        return offered;
    }
    // Finds hidden buttons too. An unknown language throws, which fails the test with its name
    // instead of handing back a null button.
    LanguageSelectButton& ButtonOf(const std::string& language) {
        for (LanguageSelectButton* button : buttons) {
            if (button->language == language) return *button;
        }
        throw std::logic_error("no button " + language);
    }
    std::string ActiveCaptionKey() const {
        const korv::localization::LStringPtr& shown = screen->activeText.Get()->locale();
        const korv::localization::ILkey* key = shown ? shown->keySource() : nullptr;
        return key != nullptr && key->key() ? *key->key() : "<none>";
    }
    std::vector<std::string> SentLanguages() const {
        std::vector<std::string> sent;
        for (const auto& request : sender->sent) {
            // The sender records other kinds of request as well; the cast keeps just the settings
            // updates, in the order they were sent.
            if (auto* settings = dynamic_cast<Status::UpdateSettings*>(request.get())) sent.push_back(settings->lang.value_or("<none>"));
        }
        return sent;
    }

    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::shared_ptr<LocaleServices> services = std::make_shared<LocaleServices>();
    LanguageSelectScreen* screen = nullptr;
    engine::core::SceneObject* list = nullptr;
    std::vector<LanguageSelectButton*> buttons;

private:
    bool cheats_ = korv::BuildVersion::Cheats;
    std::shared_ptr<korv::localization::Locale> locale_ = korv::localization::Locale::current();
};

TEST_F(LanguageSelectTest, WithoutCheatsDebugOnlyLanguagesNeverAppear) {
    // In a build without cheats, debugOnly languages never appear, whatever the current locale is.
    Build(false);
    // In the last case the debug-only language is itself current. Its button stays hidden, and as
    // neither English nor Russian is the current one, both are offered.
    const struct {
        const char* locale;
        std::vector<std::string> offered;
    } cases[] = {
        {"English", {"Russian"}},
        {"Russian", {"English"}},
        {"ChineseSimplified", {"English", "Russian"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        UseLocale(c.locale);
        Open();
        EXPECT_EQ(Offered(), c.offered);
        // The same screen serves all three cases, so it has to close fully before the next Show()
        // can arrange the rows for a new locale.
        screen->Close();
        world.Frames(30);
    }
}

TEST_F(LanguageSelectTest, ACheatBuildOffersTheDebugOnlyLanguage) {
    Build(true);
    UseLocale("English");
    Open();
    // Rows() is used here to check the place as well: English is current, so its button is hidden
    // and the highlighted row takes the first slot.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Active", "Russian", "ChineseSimplified"}));
    EXPECT_EQ(ActiveCaptionKey(), "Misc.Locale.English");
}

TEST_F(LanguageSelectTest, SwitchingFromRussianToEnglishMovesTheHighlightedRowUnderALock) {
    // After switching from Russian to English, the English button is hidden, the Russian button
    // shows, and the highlighted row sits where the English button was; touches are blocked
    // until the new locale is loaded and the server has answered.
    Build(false);
    UseLocale("Russian");
    Open();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"English", "Active"}));
    EXPECT_EQ(ActiveCaptionKey(), "Misc.Locale.Russian");
    // The task is kept, not waited for: it stays pending until the request is answered below. Two
    // frames are enough for it to load the locale and send the request.
    const korv::Task<void> change = ButtonOf("English").ChangeLocale();
    world.Frames(2);
    EXPECT_EQ(services->loads, (std::vector<std::string>{"English"}));
    EXPECT_EQ(SentLanguages(), (std::vector<std::string>{"English"}));
    EXPECT_TRUE(world.controller->locked()) << "blocked until the server answers";
    // The new locale is already current at this point, so the old order shows that the refresh
    // waits for the answer and not just for the load.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"English", "Active"})) << "no refresh yet";
    sender->Answer(korv::SharedMessage());
    world.Frames(2);
    ASSERT_TRUE(change.IsCompleted());
    EXPECT_FALSE(world.controller->locked());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Active", "Russian"}));
    EXPECT_EQ(ActiveCaptionKey(), "Misc.Locale.English");
}

TEST_F(LanguageSelectTest, AFailedChangeReleasesTheLockWithoutARefresh) {
    // The two cases fail on either side of the request: a failed load sends nothing, while a
    // refusal comes after "English" has been sent.
    const struct {
        const char* name;
        bool loadFails;
        std::vector<std::string> sent;
    } cases[] = {{"the locale does not load", true, {}}, {"the request is refused", false, {"English"}}};
    Build(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed in each pass, since a successful load leaves English current even when the server
        // then refuses.
        UseLocale("Russian");
        Open();
        sender->sent.clear();
        services->missing = c.loadFails ? "English" : "";
        const korv::Task<void> change = ButtonOf("English").ChangeLocale();
        world.Frames(2);
        // Only the second case has a request waiting; in the first the load failed before one was
        // sent.
        if (!c.loadFails) Refuse("Server unavailable");
        world.Frames(2);
        // A failed change still runs to its end, and its error is looked for in the log after the
        // loop.
        ASSERT_TRUE(change.IsCompleted());
        EXPECT_FALSE(world.controller->locked());
        EXPECT_EQ(SentLanguages(), c.sent);
        // In the refused case the current locale is already English, so a refresh would have given
        // {"Active", "Russian"}. The unchanged rows prove that none ran.
        EXPECT_EQ(Rows(), (std::vector<std::string>{"English", "Active"}));
        screen->Close();
        world.Frames(30);
    }
    EXPECT_TRUE(logger->Contains("No locale asset English"));
    EXPECT_TRUE(logger->Contains("Server unavailable"));
}

}  // namespace
}  // namespace tamrows::client::testing
