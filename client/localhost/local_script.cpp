#include "client/localhost/local_script.h"

#include <algorithm>
#include <functional>

#include "client/localhost/detail/bonus_steps.h"
#include "client/localhost/detail/clock_steps.h"
#include "client/localhost/detail/daily_and_online_bonus_steps.h"
#include "client/localhost/detail/event_steps.h"
#include "client/localhost/detail/party_and_pass_steps.h"
#include "client/localhost/detail/payment_steps.h"
#include "client/localhost/detail/social_steps.h"
#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/core/request_settings.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/recipes_utils.h"
#include "shared/modules/home/orderboard.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/offers/gacha_data.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/runtime/game_time.h"
#include "shared/modules/commerce/gacha.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/commerce/payments.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/configs/live/events/event_battle_pass.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/modules/home/animals.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/home/farm_recipes.h"
#include "shared/modules/home/fuel_recipes.h"
#include "shared/modules/home/plane.h"
#include "shared/modules/home/player_map.h"
#include "shared/modules/home/research_station.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/home/trader.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/modules/progression/daily_quests.h"
#include "shared/modules/progression/passport.h"
#include "shared/modules/progression/relations.h"
#include "shared/modules/progression/season_pass.h"
#include "shared/profile/cheat.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {

namespace {

using detail::AnnounceStep;
using detail::kPaymentPlatform;
using detail::PayStep;
using detail::Purchase;
using detail::ReadModule;
using detail::StoredNow;
using detail::SkipClockTo;

// The sample content's first item (Wood).
constexpr korv::ItemId kSampleItem = static_cast<korv::ItemId>(4097);

// The global documents of the sample content (content/global/): the news item with a gift, the
// promo code and the compensation.
constexpr const char* kNewsWithGift = "65a1f0000000000000000001";
constexpr const char* kPromoCode = "LOCALPLAY";
constexpr const char* kPromoCodeId = "65a1f0000000000000000002";
constexpr const char* kCompensation = "65a1f0000000000000000003";

korv::ObjectId Id(const char* text) { return *korv::ObjectId::TryParse(text); }

// Whether the profile's mailbox (a new one when it has none yet) answers true.
bool MailboxSays(const korv::ProfileData& profile, const std::function<bool(const modules::Mailbox&)>& question) {
    modules::Mailbox mailbox;
    if (const korv::Bytes* bytes = profile["Mailbox"]) korv::Serialization::Deserialize(*bytes, mailbox);
    return question(mailbox);
}

bool Holds(const std::vector<korv::ObjectId>& ids, const korv::ObjectId& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The news gift and the promo code while not yet taken; the compensation's mail while the mailbox
// holds it (a compensation reaches only players created before it started).
void AddMailSteps(std::vector<ScriptCommand>& script) {
    modules::Mailbox::ClaimNewsReward news;
    news.id = Id(kNewsWithGift);
    script.push_back(ScriptCommand::Of("claim the news gift", news));
    script.back().applies = [](const korv::ProfileData& profile) {
        return MailboxSays(profile, [](const modules::Mailbox& mailbox) { return !mailbox.IsNewsRewarded(Id(kNewsWithGift)); });
    };

    modules::Mailbox::ClaimPromoCode promo;
    promo.code = kPromoCode;
    script.push_back(ScriptCommand::Of("claim the promo code", promo));
    script.back().applies = [](const korv::ProfileData& profile) {
        return MailboxSays(profile, [](const modules::Mailbox& mailbox) { return !Holds(mailbox.promoCodesRewarded, Id(kPromoCodeId)); });
    };

    modules::Mailbox::AcceptMail accept;
    accept.guids = {kCompensation};
    script.push_back(ScriptCommand::Of("accept the compensation mail", accept));
    script.back().applies = [](const korv::ProfileData& profile) {
        return MailboxSays(profile, [](const modules::Mailbox& mailbox) { return mailbox.mailbox.ContainsKey(kCompensation); });
    };
}

// The order in the board's slot, or null (an empty slot or a board without it).
std::shared_ptr<Order> OrderIn(const modules::Orderboard& board, std::size_t slot) {
    const auto slots = board.Slots();
    return slot < slots.size() ? slots[slot] : nullptr;
}

// Whether the player holds everything the order in the slot asks for.
bool CanCollect(const korv::ProfileData& profile, std::size_t slot) {
    const std::shared_ptr<Order> order = OrderIn(ReadModule<modules::Orderboard>(profile, "Orderboard"), slot);
    if (!order) return false;
    const Inventory inventory = ReadModule<Inventory>(profile, "Inventory");
    return std::all_of(order->required.begin(), order->required.end(), [&](const configs::ItemStack& stack) {
        return inventory.ItemCount(stack.ItemId()) >= stack.amount;
    });
}

// The sample home scene, a row of cells: cell 0 holds two rocks (objects 3 and 4), cell 1 a bush
// (object 1), cell 2 is the start with the respawnable weeds (object 2) and a chest (object 5);
// object 6 is the scene's fixed dynamite.
constexpr korv::ItemId kHomeScene = static_cast<korv::ItemId>(12293);
constexpr SceneId kBush{1};
constexpr SceneId kWeeds{2};
constexpr SceneId kFirstRock{3};
constexpr SceneId kSecondRock{4};
constexpr SceneId kFixedDynamite{6};
constexpr CloudId kRocksCell{0};
constexpr CloudId kBushCell{1};
constexpr CloudId kStartCell{2};
std::shared_ptr<configs::HomeSceneData> HomeScene() { return configs::GameData::Get<configs::HomeSceneData>(kHomeScene); }

// What `ask` answers of the stored progress of the home scene (of an empty progress before the
// player has one).
template <class TAsk>
auto AskHome(const korv::ProfileData& profile, TAsk ask) {
    modules::Scenes scenes;
    if (const korv::Bytes* bytes = profile["Scenes"]) korv::Serialization::Deserialize(*bytes, scenes);
    if (const configs::SceneProgress* progress = scenes.FindProgress(HomeScene().get())) return ask(*progress);
    const configs::SceneProgress none;
    return ask(none);
}

// Whether the stored home scene has the object cleared.
bool Cleared(const korv::ProfileData& profile, SceneId object) {
    return AskHome(profile, [object](const configs::SceneProgress& progress) { return progress.cleared[object]; });
}

// The stored time of the respawnable weeds' return; null while they stand.
korv::Timestamp WeedsReturn(const korv::ProfileData& profile) {
    return AskHome(profile, [](const configs::SceneProgress& progress) {
        korv::Timestamp time;
        progress.respawnObjects.TryGetValue(kWeeds, time);
        return time;
    });
}

// A Clear of one object of the home scene from its cell with that much energy.
ScriptCommand ClearStep(std::string name, SceneId object, CloudId cell, std::int32_t energy) {
    modules::Scenes::Clear clear;
    clear.scene = HomeScene();
    clear.obstacle = ObjectWithGroup{object, cell};
    clear.energy = energy;
    return ScriptCommand::Of(std::move(name), clear);
}

// The home scene's steps, after the purchase.
void AddHomeSceneSteps(std::vector<ScriptCommand>& script) {
    const auto bushStanding = [](const korv::ProfileData& profile) { return !Cleared(profile, kBush); };
    script.push_back(ClearStep("start clearing the bush", kBush, kBushCell, 1));
    // The first energy goes into the bush's progress; it is cleared by the next step.
    script.back().applies = [](const korv::ProfileData& profile) {
        return AskHome(profile, [](const configs::SceneProgress& progress) {
            return !progress.cleared[kBush] && progress.odata[kBush] == 0;
        });
    };
    script.push_back(ClearStep("finish clearing the bush", kBush, kBushCell, 1));
    script.back().applies = bushStanding;

    modules::Scenes::ClearGroups unlock;
    unlock.scene = HomeScene();
    unlock.groups = {kBushCell};
    script.push_back(ScriptCommand::Of("unlock the bush's cell", unlock));
    script.back().applies = [](const korv::ProfileData& profile) {
        return AskHome(profile, [](const configs::SceneProgress& progress) {
            return progress.cleared[kBush] && !progress.groups[kBushCell];
        });
    };

    // A dynamite of power 3 clears the first rock (2) and puts 1 into the second; the fixed
    // dynamite (energy 3) finishes it.
    modules::Scenes::DynamiteClear thrown;
    thrown.scene = HomeScene();
    thrown.obstacles = {ObjectWithGroup{kFirstRock, kRocksCell}, ObjectWithGroup{kSecondRock, kRocksCell}};
    script.push_back(ScriptCommand::Of("throw a dynamite", thrown));
    script.back().applies = [](const korv::ProfileData& profile) {
        const configs::DynamiteConfig* dynamite = configs::DynamiteConfig::Instance();
        return !Cleared(profile, kFirstRock) && dynamite &&
               ReadModule<Inventory>(profile, "Inventory").Enough(configs::ItemStack::Item(dynamite->dynamite.get(), 1));
    };
    modules::Scenes::FixedDynamiteClear fixed;
    fixed.dynamiteId = kFixedDynamite;
    fixed.scene = HomeScene();
    fixed.obstacles = {ObjectWithGroup{kSecondRock, kRocksCell}};
    script.push_back(ScriptCommand::Of("set off the fixed dynamite", fixed));
    script.back().applies = [](const korv::ProfileData& profile) {
        return !Cleared(profile, kFixedDynamite) && !Cleared(profile, kSecondRock);
    };

    // The weeds come back an hour after clearing: once for a cash speed-up, once by waiting.
    const auto weedsStanding = [](const korv::ProfileData& profile) { return !Cleared(profile, kWeeds); };
    const auto weedsCleared = [](const korv::ProfileData& profile) { return Cleared(profile, kWeeds); };
    modules::Scenes::SpeedupRespawnable speedup;
    speedup.scene = HomeScene();
    speedup.respawnableId = kWeeds;
    speedup.cash = 1;
    modules::Scenes::RespawnObstacle respawn;
    respawn.target = kWeeds;
    respawn.scene = HomeScene();

    script.push_back(ClearStep("clear the weeds", kWeeds, kStartCell, 1));
    script.back().applies = weedsStanding;
    script.push_back(ScriptCommand::Of("speed up the weeds", speedup));
    script.back().applies = weedsCleared;
    script.push_back(ScriptCommand::Of("respawn the weeds", respawn));
    script.back().applies = weedsCleared;

    script.push_back(ClearStep("clear the weeds again", kWeeds, kStartCell, 1));
    script.back().applies = weedsStanding;
    script.push_back(SkipClockTo("wait for the weeds", WeedsReturn));
    script.push_back(ScriptCommand::Of("respawn the weeds again", respawn));
    script.back().applies = weedsCleared;
}


// The sample home's production, owned from the start: the workshop (scene id 7, recipes 1 bricks
// and 2 feed), the field (8, recipe 1 wheat), the fireplace (9, one brick a result) and the goat
// (10, eating feed); the build shop's fountain (a charged decoration) and path (a tileable).
constexpr SceneId kWorkshop{7};
constexpr SceneId kField{8};
constexpr SceneId kFireplace{9};
constexpr SceneId kGoat{10};
constexpr korv::FileId kBricks{1};
constexpr korv::FileId kFeedRecipe{2};
constexpr korv::FileId kWheat{1};
constexpr korv::ItemId kBrick = static_cast<korv::ItemId>(4098);
constexpr korv::ItemId kFeed = static_cast<korv::ItemId>(4101);
constexpr korv::ItemId kFountain = static_cast<korv::ItemId>(12301);
constexpr korv::ItemId kPath = static_cast<korv::ItemId>(12302);
constexpr std::int32_t kFountainX = 3, kFountainMovedX = 4, kFountainY = 7;

// The stored record of a production building, or null before the player's first use of it.
template <class TModule, class TRecord>
std::shared_ptr<TRecord> StoredRecord(const korv::ProfileData& profile, const char* name, SceneId id) {
    const auto module = ReadModule<TModule>(profile, name);
    std::shared_ptr<TRecord> record;
    module.recipes.TryGetValue(id, record);
    return record;
}

// The scene id of the stored map's fountain, or None while the player has none.
SceneId StoredFountain(const korv::ProfileData& profile) {
    for (const auto& [id, object] : ReadModule<modules::PlayerMap>(profile, "PlayerMap").Objects())
        if (object.id == kFountain) return id;
    return SceneId::None;
}

std::int32_t StoredCount(const korv::ProfileData& profile, korv::ItemId item) {
    return ReadModule<Inventory>(profile, "Inventory").ItemCount(item);
}

// A recipe of the collection of the home scene's building at the scene id.
std::shared_ptr<configs::RecipeData> RecipeOf(SceneId building, korv::FileId recipe) {
    const auto data = std::dynamic_pointer_cast<configs::RecipesBuildingData>((*HomeScene())[static_cast<std::int32_t>(building)]);
    return (*data->GetBaseRecipes())[recipe];
}

// A field-harvesting step: without cash once the crop is ready, with cash while it grows.
ScriptCommand HarvestStep(std::string name, std::int32_t cash) {
    modules::FarmRecipes::Collect harvest;
    harvest.buildings = {kField};
    harvest.cash = cash;
    ScriptCommand step = ScriptCommand::Of(std::move(name), harvest);
    step.applies = [cash](const korv::ProfileData& profile) {
        const auto field = StoredRecord<modules::FarmRecipes, modules::FarmBuilding>(profile, "FarmRecipes", kField);
        if (!field || field->empty()) return false;
        return (field->finishTime() <= StoredNow(profile)) == (cash == 0);
    };
    return step;
}

// A step queueing a workshop recipe into the slot that must be the first empty one.
ScriptCommand QueueStep(std::string name, korv::FileId recipe, std::size_t slot) {
    modules::CraftRecipes::AddToQueue queue;
    queue.building = kWorkshop;
    queue.recipe = RecipeOf(kWorkshop, recipe);
    ScriptCommand step = ScriptCommand::Of(std::move(name), queue);
    step.applies = [slot](const korv::ProfileData& profile) {
        const auto workshop = StoredRecord<modules::CraftRecipes, modules::CraftBuilding>(profile, "CraftRecipes", kWorkshop);
        if (!workshop) return slot == 0;
        const auto& slots = workshop->queue;
        return slot < slots.size() && slots[slot] == korv::FileId::None && (slot == 0 || slots[slot - 1] != korv::FileId::None);
    };
    return step;
}

// The home's production: the fountain bought and moved and a path laid; the field harvested
// when ready, seeded and harvested again for cash; two crafts queued (each the recipe's first,
// so ready at once) and collected; a brick burnt in the fireplace; the goat fed and collected from;
// the fox's reward collected.
void AddProductionSteps(std::vector<ScriptCommand>& script) {
    script.push_back(ScriptCommand::Prepared<modules::PlayerMap::PurchaseObject>(
        "buy a fountain", [](const korv::ProfileData& profile, modules::PlayerMap::PurchaseObject& purchase) {
            purchase.data = configs::GameData::Get<configs::PlayerNonPersistentEntityData>(kFountain);
            purchase.id = ReadModule<modules::PlayerMap>(profile, "PlayerMap").GetNextId();
            purchase.x = kFountainX;
            purchase.y = kFountainY;
        }));
    script.back().applies = [](const korv::ProfileData& profile) { return StoredFountain(profile) == SceneId::None; };
    script.push_back(ScriptCommand::Prepared<modules::PlayerMap::EditEntity>(
        "move the fountain", [](const korv::ProfileData& profile, modules::PlayerMap::EditEntity& move) {
            move.id = StoredFountain(profile);
            move.x = kFountainMovedX;
            move.y = kFountainY;
        }));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto map = ReadModule<modules::PlayerMap>(profile, "PlayerMap");
        const configs::PlayerMapObject* object = map.Find(StoredFountain(profile));
        return object && object->x == kFountainX;
    };

    modules::PlayerMap::EditTileables path;
    path.tileable = configs::GameData::Get<configs::TileableData>(kPath);
    for (const std::uint32_t x : {0u, 1u, 2u}) path.add.push_back(x << 16 | 6u);
    script.push_back(ScriptCommand::Of("lay a path", path));
    script.back().applies = [tileable = path.tileable](const korv::ProfileData& profile) {
        return ReadModule<modules::PlayerMap>(profile, "PlayerMap").TileablePositionCount(*tileable) == 0;
    };

    // The field starts with its first crop ready.
    script.push_back(HarvestStep("harvest the field", 0));
    modules::FarmRecipes::Seed seed;
    seed.buildings = {kField};
    seed.recipe = RecipeOf(kField, kWheat);
    script.push_back(ScriptCommand::Of("seed the field", seed));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto field = StoredRecord<modules::FarmRecipes, modules::FarmBuilding>(profile, "FarmRecipes", kField);
        return !field || field->empty();
    };
    script.push_back(HarvestStep("harvest the field for cash", 1));

