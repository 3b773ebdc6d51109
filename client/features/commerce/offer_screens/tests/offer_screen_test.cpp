/*
 * Opens offer screens inside a simulated game world and checks what their labels show and which
 * messages they send. The shared fixture loads one stub screen and one cover; a test writes an
 * offer record that ends relative to the world's clock, opens the screen, moves the clock, steps
 * frames and then reads the headers and the sent messages. The factory tests replace openers in a
 * static table of rows, so the fixture resets that table when it goes. Further tests wait for a
 * skin download through a fake bundle provider, check the arithmetic of the discount badge and
 * apply named styles to a small hand-built scene.
 */
#include "client/features/commerce/offer_screens/offer_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/bundles/bundler.h"
#include "client/features/commerce/offer_screens/offer_screen_styles.h"
#include "client/features/commerce/offers/tests/support/offer_world.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/offers/infinity_offers.h"
#include "shared/configs/live/offers/live_offer_kinds.h"
#include "shared/configs/live/offers/other_offers.h"
#include "shared/configs/live/offers/disco_offer.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/popup_noise.h"

namespace tamrows::client::testing {
namespace {

using korv::localization::Lkey;
using Row = OfferScreenFactory::Row;

// The least offer screen kind: it shows any offer, and an impression counts the record's purchases.
class StubOfferScreen : public OfferScreen, public IDataView<std::shared_ptr<configs::OfferBase>> {
public:
    // The base is called by its qualified name because a plain SetData call here would come
    // straight back to this override and never end.
    void SetData(std::shared_ptr<configs::OfferBase> data) override { OfferScreen::SetData(std::move(data)); }
    // A record with no purchases set gives an empty list, so the unset optional is never read.
    Purchases GetCurrentImpressions(const configs::OfferInfo& record) override { return record.purchases.value_or(Purchases{}); }
    BOOST_DESCRIBE_CLASS(StubOfferScreen, (OfferScreen), (), (), ())
};

// A plain screen opened over the offer screen.
class CoverScreen : public UIScreen<> {};

// False also for a label without text: a dynamic_cast of a null pointer yields null. The key
// itself is compared, not the text it renders to.
bool Shows(const LText& label, const Lkey<>& key) {
    const auto* shown = dynamic_cast<const Lkey<>*>(label.text().get());
    return shown != nullptr && shown->SameKey(key);
}
// The label shows a key with this key text.
bool ShowsKeyText(const LText& label, const std::string& keyText) {
    // Only the key string counts here, so a copy of a key made at run time matches whatever its
    // placeholder text is.
    const auto* shown = dynamic_cast<const Lkey<>*>(label.text().get());
    return shown != nullptr && shown->key() == keyText;
}

// The offer world with the stub kind's screen (a header and a time-left text) and a cover screen
// loaded, the simple offer captioned; the offer screens' rows are put back afterwards.
class OfferScreenTest : public ::testing::Test {
protected:
    OfferScreenTest() {
        engine::core::ObjectTable& table = w.flow.world.table();
        // The callback hangs both labels under the screen's own object and stores them in the
        // screen's fields, which is where the tests read them.
        screen = &ReadScreen<StubOfferScreen>(table, "StubOfferScreen", [&table](StubOfferScreen& s, engine::core::SceneObject& o) {
            s.header = &table.Create("Header", &o).Add<LText>();
            s.timer = &table.Create("Timer", &o).Add<LText>();
        });
        cover = &LoadBareScreen<CoverScreen>(table, "Cover");
        // The caption gives this offer a header different from both DefaultHeader and
        // TimeOutHeader, so the tests can tell a running offer from an ended one. The world's
        // other offer is left uncaptioned and falls back to DefaultHeader.
        w.simple->caption = Lkey<>(std::string("offer.simple.caption"), "Simple");
    }
    // Openers registered by RegisterAllBut capture the fixture, so they must not stay in the
    // static rows after it is gone. Being in the base destructor, the reset covers the derived
    // fixtures too.
    ~OfferScreenTest() override { OfferScreenFactory::Reset(); }

