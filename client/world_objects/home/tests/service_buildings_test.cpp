/*
 * Checks the home objects that serve other features: order board, mailboxes, cat bed, gazebo and
 * tailor. A shared world registers the modules they read and a small set of relation configs; a
 * test sets module fields, attaches a behaviour and checks what it shows and how it answers taps.
 * Later changes reach the behaviour through NotifyChanges, through a direct UpdateState, or
 * through the clock passing a timer and frames being run. Screens and notices are hooks in global
 * service objects that report into locals of the test, so a hook is only valid for the pass that
 * installed it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/local_storage.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/home/cat_bed_entity_behaviour.h"
#include "client/world_objects/home/clothing_craft_entity_behaviour.h"
#include "client/world_objects/home/gazebo_entity_behaviour.h"
#include "client/world_objects/home/mailbox_entity_behaviour.h"
#include "client/world_objects/home/orderboard_entity_behaviour.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "client/world_objects/world_object_services.h"
#include "client/widgets/tooltip_icons.h"
#include "client/widgets/world_views.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/progression/party_data.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/home/orderboard.h"
#include "shared/modules/progression/relations.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {
namespace {

// A relations config whose feature is open (the loaded one is always closed).
class OpenRelations final : public configs::RelationsData {
public:
    Requirement requirement() const override { return Requirement::None(); }
    // Names RelationsData as the base and lists no members of its own, so that reflection on
    // OpenRelations can still reach the inherited fields.
    BOOST_DESCRIBE_CLASS(OpenRelations, (configs::RelationsData), (), (), ())
};

// An order source of a fixed order type.
class TypedGenerator final : public configs::OrderboardGenerator {
public:
    // Read on each orderType call, which lets MakeOrder set it after construction.
    configs::OrderType kind = configs::OrderType::Normal;
    configs::OrderType orderType() const override { return kind; }
};

// The home world with the icon rows and the Relations, Orderboard, Advertisement, Status and
// DailyBonus modules; relations open, with one relation level leaving at 10 points, one fame level that gives
// one gift a day with an hour between gifts, and a character whose first level-up costs 5 coins.
class ServiceWorld : public HomeObjectWorld {
public:
    ServiceWorld() {
        profile.Add(relations);
        profile.Add(board);
        profile.Add(ads);
        profile.Add(status);
        profile.Add(daily);
        gift->contents = configs::ItemStack::Money(2);
        world.configs->Reload({world.home, world.lagoon, gift, character});
        configs::RelationsMilestoneLevel level;
        level.points = 10;
        relationsData->levels = {level};
        relationsData->fameLevels.resize(1);
        relationsData->fameLevels[0].giftsAtLevel = {gift};
        relationsData->giftsCooldown = korv::Duration::Hours(1);
        // Init runs once the items are loaded and the levels, gifts and cooldown are filled in.
        // The cat bed test, which loads the items again, repeats it.
        relationsData->Init();
        character->levels.resize(1);
        character->levels[0].cost = {configs::ItemStack::Money(5)};
        InstallIconRows();
        InstallExclamationView();
        // LocalStorage is static, so values written under an earlier world could still be there;
        // it is emptied here and unloaded in the destructor.
        LocalStorage::Clear();
    }
    ~ServiceWorld() { LocalStorage::Unload(); }

    // The controller `id` with a behaviour T set up by `setup`, attached.
    template <class T>
    T& Service(const std::string& name, std::int32_t id, const std::function<void(T&)>& setup = {}) {
        EntityController& entity = Entity(name, id);
        T& behaviour = entity.Owner().Add<T>();
        // Setup runs before Attach, so icons, plates and placements are in place when the
        // behaviour spawns. No grid size, data or ownership is set here; the tailor test, which
        // gives these, builds its entity by hand.
        if (setup) setup(behaviour);
        Attach(entity);
        return behaviour;
    }
    // The sprite of the entity's single overhead icon, or null.
    static const engine::render::Sprite* OverheadSprite(const EntityBehaviour& behaviour) {
        // The cast gives null both for an entity without content and for content that is not an
        // icon row, such as an exclamation view.
        const auto* row = dynamic_cast<const TooltipIcons*>(behaviour.controller()->ui().content());
        // A row with several icons also returns null, so a null result means "not exactly one icon
        // with a sprite" rather than an empty row.
        if (row == nullptr || row->iconsList.itemsCount() != 1) return nullptr;
        const WorldIconView* view = row->iconsList.GetElement(0);
        return view != nullptr && view->image.Get() != nullptr ? view->image->sprite : nullptr;
    }
    void SetMoney(std::int32_t count) {
        profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = count;
        // The notification makes behaviours that follow the inventory refresh at once, without a
        // frame. Tests that set money before the behaviour exists write the count directly.
        profile.inventory.NotifyChanges();
    }

    modules::Relations relations;
    modules::Orderboard board;
    modules::Advertisement ads;
    Status status;
    modules::DailyBonus daily;
    std::shared_ptr<configs::PackageItem> gift = configs::testing::MakeItem<configs::PackageItem>(0x7201, "Gift");
    std::shared_ptr<configs::CharacterRelationsData> character = configs::testing::MakeItem<configs::CharacterRelationsData>(0x7202, "Friend");
    std::shared_ptr<OpenRelations> relationsData = configs::testing::MakeItem<OpenRelations>(0x7203, "Relations");
    std::shared_ptr<engine::render::Sprite> iconA = std::make_shared<engine::render::Sprite>();
    std::shared_ptr<engine::render::Sprite> iconB = std::make_shared<engine::render::Sprite>();
    std::shared_ptr<engine::render::Sprite> iconC = std::make_shared<engine::render::Sprite>();
};

// An order asking for 5 coins, made by a source of `kind`, waiting `cooldownIn` seconds.
std::shared_ptr<Order> MakeOrder(configs::OrderType kind, korv::Timestamp cooldown = korv::Timestamp::Null) {
    // The cooldown is a point in time, not a length. With the default Null the order gets a plate
    // at once; one that lies ahead keeps the plate hidden until then.
    auto generator = std::make_shared<TypedGenerator>();
    generator->kind = kind;
    auto order = std::make_shared<Order>();
    order->required = {configs::ItemStack::Money(5)};
    order->generator = generator;
    order->cooldown = cooldown;
    return order;
}

// The Quest and Ads orders have no sprites of their own and use the Special pair, so the four
// plates show one normal sprite and three special ones.
TEST(OrderboardEntityBehaviour, PlatesTakeTheSpriteOfTheirOrdersTypeAndDoneStateAndExtraPlatesHide) {
    struct Case {
        std::int32_t money;
        bool exclamation;
    };
    for (const Case c : {Case{0, false}, Case{5, true}}) {
        ServiceWorld w;
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = c.money;
        w.board.orders = std::vector<std::shared_ptr<Order>>{MakeOrder(configs::OrderType::Normal), MakeOrder(configs::OrderType::Special),
                                                            MakeOrder(configs::OrderType::Quest), MakeOrder(configs::OrderType::Ads)};
        std::vector<engine::render::SpriteDisplay*> plates;
        // Ordered in pairs: 0 and 1 are the normal sprite and its done form, 2 and 3 the special
        // ones.
        auto sprites = std::vector<std::shared_ptr<engine::render::Sprite>>(4);
        for (auto& sprite : sprites) sprite = std::make_shared<engine::render::Sprite>();
        auto& boardView = w.Service<OrderboardEntityBehaviour>("Board", 40, [&](OrderboardEntityBehaviour& b) {
            b.orderNormal = sprites[0];
            b.orderNormalDone = sprites[1];
            b.orderSpecial = sprites[2];
            b.orderSpecialDone = sprites[3];
            // Five plates for four orders, so that the last one has nothing to show and must hide.
            for (int i = 0; i < 5; ++i) {
                plates.push_back(&w.world.table().Create("Plate", &b.Owner()).Add<engine::render::SpriteDisplay>());
                b.orderPlates.emplace_back(plates.back());
            }
        });
        // Each order asks for 5 coins and is judged by itself: 5 coins mark all four as done,
        // although paying for all of them would take 20.
        const bool done = c.money >= 5;
        const engine::render::Sprite* normal = (done ? sprites[1] : sprites[0]).get();
        const engine::render::Sprite* special = (done ? sprites[3] : sprites[2]).get();
        const std::vector<const engine::render::Sprite*> expected{normal, special, special, special};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(plates[i]->Owner().ActiveSelf()) << i;
            EXPECT_EQ(plates[i]->sprite, expected[i]) << "plate " << i << " with " << c.money << " coins";
        }
        EXPECT_FALSE(plates[4]->Owner().ActiveSelf()) << "a plate without an order hides";
        // The board gets overhead content only when an order can be completed, here with 5 coins
        // and not with 0.
        EXPECT_EQ(boardView.controller()->ui().content() != nullptr, c.exclamation) << c.money;
    }
}

TEST(OrderboardEntityBehaviour, AnOrderCoolingDownAppearsWhenItsCooldownEndsWithoutAModuleChange) {
    ServiceWorld w;
    // The two cooldowns end 50 and 90 seconds ahead. No module change is announced afterwards, so
    // only the board's own timer can make the plates appear.
    w.board.orders = std::vector<std::shared_ptr<Order>>{MakeOrder(configs::OrderType::Normal, korv::Timestamp(w.clock.now + 50)),
                                                        MakeOrder(configs::OrderType::Normal, korv::Timestamp(w.clock.now + 90))};
    std::vector<engine::render::SpriteDisplay*> plates;
    auto& boardView = w.Service<OrderboardEntityBehaviour>("Board", 40, [&](OrderboardEntityBehaviour& b) {
        for (int i = 0; i < 2; ++i) {
            plates.push_back(&w.world.table().Create("Plate", &b.Owner()).Add<engine::render::SpriteDisplay>());
            b.orderPlates.emplace_back(plates.back());
        }
    });
    EXPECT_FALSE(plates[0]->Owner().ActiveSelf());
    EXPECT_EQ(boardView.updateTimer()->curTime(), korv::Timestamp(w.clock.now + 50)) << "the earliest cooldown";
    w.Advance(50);
    w.Frames(2);
    EXPECT_TRUE(plates[0]->Owner().ActiveSelf());
    EXPECT_FALSE(plates[1]->Owner().ActiveSelf());
    // 50 and 40 make 90, the second order's time. The plate can appear only if the timer was set
    // again after it first ran out.
    w.Advance(40);
    w.Frames(2);
    EXPECT_TRUE(plates[1]->Owner().ActiveSelf());
}

// Gifts are one hour apart: a last gift 7200 seconds ago makes the next one due 3600 seconds ago,
// while one 60 seconds ago leaves 3540 to wait. With no gifts at the fame level the next time is
// Never, however long ago the last one was.
TEST(MailboxEntityBehaviour, TheTapCollectsAWaitingGiftAndIgnoresTheMailboxWithoutAnyNextGift) {
    struct Case {
        const char* name;
        std::int64_t lastGiftAgo;
        bool noGifts;
        bool collects;
    };
    for (const Case c : {Case{"waiting", 7200, false, true}, Case{"cooling down", 60, false, false}, Case{"never", 7200, true, false}}) {
        ServiceWorld w;
        // Done before the mailbox is created, so its first look at the next gift already finds
        // none.
        if (c.noGifts) w.relationsData->fameLevels[0].giftsAtLevel.clear();
        w.relations.lastGift = korv::Timestamp(w.clock.now - c.lastGiftAgo);
        // The fame level allows one gift a day, so a count of 0 leaves today's gift to be given.
        w.relations.gifstToday = 0;
        std::vector<std::shared_ptr<configs::CharacterRelationsData>> shown;
        // The hook writes to a list local to this pass, and the next pass installs its own before
        // any tap.
        WorldObjectServices::Current().showCharacterGiftScreen =
            [&shown](const std::shared_ptr<configs::CharacterRelationsData>& giver, const std::shared_ptr<Icon>&,
                     const std::vector<configs::ItemStack>&) {
                shown.push_back(giver);
            };
        engine::core::SceneObject* full = nullptr;
        auto& mailbox = w.Service<MailboxEntityBehaviour>("Mailbox", 41, [&](MailboxEntityBehaviour& m) {
            m.mailIcon = w.iconA;
            full = &w.world.table().Create("Full", &m.Owner());
            m.mailFull = full;
        });
        EXPECT_EQ(mailbox.nextGiftTime() == korv::Timestamp::Never, c.noGifts) << c.name;
        EXPECT_EQ(full->ActiveSelf(), c.collects) << c.name;
        EXPECT_EQ(ServiceWorld::OverheadSprite(mailbox) == w.iconA.get(), c.collects) << c.name;
        mailbox.controller()->Tap(nullptr);
        w.Frames(1);
        const auto sent = w.Sent<modules::Relations::CollectCharacterGift>();
        EXPECT_EQ(sent.size(), c.collects ? 1u : 0u) << c.name;
        if (!c.collects) {
            // A tap that sends nothing must not lock the screens either, since no answer would
            // come to release them.
            EXPECT_FALSE(ScreenController::Instance()->locked()) << c.name;
            continue;
        }
        EXPECT_TRUE(ScreenController::Instance()->locked());
        korv::SharedMessage answer;
        // The answer is completed by hand with a default message and takes effect in the next
        // frame. The lock has to last until then, and the gift screen opens only now, not with the
        // tap.
        w.world.sender->pending.front()->Complete(answer);
        w.Frames(1);
        EXPECT_EQ(shown.size(), 1u) << "the gift screen opens with the answer";
        EXPECT_FALSE(ScreenController::Instance()->locked());
    }
}

TEST(MailboxEntityBehaviour, AFailedGiftRequestReleasesTheLockAndOpensNothing) {
    ServiceWorld w;
    // Two hours is past the one-hour cooldown, so the tap does send a request and there is
    // something to fail.
    w.relations.lastGift = korv::Timestamp(w.clock.now - 7200);
    int shown = 0;
    WorldObjectServices::Current().showCharacterGiftScreen = [&shown](const std::shared_ptr<configs::CharacterRelationsData>&,
                                                                      const std::shared_ptr<Icon>&,
                                                                      const std::vector<configs::ItemStack>&) { ++shown; };
    // Without a setup mailIcon and mailFull stay unset, and the mailbox still has to spawn and
    // handle the tap.
    auto& mailbox = w.Service<MailboxEntityBehaviour>("Mailbox", 41);
    mailbox.controller()->Tap(nullptr);
    ASSERT_EQ(w.Sent<modules::Relations::CollectCharacterGift>().size(), 1u);
    w.AnswerNext(true);
    w.Frames(1);
    EXPECT_FALSE(ScreenController::Instance()->locked());
    EXPECT_EQ(shown, 0);
}

// Each showing of the day has its own reward here, so two rewards allow two showings: counts 0 and
// 1 still open the screen, and count 2 has used them up.
TEST(CatBedEntityBehaviour, TapsOpenTheAdScreenUntilTodaysShowingsAreUsedThenSayNoMoreAdsToday) {
    struct Case {
        std::int32_t showCount;
        bool screen;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        ServiceWorld w;
        auto placement = configs::testing::MakeItem<configs::AdvertisementData>(0x7301, "Cat");
        placement->rewardPerShowCount = true;
        for (const std::int32_t coins : {1, 2}) placement->weightedRewards.push_back({1.0f, configs::ItemStack::Money(coins)});
        // The constructor's four items are passed again together with the placement, and Init
        // follows as it does there.
        w.world.configs->Reload({w.world.home, w.world.lagoon, w.gift, w.character, placement});
        w.relationsData->Init();
        auto record = std::make_shared<modules::AdvertisementProgress>();
        record->key = placement;
        record->showCount = c.showCount;
        // The next showing is 600 seconds away in all three cases. The screen still opens, so
        // waiting alone does not block a tap; only the used-up count does.
        record->nextShowTime = korv::Timestamp(w.clock.now + 600);
        w.ads.advertisements.Set(placement, record);
        int screens = 0;
        WorldObjectServices::Current().showMeatballScreen = [&screens](CatBedEntityBehaviour&) { ++screens; };
        std::vector<std::string> floated;
        WorldServices::Current().floatingText = [&floated](EntityController&, const korv::localization::LString& text, bool,
                                                           const std::string&, bool) {
            // The text is recognised by its address, so the check does not depend on the language
            // or wording of the string.
            if (&text == &CatBedEntityBehaviour::NoMoreAdsToday) floated.emplace_back("NoMoreAdsToday");
        };
        auto& bed = w.Service<CatBedEntityBehaviour>("Cat bed", 42, [&](CatBedEntityBehaviour& b) {
            b.placement = placement;
            b.icon = w.iconA;
        });
        EXPECT_EQ(bed.CanAttract(), c.screen) << c.showCount;
        EXPECT_EQ(bed.timer()->curTime(), record->nextShowTime);
        // Two taps give two screens or two notices: unlike collecting a gift, this tap takes no
        // lock that would swallow the second.
        for (int tap = 0; tap < 2; ++tap) bed.controller()->Tap(nullptr);
        EXPECT_EQ(screens, c.screen ? 2 : 0) << "also before the next showing has come";
        EXPECT_EQ(floated, c.screen ? std::vector<std::string>() : std::vector<std::string>(2, "NoMoreAdsToday")) << c.showCount;
        // The floatingText hook refers to a local list of this pass, so it is removed before that
        // list goes out of scope.
        WorldServices::Reset();
    }
}

// The character's relation record at `level` with `points`.
configs::CharacterRelation& Relation(ServiceWorld& w, std::int32_t level, std::int32_t points) {
    // The record is set first and then looked up, so the returned reference points at the one the
    // module uses. Writing to it later is not noticed by a spawned gazebo until NotifyChanges is
    // called.
    w.relations.characters.Set(w.character, std::make_shared<configs::CharacterRelation>());
    configs::CharacterRelation& record = *w.relations.Find(*w.character);
    record.SetCharacter(w.character);
    record.totalLevel = level;
    record.relationPoints = points;
    return record;
}

// The gazebo with its three icons.
GazeboEntityBehaviour& Gazebo(ServiceWorld& w) {
    // The tests tell the states apart by sprite: iconA for a level-up that can be paid, iconB for
    // one that is earned but too dear, iconC for a party.
    return w.Service<GazeboEntityBehaviour>("Gazebo", 43, [&](GazeboEntityBehaviour& g) {
        g.levelUpAvailible = w.iconA;
        g.levelUpAvailibleButNotEnough = w.iconB;
        g.partyAvailible = w.iconC;
    });
}

// The gazebo needs the inventory only to choose between the two level-up icons, so it follows it
// just while a level-up is earned. The test takes this through points, money, a despawn, a respawn
// and the next level.
TEST(GazeboEntityBehaviour, FollowsTheInventoryExactlyWhileALevelUpIsEarnedAcrossADespawnAndRespawn) {
    ServiceWorld w;
    // Level 1 is left at 10 points, so 3 points earn nothing yet.
    configs::CharacterRelation& record = Relation(w, 1, 3);
    GazeboEntityBehaviour& gazebo = Gazebo(w);
    EXPECT_FALSE(gazebo.followsInventory()) << "nothing earned";
    EXPECT_EQ(ServiceWorld::OverheadSprite(gazebo), nullptr);

    record.relationPoints = 10;
    w.relations.NotifyChanges();
    EXPECT_TRUE(gazebo.followsInventory());
    EXPECT_TRUE(gazebo.hasLevelUpIcon());
    EXPECT_EQ(ServiceWorld::OverheadSprite(gazebo), w.iconB.get()) << "earned, not affordable";
    // The first level-up costs 5 coins, so this amount is just enough and the icon changes without
    // a frame or UpdateState.
    w.SetMoney(5);
    EXPECT_EQ(ServiceWorld::OverheadSprite(gazebo), w.iconA.get()) << "the inventory change is followed";

    // The cloud value is read on the next UpdateState: 0 makes the gazebo despawn, and the 2 set
    // further down lets it return.
    w.clouds.Set(SceneId{43}, 0);
    gazebo.controller()->UpdateState();
    ASSERT_FALSE(gazebo.spawned());
    EXPECT_FALSE(gazebo.followsInventory()) << "a despawned gazebo follows nothing";
    w.clouds.Set(SceneId{43}, 2);
    gazebo.controller()->UpdateState();
    ASSERT_TRUE(gazebo.spawned());
    EXPECT_TRUE(gazebo.followsInventory()) << "the respawn with the level-up still earned follows again";
    // Changing the money after the respawn shows that the subscription really works again, not
    // just that the flag is set.
    w.SetMoney(0);
    EXPECT_EQ(ServiceWorld::OverheadSprite(gazebo), w.iconB.get());

    // Level 2 with 0 points stands for a level-up that was taken. Both fields change before the
    // single notification, so the gazebo never sees a half-changed record.
    record.totalLevel = 2;
    record.relationPoints = 0;
    w.relations.NotifyChanges();
    EXPECT_FALSE(gazebo.followsInventory()) << "nothing earned any more";
    EXPECT_FALSE(gazebo.hasLevelUpIcon());
    EXPECT_EQ(ServiceWorld::OverheadSprite(gazebo), nullptr);
}

TEST(GazeboEntityBehaviour, TheHiddenNotEnoughIconComesBackAtTheDailyBonusTime) {
    ServiceWorld w;
    (void)Relation(w, 1, 10);
    // The flag lives in a shared event object and is cleared before the gazebo is created, so the
    // spawn already finds the icon hidden.
    GazeboEntityBehaviour::ShowIconEvent::Get().showIcon = false;
    GazeboEntityBehaviour& gazebo = Gazebo(w);
    EXPECT_EQ(ServiceWorld::OverheadSprite(gazebo), nullptr) << "hidden by the relations screen";
    const korv::Timestamp next = w.daily.nextRewardTime();
    ASSERT_EQ(gazebo.timer()->curTime(), next);
    // Moves the clock exactly to the daily bonus time, whatever time the module computed, so the
    // timer is due and no fixed number of seconds is needed.
    w.Advance((next - korv::Timestamp(w.clock.now)).value);
    w.Frames(2);
    // The gazebo itself has to set the flag back, which also leaves the shared event as later
    // tests expect it.
    EXPECT_TRUE(GazeboEntityBehaviour::ShowIconEvent::Get().showIcon);
    EXPECT_EQ(ServiceWorld::OverheadSprite(gazebo), w.iconB.get());
}

// A level-up is earned for the whole test, so the change from iconB to iconC shows that the party
// comes first once both are possible.
TEST(GazeboEntityBehaviour, APartyThatCanStartWinsAndTheNextPartyTimeBringsItsIcon) {
    ServiceWorld w;
    auto party = configs::testing::MakeItem<configs::PartyData>(0x7204, "Party");
    party->coolDown = korv::Duration::Hours(1);
    party->Init();
    (void)Relation(w, 1, 10);
    // Half of the party's one-hour cooldown has passed, so the next party is 1800 seconds away,
    // the amount the clock is moved below.
    w.relations.lastPartyTime = korv::Timestamp(w.clock.now - 1800);
    int screens = 0;
    WorldObjectServices::Current().showRelationsScreen = [&screens] { ++screens; };
    GazeboEntityBehaviour& gazebo = Gazebo(w);
    EXPECT_EQ(ServiceWorld::OverheadSprite(gazebo), w.iconB.get()) << "no party yet: the earned level-up";
    w.Advance(1800);
    w.Frames(2);
    EXPECT_EQ(ServiceWorld::OverheadSprite(gazebo), w.iconC.get()) << "the party icon at the next party time";
    gazebo.controller()->Tap(nullptr);
    EXPECT_EQ(screens, 1);
}

TEST(MailboxNewEntityBehaviour, ShowsItsIconWhileATimePressingEventRunsUntilTheScreenWasOpenedFromIt) {
    ServiceWorld w;
    auto event = configs::testing::MakeItem<configs::TimepressingExpeditionEventData>(0x7205, "Rush");
    bool running = false;
    // The flag is captured by reference, so changing it later changes what the hook returns; the
    // mailbox notices at the next UpdateState.
    WorldObjectServices::Current().activeGameEvents = [&running, event] {
        return running ? std::vector<std::shared_ptr<configs::GameEventData>>{event} : std::vector<std::shared_ptr<configs::GameEventData>>();
    };
    int screens = 0;
    WorldObjectServices::Current().showAnonsScreen = [&screens] { ++screens; };
    auto& mailbox = w.Service<MailboxNewEntityBehaviour>("News", 45, [&](MailboxNewEntityBehaviour& m) { m.mailIcon = w.iconA; });
    EXPECT_EQ(ServiceWorld::OverheadSprite(mailbox), nullptr) << "no event runs";
    running = true;
    mailbox.controller()->UpdateState();
    EXPECT_EQ(ServiceWorld::OverheadSprite(mailbox), w.iconA.get());
    mailbox.controller()->Tap(nullptr);
    EXPECT_EQ(screens, 1);
    // The event is still running here, so the missing icon is due to the tap alone.
    mailbox.controller()->UpdateState();
    EXPECT_EQ(ServiceWorld::OverheadSprite(mailbox), nullptr) << "opened from it: gone for the scene's life";
}

// A new shop set or an unknown pattern gives the new patterns icon, even when the coat's 5 coins
// are there, and a new shop set does so with no coins at all. The craft icon is left for a known
// pattern that can be paid.
TEST(ClothingCraftEntityBehaviour, PrefersTheNewPatternsIconOverTheCanCraftIcon) {
    struct Case {
        bool newShopSet;
        bool unknownPattern;
        std::int32_t money;
        int icon;  // 0 none, 1 new patterns, 2 can craft
    };
    for (const Case c : {Case{false, false, 0, 0}, Case{false, false, 5, 2}, Case{false, true, 5, 1}, Case{true, false, 5, 1},
                         Case{true, false, 0, 1}}) {
        ServiceWorld w;
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = c.money;
        auto pattern = configs::testing::MakeItem<configs::ClothingData>(0x7401, "Coat");
        pattern->craftPrice = {configs::ItemStack::Money(5)};
        WorldObjectServices& services = WorldObjectServices::Current();
        // These hooks copy the case and the pattern, while the refresh counter below is captured
        // by reference so that the test can read it.
        services.hasNewShopSet = [c] { return c.newShopSet; };
        services.patternsForNotification = [pattern] { return std::vector<std::shared_ptr<configs::ClothingData>>{pattern}; };
        services.patternKnown = [c](const configs::ClothingData&) { return !c.unknownPattern; };
        int refreshed = 0;
        services.updateClothingSetEvent = [&refreshed] { ++refreshed; };
        EntityController& entity = w.Entity("Tailor", 44);
        auto& tailor = entity.Owner().Add<ClothingCraftEntityBehaviour>();
        tailor.gridSizeX = 2;
        tailor.gridSizeY = 2;
        tailor.data = w.EntityConfig(44);
        tailor.hasNewPatternsIcon = w.iconA;
        tailor.canCraftClothesIcon = w.iconB;
        w.Own(44, {4, 4});
        // Icons, hooks and money are all set by now, because the icon is checked straight after
        // the spawn with no further update.
        w.Attach(entity);
        const engine::render::Sprite* expected = c.icon == 1 ? w.iconA.get() : c.icon == 2 ? w.iconB.get() : nullptr;
        EXPECT_EQ(ServiceWorld::OverheadSprite(tailor), expected) << c.newShopSet << c.unknownPattern << c.money;
        // Exactly one call is expected: a tailor that refreshed the event again during the same
        // spawn would fail here.
        EXPECT_EQ(refreshed, 1) << "the spawn refreshes the clothing-set event";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
