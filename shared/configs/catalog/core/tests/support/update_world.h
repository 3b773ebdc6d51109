#pragma once

// The world of the update-action tests: the A/B rules' test profile (inventory and payments
// stand-ins) with an "Offers" stand-in, a "PlayerMap" stand-in holding owned objects and pending
// awards, an "Expedition" stand-in that knows which nodes are completed, and a module that records
// every award the inventory makes, with its transaction.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/runtime/typed_module.h"
#include "shared/economy/inventory.h"

namespace tamrows::configs::testing {

// The "PlayerMap" module as the world rules see it: owned objects in insertion order and the
// pending awards.
class PlayerMapStandIn : public korv::Module<PlayerMapStandIn>, public IPlayerMapFacts {
public:
    static constexpr std::string_view kModuleName = "PlayerMap";

    std::vector<std::pair<SceneId, PlayerMapObject>> objects;
    std::vector<PlayerMapObjectAward> pending;

    std::vector<std::pair<SceneId, PlayerMapObject>> Objects() const override { return objects; }
    void DeleteObject(SceneId sceneId) override {
        std::erase_if(objects, [&](const auto& entry) { return entry.first == sceneId; });
    }
    std::vector<PlayerMapObjectAward>& awards() override { return pending; }

    BOOST_DESCRIBE_CLASS(PlayerMapStandIn, (), (), (), ())
};

// The "Expedition" module reduced to which nodes are completed.
class CompletedNodesStandIn : public korv::Module<CompletedNodesStandIn>, public IExpeditionFacts {
public:
    static constexpr std::string_view kModuleName = "Expedition";

    std::set<const ExpeditionNode*> completed;

    NodeState GetNodeState(const ExpeditionNode& node, ExpeditionNodeProgress*& record) const override {
        record = nullptr;
        return IsNodeCompleted(&node) ? NodeState::Completed : NodeState::None;
    }
    bool IsNodeUnlocked(const ExpeditionNode*) const override { return false; }
    bool IsNodeCompleted(const ExpeditionNode* node) const override { return completed.count(node) != 0; }
    ExpeditionNodeProgress* GetNodeProgress(const ExpeditionNode&) const override { return nullptr; }
    ExpeditionProgress* GetExpeditionProgress(const ExpeditionData&) const override { return nullptr; }
    korv::Timestamp GetGameEventCloseTimer(const ExpeditionGameEventData&) const override { return {}; }
    void ExternalCompleteNode(const ExpeditionNode&) override {}
    std::vector<std::shared_ptr<ExpeditionNode>> AllAccessibleNodes() const override { return {}; }

    BOOST_DESCRIBE_CLASS(CompletedNodesStandIn, (), (), (), ())
};

// One award as the inventory made it: the stack, the transaction's source name, item and file id.
struct RecordedAward {
    ItemStack stack;
    std::string source;
    korv::ItemId id = korv::ItemId::None;
    korv::FileId fid = korv::FileId::None;
    friend bool operator==(const RecordedAward& a, const RecordedAward& b) {
        return a.stack.EqualWithAmount(b.stack) && a.source == b.source && a.id == b.id && a.fid == b.fid;
    }
};

// Records the inventory's awards in order.
class AwardRecorder : public korv::Module<AwardRecorder>, public korv::IServerEventObserver<Inventory::ItemStackAwarding> {
public:
    using ObservedEvents = std::tuple<Inventory::ItemStackAwarding>;

    std::vector<RecordedAward> awards;

    void Event(const Inventory::ItemStackAwarding& data, bool& changed) override {
        awards.push_back({data.stack, data.transaction.source->name(), data.transaction.id, data.transaction.fid});
        changed = true;
    }

    BOOST_DESCRIBE_CLASS(AwardRecorder, (), (), (), ())
};

}  // namespace tamrows::configs::testing

template <>
struct korv::SerializationTraits<tamrows::configs::testing::PlayerMapStandIn> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::testing::CompletedNodesStandIn> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::testing::AwardRecorder> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace tamrows::configs::testing {

// Loaded configs and a current brand-new profile holding the stand-ins above; a new profile is
// made on demand, after loading, so its creation sees the loaded update actions.
class UpdateWorld {
public:
    UpdateWorld() { NewProfile(); }
    ~UpdateWorld() { korv::Profile::SetCurrent(nullptr); }

    // Loads the items (initialised).
    void Load(const std::vector<std::shared_ptr<korv::GameItemBase>>& items) { configs_.Reload(items); }
    // Replaces the current profile by a brand-new one.
    void NewProfile() {
        profile.reset();
        profile = std::make_unique<ABTestProfile>(korv::Timestamp(1'000'000'000));
    }

    template <class T>
    T& Module() {
        return profile->Module<T>();
    }
    std::vector<RecordedAward>& awards() { return Module<AwardRecorder>().awards; }

private:
    static bool Register() {
        RegisterSharedLogicOnce();
        static const bool registered = [] {
            korv::ModuleBase::Register<OffersStandIn>();
            korv::ModuleBase::Register<PlayerMapStandIn>();
            korv::ModuleBase::Register<CompletedNodesStandIn>();
            korv::ModuleBase::Register<AwardRecorder>();
            return true;
        }();
        return registered;
    }

    bool registered_ = Register();
    LoadedConfigs configs_{{}};

public:
    std::unique_ptr<ABTestProfile> profile;
};

}  // namespace tamrows::configs::testing