    void Frames(int n = 10) { w.flow.world.Frames(n); }
    // Returns the one screen object that the constructor loaded. A second Open in the same test
    // therefore meets whatever the previous showing left on it, which several tests rely on to
    // catch stale headers.
    StubOfferScreen& Open(const std::shared_ptr<configs::OfferBase>& offer) {
        (void)OfferScreen::ShowOfferScreen<StubOfferScreen, configs::OfferBase>(offer);
        Frames();
        return *screen;
    }
    // Closes only the offer screen; a test that opened the cover on top closes that one itself
    // first.
    void CloseAll() {
        screen->Close();
        Frames();
    }
    // The list grows over the whole test, so a test with several showings compares it with a count
    // taken beforehand.
    std::vector<modules::Offers::EndOffer*> Ends() const { return w.flow.world.Sent<modules::Offers::EndOffer>(); }
    std::vector<modules::Offers::SendOfferClientAnalytics*> Impressions() const {
        return w.flow.world.Sent<modules::Offers::SendOfferClientAnalytics>();
    }

    OfferWorld w;
    // Neither screen pointer owns its object; both point into the world that w holds and are valid
    // only as long as it lives.
    StubOfferScreen* screen = nullptr;
    CoverScreen* cover = nullptr;
};

// All cases use the same offer and the same screen object, so the test also fails if one showing
// leaves a header or a pending end behind for the next.
TEST_F(OfferScreenTest, TheEndTurnsTheHeaderAndClosingEndsTheTimedOutOfferByWhenItEnded) {
    // With endsIn 5 and advance 10 the end falls inside the showing, which gives Mixed. With -5
    // the offer was over before it opened, which gives LastChance. With 60 and 10 there are 50
    // seconds left at the close, so no end message is expected and the mode in that row is never
    // compared.
    const struct {
        const char* name;
        std::int32_t endsIn;   // seconds from the opening
        std::int32_t advance;  // seconds passed while open
        bool endsAtClose;
        configs::LastChanceMode mode;
    } cases[] = {
        {"the end passes while open", 5, 10, true, configs::LastChanceMode::Mixed},
        {"opened after the end", -5, 0, true, configs::LastChanceMode::LastChance},
        {"closed while it runs", 60, 10, false, configs::LastChanceMode::NoLastChance},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t endsBefore = Ends().size();
        // The record is written anew in each case, since its end time is counted from the clock's
        // present position and earlier cases have moved that clock.
        w.Record(w.simple, configs::OfferState::Active, w.In(c.endsIn));
        Open(w.simple);
        // Nothing has been advanced yet, so the sign of endsIn alone decides between the two
        // headers. No case uses zero, the boundary itself.
        EXPECT_EQ(Shows(*screen->header, OfferScreen::TimeOutHeader), c.endsIn < 0);
        EXPECT_EQ(Shows(*screen->header, w.simple->caption), c.endsIn > 0);
        w.flow.clock.Advance(c.advance);
        Frames(30);
        // Now the time passed counts: 5 < 10 and -5 < 0 call for the time-out header, while 60 <
        // 10 does not.
        EXPECT_EQ(Shows(*screen->header, OfferScreen::TimeOutHeader), c.endsIn < c.advance) << "the header follows the end";
        CloseAll();
        const auto ends = Ends();
        // An assertion that stops the test, because the lines below read the last element and need
        // the list to hold one.
        ASSERT_EQ(ends.size() - endsBefore, c.endsAtClose ? 1u : 0u);
        if (c.endsAtClose) {
            EXPECT_EQ(ends.back()->offer, w.simple);
            EXPECT_EQ(ends.back()->lastChance, c.mode);
        }
        // A second close of the same showing asks nothing more.
        screen->Close();
        Frames();
        EXPECT_EQ(Ends().size() - endsBefore, c.endsAtClose ? 1u : 0u);
    }
    // A later offer on the same screen object shows its own header, not the caption set before.
    w.Record(w.other, configs::OfferState::Active, w.In(600));
    Open(w.other);
    EXPECT_TRUE(Shows(*screen->header, OfferScreen::DefaultHeader));
    CloseAll();
}

// The simple offer has a caption of its own, yet a key already on the label before the first
// opening wins over it for as long as the offer runs. Only the end of the offer replaces it.
TEST_F(OfferScreenTest, ALayoutHeaderKeyStaysTheHeaderWhileTheOfferRunsAndForLaterOffers) {
    const Lkey<> layout(std::string("layout.header"), "Layout header");
    screen->header->SetText(std::make_shared<Lkey<>>(layout));
    w.Record(w.simple, configs::OfferState::Active, w.In(30));
    // The second offer needs an end well past the 40 seconds that pass below; with 300 it still
    // has 260 left when it opens, so its header is not the time-out one.
    w.Record(w.other, configs::OfferState::Active, w.In(300));
    Open(w.simple);
    EXPECT_TRUE(ShowsKeyText(*screen->header, "layout.header"));
    w.flow.clock.Advance(40);
    Frames(30);
    EXPECT_TRUE(Shows(*screen->header, OfferScreen::TimeOutHeader));
    CloseAll();
    // The next opening of the same screen object keeps the layout's key, not the header it set.
    Open(w.other);
    // The label held the time-out header when the first showing closed. A screen that took the
    // text it finds at each opening for the layout's key would show that header here.
    EXPECT_TRUE(ShowsKeyText(*screen->header, "layout.header"));
    CloseAll();
}

TEST_F(OfferScreenTest, WithoutARecordTheHeaderIsTheLastChanceAndNothingIsSentOrEnded) {
    // No record was written for this offer, so the screen has no end time to count down to and no
    // purchases to report. It must still open and close normally.
    Open(w.rush);
    EXPECT_TRUE(Shows(*screen->header, OfferScreen::TimeOutHeader));
    EXPECT_EQ(screen->info, nullptr);
    CloseAll();
    EXPECT_TRUE(Impressions().empty());
    EXPECT_TRUE(Ends().empty());
}

TEST_F(OfferScreenTest, EachOpeningSendsOneImpressionAndAReturnFromACoverSendsNone) {
    const auto info = w.Record(w.simple, configs::OfferState::Active, w.In(600));
    // The stub hands back the record's purchases as its impressions, so the list in the sent
    // message has to equal this one.
    info->purchases = std::vector<const IPurchaseData*>{w.flow.smallPurchase.get()};
    Open(w.simple);
    // Stops the test when the count is wrong, as the next lines index the first message.
    ASSERT_EQ(Impressions().size(), 1u);
    EXPECT_EQ(Impressions()[0]->offer, w.simple);
    EXPECT_EQ(Impressions()[0]->evt, modules::OfferClientAnalyticsEvent::OfferImpressions);
    EXPECT_EQ(Impressions()[0]->purchases, info->purchases);

    (void)UIScreen<>::ShowRaw<CoverScreen>();
    Frames();
    cover->Close();
    Frames();
    // Checked before the count, so that an unchanged count cannot come from a screen that is still
    // on its way back from under the cover.
    EXPECT_TRUE(screen->IsFullyOpened());
    EXPECT_EQ(Impressions().size(), 1u) << "a return to the screen is no new opening";

    // A kind's own call while fully opened goes out at once.
    screen->SendImpressionEvent();
    EXPECT_EQ(Impressions().size(), 2u);
    CloseAll();
    Open(w.simple);
    // One message from the first opening, one from the direct call and one from this reopening
    // make three: a close followed by an open is a new showing, unlike a return from a cover.
    EXPECT_EQ(Impressions().size(), 3u);
    CloseAll();
}

TEST_F(OfferScreenTest, TheGenericOpenRecordsTheShowingAndTakesTheOffersQueuedPopupOut) {
    w.Record(w.rush, configs::OfferState::Active, w.In(600));
    w.Start();
    w.Changed();
    // The client offer is looked up only after the record is written, the system started and the
    // change announced. The check below stops the test if none came of it, before it could be
    // queued.
    const auto client = w.Client(*w.rush);
    ASSERT_NE(client, nullptr);
    // Puts the offer into the static queue of postponed popups, so that its absence after the
    // opening proves that the opening removed it.
    AutoScreens::ShowLater(client);
    // The row has to hold its opener before the factory is asked, because the offer would
    // otherwise go to the last row.
    OfferScreenFactory::Register(Row::RewardRush, OfferScreenFactory::Generic<StubOfferScreen, configs::OfferBase>());
    const std::shared_ptr<IGuiPromise> promise = OfferScreenFactory::ShowOfferScreen(w.rush);
    ASSERT_NE(promise, nullptr);
    Frames();
    EXPECT_EQ(screen->offer(), w.rush);
    EXPECT_TRUE(screen->IsFullyOpened());
    const auto opened = w.flow.world.Sent<PopupNoise::ScreenOpened>();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back()->screenConfig, w.rush);
    // The client offer is cast to the queue's element type so that find compares pointers of the
    // same kind. The queue may hold other entries; only this one must be gone.
    EXPECT_TRUE(std::find(AutoScreens::ShowLaterQueue.begin(), AutoScreens::ShowLaterQueue.end(),
                          std::static_pointer_cast<IShowLaterScreen>(client)) == AutoScreens::ShowLaterQueue.end());
    // Taken while the screen is open: the task has to stay pending through the showing and
    // complete only once the screen has closed.
    const korv::Task<void> closed = promise->CloseTask();
    EXPECT_FALSE(closed.IsCompleted());
    CloseAll();
    EXPECT_TRUE(closed.IsCompleted());
}

// ---- The factory's rows ----

// The offer world with an A/B test (player in group 1) whose skin action lists a skin for the
// skinned simple offer, and stub openers that note which row answered.
class OfferScreenFactoryTest : public OfferScreenTest {
protected:
    OfferScreenFactoryTest() {
        abTest->selector.algorithm = ::tamrows::ABTestGroupSelector::Algorithm::FinalFixedGroup;
        abTest->selector.fixedGroup = 1;
        korv::ConfigType::Of<configs::ABTestOfferSkin>();
        // The reference gets a new GUID in each run, so the tests compare against this entry
        // instead of a literal.
        abTest->skins = {{skinned, AssetReferenceScene(korv::Guid::NewGuid())}};
        // The list names the world's own configs next to the two new ones, and the A/B index is
        // created only after the test and its skinned offer are among those loaded.
        w.flow.world.configs->Reload({w.flow.world.home, w.flow.world.lagoon, w.flow.pricepoints, w.flow.purchases, w.simple,
                                      w.other, w.rush, w.noAds, abTest, skinned});
        System<configs::ABTestsData>::CreateSystem();
    }
    ~OfferScreenFactoryTest() override {
        // The index is reached through a global instance, which may be null. Disposing of it here
        // keeps this fixture's A/B test from reaching later tests.
        if (auto* index = configs::ABTestsData::Instance()) index->Dispose();
    }
    // Registers a stub opener for each row except `missing`.
    void RegisterAllBut(std::vector<Row> missing) {
        // Relies on the values of Row running without gaps from 0 to kRowCount - 1.
        for (std::size_t i = 0; i < OfferScreenFactory::kRowCount; ++i) {
            const auto row = static_cast<Row>(i);
            if (std::find(missing.begin(), missing.end(), row) != missing.end()) {
                // An empty opener clears the row. Simply skipping it would leave the opener that
                // an earlier case registered, as the table is static.
                OfferScreenFactory::Register(row, {});
                continue;
            }
            // The row is captured by value, so each opener reports its own. The promise it returns
            // opens no screen; being non-null is enough to show that an opener ran.
            OfferScreenFactory::Register(row, [this, row](const std::shared_ptr<configs::OfferBase>& offer) {
                answered = row;
                given = offer;
                return std::make_shared<GUIPromise<CoverScreen>>();
            });
        }
    }