    script.push_back(QueueStep("queue bricks", kBricks, 0));
    script.push_back(QueueStep("queue feed", kFeedRecipe, 1));
    modules::CraftRecipes::Collect crafts;
    crafts.building = kWorkshop;
    script.push_back(ScriptCommand::Of("collect the crafts", crafts));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto workshop = StoredRecord<modules::CraftRecipes, modules::CraftBuilding>(profile, "CraftRecipes", kWorkshop);
        return workshop && !workshop->queueEmpty() && workshop->firstFinishTime() <= StoredNow(profile);
    };

    modules::FuelRecipes::AddFuel fuel;
    fuel.building = kFireplace;
    fuel.fuelIndex = 0;
    script.push_back(ScriptCommand::Of("burn a brick", fuel));
    script.back().applies = [](const korv::ProfileData& profile) {
        if (StoredCount(profile, kBrick) < 1) return false;
        const auto fireplace = StoredRecord<modules::FuelRecipes, configs::FuelProductionBuilding>(profile, "FuelRecipes", kFireplace);
        if (!fireplace || fireplace->cooldown.empty()) return true;
        const auto slot = static_cast<std::size_t>(fireplace->slot);
        return slot >= fireplace->cooldown.size() || fireplace->cooldown[slot] <= StoredNow(profile);
    };

    modules::Animals::Collect goat;
    goat.animal = kGoat;
    goat.count = 1;
    script.push_back(ScriptCommand::Of("collect from the goat", goat));
    script.back().applies = [](const korv::ProfileData& profile) {
        if (StoredCount(profile, kFeed) < 1) return false;
        const auto animal = StoredRecord<modules::Animals, modules::AnimalEntity>(profile, "Animals", kGoat);
        const auto config = configs::GameData::Get<configs::AnimalData>(static_cast<korv::ItemId>(12300));
        return !animal || (animal->count < config->recipeCharges && StoredNow(profile) - animal->start >= config->recipeDuration);
    };

    script.push_back(ScriptCommand::Of("collect the fox", modules::PlayerMap::CollectFox{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto map = ReadModule<modules::PlayerMap>(profile, "PlayerMap");
        const configs::PlayerMapFoxData* settings = configs::PlayerMapFoxData::Instance();
        if (!settings) return false;
        const configs::PlayerMapFox fox = map.fox ? *map.fox : configs::PlayerMapFox{};
        std::int32_t cap = 0;
        korv::Duration cooldown;
        configs::ItemStack reward;
        settings->GetCurrentInfo(fox, cap, cooldown, reward);
        return cap > 0 && StoredNow(profile) - fox.timer >= cooldown;
    };
}

// The sample shop: the starter offer (20481) selling the starter pack, a cash purchase paid with web
// tokens, and the lucky draw (20483) opened by buying the package of its offer (20482), with its
// extra-try purchase. Store payments go through local play's billing, which accepts them all.
constexpr korv::ItemId kStarterOffer = static_cast<korv::ItemId>(20481);
constexpr korv::ItemId kLuckyDrawOffer = static_cast<korv::ItemId>(20482);

// The stored record of the offer, or null before the player had it.
std::shared_ptr<configs::OfferInfo> StoredOffer(const korv::ProfileData& profile, korv::ItemId offer) {
    const auto offers = ReadModule<modules::Offers>(profile, "Offers");
    std::shared_ptr<configs::OfferInfo> record;
    offers.offers.TryGetValue(offer, record);
    return record;
}

bool OfferRunning(const korv::ProfileData& profile, korv::ItemId offer) {
    const auto record = StoredOffer(profile, offer);
    return record && (record->state == configs::OfferState::Hidden || record->state == configs::OfferState::Active);
}

// Whether the offer is on sale with the purchase.
bool OnSale(const korv::ProfileData& profile, korv::ItemId offer, const IPurchaseData* purchase) {
    const auto record = StoredOffer(profile, offer);
    if (!record || record->state != configs::OfferState::Active || !record->purchases) return false;
    return std::find(record->purchases->begin(), record->purchases->end(), purchase) != record->purchases->end();
}

ScriptCommand StartOfferStep(std::string name, korv::ItemId offer) {
    ScriptCommand step = ScriptCommand::Prepared<modules::Offers::StartOffer>(
        std::move(name), [offer](const korv::ProfileData& profile, modules::Offers::StartOffer& start) {
            start.parameters.offer = configs::GameData::Get<configs::OfferBase>(offer);
            start.parameters.endTime = StoredNow(profile) + korv::Duration::Days(1);
        });
    step.applies = [offer](const korv::ProfileData& profile) { return !OfferRunning(profile, offer); };
    return step;
}

modules::Gacha StoredDraw(const korv::ProfileData& profile) { return ReadModule<modules::Gacha>(profile, "Gacha"); }

// Opens the first closed slot of the running draw with a try.
ScriptCommand OpenSlotStep(std::string name) {
    ScriptCommand step = ScriptCommand::Prepared<modules::Gacha::TakeReward>(
        std::move(name), [](const korv::ProfileData& profile, modules::Gacha::TakeReward& take) {
            const modules::Gacha draw = StoredDraw(profile);
            take.index = 0;
            while (draw.takenRewards[take.index]) ++take.index;
        });
    step.applies = [](const korv::ProfileData& profile) {
        const modules::Gacha draw = StoredDraw(profile);
        return draw.current && draw.tryCount > 0 && !draw.IsCompleted();
    };
    return step;
}

// The shop: the starter offer started, activated (a no-op once it is on sale) and its pack bought
// through the store, the same store transaction sent again (answered as already processed), a cash
// purchase paid with web tokens; the lucky draw's offer started and its package bought, which opens
// the draw; its tries used up, one more try bought, a slot opened with it and the draw finished.
void AddCommerceSteps(std::vector<ScriptCommand>& script) {
    const IPurchaseData* pack = Purchase("starter.pack");
    script.push_back(StartOfferStep("start the starter offer", kStarterOffer));
    modules::Offers::ActivateOffer activate;
    activate.offer = configs::GameData::Get<configs::OfferBase>(kStarterOffer);
    script.push_back(ScriptCommand::Of("activate the starter offer", activate));
    script.back().applies = [](const korv::ProfileData& profile) { return OfferRunning(profile, kStarterOffer); };
    script.push_back(AnnounceStep("announce the starter pack", "starter.pack",
                                  [pack](const korv::ProfileData& profile) { return OnSale(profile, kStarterOffer, pack); }));
    script.push_back(PayStep("pay for the starter pack", "starter.pack"));
    script.push_back(ScriptCommand::Prepared<modules::Payments::ProcessPayment>(
        "send the store transaction again", [pack](const korv::ProfileData& profile, modules::Payments::ProcessPayment& payment) {
            payment.platform = kPaymentPlatform;
            payment.pricepoint = pack->GetPricepoint();
            payment.transactionId = ReadModule<modules::Payments>(profile, "Payments").lastTransactionId;
            payment.currency = "USD";
        }));
    script.back().applies = [](const korv::ProfileData& profile) {
        return ReadModule<modules::Payments>(profile, "Payments").lastTransactionId.has_value();
    };

    modules::Payments::WebTokenPayment tokens;
    tokens.purchase = Purchase("cash.small");
    script.push_back(ScriptCommand::Of("pay with web tokens", tokens));
    script.back().applies = [price = tokens.purchase->GetPricepoint()->priceCents](const korv::ProfileData& profile) {
        const configs::WebTokensConfig* settings = configs::WebTokensConfig::Instance();
        return settings && ReadModule<Inventory>(profile, "Inventory").webTokens() >= modules::WebTokenPrice(price, settings->centsPerToken);
    };

    const IPurchaseData* drawPack = Purchase("luckydraw.pack");
    script.push_back(StartOfferStep("start the lucky-draw offer", kLuckyDrawOffer));
    script.back().applies = [](const korv::ProfileData& profile) {
        return !OfferRunning(profile, kLuckyDrawOffer) && !StoredDraw(profile).current;
    };
    script.push_back(AnnounceStep("announce the lucky draw", "luckydraw.pack", [drawPack](const korv::ProfileData& profile) {
        return OnSale(profile, kLuckyDrawOffer, drawPack) && !StoredDraw(profile).current;
    }));
    script.push_back(PayStep("buy the lucky draw", "luckydraw.pack"));
    script.push_back(OpenSlotStep("open a slot"));
    script.push_back(OpenSlotStep("open another slot"));
    script.push_back(AnnounceStep("announce a try", "luckydraw.try", [](const korv::ProfileData& profile) {
        const modules::Gacha draw = StoredDraw(profile);
        return draw.current && draw.tryCount == 0 && !draw.IsCompleted();
    }));
    script.push_back(PayStep("buy a try", "luckydraw.try"));
    script.push_back(OpenSlotStep("open a slot with the bought try"));
    script.push_back(ScriptCommand::Of("finish the lucky draw", modules::Gacha::Finish{}));
    script.back().applies = [](const korv::ProfileData& profile) { return StoredDraw(profile).current != nullptr; };
}

// The sample expedition (the lagoon trip) and its scene: node 1 gives access to the lagoon, node 3
// completes when the lagoon's two reeds are cleared, node 4 when the player holds two planks, node 5
// finishes the trip; node 2 is the trip's shells, converted to money when the trip is closed.
constexpr korv::ItemId kSampleExpedition = static_cast<korv::ItemId>(12296);
constexpr korv::ItemId kLagoon = static_cast<korv::ItemId>(12295);
constexpr korv::FileId kAccessNode{1};
constexpr korv::FileId kClearingNode{3};
constexpr korv::FileId kPossessionNode{4};
constexpr korv::FileId kFinishNode{5};
constexpr SceneId kReeds[] = {SceneId{1}, SceneId{2}};
constexpr CloudId kReedsCell{0};

// The stored expedition module's view of the sample expedition.
struct SampleTrip {
    modules::Expedition module;
    std::shared_ptr<configs::ExpeditionData> config;

    explicit SampleTrip(const korv::ProfileData& profile)
        : module(ReadModule<modules::Expedition>(profile, "Expedition")),
          config(configs::GameData::Get<configs::ExpeditionData>(kSampleExpedition)) {}
    const configs::ExpeditionProgress* record() const { return module.GetExpeditionProgress(*config); }
    bool Finished() const { return !module.completed.GetOrDefault(config).IsNull(); }
    bool Done(korv::FileId node) const { return record() && record()->completed[node]; }
    // Whether the trip is completed and its shut-down timer runs.
    bool Closing() const { return record() && !record()->closeTimer.IsNull(); }
};

// A predicate on the stored sample trip.
template <class TRule>
std::function<bool(const korv::ProfileData&)> OnTrip(TRule rule) {
    return [rule](const korv::ProfileData& profile) { return rule(SampleTrip(profile)); };
}

// Plays the sample expedition once: starts it, travels through its access node, clears the reeds
// until the clearing node completes by their events, completes the rest and the expedition, waits
// for its shut-down timer (the test account's clock moves on) and closes it.
void AddExpeditionSteps(std::vector<ScriptCommand>& script) {
    const auto expedition = configs::GameData::Get<configs::ExpeditionData>(kSampleExpedition);
    const auto lagoon = configs::GameData::Get<configs::SceneData>(kLagoon);

    modules::Expedition::StartExpedition start;
    start.expedition = expedition;
    script.push_back(ScriptCommand::Of("start the expedition", start));
    script.back().applies = OnTrip([](const SampleTrip& trip) { return !trip.record() && !trip.Finished(); });

    modules::Scenes::Warp warp;
    warp.sceneAccess = (*expedition)[kAccessNode];
    script.push_back(ScriptCommand::Of("sail to the lagoon", warp));
    script.back().applies = OnTrip([](const SampleTrip& trip) { return trip.record() && !trip.Done(kAccessNode); });

    modules::Expedition::StartNode clearing;
    clearing.node = (*expedition)[kClearingNode];
    script.push_back(ScriptCommand::Of("start clearing the reeds", clearing));
    script.back().applies = OnTrip([](const SampleTrip& trip) {
        return trip.Done(kAccessNode) && !trip.Done(kClearingNode) &&
               !trip.module.GetNodeProgress(*(*trip.config)[kClearingNode]);
    });

    for (const SceneId reed : kReeds) {
        modules::Scenes::Clear clear;
        clear.scene = lagoon;
        clear.obstacle = ObjectWithGroup{reed, kReedsCell};
        clear.energy = 2;
        script.push_back(ScriptCommand::Of("clear a reed", clear));
        script.back().applies = [lagoon, reed](const korv::ProfileData& profile) {
            const SampleTrip trip(profile);
            const auto scenes = ReadModule<modules::Scenes>(profile, "Scenes");
            const configs::SceneProgress* progress = scenes.FindProgress(lagoon.get());
            return trip.record() && !trip.Done(kClearingNode) && progress && !progress->cleared[reed];
        };
    }

    modules::Expedition::CompleteNode possession;
    possession.node = (*expedition)[kPossessionNode];
    script.push_back(ScriptCommand::Of("bring the planks", possession));
    script.back().applies = OnTrip([](const SampleTrip& trip) { return trip.Done(kClearingNode) && !trip.Done(kPossessionNode); });

    modules::Expedition::CompleteNode finish;
    finish.node = (*expedition)[kFinishNode];
    script.push_back(ScriptCommand::Of("finish the trip", finish));
    script.back().applies = OnTrip([](const SampleTrip& trip) { return trip.Done(kPossessionNode) && !trip.Done(kFinishNode); });

    modules::Expedition::CompleteExpedition complete;
    complete.expedition = expedition;
    script.push_back(ScriptCommand::Of("complete the expedition", complete));
    script.back().applies = OnTrip([](const SampleTrip& trip) { return trip.Done(kFinishNode) && !trip.Closing(); });

    script.push_back(SkipClockTo("wait for the trip's shut-down", [](const korv::ProfileData& profile) {
        const SampleTrip trip(profile);
        return trip.record() ? trip.record()->closeTimer : korv::Timestamp();
    }));

    modules::Expedition::CloseExpedition close;
    close.expedition = expedition;
    script.push_back(ScriptCommand::Of("close the expedition", close));
    script.back().applies = OnTrip([](const SampleTrip& trip) { return trip.Closing(); });
}


// The sample content's trader, plane, research station and ad placements.
constexpr korv::ItemId kAdSkip = static_cast<korv::ItemId>(4102);
constexpr korv::ItemId kHomeChestAds = static_cast<korv::ItemId>(20484);
constexpr korv::ItemId kLuckyWheelAds = static_cast<korv::ItemId>(20485);

// The first stack of the plane's first slot still to deliver, or Nothing.
configs::ItemStack PlaneCargo(const korv::ProfileData& profile) {
    const auto plane = ReadModule<modules::Plane>(profile, "Plane");
    if (!plane.slots || plane.slots->empty() || !plane.slots->front()) return configs::ItemStack::None;
    for (const configs::ItemStack& stack : plane.slots->front()->requiredItems) {
        if (stack.amount > 0) return stack;
    }
    return configs::ItemStack::None;
}

// Whether the stored plane is flying (started, not sent, its time not over).
bool PlaneFlying(const korv::ProfileData& profile) {
    const auto plane = ReadModule<modules::Plane>(profile, "Plane");
    return !plane.endTime.IsNull() && !plane.planeSended && StoredNow(profile) < plane.endTime;
}

// Whether the stored trader is visiting.
bool TraderVisiting(const korv::ProfileData& profile) {
    const auto trader = ReadModule<modules::Trader>(profile, "Trader");
    return !trader.departure.IsNull() && StoredNow(profile) < trader.departure;
}

// The stored progress of an ad placement, or null.
std::shared_ptr<modules::AdvertisementProgress> AdProgress(const korv::ProfileData& profile, korv::ItemId placement) {
    return ReadModule<modules::Advertisement>(profile, "Advertisement")
        .GetProgress(*configs::GameData::Get<configs::AdvertisementData>(placement));
}

// A rewarded ad of the placement, watched or skipped.
ScriptCommand AdStep(std::string name, korv::ItemId placement, bool skipped) {
    modules::Advertisement::TakeReward take;
    take.data = configs::GameData::Get<configs::AdvertisementData>(placement);
    take.isSkipped = skipped;
    take.networkName = "local";
    take.costUsd = 0.01f;
    return ScriptCommand::Of(std::move(name), take);
}

// The first trader: an order cancelled (it is replaced) and one filled, which pays the trader's
// only reward slot and ends the visit. The plane started, its cargo bought, delivered and the
// plane sent. A research started, the clock moved past its end and the research finished. The
// ad placements refreshed on the module's day, a chest ad watched and one skipped, the wheel
// spun.
void AddTimedHomeSteps(std::vector<ScriptCommand>& script) {
    script.push_back(ScriptCommand::Of("generate the first trader", modules::Trader::GenerateTrader{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        return ReadModule<modules::Trader>(profile, "Trader").departure.IsNull();
    };
    modules::Trader::CancelOrder cancel;
    cancel.orderId = 1;
    script.push_back(ScriptCommand::Of("cancel a trader order", cancel));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto trader = ReadModule<modules::Trader>(profile, "Trader");
        return TraderVisiting(profile) && trader.cancelled == 0 && trader.filled == 0;
    };
    modules::Trader::CompleteOrder fill;
    fill.orderId = 0;
    script.push_back(ScriptCommand::Of("fill a trader order", fill));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto trader = ReadModule<modules::Trader>(profile, "Trader");
        if (!TraderVisiting(profile) || trader.filled != 0 || !trader.orders || trader.orders->empty()) return false;
        const std::shared_ptr<TraderOrder> order = trader.orders->front();
        return order && order->item && StoredCount(profile, order->item->itemId) >= order->count;
    };

    script.push_back(ScriptCommand::Of("start the plane", modules::Plane::Start{}));
    script.back().applies = [](const korv::ProfileData& profile) { return ReadModule<modules::Plane>(profile, "Plane").endTime.IsNull(); };
    script.push_back(ScriptCommand::Prepared<Inventory::Buy>("buy the plane's cargo", [](const korv::ProfileData& profile, Inventory::Buy& buy) {
        buy.stacks = {PlaneCargo(profile)};
    }));
    script.back().applies = [](const korv::ProfileData& profile) {
        const configs::ItemStack cargo = PlaneCargo(profile);
        return PlaneFlying(profile) && cargo.exists() && StoredCount(profile, cargo.ItemId()) < cargo.amount &&
               ReadModule<Inventory>(profile, "Inventory").cash() >= SharedUtils::GetCashCost(cargo);
    };
    script.push_back(ScriptCommand::Prepared<modules::Plane::CompleteOrder>(
        "load the plane", [](const korv::ProfileData& profile, modules::Plane::CompleteOrder& load) {
            load.slotId = 0;
            load.item = PlaneCargo(profile).ItemId();
        }));
    script.back().applies = [](const korv::ProfileData& profile) {
        const configs::ItemStack cargo = PlaneCargo(profile);
        return PlaneFlying(profile) && cargo.exists() && StoredCount(profile, cargo.ItemId()) >= cargo.amount;
    };
    script.push_back(ScriptCommand::Of("send the plane", modules::Plane::Send{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        return PlaneFlying(profile) && !PlaneCargo(profile).exists();
    };

    modules::ResearchStation::Start research;
    research.item = configs::ResearchStationData::Instance()->items.front();
    script.push_back(ScriptCommand::Of("start a research", research));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto station = ReadModule<modules::ResearchStation>(profile, "ResearchStation");
        return station.endTime.IsNull() && station.item.type == configs::StackType::Nothing && ReadModule<Inventory>(profile, "Inventory").money() >= 10;
    };
    script.push_back(SkipClockTo("wait for the research", [](const korv::ProfileData& profile) {
        return ReadModule<modules::ResearchStation>(profile, "ResearchStation").endTime;
    }));
    script.push_back(ScriptCommand::Of("finish the research", modules::ResearchStation::Finish{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const korv::Timestamp end = ReadModule<modules::ResearchStation>(profile, "ResearchStation").endTime;
        return !end.IsNull() && end <= StoredNow(profile);
    };

    script.push_back(ScriptCommand::Of("start the ads day", modules::Advertisement::UpdateNewDay{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const korv::Duration timezone = ReadModule<Status>(profile, "Status").timezone;
        return ReadModule<modules::Advertisement>(profile, "Advertisement").day.day < StoredNow(profile).Day(timezone);
    };
    modules::Advertisement::Update refresh;
    refresh.placements = {configs::GameData::Get<configs::AdvertisementData>(kHomeChestAds),
                          configs::GameData::Get<configs::AdvertisementData>(kLuckyWheelAds)};
    refresh.initial = true;
    script.push_back(ScriptCommand::Of("refresh the ad placements", refresh));
    script.back().applies = [](const korv::ProfileData& profile) { return AdProgress(profile, kHomeChestAds) == nullptr; };
    script.push_back(AdStep("watch a chest ad", kHomeChestAds, false));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto record = AdProgress(profile, kHomeChestAds);
        return record && record->showCount == 0;
    };
    script.push_back(AdStep("skip a chest ad", kHomeChestAds, true));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto record = AdProgress(profile, kHomeChestAds);
        return record && record->showCount == 1 && StoredCount(profile, kAdSkip) >= 1;
    };
    script.push_back(AdStep("spin the ad wheel", kLuckyWheelAds, false));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto record = AdProgress(profile, kLuckyWheelAds);
        return record && record->showCount == 0;
    };
}

// The sample progression content: daily quests of one weekly sprint (clear an obstacle, fill an
// order; sprint steps at 10 and 20 points), a season whose pass counts obstacles cleared (10 points
// each; step 0's free line grants the daily-energy advantage), a passport and two characters whose
// relations start for free, with a gift box a day at the first fame level.
constexpr korv::ItemId kMira = static_cast<korv::ItemId>(20745);
constexpr korv::ItemId kOren = static_cast<korv::ItemId>(20746);
constexpr korv::ItemId kPassport = static_cast<korv::ItemId>(20747);
const configs::SeasonPassCalendar::SeasonPassStartup* SampleSeason() {
    const configs::SeasonPassCalendar* calendar = configs::SeasonPassCalendar::Instance();
    return calendar && !calendar->startups.empty() ? &calendar->startups.front() : nullptr;
}

// The stored season pass's record of the running season's regular pass; null without one.
const configs::SeasonPassProgress* RegularRecord(const modules::SeasonPass& pass) {
    if (!pass.currentStartup || !pass.currentStartup->RegularSeasonPass()) return nullptr;
    return pass.GetProgress(*pass.currentStartup->RegularSeasonPass());
}

// Collects every completed daily quest while one is there.
ScriptCommand CollectQuestsStep(std::string name) {
    modules::DailyQuests::CollectExerciseRewards collect;
    collect.questId = -1;
    ScriptCommand step = ScriptCommand::Of(std::move(name), collect);
    step.applies = [](const korv::ProfileData& profile) {
        const auto quests = ReadModule<modules::DailyQuests>(profile, "DailyQuests");
        return std::any_of(quests.active.begin(), quests.active.end(),
                           [](const configs::DailyQuestProgress& quest) { return quest.exercise && quest.completed(); });
    };
    return step;
}

// Before the home scene: the day's quests generated, the season opened while its dates hold, the
// passport started and the relations with both characters begun, so the clearing that follows
// counts for the quests and the pass.
void AddProgressionStarts(std::vector<ScriptCommand>& script) {
    script.push_back(ScriptCommand::Of("generate the daily quests", modules::DailyQuests::GenerateQuests{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        return ReadModule<modules::DailyQuests>(profile, "DailyQuests").timer <= StoredNow(profile);
    };

    if (const auto* season = SampleSeason()) {
        modules::SeasonPass::Start start;
        start.data = *season;
        script.push_back(ScriptCommand::Of("start the season", start));
        script.back().applies = [dates = std::pair(season->startDate, season->endDate)](const korv::ProfileData& profile) {
            const korv::Timestamp now = StoredNow(profile);
            return !ReadModule<modules::SeasonPass>(profile, "SeasonPass").currentStartup && dates.first <= now && now < dates.second;
        };
    }

    modules::Passport::Start passport;
    passport.data = configs::GameData::Get<configs::PassportData>(kPassport);
    script.push_back(ScriptCommand::Of("start the passport", passport));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto passports = ReadModule<modules::Passport>(profile, "Passport");
        return passports.GetProgress(configs::GameData::Get<configs::PassportData>(kPassport).get()) == nullptr;
    };

    for (const auto& [name, character] : {std::pair("befriend Mira", kMira), std::pair("befriend Oren", kOren)}) {
        modules::Relations::UpgradeLevel befriend;
        befriend.character = configs::GameData::Get<configs::CharacterRelationsData>(character);
        script.push_back(ScriptCommand::Of(name, befriend));
        // A copy: a lambda may not capture a structured binding in every compiler we build with.
        const korv::ItemId id = character;
        script.back().applies = [id](const korv::ProfileData& profile) {
            const auto relations = ReadModule<modules::Relations>(profile, "Relations");
            return relations.Find(*configs::GameData::Get<configs::CharacterRelationsData>(id)) == nullptr;
        };
    }
}

// After the home scene: the clearing quest collected, the season's first reward taken and its
// advantage used, and the day's character gift collected.
void AddProgressionRewards(std::vector<ScriptCommand>& script) {
    script.push_back(CollectQuestsStep("collect the clearing quest"));

    modules::SeasonPass::TakeReward take;
    if (const auto* season = SampleSeason()) take.data = season->RegularSeasonPass();
    take.step = 0;
    script.push_back(ScriptCommand::Of("take the season's first reward", take));
    script.back().applies = [](const korv::ProfileData& profile) {
        // The record lives in the module read here, which must outlive it.
        const auto pass = ReadModule<modules::SeasonPass>(profile, "SeasonPass");
        const configs::SeasonPassProgress* record = RegularRecord(pass);
        return record && !record->freeRewardsTaken[0];
    };

    const auto* season = SampleSeason();
    const auto advantage = season && season->RegularSeasonPass() && !season->RegularSeasonPass()->steps.empty()
                               ? season->RegularSeasonPass()->steps.front().freeAdvantage
                               : nullptr;
    modules::SeasonPass::UseAdvantage use;
    use.advantage = advantage;
    script.push_back(ScriptCommand::Of("use the season's advantage", use));
    script.back().applies = [advantage](const korv::ProfileData& profile) {
        const auto pass = ReadModule<modules::SeasonPass>(profile, "SeasonPass");
        const configs::BattlePassAdvantageProgress* record = advantage ? pass.GetAdvantageProgress(*advantage) : nullptr;
        const korv::Timestamp now = StoredNow(profile);
        return record && now < pass.endTime && record->time <= now;
    };

    script.push_back(ScriptCommand::Of("collect a character gift", modules::Relations::CollectCharacterGift{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        return ReadModule<modules::Relations>(profile, "Relations").GetNextGiftTime() <= StoredNow(profile);
    };
}

// After the orders: the order quest and the sprint's steps reached collected.
void AddSprintSteps(std::vector<ScriptCommand>& script) {
    script.push_back(CollectQuestsStep("collect the order quest"));
    script.push_back(ScriptCommand::Of("collect the sprint reward", modules::DailyQuests::CollectSprintReward{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto quests = ReadModule<modules::DailyQuests>(profile, "DailyQuests");
        if (!quests.sprint) return false;
        const auto& steps = quests.sprint->sprintSteps;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (static_cast<std::int32_t>(i) > quests.sprintRewardedIndx && steps[i].score <= quests.sprintPoitns) return true;
        }
        return false;
    };
}

// The sample content's game event (a calendar start-up, a scored leaderboard, a shop and a battle
// pass) and its calendar rating; both end on 2029-01-01.
constexpr korv::ItemId kSampleEvent = static_cast<korv::ItemId>(26200);
std::shared_ptr<configs::GameEventData> SampleEvent() { return configs::GameData::Get<configs::GameEventData>(kSampleEvent, false); }
std::shared_ptr<configs::Rating> SampleRating() {
    const configs::RatingsGlobalConfig* ratings = configs::RatingsGlobalConfig::Instance();
    return ratings && !ratings->elements.empty() ? ratings->elements.front() : nullptr;
}

// The stored storage of the running sample event's component, as T; null outside a run.
template <class T, class TAsk>
bool AskStorage(const korv::ProfileData& profile, korv::FileId component, TAsk ask) {
    return detail::AskEvent(profile, kSampleEvent, [&](configs::GameEventProgress* record) {
        if (!record || record->state != configs::GameEventProgressState::Active) return false;
        korv::AnyObjectWrapper* slot = record->GetComponentStorage(component);
        return ask(slot ? slot->TryGetPtr<T>() : nullptr);
    });
}

// The latest end of the sample events' calendar start-ups among those running; null when none runs.
korv::Timestamp RunningEventsEnd(const korv::ProfileData& profile) {
    return std::max(detail::RunningEventEnd(profile, kSampleEvent), detail::RunningEventEnd(profile, detail::kCartEvent));
}

// The game event and the rating: the event started once, its shop and battle pass used and its
// leaderboard place read while it runs, the rating started in its window; then the clock moved to
// the running events' end, the event and the order-wagon event stopped and the rating finished.
void AddGameEventSteps(std::vector<ScriptCommand>& script) {
    const auto gameEvent = SampleEvent();
    if (!gameEvent) return;
    const auto startup = gameEvent->GetComponent<configs::CalendarGameEventStartup>();
    const auto shop = gameEvent->GetComponent<configs::GameEventShopSystem>();
    const auto pass = gameEvent->GetComponent<configs::GameEventBattlePassSystem>();
    const auto scoring = gameEvent->GetComponent<configs::GameEventScoringSystemWithLeaderboards>();

    modules::GameEvents::StartGameEvent start;
    start.startup = startup;
    script.push_back(ScriptCommand::Of("start the game event", start));
    script.back().applies = [end = startup ? startup->endDate : korv::Timestamp()](const korv::ProfileData& profile) {
        return StoredNow(profile) < end &&
               detail::AskEvent(profile, kSampleEvent, [](const configs::GameEventProgress* record) { return !record; });
    };

    if (shop && !shop->shops.empty() && !shop->shops.front().shopItems.empty()) {
        modules::GameEvents::Buy buy;
        buy.shop = shop;
        buy.shopItem = shop->shops.front().shopItems.front();
        script.push_back(ScriptCommand::Of("buy in the event shop", buy));
        script.back().applies = [fileId = shop->fileId, price = buy.shopItem.price](const korv::ProfileData& profile) {
            return ReadModule<Inventory>(profile, "Inventory").cash() >= price.amount &&
                   AskStorage<configs::GameEventShopStorage>(profile, fileId, [](const configs::GameEventShopStorage* storage) {
                       return !storage || storage->purchased.size() == 0;
                   });
        };
    }

    if (pass) {
        modules::GameEvents::CollectBattlePassReward collect;
        collect.system = pass;
        collect.step = 0;
        script.push_back(ScriptCommand::Of("collect the event pass's first step", collect));
        script.back().applies = [fileId = pass->fileId](const korv::ProfileData& profile) {
            return AskStorage<configs::GameEventBattlePassSystemData>(
                profile, fileId, [](const configs::GameEventBattlePassSystemData* storage) { return !storage || !storage->free[0]; });
        };
    }

    if (scoring) {
        modules::GameEvents::GetLeaderboardPlace place;
        place.leaderboards = scoring;
        script.push_back(ScriptCommand::Of("read the event's leaderboard place", place));
        script.back().applies = [](const korv::ProfileData& profile) { return detail::EventRunning(profile, kSampleEvent); };
    }

    const auto rating = SampleRating();
    if (rating) {
        modules::Ratings::StartRating startRating;
        startRating.rating = rating;
        startRating.startTime = rating->StartDate();
        startRating.endTime = rating->EndDate();
        script.push_back(ScriptCommand::Of("start the rating", startRating));
        script.back().applies = [end = rating->EndDate()](const korv::ProfileData& profile) {
            return StoredNow(profile) < end && !ReadModule<modules::Ratings>(profile, "Ratings").rating;
        };
    }

    script.push_back(SkipClockTo("wait for the game event's end", &RunningEventsEnd));
    modules::GameEvents::StopGameEvent stop;
    stop.gameEvent = gameEvent;
    script.push_back(ScriptCommand::Of("stop the game event", stop));
    script.back().applies = [](const korv::ProfileData& profile) {
        const korv::Timestamp end = detail::RunningEventEnd(profile, kSampleEvent);
        return !end.IsNull() && end <= StoredNow(profile);
    };
    detail::AddCartEventStop(script);

    script.push_back(ScriptCommand::Of("finish the rating", modules::Ratings::FinishRating{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto ratings = ReadModule<modules::Ratings>(profile, "Ratings");
        return ratings.rating && ratings.endTime <= StoredNow(profile);
    };
}

// Last: the test account's clock moved past the season's end and the season finished, awarding
// the free rewards left.
void AddSeasonEnd(std::vector<ScriptCommand>& script) {
    script.push_back(SkipClockTo("wait for the season's end", [](const korv::ProfileData& profile) {
        const auto pass = ReadModule<modules::SeasonPass>(profile, "SeasonPass");
        return pass.currentStartup ? pass.endTime : korv::Timestamp();
    }));
    script.push_back(ScriptCommand::Of("finish the season", modules::SeasonPass::Finish{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto pass = ReadModule<modules::SeasonPass>(profile, "SeasonPass");
        return pass.currentStartup && pass.endTime <= StoredNow(profile);
    };
}

}  // namespace

korv::Timestamp detail::StoredNow(const korv::ProfileData& profile) {
    return korv::GameTime::realtime() + StoredTimeDiff(&profile);
}

korv::Duration StoredTimeDiff(const korv::ProfileData* profile) {
    if (!profile || !(*profile)["Status"]) return korv::Duration::Zero;
    return ReadModule<Status>(*profile, "Status").timeDiff;
}

std::vector<ScriptCommand> LocalScript(const std::string& deviceId) {
    std::vector<ScriptCommand> script;

    Status::AuthRequest login;
    login.auth = AuthData::Device(deviceId);
    login.platform = "Standalone";
    login.lastId = deviceId;
    // A test account: its clock may be moved on (Cheat.UpdateTimeDiff) where a step waits.
    login.cheater = true;
    script.push_back(ScriptCommand::Of("login", login));
    script.back().login = true;

    Status::UpdateSettings settings;
    settings.lang = "English";
    script.push_back(ScriptCommand::Of("choose the language", settings));

    Status::SetMediaSource source;
    source.source = "local-host";
    script.push_back(ScriptCommand::Of("record the media source", source));

    ProfileExtra::SetFlagRequest flag;
    flag.flag = ProfileFlag::MusicDisabled;
    flag.value = true;
    script.push_back(ScriptCommand::Of("turn the music off", flag));

    ProfileExtra::CollectOneTimeAward award;
    award.award = OneTimeAward::LogIn;
    script.push_back(ScriptCommand::Of("collect the log-in award", award));
    script.back().applies = [](const korv::ProfileData& profile) {
        return !ReadModule<ProfileExtra>(profile, "ProfileExtra").OneTimeAwardCollected(OneTimeAward::LogIn);
    };

    // Spends soft currency on a few items while the player can afford them.
    Inventory::Buy buy;
    buy.stacks = {configs::ItemStack::Item(configs::GameData::Get<configs::ItemData>(kSampleItem).get(), 4)};
    script.push_back(ScriptCommand::Of("buy wood", buy));
    script.back().applies = [stacks = buy.stacks](const korv::ProfileData& profile) {
        std::int32_t price = 0;
        for (const auto& stack : stacks) price += SharedUtils::GetCashCost(stack);
        return ReadModule<Inventory>(profile, "Inventory").cash() >= price;
    };

    AddMailSteps(script);
    AddProgressionStarts(script);
    detail::AddCartEventStart(script);
    AddHomeSceneSteps(script);
    AddProgressionRewards(script);
    AddExpeditionSteps(script);
    detail::AddWagonSteps(script);
    AddProductionSteps(script);
    AddCommerceSteps(script);
    detail::AddTamrowerAndReturnBonusSteps(script);
    detail::AddPartyAndPassSteps(script);

    // Completes the order of the board's first slot twice while the player holds what it asks for
    // (the new-player experience's first orders, whose experience takes the player to the level
    // where orders can be thrown away).
    for (const char* name : {"collect an order", "collect the next order"}) {
        modules::Orderboard::CollectOrder collect;
        collect.id = 0;
        script.push_back(ScriptCommand::Of(name, collect));
        script.back().applies = [](const korv::ProfileData& profile) { return CanCollect(profile, 0); };
    }
    AddSprintSteps(script);

    for (const char* name : {"level up", "level up again", "level up once more"}) {
        script.push_back(ScriptCommand::Of(name, Inventory::LevelUpRequest{}));
        script.back().applies = [](const korv::ProfileData& profile) {
            return ReadModule<Inventory>(profile, "Inventory").AvailableLevelUp();
        };
    }

    // Throws the last order of the first board away once the level allows it; its replacement waits
    // out the board's cooldown, so a continued profile does not throw it away again.
    constexpr std::int32_t kCancelLevel = 4;
    modules::Orderboard::ResetOrder reset;
    reset.id = 2;
    script.push_back(ScriptCommand::Of("throw an order away", reset));
    script.back().applies = [](const korv::ProfileData& profile) {
        const std::shared_ptr<Order> order = OrderIn(ReadModule<modules::Orderboard>(profile, "Orderboard"), 2);
        return order && order->cooldown.IsNull() && ReadModule<Inventory>(profile, "Inventory").level >= kCancelLevel;
    };

    detail::AddAvatarAndSocialSteps(script);
    AddTimedHomeSteps(script);
    AddGameEventSteps(script);
    detail::AddComebackSteps(script);
    detail::AddDailyAndOnlineBonusSteps(script);

    AddSeasonEnd(script);
    return script;
}

}  // namespace tamrows::client
