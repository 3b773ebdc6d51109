#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_provider_fallback.h"
#include "client/bundles/directory_bundle_loader.h"
#include "client/engine_bridge/bundle_adapters.h"
#include "client/gui/components/custom_layouts.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/gui/core/tutorial_text.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_fade.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/samples/sample_hud.h"
#include "client/samples/sample_lists.h"
#include "client/samples/sample_long_list.h"
#include "client/samples/sample_screens.h"
#include "client/screens/home/hud/home_screen_types.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/presentation/main_audio.h"
#include "client/widgets/check_box_progress_bar.h"
#include "client/widgets/energy_widget.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/widget_types.h"
#include "client/kernel/connection.h"
#include "engine/content/tree_reader.h"
#include "engine/core/tests/support/source_tree.h"
#include "tools/contentpack/content_pack.h"

namespace tamrows::client::testing {
namespace {

namespace fs = std::filesystem;
using quarnel::bundler::Bundler;

fs::path SourceRoot() {
    return engine::testing::SourceTree();
}

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The catalogue and every bundle it names.
constexpr const char* kScreenBundles[] = {"screens", "sample_screen", "sample_popup", "message_box", "timer_message_box",
                                          "sample_banner", "sample_controls", "sample_controls_clips", "sample_lists", "core",
                                          "sample_long_list", "sample_hud", "loading_screen", "characters", "sample_character", "sample", "obstacle_tooltip",
                                          "fixed_dynamite_confirm_tooltip",
                                          // the map tools
                                          "edit_entity_tool_screen", "edit_tileable_tool_screen", "map_position_tool_screen",
                                          "seed_farm_tool_screen", "collect_farm_tool_screen", "shop_screen",
                                          "multi_production_farm_screen", "energy_fox_screen",
                                          // the tooltip templates
                                          "text_tooltip", "quest_resources_tooltip", "inline_tooltip", "reward_tooltip",
                                          "inline_popup", "item_stack_tooltip", "award_tooltip", "charged_decor_tooltip",
                                          "power_tooltip", "entity_cost_tooltip", "timer_tooltip",
                                          // the shared popups
                                          "not_enough_resources_popup", "not_enough_for_chests_screen", "reward_screen",
                                          "generic_progress_banner", "full_screen_help_screen",
                                          "gifts_screen", "decor_info_screen",
                                          // world tooltips
                                          "speedup_tooltip", "chest_tooltip", "ads_chest_tooltip", "pinata_obstacle_tooltip",
                                          "decor_entity_tooltip", "recharge_animal_tooltip", "animal_feed_tooltip",
                                          // the clothing screens
                                          "clothing_craft_screen", "clothing_set_screen", "clothing_shop_screen",
                                          // the cutscene screen
                                          "cutscene_screen",
                                          // the tutorial layer the global content names
                                          "tutorial",
                                          // the avatar editor
                                          "character_editor_screen",
                                          // the home screens
                                          "lvl_up_screen", "inventory_screen", "map_screen", "quest_list_widget",
                                          // the station screens
                                          "orderboard_screen", "plane_screen", "plane_item_tooltip", "trader_screen",
                                          "research_station_screen", "passport_screen",
                                          // the purchase buttons' templates the passport screen places
                                          "purchase_buttons",
                                          // the web shop, the purchase result screens and the cash prompts
                                          "payment_complete_screen", "payment_reject_screen", "purchase_message_box",
                                          "web_shop_screen", "web_token_message_box", "cash_confirmation_screen",
                                          "energy_for_cash_screen",
                                          // the production screens and the in-place text input
                                          "craft_screen", "not_enough_labor_screen", "fuel_craft_screen", "mansion_screen",
                                          "power_station_screen", "in_place_text_input",
                                          // the roulette, upgrade and need-resources screens
                                          "roulette_screen", "upgrade_building_screen", "need_resources_screen",
                                          "need_resources_tooltip", "need_resources_build_screen", "need_resources_craft_screen",
                                          // the expeditions
                                          "resource_conversion_screen", "collection_screen", "task_action_screen",
                                          "quest_notification", "timer_gift_screen", "global_tasks_screen", "merchant_screen",
                                          // the mountain of gifts
                                          "mountain_of_gifts_screen",
                                          // the mini-game start screen and the puzzle, focusing, fill-up and slot games
                                          "start_minigame_screen", "puzzle_minigame_screen", "focusing_minigame_screen",
                                          "fill_up_minigame_screen", "slot_minigame_screen",
                                          // the clearing game
                                          "clear_minigame_screen",
                                          // the profile-conflict screen
                                          "profile_conflict_screen",
                                          // the social-login screen
                                          "social_login_screen",
                                          // the terms and account-warning screens
                                          "tos_screen", "account_warning_screen",
                                          // the partner edition's sign-in and real-name screens
                                          "partner_login_screen", "partner_real_id_screen",
                                          // the language select screen
                                          "language_select_screen",
                                          // the party board
                                          "party_screen",
                                          // the settings screen and its news rows' icons
                                          "settings_screen", "news_icons",
                                          // the relations screen and its reward screens
                                          "relations_screen", "party_result_screen", "upgrade_relations_level_screen",
                                          "character_gift_screen",
                                          // the ad roulette, the cat-bed screen and the ads message box
                                          "roulette_placement_screen", "meatball_screen", "ads_message_box",
                                          // the migration notice and the new-version screen
                                          "migration_screen", "new_version_screen",
                                          // the friend invitation screen
                                          "invite_friend_screen",
                                          // the daily bonus and daily quest screens
                                          "daily_bonus_screen", "daily_quest_new_screen", "daily_quest_tooltip",
                                          // the online, comeback, come-back-tomorrow and partner bonus screens
                                          "gifts_for_online_screen", "comeback_bonus_screen", "come_back_tomorrow_screen",
                                          "partner_offer_screen",
                                          // the rating screen, the rate-the-app prompt and the join-our-page screen
                                          "rating_screen", "rate_us_screen", "join_page_screen",
                                          // the purchase-in-progress screen and the infinity offer screen
                                          "purchase_in_progress_screen", "infinity_offer_screen",
                                          // the disco offer screen
                                          "disco_offer_screen",
                                          // the piggy bank, the lab and the energy marathon's banner
                                          "piggybank_offer_screen", "lab_offer_screen", "energy_marathon_notification",
                                          // the event-wide screens: an event's welcome and its end
                                          "game_event_completed_screen", "game_event_enter_screen",
                                          // the event's extra reward line and the end's exchange screen
                                          "game_event_extra_reward_line_screen", "exchange_event_items_screen",
                                          // the cart event's screen
                                          "cart_game_event_screen",
                                          // the simple offer screen, the banks, the bundle contents screen and the subscription screen
                                          "simple_offer_screen", "bank_screen", "energy_bank_screen", "bundle_contents_screen",
                                          "subscription_screen",
                                          // the flash offer screen (its own look and the generic skin) and the package screen
                                          "flash_offer_screen", "purchase_package_screen",
                                          // the luck dice board
                                          "luck_dice_offer_screen",
                                          // the starter daily bonus and the racoon shop
                                          "starter_daily_bonus_screen", "racoon_shop_offer_screen",
                                          // the reward rush, three-in-one and step-by-step offers
                                          "reward_rush_offer_screen", "three_in_one_offer_screen", "sequential_offer_screen",
                                          // the item pictures the starter daily bonus shows as its days' pictures
                                          "item_icons"};

// The core bundle's clips the sample's GUI objects name.
constexpr const char* kClickClip = "b7c1d2e3f4a5468798a9b0c1d2e3f411";
constexpr const char* kSlideInClip = "b7c1d2e3f4a5468798a9b0c1d2e3f412";
constexpr const char* kSlideOutClip = "b7c1d2e3f4a5468798a9b0c1d2e3f413";
constexpr const char* kItemsDropClip = "b7c1d2e3f4a5468798a9b0c1d2e3f415";

class Template final : public UIObject {};
BOOST_DESCRIBE_STRUCT(Template, (), ())

// A screen world whose package holds the bundles of `content` (packed in the test), over the
// GUI's and the samples' component types.
class SampleScreensTest : public ::testing::Test {
protected:
    void Pack(const fs::path& content) {
        RegisterGuiTypes(world.gui.host().Types());
        RegisterGuiWidgetTypes(world.gui.host().Types());
        RegisterGuiSampleTypes(world.gui.host().Types());
        world.gui.host().Types().Component<Template>("Template");
        const auto packed = tools::PackContent(content, world.gui.engine.world.PackageFolder(), false);
        ASSERT_TRUE(packed.problems.empty()) << packed.problems.front().ToString();
        RegisterBundleAssetKinds(world.gui.host().Types(), quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes());
        provider = std::make_shared<quarnel::bundler::providers::BundlerProviderFallback>(false);
        ASSERT_TRUE(Bundler::Initialize(provider).IsCompleted());
    }
    template <class T>
    T* Await(korv::Task<T*> task, const char* what) {
        world.gui.engine.FramesUntil([&] { return task.IsCompleted(); }, what);
        return task.GetResult();
    }
    void TearDown() override { Bundler::Cleanup(); }

