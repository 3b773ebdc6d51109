#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/account/account_services.h"
#include "client/account/settings/news_element.h"
#include "client/account/settings/settings_screen.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/kernel/connection.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/tests/support/recording_transport.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/startup/ingame_action_kinds.h"
#include "client/startup/ingame_actions.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/world/tests/support/world.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/web/scripted_web_transport.h"
#include "shared/configs/catalog/tests/support/push_step_experience.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_serializer.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

constexpr const char* kPictureUrl = "https://news.example/picture.png";
constexpr const char* kBrokenUrl = "https://news.example/broken.png";

// A live connection whose last login answer the test fills, made before the world so that the
// world's profile and request sender are the ones in use.
struct NewsConnection {
    NewsConnection() : connection(Connection::Start(std::make_shared<RecordingTransport>()).GetResult()) {
        connection->lastAuthResponse = std::make_shared<AuthResponseData>();
        connection->lastAuthResponse->transientData = std::make_shared<AuthTransientData>();
    }
    ~NewsConnection() { Connection::ResetInstance(); }
    std::shared_ptr<Connection> connection;
};

korv::ObjectId NewsId(std::uint8_t last) {
    std::array<std::uint8_t, 12> bytes{0x65, 0xa1, 0xf0};
    bytes[11] = last;
    return korv::ObjectId(bytes);
}

// The settings screen over local play: requests run at once on the client profile's modules (the
// news gifts from the world's news document), the news tab as its scene builds it (a 1000 × 300
// scroll viewport over rows 180 high), a bare reward screen, the host's scripted web transport and
// an empty local storage.
class NewsWorld : public NewsConnection {
public:
    NewsWorld() {
        ItemStackSerializer::Register();
        LocalStorage::Clear();
        AutoScreens::ResetAll();
        NewsElement::loadedCache().clear();
        IEconomyBalance::SetCurrent(balance);
        world.sender->runLocally = true;
        profile.Add(status);
        profile.Add(extra);
        profile.Add(mailbox);
        profile.Add(scenes);
        profile.Add(expedition);
        scenes.scene = world.home;
        SdkHost::Current().host = &world.host();
        engine::core::ObjectTable& table = world.table();
        engine::core::SceneObject& screens = table.Create("Screen controller");
        table.Create("World UI canvas", &screens).Add<engine::ui::Canvas>();
        controller = &screens.Add<ScreenController>();
        (void)LoadBareScreen<RewardScreen>(table, "RewardScreen");
        (void)LoadBareScreen<BannerHud>(table, "Main");
        screen = &ReadScreen<SettingsScreen>(table, "Settings", [this](SettingsScreen& s, engine::core::SceneObject& o) {
            s.newsExcMark = &Part("NewsMark", o);
            for (const char* tab : {"SettingsTab", "NewsTab", "SocialTab"}) s.tabs.emplace_back(&Part(tab, o).Add<Tab>());
            s.newsBody = &Part("NewsBody", o);
            s.noNewsBody = &Part("NoNews", o);
            engine::core::SceneObject& scroll = Part("Scroll", *s.newsBody.Get());
            scroll.Get<engine::ui::UiRect>()->sizeDelta = {1000, 300};
            auto& view = scroll.Add<engine::ui::ScrollView>();
            view.viewport = scroll.Get<engine::ui::UiRect>();
            engine::core::SceneObject& content = Part("Content", scroll);
            view.content = content.Get<engine::ui::UiRect>();
            s.newsScroll = &view;
            engine::core::SceneObject& row = Part("Row", content);
            row.Get<engine::ui::UiRect>()->sizeDelta = {1000, 180};
            auto& element = row.AttachUnread(std::make_unique<NewsElement>(), &engine::content::detail::CopyDescribed<NewsElement>,
                                             &engine::content::detail::RemapDescribed<NewsElement>);
            element.image = &Part("Icon", row).Add<engine::ui::SpriteImage>();
            element.header = &Part("Header", row).Add<LText>();
            element.message = &Part("Message", row).Add<LText>();
            engine::core::SceneObject& button = Part("Button", row);
            button.Add<engine::ui::Button>();
            element.button = &button;
            element.buttonText = &Part("Caption", button).Add<LText>();
            element.buttonGiftIcon = &Part("Gift", button);
            element.newMarker = &Part("New", row);
            element.imageUrl = &Part("Picture", row).Add<engine::ui::SpriteImage>();
            s.news.view = &element;
        });
    }
    ~NewsWorld() {
        AccountServices::Reset();
        AutoScreens::ResetAll();
        NewsElement::loadedCache().clear();
        configs::NewsData::SetInstance(nullptr);
        SdkHost::Current().host = nullptr;
        IEconomyBalance::SetCurrent(nullptr);
        LocalStorage::Unload();
    }
    engine::core::SceneObject& Part(const std::string& name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = world.table().Create(name, &parent);
        object.Add<engine::ui::UiRect>();
        return object;
    }

