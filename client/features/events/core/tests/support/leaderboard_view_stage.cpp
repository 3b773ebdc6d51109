/*
 * Prepares the two halves a leaderboard test needs: the view's object tree, and an event with its
 * progress record and behaviour. The halves share no state here; the caller passes in the gui, the
 * art and the GameEvents module and brings the two together. The event half is built in a fixed
 * order: config parts first, then the loaded configs, then the record, and the behaviour last,
 * because it is made from the start-up and the filled record.
 */
#include "client/features/events/core/tests/support/leaderboard_view_stage.h"

#include "client/widgets/tests/support/read_component.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/runtime/module.h"

namespace tamrows::client::testing {

GameEventLeaderboardView& BuildLeaderboardView(GuiWorld& gui, RatingStageArt& art, engine::core::SceneObject& parent) {
    engine::core::SceneObject& object = gui.Object("Leaderboard", &parent);
    object.Add<engine::ui::UiRect>();
    auto& view = AddRead<GameEventLeaderboardView>(object);
    view.tabLockIcon = &gui.Object("TabLock", &object);
    view.leaderboardLockedRoot = &gui.Object("Locked", &object);
    // The requirement text and its icon hang under the locked group, not under the tab, so they
    // belong to that group when it is shown or hidden.
    view.minLeaderboardRequirements = &gui.Object("Requirement", view.leaderboardLockedRoot.Get()).Add<LText>();
    view.requirementsIcon = &gui.Object("RequirementIcon", view.leaderboardLockedRoot.Get()).Add<engine::ui::SpriteImage>();
    view.leaderboardRoot = &gui.Object("Board", &object);
    engine::ui::ScrollView& scroll = LeaderboardStageScroll(gui, *view.leaderboardRoot.Get());
    view.scrollableArea = &scroll;
    view.layoutGroup = scroll.content.Get();
    // Both row templates go under the scroll view's content, the same object tree the view's
    // `layoutGroup` points into.
    engine::core::SceneObject& content = scroll.content->Owner();
    view.regularEntryCard = &LeaderboardStageRow<GameEventLeaderboardElement>(gui, art, content, "Row");
    view.playerEntryCard = &LeaderboardStageRow<GameEventLeaderboardElementPlayer>(gui, art, content, "PlayerRow");
    view.prizePlaceSprite = BorrowedSprite(art.prize);
    for (auto* sprite : {&art.first, &art.second, &art.third}) view.firstThreePlacesSpecialSprites.push_back(BorrowedSprite(*sprite));
    // Created again now that it has its parts, as a scene's reading creates it after its fields.
    view.OnCreated();
    return view;
}

LeaderboardEventStage::LeaderboardEventStage(modules::GameEvents& events, std::int32_t score, bool withLeaderboard) {
    using configs::ItemStack;
    // The rules find the module by name: registered as the shared types' start-up registers it.
    if (!korv::ModuleBase::ModuleExists("GameEvents")) korv::ModuleBase::Register<modules::GameEvents>();
    event = configs::testing::MakeItem<configs::GameEventData>(0x6401, "Board");
    startup = configs::testing::MakeComponent<configs::BuiltinGameEventStartup>(1, "BoardStart");
    leaderboards = configs::testing::MakeComponent<configs::GameEventScoringSystemWithLeaderboards>(4, "BoardScore");
    leaderboards->minScoreForLeaderboard = 500;
    auto config = std::make_shared<configs::RatingsConfig>();
    configs::RatingsTierConfig tier;
    // Each amount from 1 to 9 occurs once, so an amount seen in a row tells its entry and slot: 7
    // is the second stack of the entry keyed 2. No entry is keyed 3; place 3 is paid by the entry
    // keyed 2.
    tier.placementAwards = {{1, {ItemStack::Money(1), ItemStack::Money(2), ItemStack::Money(3), ItemStack::Money(4), ItemStack::Money(5)}},
                            {2, {ItemStack::Money(6), ItemStack::Money(7), ItemStack::Money(8)}},
                            {4, {ItemStack::Money(9)}}};
    config->tiers = {tier};
    leaderboards->config = config;
    event->elements = {startup, leaderboards};
    loaded = std::make_unique<configs::testing::LoadedConfigs>(std::vector<std::shared_ptr<korv::GameItemBase>>{event});

    record = std::make_shared<configs::GameEventProgress>();
    record->key = event;
    record->state = configs::GameEventProgressState::Active;
    record->startup = startup;
    events.events.Set(event, record);
    // Needs `record` and `leaderboards` set, since storage() goes through both. The first call
    // creates the storage and the later ones must return the same object, or the score and the
    // leaderboard id would part.
    storage().score = score;
    if (withLeaderboard) storage().leaderboardId = "ge.board.4.1";
    behaviour = std::make_shared<GameEventBehaviour>(startup, record);
}

configs::LeaderboardSystemStorage& LeaderboardEventStage::storage() {
    return record->GetComponentStorage(leaderboards->fileId)->GetOrCreateNew<configs::LeaderboardSystemStorage>();
}

}  // namespace tamrows::client::testing