    ScreenWorld world;
    std::shared_ptr<quarnel::bundler::providers::BundlerProviderFallback> provider;
};

// The sample screens load from the screens bundle by their full type names, open, close with a
// result, and a forced collection then unloads their scenes.
TEST_F(SampleScreensTest, SampleScreensLoadOpenAndUnload) {
    const fs::path content = world.gui.engine.world.Root() / "content";
    fs::create_directories(content / "bundles");
    for (const char* bundle : kScreenBundles) fs::copy(SourceRoot() / "content" / "bundles" / bundle, content / "bundles" / bundle);
    Pack(content);

    auto promise = UIScreen<>::ShowRaw<SampleScreen>();
    EXPECT_FALSE(promise.result);
    EXPECT_TRUE(world.controller->locked());
    EXPECT_EQ(world.controller->uiLoadingCount(), 1);
    SampleScreen* screen = Await(promise.ShowTask(), "the sample screen's load");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->state(), UIScreen<>::State::Normal);
    EXPECT_FALSE(world.controller->locked());
    EXPECT_EQ(world.controller->uiLoadingCount(), 0);
    world.Frames();
    EXPECT_TRUE(world.Logged("Top screen is now SampleScreen"));
    EXPECT_EQ(UIScreen<>::ShowRaw<SampleScreen>().result.Get(), screen);  // a cache hit

