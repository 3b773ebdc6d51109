/*
 * Provides the shared world for decoration tests: it builds configs and map records, answers
 * requests and reports what the scene holds. Its constructor routes floating texts and newly known
 * shop items into lists that tests can read, and its destructor unhooks them. A typical test loads
 * configs, owns a decoration, lets the behaviour send a request, then answers it and reads the
 * record back.
 */
#include "client/world_objects/decor/tests/support/decoration_world.h"

#include "client/world/world_services.h"
#include "shared/economy/inventory.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows::client::testing {

DecorationWorld::DecorationWorld(bool iconRows) {
    profile.Add(status);
    profile.Add(profileExtra);
    if (iconRows) InstallIconRows();
    // Both hooks capture this fixture, so they may be called only while it exists.
    WorldServices::Current().floatingText = [this](EntityController&, const korv::localization::LString& text, bool,
                                                   const std::string&, bool) { floated.push_back(text.ToString()); };
    DecorObjectServices::Current().addKnownShopItem = [this](korv::ItemId item) { knownShopItems.push_back(item); };
}

DecorationWorld::~DecorationWorld() {
    DecorObjectServices::Reset();
    // A hook that does nothing is left behind, so a later caller still finds something to call
    // that no longer touches this fixture.
    WorldServices::Current().floatingText = [](EntityController&, const korv::localization::LString&, bool, const std::string&,
                                               bool) {};
}

std::shared_ptr<configs::PlayerDecorData> DecorationWorld::DecorConfig(std::int32_t item, std::int32_t charges, std::int32_t queue,
                                                                       std::int64_t cooldown, std::int32_t reward) {
    auto config = configs::testing::MakeItem<configs::PlayerDecorData>(item, "Decoration");
    config->charges = charges;
    config->chargeQueue = queue;
    config->chargeCooldown = korv::Duration(cooldown);
    // The reward is a single stack of Money, so a test can predict a charge's payout from one
    // number.
    config->chargeRewards = {configs::ItemStack::Money(reward)};
    return config;
}

void DecorationWorld::Load(const std::vector<std::shared_ptr<configs::GameItem>>& items) {
    // The home and lagoon configs go in with every load, so callers list only the items they add.
    std::vector<std::shared_ptr<korv::GameItemBase>> all{world.home, world.lagoon};
    all.insert(all.end(), items.begin(), items.end());
    world.configs->Reload(all);
}

void DecorationWorld::OwnDecoration(std::int32_t id, const configs::PlayerNonPersistentEntityData& config,
                                    std::optional<configs::PlayerMapObjectExtra> extra, engine::math::Vector2Int cell) {
    auto object = std::make_shared<configs::PlayerMapObject>();
    // The record's id is the config's item id; the scene id is only the key under which the record
    // is stored below.
    object->id = config.itemId;
    object->x = cell.x;
    object->y = cell.y;
    // The extra is copied into its own object. Without one the pointer stays null, which
    // RecordExtra reports as no value.
    if (extra) object->extra = std::make_shared<configs::PlayerMapObjectExtra>(*extra);
    map.objects.Set(static_cast<SceneId>(id), object);
}

std::optional<configs::PlayerMapObjectExtra> DecorationWorld::RecordExtra(std::int32_t id) const {
    const configs::PlayerMapObject* record = map.Find(static_cast<SceneId>(id));
    // No record and a record without extra give the same empty result, so a test that must tell
    // them apart has to look in the map.
    if (record == nullptr || !record->extra) return std::nullopt;
    return *record->extra;
}

void DecorationWorld::AnswerRewards(const std::vector<configs::ItemStack>& rewards) {
    Inventory::RewardsResponse body;
    body.rewards = rewards;
    korv::SharedMessage answer;
    // The rewards travel in serialized form, so the code under test decodes them as it would a
    // real answer.
    answer.Data = korv::Serialization::Serialize(body);
    world.sender->Answer(answer);
}

bool DecorationWorld::Registered(std::int32_t id) const {
    const GameScene& scene = *home;
    return scene.registry().contains(static_cast<SceneId>(id));
}

configs::PlayerMapObjectExtra DecorationWorld::Charged(std::int32_t charges, std::int64_t ago) const {
    configs::PlayerMapObjectExtra extra;
    extra.charges = charges;
    // The time lies in the past by ago: with the clock at 1000 and ago at 60 it is 940. The result
    // is narrowed to 32 bits, so the clock value must fit.
    extra.time = korv::Timestamp(static_cast<std::int32_t>(clock.now - ago));
    return extra;
}

}  // namespace tamrows::client::testing