    // A login answer item, and the news document's item behind it with `gift` coins.
    configs::ClientNews& Item(std::uint8_t id, configs::NewsGiftMode mode, std::string action = {}, std::string imageUrl = {}) {
        configs::ClientNews item;
        item.id = NewsId(id);
        item.title = "News " + std::to_string(id);
        item.text = "Text";
        item.mode = mode;
        item.action = std::move(action);
        item.imageUrl = std::move(imageUrl);
        auto& list = connection->lastAuthResponse->transientData->news;
        list.emplace_back(item);
        if (mode != configs::NewsGiftMode::NoGift) {
            auto server = std::make_shared<configs::ServerNews>();
            server->id = item.id;
            server->gift = {configs::ItemStack::Money(5)};
            server->autoHide = mode == configs::NewsGiftMode::GiftAndAutoHide;
            document->list.push_back(server);
            document->Init();
            configs::NewsData::SetInstance(document);
        }
        return *list.back().TryGetPtr<configs::ClientNews>();
    }
    // Opens the settings screen over a main screen.
    void Open(bool news = true) {
        if (controller->GetTopScreen<BannerHud>() == nullptr) (void)UIScreen<>::ShowRaw<BannerHud>();
        (void)SettingsScreen::Show(news);
        world.Frames(30);
        ASSERT_EQ(controller->GetTopScreen<SettingsScreen>(), screen);
    }
    // The row showing the item, or null.
    NewsElement* Row(std::uint8_t id) const {
        return screen->news.Find([&](NewsElement& row) { return row.Id == NewsId(id); });
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (NewsElement* row : screen->news.Elements()) titles.push_back(row->news.title);
        return titles;
    }
    static bool Shown(const engine::core::SceneObject* object) { return object != nullptr && object->ActiveSelf(); }
    static std::string KeyOf(const LText* label) {
        return label != nullptr && label->locale() && label->locale()->keySource() ? label->locale()->keySource()->debugValue() : "";
    }
    std::vector<Status::SendEvent*> Clicks() const {
        std::vector<Status::SendEvent*> clicks;
        for (Status::SendEvent* event : world.Sent<Status::SendEvent>()) {
            if (event->action == "NewsClick") clicks.push_back(event);
        }
        return clicks;
    }
    // Runs the click and frames until it ends, closing each reward screen it opens.
    void Click(NewsElement& row) {
        korv::Task<void> click = row.GoClick();
        for (int i = 0; i < 200 && !click.IsCompleted(); ++i) {
            world.Frames(3);
            if (RewardScreen* shown = controller->GetTopScreen<RewardScreen>()) {
                rewardScreens++;
                shown->Close();
            }
        }
        ASSERT_TRUE(click.IsCompleted());
        if (click.IsFaulted()) {
            failure = true;
            try {
                click.GetResult();
            } catch (const std::exception& error) {
                failureText = error.what();
            }
        }
    }
    engine::web::ScriptedWebTransport& Web() { return *world.host().Scripted(); }

    World world;
    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    WidgetProfile profile;
    Status status;
    ProfileExtra extra;
    modules::Mailbox mailbox;
    modules::Scenes scenes;
    modules::Expedition expedition;
    std::shared_ptr<configs::NewsData> document = std::make_shared<configs::NewsData>();
    ScreenController* controller = nullptr;
    SettingsScreen* screen = nullptr;
    int rewardScreens = 0;
    bool failure = false;
    std::string failureText;
};