    auto answer = UIScreen<bool>::ShowAndWait<SamplePopup>();
    world.gui.engine.FramesUntil([&] { return ScreenController::Current<SamplePopup>() != nullptr; }, "the popup");
    ScreenController::Current<SamplePopup>()->CloseWithResult(true);
    // The popup's backdrop fades out before it dies.
    world.gui.engine.FramesUntil([&] { return answer.IsCompleted(); }, "the popup's close");
    EXPECT_TRUE(answer.GetResult());

    screen->Close();
    world.Frames();
    EXPECT_EQ(GUIProvider::LastSceneUsage().size(), 2u);
    GUIProvider::Gc(true);
    world.Frames(2);
    EXPECT_TRUE(world.Logged("Unloading scene 3d2c1b0a9f8e4d7c6b5a4938271605f2 due to GC"));
    EXPECT_TRUE(world.Logged("Unloading scene 3d2c1b0a9f8e4d7c6b5a4938271605f3 due to GC"));
    EXPECT_TRUE(GUIProvider::LoadedUIElements().empty());
}

// The sample lists' screen loads and fills its lists: the carousel swaps after its waits, the
// rows follow their keys, the scroll list has its dots and scrolls by itself, the tool bar fits
// its items and the multi-list builds cards and a banner from its two prototypes.
TEST_F(SampleScreensTest, SampleListsLoadAndFill) {
    const fs::path content = world.gui.engine.world.Root() / "content";
    fs::create_directories(content / "bundles");
    for (const char* bundle : kScreenBundles) fs::copy(SourceRoot() / "content" / "bundles" / bundle, content / "bundles" / bundle);
    Pack(content);
    SampleLists* screen = Await(UIScreen<>::ShowRaw<SampleLists>().ShowTask(), "the sample lists' load");
    ASSERT_NE(screen, nullptr);
    world.Frames();
    SampleCarousel& carousel = *screen->carousel;
    EXPECT_EQ(carousel.a->title->RawText(), "Card 1");
    EXPECT_EQ(carousel.counter->RawText(), "3");
    EXPECT_TRUE(carousel.swapAB.IsValid());
    world.Frames(260);
    EXPECT_FALSE(carousel.isAActive);
    EXPECT_EQ(carousel.b->title->RawText(), "Card 2");
    EXPECT_EQ(screen->rows->views.size(), 3u);
    FixedElementScrollList& offers = *screen->offers;
    EXPECT_EQ(offers.dots->list.Elements().size(), 4u);
    EXPECT_NE(offers.index(), 0) << "the automatic scroll glided to the end";
    EXPECT_EQ(screen->tools->pitch(), 3);
    std::vector<std::string> entries;
    for (const auto& element : screen->entries.elements) entries.push_back(element->FindInChildren<LText>(true)->RawText());
    EXPECT_EQ(entries, (std::vector<std::string>{"Card A", "Banner", "Card B"}));
    // The page dots draw the two pictures of their bundle.
    ASSERT_NE(offers.dots->activeView.get(), nullptr);
    ASSERT_NE(offers.dots->inactiveView.get(), nullptr);
    EXPECT_NE(offers.dots->activeView.get(), offers.dots->inactiveView.get());
    screen->Close();
    world.Frames();
}

// The HUD sample loads with its authored widgets and, without a player, fills its bars, box row
// and cash buttons.
TEST_F(SampleScreensTest, SampleHudLoadsAndFillsItsBarsAndButtons) {
    const fs::path content = world.gui.engine.world.Root() / "content";
    fs::create_directories(content / "bundles");
    for (const char* bundle : kScreenBundles) fs::copy(SourceRoot() / "content" / "bundles" / bundle, content / "bundles" / bundle);
    Pack(content);
    SampleHud* screen = Await(UIScreen<>::ShowRaw<SampleHud>().ShowTask(), "the HUD sample's load");
    ASSERT_NE(screen, nullptr);
    world.Frames();
    ASSERT_EQ(screen->views.size(), 5u);
    EXPECT_EQ(screen->views[2]->mode, ItemStackView::ViewMode::Required);
    ASSERT_EQ(screen->bars.size(), 4u);
    EXPECT_FLOAT_EQ(screen->bars[1].anchorValue(), 0.55f);
    EXPECT_EQ(screen->boxes.itemsCount(), 5);
    EXPECT_EQ(screen->cashButton->amount->text()->Text(), "25");
    ASSERT_NE(screen->freeButton->amount->text()->keySource(), nullptr);
    EXPECT_EQ(screen->freeButton->amount->text()->keySource()->debugValue(), "Free");
    EXPECT_EQ(screen->purchaseView->purchaseButton->Owner().Parent(), &screen->purchaseView->Owner());
    // The boxes' on and off pictures and the energy bar's fill sounds are the scene's.
    ASSERT_FALSE(screen->boxes.Elements().empty());
    for (const CheckBoxProgressBarElement* box : screen->boxes.Elements()) {
        EXPECT_NE(box->spriteOn.get(), nullptr);
        EXPECT_NE(box->spriteOff.get(), nullptr);
        EXPECT_NE(box->spriteOn.get(), box->spriteOff.get());
    }
    const EnergyWidget* energy = screen->Owner().FindInChildren<EnergyWidget>(true);
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(energy->soundFillNotFull.assetGuid.ToString(), korv::Guid::Parse(kClickClip).ToString());
    EXPECT_EQ(energy->soundFillOverflow.size(), 2u);
    // The award track's goal names the scene's completion sound; without a player (no balance for
    // the stacks' icons) the track stays empty, as the stack views do.
    ASSERT_NE(screen->track.Get(), nullptr);
    ASSERT_NE(screen->track->goalList.GetBlueprint(), nullptr);
    EXPECT_EQ(screen->track->goalList.GetBlueprint()->completedSound.assetGuid.ToString(), korv::Guid::Parse(kClickClip).ToString());
    EXPECT_EQ(screen->track->goalList.itemsCount(), 0);
    screen->Close();
    world.Frames();
}

// The long lists' screen loads and fills its lists: the long list builds a screen of its 1,000
// rows and keeps a selection made for all of them; the typing label types and the ribbon shows.
TEST_F(SampleScreensTest, SampleLongListLoadsAndFills) {
    const fs::path content = world.gui.engine.world.Root() / "content";
    fs::create_directories(content / "bundles");
    for (const char* bundle : kScreenBundles) fs::copy(SourceRoot() / "content" / "bundles" / bundle, content / "bundles" / bundle);
    Pack(content);
    SampleLongList* screen = Await(UIScreen<>::ShowRaw<SampleLongList>().ShowTask(), "the long lists' load");
    ASSERT_NE(screen, nullptr);
    world.Frames();
    SampleLongRows& rows = *screen->rows;
    EXPECT_EQ(rows.Count(), 1000);
    // The header and the rows of 60 (with a gap of 4) that meet the 600 of the viewport.
    EXPECT_EQ(rows.views().size(), 9u);
    for (std::size_t k = 0; k < rows.views().size(); ++k) {
        EXPECT_EQ(rows.views()[k]->label->RawText(), "Row " + std::to_string(k + 1));
    }
    EXPECT_TRUE(rows.header->Owner().ActiveSelf());
    rows.multiSelection.SelectAll(true);
    rows.ScrollTo(999, false);
    EXPECT_TRUE(rows.views().back()->selected());
    EXPECT_EQ(rows.multiSelection.GetSelectedCount(), 1000);
    EXPECT_EQ(screen->strip->GetRendererIfVisible(25)->label->RawText(), "Row 26");
    EXPECT_EQ(screen->swipe->count(), 5);
    EXPECT_FALSE(screen->swipe->left->Owner().ActiveSelf());
    EXPECT_TRUE(screen->ribbon->Owner().ActiveSelf());
    world.Frames(5);
    EXPECT_GT(screen->typer->limitChars, 0);
    screen->Close();
    world.Frames();
}

class SampleHud final : public UIScreen<>, public IMainScreen {
public:
    engine::core::SceneObject* container = nullptr;
    engine::core::SceneObject* bannerContainer() override { return container; }
    bool safeToPushAutoScreen() const override { return true; }
};

// The sample message boxes, the banner view and the popup's backdrop load from their bundles:
// the box answers through its buttons, the banner shows on its target and closes itself.
TEST_F(SampleScreensTest, SampleBoxesBannerAndBackdropLoadAndWork) {
    const fs::path content = world.gui.engine.world.Root() / "content";
    fs::create_directories(content / "bundles");
    for (const char* bundle : kScreenBundles) fs::copy(SourceRoot() / "content" / "bundles" / bundle, content / "bundles" / bundle);
    Pack(content);
    using korv::localization::LString;

    auto p = std::make_shared<MessageBoxPopupParams>(LString::FromText("Body"), LString::FromText("Title"));
    MessageBoxPopup* box = Await(MessageBoxPopup::Show(p).ShowTask(), "the message box's load");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->Owner().Get<ScreenFade>(), nullptr);
    EXPECT_NE(box->Owner().Get<ScreenCanvasScaler>(), nullptr);
    EXPECT_EQ(box->text->text()->Text(), "Body");
    EXPECT_EQ(box->okText->text(), p->ok);
    EXPECT_FALSE(box->cancelButton->ActiveSelf());
    // Red, green and blue cancel buttons; the default style is red.
    ASSERT_EQ(box->buttonStyles.size(), 3u);
    for (const SpriteField& style : box->buttonStyles) EXPECT_NE(style.get(), nullptr);
    ASSERT_NE(box->cancelButtonImage.Get(), nullptr);
    EXPECT_EQ(box->cancelButtonImage->sprite, box->buttonStyles[0].get());
    auto answer = static_cast<UIScreen<bool>&>(*box).ToTask();
    box->CloseOk();
    world.gui.engine.FramesUntil([&] { return answer.IsCompleted(); }, "the box's close");
    EXPECT_TRUE(answer.GetResult());