    std::shared_ptr<configs::ABTestOfferSkin> abTest = configs::testing::MakeItem<configs::ABTestOfferSkin>(0x7902, "skinTest");
    std::shared_ptr<configs::SimpleOffer> skinned = configs::testing::MakeItem<configs::SimpleOffer>(0x7903, "Skinned");
    // Empty means that no opener ran, which is a different result from the last row answering.
    std::optional<Row> answered;
    std::shared_ptr<configs::OfferBase> given;
};

// One config can fit several rows, so the order in which they are tried matters. Clearing a row
// must not let a broader one catch its offer: with Sequential cleared the sequential offer goes to
// Other and not to Infinity, and with SimpleSkinned cleared the skinned offer goes to Other and
// not to Simple.
TEST_F(OfferScreenFactoryTest, TheFirstRowOfTheConfigsTypeAnswersAndAMissingRowLeavesItToTheLast) {
    const auto sequential = configs::testing::MakeItem<configs::SequentialOffer>(0x7911, "Sequential");
    const auto tokenEndless = configs::testing::MakeItem<configs::TokenEndlessOffer>(0x7912, "TokenEndless");
    const auto infinity = configs::testing::MakeItem<configs::InfinityOffers>(0x7913, "Infinity");
    const auto pickOne = configs::testing::MakeItem<configs::PickOneDealLiveOffer>(0x7914, "PickOne");
    const auto simpleLive = configs::testing::MakeItem<configs::SimpleLiveOffer>(0x7915, "SimpleLive");
    const auto disco = configs::testing::MakeItem<configs::DiscoOffer>(0x7916, "Disco");
    const auto marathon = configs::testing::MakeItem<configs::EnergyMarathonOffer>(0x7917, "Marathon");
    // A null offer is a valid request here: the last row answers it and is handed the null pointer
    // unchanged.
    const std::shared_ptr<configs::OfferBase> none;
    const struct {
        const char* name;
        std::shared_ptr<configs::OfferBase> offer;
        std::vector<Row> missing;
        // Without a value, no opener may run and the returned promise must be null.
        std::optional<Row> answers;
    } cases[] = {
        {"a sequential offer is not the infinity screen", sequential, {}, Row::Sequential},
        {"an unregistered sequential row is not the infinity screen either", sequential, {Row::Sequential}, Row::Other},
        {"a token-endless offer is not the infinity screen", tokenEndless, {}, Row::TokenEndless},
        {"an infinity offer", infinity, {}, Row::Infinity},
        {"a pick-one deal is neither generic nor simple", pickOne, {}, Row::PickOneDeal},
        {"a simple offer with an A/B skin opens the generic screen", skinned, {}, Row::SimpleSkinned},
        {"a simple offer without a skin opens the simple screen", w.simple, {}, Row::Simple},
        {"a live simple offer", simpleLive, {}, Row::Simple},
        {"an unregistered generic half leaves a skinned offer to the last row", skinned, {Row::SimpleSkinned}, Row::Other},
        {"a row not yet registered", disco, {Row::Disco}, Row::Other},
        {"an offer of no row", w.rush, {Row::RewardRush}, Row::Other},
        {"an energy marathon has no screen", marathon, {}, std::nullopt},
        {"no offer goes to the last row", none, {}, Row::Other},
        {"nothing registered", disco, {Row::Disco, Row::Other}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterAllBut(c.missing);
        // Both notes are cleared for each case; otherwise the answer of the case before could pass
        // for this one when no opener runs.
        answered.reset();
        given = nullptr;
        const std::shared_ptr<IGuiPromise> promise = OfferScreenFactory::ShowOfferScreen(c.offer);
        EXPECT_EQ(answered, c.answers);
        EXPECT_EQ(promise != nullptr, c.answers.has_value());
        if (c.answers) {
            EXPECT_EQ(given, c.offer);
        }
    }
    // The last case did offer this row an opener, since its missing list held only Disco and
    // Other, and the row still counts as unregistered.
    EXPECT_FALSE(OfferScreenFactory::Registered(Row::EnergyMarathon)) << "the marathon row takes no opener";
    OfferScreenFactory::Reset();
    // A reset brings back the built-in rows and does not merely empty the table: DoubleInviteBonus
    // has an opener again, while Other has none until one is registered.
    EXPECT_TRUE(OfferScreenFactory::Registered(Row::DoubleInviteBonus));
    EXPECT_FALSE(OfferScreenFactory::Registered(Row::Other));
}

TEST_F(OfferScreenFactoryTest, TheSkinIsTheRecordsStyleReplacedByTheAbSkin) {
    EXPECT_EQ(OfferScreen::GetSkin(w.simple.get()), nullptr);
    const auto skin = OfferScreen::GetSkin(skinned.get());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(*skin, abTest->skins[0].skin);
    // Without a skin the wait answers at once.
    const korv::Task<bool> available = OfferScreen::IsSkinAvailable(w.simple.get(), 0.5f);
    ASSERT_TRUE(available.IsCompleted());
    EXPECT_TRUE(available.GetResult());
}

// A bundle provider whose prefetches the test completes or fails; nothing else loads.
class PrefetchProvider final : public quarnel::bundler::BundlerProvider {
public:
    std::string ClassName() const override { return "PrefetchProvider"; }
    korv::Task<> Initialize() override { return korv::Task<>::Completed(); }
    korv::Task<quarnel::bundler::Asset> LoadAsset(const std::string&, bool) override {
        return korv::Task<quarnel::bundler::Asset>::FromResult(quarnel::bundler::Asset());
    }
    korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>> LoadScene(const std::string&, quarnel::bundler::SceneLoadMode) override {
        return korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>>::FromResult(nullptr);
    }
    quarnel::bundler::Asset FindManifest(std::string_view, bool (*)(const quarnel::bundler::Asset&), std::string_view) override {
        return {};
    }
    void Dispose() override {}
    // Agrees to any reference, so the skin's random GUID, which belongs to no real bundle, is not
    // turned down here.
    bool ReferenceExists(const std::string&) override { return true; }
    // Notes the GUID and hands out a task that stays pending until the test settles it.
    korv::Task<> Prefetch(const std::string& guid) override {
        prefetched.push_back(guid);
        return download.GetTask();
    }
    // One source stands behind all prefetches of a provider, so each case of the test creates its
    // own provider to start with an unsettled download.
    korv::TaskCompletionSource<> download;
    std::vector<std::string> prefetched;
};

TEST_F(OfferScreenFactoryTest, TheSkinWaitEndsWithTheDownloadItsTimeOrItsError) {
    // The active provider is global to the bundler. The one found here is kept and put back after
    // the loop.
    const std::shared_ptr<quarnel::bundler::BundlerProvider> previous = quarnel::bundler::Bundler::activeProvider();
    const struct {
        const char* name;
        float secondsBeforeDownload;  // negative: the download fails at once
        bool completesInTime;
    } cases[] = {{"a download within the wait", 0.2f, true}, {"a slow download", 2.0f, false}, {"a failed download", -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto provider = std::make_shared<PrefetchProvider>();
        (void)quarnel::bundler::Bundler::Initialize(provider);
        const korv::Task<bool> available = OfferScreen::IsSkinAvailable(skinned.get(), 0.5f);
        ASSERT_EQ(provider->prefetched.size(), 1u);
        EXPECT_EQ(provider->prefetched[0], abTest->skins[0].skin.guid());
        // The failure is set before the first frame, so the wait meets it at once and not after
        // its half second.
        if (c.secondsBeforeDownload < 0) provider->download.SetException(std::make_exception_ptr(std::runtime_error("no network")));
        // Steps 0.05 seconds a frame for at most 1.5 seconds. A download due at 0.2 arrives inside
        // the wait of 0.5 and gives true. One due at 2.0 is never delivered within the loop, so
        // the wait has to end through its own limit and give false.
        for (float t = 0; t < 1.5f && !available.IsCompleted(); t += 0.05f) {
            if (c.secondsBeforeDownload >= 0 && t >= c.secondsBeforeDownload) provider->download.SetResult();
            w.flow.world.Frames(1, 0.05f);
        }
        ASSERT_TRUE(available.IsCompleted()) << "the wait never hangs";
        if (c.secondsBeforeDownload < 0) {
            EXPECT_TRUE(available.IsFaulted());
            // An error is passed on as a faulted task and not turned into false, so there is no
            // result to compare for this case.
            continue;
        }
        EXPECT_EQ(available.GetResult(), c.completesInTime);
    }
    (void)quarnel::bundler::Bundler::Initialize(previous);
}

// ---- The discount badge and the styles ----

class OfferDiscountViewTest : public OfferScreenTest {
protected:
    OfferDiscountViewTest() {
        engine::core::ObjectTable& table = w.flow.world.table();
        engine::core::SceneObject& object = table.Create("Badge");
        badge = &object.Add<OfferDiscountView>();
        badge->amount = &table.Create("Amount", &object).Add<LText>();
        badge->mode = &table.Create("Mode", &object).Add<LText>();
    }
    // The amount shows the number, as a plain number or through the key.
    bool ShowsAmount(std::int32_t number, const Lkey<float>* key) const {
        // Null for a label without text, which both forms below have to survive: the plain one
        // tests for it, and the cast of the keyed one yields null.
        const korv::localization::LString* shown = badge->amount->text().get();
        if (key == nullptr) return shown != nullptr && shown->Text() == std::to_string(number);
        const auto* keyed = dynamic_cast<const korv::localization::LParamString<float>*>(shown);
        // An exact float comparison is fine here, as the numbers are small whole ones that a float
        // holds exactly.
        return keyed != nullptr && keyed->source().SameKey(*key) && keyed->data() == static_cast<float>(number);
    }
    OfferDiscountView* badge = nullptr;
};

TEST_F(OfferDiscountViewTest, TheValueOfADiscountRoundsHalvesToEvenAndAboveOneHundredFiftyToTens) {
    // The pairs follow 10000 / (100 - discount). For 33 that is 149.25, shown as 149; for 34 it is
    // 151.5, past 150 and so rounded to tens, 150. In the same way 40 gives 166.7 and shows 170,
    // and 68 gives 312.5 and shows 310. A negative discount is a surcharge and falls below 100:
    // -25 gives 80.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{10, 111}, {20, 125}, {33, 149}, {34, 150}, {40, 170},
                                                           {50, 200}, {60, 250}, {70, 330}, {85, 670}, {90, 1000},
                                                           {0, 100},  {68, 310}, {-25, 80}};
    for (const auto& [discount, value] : cases) EXPECT_EQ(OfferDiscountView::CalculateValueFromDiscount(discount), value) << discount;
}

TEST_F(OfferDiscountViewTest, EachModeShowsItsNumberAndWordAndNothingHidesTheBadge) {
    using Mode = configs::DiscountDisplayMode;
    // The same 50 reads differently in each mode: 50 as a discount, 200 as a value and 100 as a
    // profit, which is the value less 100. At 0 the value mode still shows 100, while the discount
    // and profit modes have nothing to show.
    const struct {
        Mode mode;
        std::int32_t discount;
        bool shown;
        std::int32_t amount;
        const Lkey<float>* amountKey;  // null: the plain number
        const Lkey<>* word;
    } cases[] = {
        {Mode::Discount, 50, true, 50, &GlobalKeys::MinusValue, &GlobalKeys::SaleDiscount},
        {Mode::Value, 50, true, 200, nullptr, &GlobalKeys::ValueDiscount},
        {Mode::Profit, 50, true, 100, &GlobalKeys::PlusValue, &GlobalKeys::ProfitDiscount},
        {Mode::Discount, 0, false, 0, nullptr, nullptr},
        {Mode::Value, 0, true, 100, nullptr, &GlobalKeys::ValueDiscount},
        {Mode::Profit, 0, false, 0, nullptr, nullptr},
        {Mode::None, 50, false, 0, nullptr, nullptr},
        // A saving of the whole price has no value: no division by zero, no badge.
        {Mode::Value, 100, false, 0, nullptr, nullptr},
        {Mode::Profit, 120, false, 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " " + std::to_string(c.discount));
        // The badge starts in the opposite state, so the check passes only if SetData really
        // switched it.
        badge->Owner().SetActive(!c.shown);
        badge->SetData(std::make_pair(c.mode, c.discount));
        EXPECT_EQ(badge->Owner().ActiveSelf(), c.shown);
        // Hidden rows carry a null word, which the lines below would dereference.
        if (!c.shown) continue;
        EXPECT_TRUE(ShowsAmount(c.amount, c.amountKey));
        EXPECT_TRUE(Shows(*badge->mode, *c.word));
    }
}

TEST_F(OfferScreenTest, AStyleNamedByNoStyleAppliesTheFirstAndTheHeaderTextComesFromItsTemplate) {
    engine::core::ObjectTable& table = w.flow.world.table();
    engine::core::SceneObject& root = table.Create("Styles");
    auto& styles = root.Add<OfferScreenStyles>();
    styles.headerContainer.container = &table.Create("Header", &root);
    engine::core::SceneObject& view = table.Create("View", &root);
    auto& styled = view.Add<StyledOfferView>();
    styled.color1 = &table.Create("Color1", &view).Add<engine::ui::SpriteImage>();
    styled.color2 = &table.Create("Color2", &view).Add<engine::ui::SpriteImage>();
    styled.discount.container = &table.Create("Discount", &view);
    // The view is listed here so that applying a style reaches its discount container and its two
    // colours as well as the header.
    styles.allOfferViews = {&styled};
    styles.offerColor1 = {1, 0, 0, 1};
    styles.offerColor2 = {0, 0, 1, 1};
    // The order fixes the indexes used by the cases: red is 0 and blue is 1. An unknown or absent
    // name must therefore end at red.
    for (const char* name : {"red", "blue"}) {
        OfferScreenStyles::Style style;
        style.name = name;
        engine::core::SceneObject& header = table.Create(std::string(name) + " header", &root);
        // The templates stay inactive, since only the copies made from them are meant to be seen.
        // Each header template holds a label, without which the copy would have no header text to
        // find.
        header.SetActive(false);
        table.Create("Label", &header).Add<LText>();
        style.headerBlueprint = &header;
        engine::core::SceneObject& discount = table.Create(std::string(name) + " discount", &root);
        discount.SetActive(false);
        style.discountBlueprint = &discount;
        styles.styles.push_back(style);
    }
    const struct {
        const char* name;
        std::optional<std::string> style;
        std::size_t applied;
    } cases[] = {{"a named style", "blue", 1}, {"an unknown name", "green", 0}, {"no name", std::nullopt, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No name is passed as a null pointer. The cases run on one object, so the second also
        // shows that red replaces the blue applied before it.
        styles.ApplyStyle(c.style ? &*c.style : nullptr);
        EXPECT_EQ(styles.headerContainer.blueprint.Get(), styles.styles[c.applied].headerBlueprint.Get());
        EXPECT_EQ(styled.discount.blueprint.Get(), styles.styles[c.applied].discountBlueprint.Get());
        ASSERT_NE(styles.HeaderText(), nullptr);
        // The label has to hang under the container's copy; a label found in the template itself
        // would have the wrong parent.
        EXPECT_EQ(styles.HeaderText()->Owner().Parent(), styles.headerContainer.blueprintInstance.Get());
        EXPECT_EQ(styled.color1->color, styles.offerColor1);
        EXPECT_EQ(styled.color2->color, styles.offerColor2);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
