#pragma once

// The world of the event rules' tests: a brand-new profile of the shared logic whose "GameEvents"
// module is the stand-in, whose "Scenes" module is the scenes double, whose "Payments" module is the
// A/B tests' payments stand-in, whose "Inventory" has no
// energy rules (awards need no balance) and which holds the offer rules' "Offers" stand-in, with a
// clock the test sets; current while it lives. Test events are built over loaded configs.

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/tests/support/scenes_double.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/configs/live/events/tests/support/game_events_stand_in.h"
#include "shared/configs/live/expeditions/tests/support/expedition_stand_in.h"
#include "shared/configs/live/offers/tests/support/offer_world.h"
#include "shared/profile/status.h"
#include "shared/profile/test_profile.h"

namespace tamrows::configs::testing {

// A game event over the components; loading it (LoadedConfigs) owns and indexes them.
template <class T = GameEventData>
std::shared_ptr<T> MakeEvent(std::int32_t id, std::vector<std::shared_ptr<GameEventComponent>> components,
                             std::string name = "event") {
    auto event = MakeItem<T>(id, std::move(name));
    event->elements = std::move(components);
    return event;
}

class EventWorld final : public korv::Profile {
public:
    explicit EventWorld(korv::Timestamp start = korv::Timestamp(1'000'000))
        : now(start), inner_((RegisterSharedLogicOnce(), korv::ModuleBase::Register<OffersStandIn>(), start)) {
        korv::Profile::SetCurrent(this);
        inner_.GetModule<Status>(false).currentBuild = korv::BuildVersion::Build::Global;
        inventory_.level = 20;
    }
    ~EventWorld() override { korv::Profile::SetCurrent(nullptr); }

    Inventory& inventory() { return inventory_; }
    Status& status() { return inner_.GetModule<Status>(false); }
    OffersStandIn& offers() { return inner_.GetModule<OffersStandIn>(false); }

    std::string id() const override { return inner_.id(); }
    korv::ModuleBase& GetModule(std::type_index type, bool readOnly) override {
        if (tamrows::GameEvents::StandsFor(type)) return events;
        if (tamrows::Scenes::StandsFor(type)) return scenes;
        if (ExpeditionStandIn::StandsFor(type)) return inner_.GetModule(typeid(ExpeditionStandIn), readOnly);
        if (type == std::type_index(typeid(Inventory))) return inventory_;
        if (Payments::StandsFor(type)) return payments;
        return inner_.GetModule(type, readOnly);
    }
    using korv::Profile::GetModule;
    korv::Timestamp time() const override { return now; }
    std::string hash() const override { return inner_.hash(); }
    void setHash(std::string_view value) override { inner_.setHash(value); }

    korv::Timestamp now;
    GameEventsStandIn events;
    ScenesDouble scenes;
    // The "Payments" module: the payment group and history the rules read.
    PaymentsStandIn payments;

private:
    TestProfile inner_;
    InventoryStandIn inventory_;
};

// The fixture of the event rules' tests: the shared logic registered, loaded configs the test
// fills (configs.Reload) and the world at its start time.
class EventTest : public ::testing::Test {
protected:
    explicit EventTest(korv::Timestamp start) : world(start) {}
    // A test that built the A/B index leaves it indexing its own configs, which die with it: the
    // next test starts from an empty index instead.
    ~EventTest() override {
        if (ABTestsData::Instance() != nullptr) {
            configs.Reload({});
            System<ABTestsData>::CreateSystem();
        }
    }

    bool registered = (RegisterSharedLogicOnce(), true);
    LoadedConfigs configs{{}};
    EventWorld world;
};

}  // namespace tamrows::configs::testing