    TimerMessageBox* timerBox = Await(TimerMessageBox::Show(LString::FromText("T"), LString::FromText("M"),
                                                            korv::Duration::Seconds(90)).ShowTask(),
                                      "the timer box's load");
    ASSERT_NE(timerBox, nullptr);
    EXPECT_NE(timerBox->timer->text(), nullptr);
    timerBox->Close();

    SamplePopup* popup = Await(UIScreen<>::ShowRaw<SamplePopup>().ShowTask(), "the popup's load");
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->Owner().Get<ScreenFade>(), nullptr);
    popup->Close();
    world.Frames(3);

    auto& hud = world.LoadedScreen<SampleHud>("Hud");
    hud.container = &world.gui.Object("Banners");
    auto& target = world.gui.Object("Target");
    target.Add<engine::ui::UiRect>();
    (void)UIScreen<>::ShowRaw<SampleHud>();
    world.Frames();
    SampleBannerView* view =
        Await(MainScreenNotification::ShowNow<SampleBannerView>(std::make_shared<SampleBanner>(&target)), "the banner");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->target.Get(), &target);
    EXPECT_EQ(view->Owner().Parent(), hud.container);
    const engine::core::ObjectRef<SampleBannerView> alive(view);
    world.Frames(200);
    EXPECT_FALSE(alive);
}