// What a row offers for each gift mode, collected or not, with an action or without: an
// auto-hidden collected item leaves the list; a collected gift without auto-hide stays with "Go"
// when there is an action, else without a button; an item with neither shows no button.
TEST(SettingsNews, NewsRows) {
    using Mode = configs::NewsGiftMode;
    struct Case {
        const char* name;
        Mode mode;
        bool collected;
        const char* action;
        bool listed, button, giftIcon;
        const char* caption;
    };
    const Case cases[] = {
        {"gift, auto-hide", Mode::GiftAndAutoHide, false, "", true, true, true, "Collect"},
        {"gift, auto-hide, collected", Mode::GiftAndAutoHide, true, "", false, false, false, ""},
        {"gift, collected, with an action", Mode::Gift, true, "update", true, true, false, "Перейти"},
        {"gift, collected, no action", Mode::Gift, true, "", true, false, false, ""},
        {"no gift, with an action", Mode::NoGift, false, "update", true, true, false, "Перейти"},
        {"neither action nor gift", Mode::NoGift, false, "", true, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewsWorld w;
        w.Item(1, c.mode, c.action);
        if (c.collected) w.mailbox.newsRewarded.push_back(NewsId(1));
        w.Open();
        NewsElement* row = w.Row(1);
        ASSERT_EQ(row != nullptr, c.listed);
        EXPECT_EQ(NewsWorld::Shown(w.screen->noNewsBody.Get()), !c.listed);
        if (row == nullptr) continue;
        EXPECT_EQ(NewsWorld::Shown(row->button.Get()), c.button);
        EXPECT_EQ(NewsWorld::Shown(row->buttonGiftIcon.Get()), c.giftIcon);
        if (c.button) {
            EXPECT_EQ(NewsWorld::KeyOf(row->buttonText.Get()), c.caption);
        }
    }
}

// Collecting an auto-hidden gift plays the claim on the profile, shows the reward screen and
// takes the item off the list; a gift without auto-hide stays, its button turned into "Go".
TEST(SettingsNews, ACollectedAutoHiddenGiftLeavesTheList) {
    NewsWorld w;
    w.Item(1, configs::NewsGiftMode::GiftAndAutoHide, "");
    w.Item(2, configs::NewsGiftMode::Gift, "update");
    w.Open();
    ASSERT_EQ(w.Titles(), (std::vector<std::string>{"News 1", "News 2"}));
    w.Click(*w.Row(1));
    EXPECT_EQ(w.rewardScreens, 1);
    EXPECT_EQ(w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count, 5);
    EXPECT_EQ(w.Titles(), (std::vector<std::string>{"News 2"}));
    // The second item's action waits for the main screen; its gift is taken first.
    w.Click(*w.Row(2));
    EXPECT_EQ(w.rewardScreens, 2);
    w.screen->RefreshNews();
    ASSERT_NE(w.Row(2), nullptr);
    EXPECT_EQ(NewsWorld::KeyOf(w.Row(2)->buttonText.Get()), "Перейти");
    EXPECT_FALSE(w.failure) << w.failureText;
}

TEST(SettingsNews, TheIconPrefixNamesTheNewsFolderInAnyCase) {
    const struct {
        const char* image;
        const char* name;
    } cases[] = {{"Icons/gift", "News/gift"}, {"icons/gift", "News/gift"}, {"ICONS/gift", "News/gift"},
                 {"gift", "News/gift"},       {"Icon/gift", "News/Icon/gift"}, {"Other/Icons/gift", "News/Other/Icons/gift"}};
    for (const auto& c : cases) EXPECT_EQ(NewsElement::IconName(c.image), c.name) << c.image;
}

// Unseen news marks the news entry only once the new-player experience's push-notification step
// is completed.
TEST(SettingsNews, NoMarkBeforeThePushNotificationStep) {
    NewsWorld w;
    const configs::testing::PushStepExperience experience;
    const auto& [tutorial, step, npe] = experience;
    w.world.configs->Reload({w.world.home, w.world.lagoon, tutorial, npe});
    w.scenes.SetCurrentNpe(npe);
    w.scenes.SetNpeActive(true);
    auto progress = std::make_shared<configs::ExpeditionProgress>();
    w.expedition.expeditions.Set(tutorial, progress);
    w.Item(1, configs::NewsGiftMode::NoGift);

    EXPECT_FALSE(SettingsScreen::HasNewNews());
    w.Open(false);
    EXPECT_FALSE(NewsWorld::Shown(w.screen->newsExcMark.Get()));
    w.screen->Close();
    w.world.Frames(30);

    progress->completed.Set(korv::FileId(1), true);
    EXPECT_TRUE(SettingsScreen::HasNewNews());
    w.Open(false);
    EXPECT_TRUE(NewsWorld::Shown(w.screen->newsExcMark.Get()));
    w.screen->SetSelected(SettingsScreen::kNewsTab);
    EXPECT_FALSE(NewsWorld::Shown(w.screen->newsExcMark.Get()));
    w.world.Frames(2);
    EXPECT_FALSE(SettingsScreen::HasNewNews()) << "the one item was seen";
}

// Opening the tab marks as known only the rows inside the scroll view's viewport; a row below it
// keeps its mark on the next refresh.
TEST(SettingsNews, RowsOutsideTheViewStayNew) {
    NewsWorld w;
    for (std::uint8_t id = 1; id <= 3; ++id) w.Item(id, configs::NewsGiftMode::NoGift);
    w.Open(false);
    w.screen->RefreshNews();
    ASSERT_EQ(w.screen->newNews().size(), 3u);
    // Rows 200 apart from the top of the 300-high viewport: the third lies below it.
    const std::vector<NewsElement*> rows = w.screen->news.Elements();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->Owner().Get<engine::ui::UiRect>()->anchoredPosition = {0, 60.0f - 200.0f * static_cast<float>(i)};
    }
    w.screen->SetSelected(SettingsScreen::kNewsTab);
    w.world.Frames(2);
    EXPECT_TRUE(SettingsScreen::KnownNews().Contains(NewsId(1)));
    EXPECT_TRUE(SettingsScreen::KnownNews().Contains(NewsId(2)));
    EXPECT_FALSE(SettingsScreen::KnownNews().Contains(NewsId(3)));
    w.screen->RefreshNews();
    EXPECT_FALSE(w.Row(1)->IsNew);
    EXPECT_TRUE(w.Row(3)->IsNew);
    EXPECT_TRUE(NewsWorld::Shown(w.Row(3)->newMarker.Get()));
    EXPECT_TRUE(SettingsScreen::HasNewNews());
}