// The reward screen's medals, sound and show animations and the progress banner's sounds are the
// scenes':
// the pictures and clips come from their bundles, the sounds name the core bundle's clips.
TEST_F(SampleScreensTest, RewardScreenAndBannerCarryTheirAuthoredSoundsPicturesAndClips) {
    const fs::path content = world.gui.engine.world.Root() / "content";
    fs::create_directories(content / "bundles");
    for (const char* bundle : kScreenBundles) fs::copy(SourceRoot() / "content" / "bundles" / bundle, content / "bundles" / bundle);
    Pack(content);
    auto guid = [](const char* text) { return korv::Guid::Parse(text).ToString(); };
    auto& container = world.gui.Object("Container");

    RewardScreen* reward = Await(GUIProvider::LoadUI<RewardScreen>(&container, {}, false, false, {}), "the reward screen");
    ASSERT_NE(reward, nullptr);
    ASSERT_EQ(reward->ratingSprites.size(), 3u);
    for (const SpriteField& medal : reward->ratingSprites) EXPECT_NE(medal.get(), nullptr);
    EXPECT_EQ(reward->showAudio.assetGuid.ToString(), guid(kItemsDropClip));
    ASSERT_NE(reward->fullAnimationClip, nullptr);
    ASSERT_NE(reward->simpleAnimationClip, nullptr);
    EXPECT_EQ(reward->fullAnimationClip->name, "reward_show_full");
    EXPECT_EQ(reward->simpleAnimationClip->name, "reward_show_simple");

    // A banner view loaded without being set up dies within the frame that loads it (it is
    // disabled before it shows), so its sounds are read by the initializer, while it lives.
    std::vector<std::string> sounds;
    const auto readSounds = [&sounds](MainScreenNotificationViewGenericProgress& view) {
        sounds = {view.openSound.assetGuid.ToString(), view.closeSound.assetGuid.ToString(),
                  view.onTooltipSound.assetGuid.ToString()};
    };
    auto* progress = Await(GUIProvider::LoadUI<MainScreenNotificationViewGenericProgress>(&container, readSounds, false, false, {}),
                           "the progress banner");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(sounds, (std::vector<std::string>{guid(kSlideInClip), guid(kSlideOutClip), guid(kClickClip)}));
}

// The controls sample loads with its components wired, its clips taken from their bundle: opening
// plays "appear" once, and "idle" loops beside it through the mixer.
TEST_F(SampleScreensTest, SampleControlsLoadWithTheirComponentsAndClips) {
    const fs::path content = world.gui.engine.world.Root() / "content";
    fs::create_directories(content / "bundles");
    for (const char* bundle : kScreenBundles) fs::copy(SourceRoot() / "content" / "bundles" / bundle, content / "bundles" / bundle);
    Pack(content);

    SampleControlsScreen* screen = Await(UIScreen<>::ShowRaw<SampleControlsScreen>().ShowTask(), "the controls' load");
    ASSERT_NE(screen, nullptr);
    engine::core::SceneObject& root = screen->Owner();
    EXPECT_EQ(root.name, "SampleControls");
    EXPECT_EQ(root.FindAllInChildren<Tab>(true).size(), 2u);
    for (const Tab* tab : root.FindAllInChildren<Tab>(true)) EXPECT_NE(tab->tabBody.Get(), nullptr);
    const CheckButton* check = root.FindInChildren<CheckButton>();
    ASSERT_NE(check, nullptr);
    EXPECT_NE(check->check.Get(), nullptr);
    EXPECT_NE(root.FindInChildren<TouchReactionButton>(), nullptr);
    EXPECT_NE(root.FindInChildren<LongTapHandler>(), nullptr);
    EXPECT_NE(root.FindInChildren<DropTarget>(), nullptr);
    const DraggableIcon* icon = root.FindInChildren<DraggableIcon>();
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->icon.Get(), nullptr);
    EXPECT_NE(root.FindInChildren<AnimatedLayoutGroup>(), nullptr);
    EXPECT_EQ(root.FindAllInChildren<AnimatedLayoutElement>().size(), 3u);
    const CustomGridLayout* grid = root.FindInChildren<CustomGridLayout>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columns, 3);
    EXPECT_EQ(grid->Owner().Children().size(), 5u);
    const ContentSizeFitterWithLimits* fitter = root.FindInChildren<ContentSizeFitterWithLimits>();
    ASSERT_NE(fitter, nullptr);
    EXPECT_FLOAT_EQ(fitter->maxHorizontal, 300);
    const NotchExpander* notch = root.FindInChildren<NotchExpander>();
    ASSERT_NE(notch, nullptr);
    EXPECT_FALSE(notch->top);

    UIAnimations* animations = screen->animations.Get();
    ASSERT_NE(animations, nullptr);
    std::vector<std::string> names;
    for (const auto& clip : animations->animations) names.push_back(clip ? clip->name : "(none)");
    EXPECT_EQ(names, (std::vector<std::string>{"appear", "pulse", "idle"}));
    ASSERT_NE(animations->loopAnimation(), nullptr);
    EXPECT_TRUE(animations->loopAnimation()->loop);
    EXPECT_TRUE(animations->mixer().IsValid());
    EXPECT_GE(animations->playRequestTime(), 0);  // "appear" was asked for on opening
    world.Frames(30);
    EXPECT_FALSE(animations->IsPlaying(animations->animations[0]));
    EXPECT_FLOAT_EQ(root.localScale.x, 1);
    EXPECT_TRUE(animations->IsPlaying(animations->loopAnimation()));
    std::vector<UIAnimationReference> references;
    animations->PopulateReferences(references);
    ASSERT_EQ(references.size(), 3u);
    const AnimationPlayback pulse = references[1].Play();
    EXPECT_FALSE(pulse.IsCompleted());
    world.gui.engine.FramesUntil([&] { return pulse.IsCompleted(); }, "the pulse");
    EXPECT_TRUE(animations->IsPlaying(animations->loopAnimation()));
    screen->Close();
    world.Frames();
    world.Frames(40, 0.1f);  // the fades still running end before the screens go
}