// "NewsClick" goes first, its detail naming the id in 24 lower-case hex digits and the action; a
// failed event claims nothing.
TEST(SettingsNews, TheClickEventGoesFirstAndAFailedOneClaimsNothing) {
    for (const bool eventFails : {false, true}) {
        SCOPED_TRACE(eventFails ? "the event fails" : "the event goes");
        NewsWorld w;
        w.Item(0xab, configs::NewsGiftMode::Gift, "gift");
        w.Open();
        w.world.sender->runLocally = false;
        korv::Task<void> click = w.Row(0xab)->GoClick();
        ASSERT_EQ(w.Clicks().size(), 1u);
        EXPECT_EQ(*w.Clicks()[0]->detail, R"({"newsId":"65a1f00000000000000000ab","action":"gift"})");
        EXPECT_TRUE(w.world.Sent<modules::Mailbox::ClaimNewsReward>().empty());
        auto event = w.world.sender->pending.front();
        w.world.sender->pending.pop_front();
        w.world.sender->runLocally = true;
        if (eventFails) {
            event->Failure(std::make_exception_ptr(std::runtime_error("refused")));
        } else {
            event->Success(korv::SharedMessage());
        }
        for (int i = 0; i < 20; ++i) {
            w.world.Frames(3);
            if (RewardScreen* shown = w.controller->GetTopScreen<RewardScreen>()) {
                ++w.rewardScreens;
                shown->Close();
            }
        }
        EXPECT_EQ(w.world.Sent<modules::Mailbox::ClaimNewsReward>().size(), eventFails ? 0u : 1u);
        EXPECT_EQ(w.rewardScreens, eventFails ? 0 : 1);
        EXPECT_EQ(w.mailbox.newsRewarded.size(), eventFails ? 0u : 1u);
    }
}

// The row's button works on an open screen only: a press that lands while the screen closes
// sends nothing.
TEST(SettingsNews, APressOnAClosingScreenSendsNothing) {
    NewsWorld w;
    w.Item(1, configs::NewsGiftMode::Gift, "update");
    w.Open();
    engine::ui::Button& button = *w.Row(1)->button.Get()->Get<engine::ui::Button>();
    w.screen->Close();
    button.onClick.Invoke();
    w.world.Frames(30);
    EXPECT_TRUE(w.Clicks().empty());
    w.Open();
    w.Row(1)->button.Get()->Get<engine::ui::Button>()->onClick.Invoke();
    w.world.Frames(3);
    EXPECT_EQ(w.Clicks().size(), 1u) << "the same press on the open screen goes";
}