// A catalogued scene without the requested screen fails the load, releasing the lock and the load
// count; a template whose container is destroyed during its load gives none.
TEST_F(SampleScreensTest, WrongScenesAndLostContainersGiveNothing) {
    const fs::path content = world.gui.engine.world.Root() / "content";
    // A scene bundle holds one scene: the catalogue, the popup's scene and the template's each
    // have a bundle of their own.
    const fs::path bundle = content / "bundles" / "screens";
    for (const char* folder : {"screens", "sample_popup", "template"}) fs::create_directories(content / "bundles" / folder);
    fs::copy(SourceRoot() / "content" / "bundles" / "sample_popup", content / "bundles" / "sample_popup",
             fs::copy_options::recursive);
    std::ofstream(content / "bundles" / "template" / "3d2c1b0a9f8e4d7c6b5a4938271605f4.scene")
        << R"({"objects": [{"id": 1, "name": "Template", "active": true, "components": [{"type": "Template", "id": 2}]}]})";
    std::ofstream(bundle / "3d2c1b0a9f8e4d7c6b5a4938271605f1.json")
        << R"({"type": "BundlerSingletons", "name": "Singletons", "references": [)"
        << R"({"name": "tamrows::client::SampleScreen", "guid": "3d2c1b0a9f8e4d7c6b5a4938271605f3"},)"
        << R"({"name": ")" << quarnel::bundler::FullTypeName<Template>() << R"(", "guid": "3d2c1b0a9f8e4d7c6b5a4938271605f4"}]})";
    Pack(content);

    auto wrong = UIScreen<>::ShowRaw<SampleScreen>().ShowTask();
    world.gui.engine.FramesUntil([&] { return wrong.IsCompleted(); }, "the wrong scene's load");
    EXPECT_TRUE(wrong.IsFaulted());
    EXPECT_TRUE(world.Logged("Screen of type tamrows::client::SampleScreen not found"));
    EXPECT_FALSE(world.controller->locked());
    EXPECT_EQ(world.controller->uiLoadingCount(), 0);

    auto& container = world.gui.Object("Container");
    bool initialized = false;
    auto lost = GUIProvider::GetUI<Template>(&container, [&](Template&) { initialized = true; }, false, false, {});
    ASSERT_FALSE(lost.result);
    engine::core::DestroyNow(&container);
    EXPECT_EQ(Await(lost.ShowTask(), "the template's load"), nullptr);
    EXPECT_FALSE(initialized);

    auto& other = world.gui.Object("Other");
    Template* copy = GUIProvider::GetUI<Template>(&other, {}, false, false, {}).result.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Owner().Parent(), &other);
    EXPECT_TRUE(copy->Owner().ActiveSelf());
}

// The boot scene's screen controller has UI camera 0, its canvases and overlays, and the home's
// main screen among its root screens, which opens without a load.
TEST(SampleBootSceneTest, ControllerOpensTheRootMainScreen) {
    GuiWorld world;
    RegisterGuiTypes(world.host().Types());
    RegisterGuiSampleTypes(world.host().Types());
    // The main screen and its widgets (libraries above the samples).
    RegisterPresentationTypes(world.host().Types());
    RegisterGuiWidgetTypes(world.host().Types());
    RegisterHomeScreenTypes(world.host().Types());
    const auto read = engine::content::ReadTree(world.host().Types(), Read(SourceRoot() / "content/resources/Scenes/Boot.scene"),
                                                "Boot.scene", world.host().Table());
    // The world's components (the world controller, the loading sequences), the sound manager,
    // the roulette button, the fame tooltip, the rating icon and the cash-store teaser belong to the
    // layers above the GUI;
    // their own tests read them.
    for (const std::string& warning : read.warnings) {
        const bool aboveTheGui = warning.find("unknown component type \"WorldController\"") != std::string::npos ||
                                 warning.find("unknown component type \"WorldTapSurface\"") != std::string::npos ||
                                 warning.find("unknown component type \"LoadingProgressConfig\"") != std::string::npos ||
                                 warning.find("unknown component type \"ScenePresetPlayer\"") != std::string::npos ||
                                 warning.find("unknown component type \"ScenePresetManager\"") != std::string::npos ||
                                 warning.find("unknown component type \"MainAudio\"") != std::string::npos ||
                                 warning.find("unknown component type \"RouletteScreenButton\"") != std::string::npos ||
                                 warning.find("unknown component type \"RelationsFameLevelToolTip\"") != std::string::npos ||
                                 warning.find("unknown component type \"RatingHudIcon\"") != std::string::npos ||
                                 warning.find("unknown component type \"CashStoreNotifier\"") != std::string::npos;
        EXPECT_TRUE(aboveTheGui) << warning;
    }
    world.Frames();
    ScreenController* controller = ScreenController::Instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->uiCameras.size(), 1u);
    EXPECT_EQ(controller->uiCameras[0]->Owner().name, "UI camera 0");
    ASSERT_EQ(controller->rootScreens.size(), 1u);
    EXPECT_TRUE(controller->loadingOverlay && controller->connectionIssuesOverlay && controller->overayCanvas &&
                controller->worldUiCanvas);
    EXPECT_NE(controller->overayCanvas->Get<OverlayCameraProxy>(), nullptr);
    // The input module with its tap-reaction widget, and the tutorial text template.
    auto* input = controller->Owner().FindInChildren<InputModuleWithTutorial>();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->tapReactionWidget.Get(), nullptr);
    EXPECT_EQ(input->tapReactionWidget->Owner().Parent(), input->tapReactionContainer.Get());
    EXPECT_FALSE(input->tapReactionContainer->ActiveSelf());
    // The controller filters through that module: a screen lock installs its filter there.
    EXPECT_EQ(controller->inputModule.Get(), input);
    EXPECT_EQ(&controller->InputFilterSlot(), static_cast<IEventSystemFilterHolder*>(input));
    auto* tutorial = controller->Owner().FindInChildren<TutorialText>(true);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_NE(tutorial->head.Get(), nullptr);
    EXPECT_NE(tutorial->text.Get(), nullptr);
    EXPECT_EQ(tutorial->movingTarget.Get(), tutorial->Get<engine::ui::UiRect>());
    Connection::connectionIssuesStateChanged(true);
    EXPECT_TRUE(controller->connectionIssuesOverlay->ActiveSelf());
    Connection::connectionIssuesStateChanged(false);

    auto waitForMain = controller->GetMainScreenWaitTask();
    auto shown = UIScreen<>::ShowRaw<MainScreen>().ShowTask();
    ASSERT_TRUE(shown.IsCompleted());  // no load: the controller's own scene
    EXPECT_EQ(shown.GetResult()->bannerContainer()->name, "Banners");
    world.Frames();
    EXPECT_TRUE(waitForMain.IsCompleted());
    EXPECT_TRUE(world.engine.logger->Contains("Top screen is now Main screen"));
    GUIProvider::Reset();
}

// Every component of the controls sample is an authored type and every field it gives is known.
TEST(SampleControlsSceneTest, ReadsWithoutWarnings) {
    GuiWorld world;
    RegisterGuiTypes(world.host().Types());
    RegisterGuiSampleTypes(world.host().Types());
    const char* file = "content/bundles/sample_controls/3d2c1b0a9f8e4d7c6b5a4938271605f7.scene";
    const auto read = engine::content::ReadTree(world.host().Types(), Read(SourceRoot() / file), file, world.host().Table());
    EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
    ASSERT_EQ(read.roots.size(), 1u);
    EXPECT_NE(read.roots[0]->Get<SampleControlsScreen>(), nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