// A picture downloaded once comes from the process's cache for every later row (two rows bound
// before it came each fetched it); a failed one logs its error and is fetched again the next time
// a row shows it.
TEST(SettingsNews, PicturesAreFetchedOnceAndFailuresLogged) {
    NewsWorld w;
    engine::render::Texture texture("picture", 2, 2);
    w.Web().Script(kPictureUrl, {.body = texture.EncodePng()});
    w.Web().Script(kBrokenUrl, {.status = 404, .reason = "Not Found"});
    w.Item(1, configs::NewsGiftMode::NoGift, "", kPictureUrl);
    w.Item(2, configs::NewsGiftMode::NoGift, "", kBrokenUrl);
    w.Item(3, configs::NewsGiftMode::NoGift);
    w.Item(4, configs::NewsGiftMode::NoGift, "", kPictureUrl);
    w.Open();
    w.world.Frames(5);
    ASSERT_EQ(w.Web().Requests().size(), 3u);
    EXPECT_TRUE(w.world.Logged(std::string("Loading news texture from url: ") + kPictureUrl));
    EXPECT_TRUE(w.world.Logged("Loading image error: HTTP 404 Not Found"));
    ASSERT_EQ(NewsElement::loadedCache().count(kPictureUrl), 1u);
    EXPECT_EQ(w.Row(1)->imageUrl.Get()->sprite, NewsElement::loadedCache().at(kPictureUrl).get());
    EXPECT_EQ(NewsElement::loadedCache().count(kBrokenUrl), 0u);
    EXPECT_FALSE(NewsWorld::Shown(&w.Row(3)->imageUrl.Get()->Owner())) << "no address, no picture";

    EXPECT_EQ(w.Row(4)->imageUrl.Get()->sprite, NewsElement::loadedCache().at(kPictureUrl).get());

    w.screen->RefreshNews();
    w.world.Frames(5);
    ASSERT_EQ(w.Web().Requests().size(), 4u);
    EXPECT_EQ(w.Web().Requests().back().url, kBrokenUrl);
}

// The new-version item leads the list whenever there is one; its "update" action closes the
// screens and, at its turn in the popup queue, opens the new-version screen.
TEST(SettingsNews, TheNewVersionItemComesFirstAndOpensTheUpdate) {
    NewsWorld w;
    w.Item(1, configs::NewsGiftMode::NoGift);
    AccountServices::Current().newVersionNews = [] {
        return std::optional<configs::ClientNews>(
            configs::ClientNews::MakeFakeNews(korv::ObjectId({0, 0, 0, 0, 0}), "Update", "A new version", "icon_News_Update"));
    };
    ASSERT_EQ(SettingsScreen::VisibleNews().size(), 2u);
    EXPECT_EQ(SettingsScreen::VisibleNews()[0].action, "update");
    EXPECT_EQ(SettingsScreen::VisibleNews()[1].title, "News 1");

    IngameActions::CreateSystem();
    auto update = std::make_shared<IngameActionShowUpdate>();
    update->assetName = "update";
    IngameActions::Instance()->AddActions({update});
    const IngameActionSeams saved = BaseIngameAction::Seams();
    int updateScreens = 0;
    BaseIngameAction::Seams().showUpdate = [&updateScreens] {
        ++updateScreens;
        return korv::Task<void>::Completed();
    };
    w.Open();
    ASSERT_EQ(w.Titles().front(), "Update");
    NewsElement& row = *w.screen->news.Elements().front();
    w.Click(row);
    EXPECT_FALSE(w.failure) << w.failureText;
    EXPECT_FALSE(w.screen->IsOpen()) << "the screens close down to the main screen";
    ASSERT_EQ(AutoScreens::ShowLaterQueue.size(), 1u);
    ASSERT_EQ(AutoScreens::ShowLaterQueue.front(), row.actionPopup());
    EXPECT_EQ(AutoScreens::ShowLaterQueue.front()->screenPriority(), 50);
    w.world.Run(AutoScreens::ShowLaterQueue.front()->ShowScreen());
    EXPECT_EQ(updateScreens, 1);
    BaseIngameAction::Seams() = saved;
    IngameActions::CreateSystem();
}

}  // namespace
}  // namespace tamrows::client::testing
