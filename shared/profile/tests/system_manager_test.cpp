/*
 * Checks how systems are registered, ordered, started and replaced. Small systems write their Init
 * and Dispose calls to file-level records, and the fixture empties these and the static system
 * list around each test. The first two tests add factories by hand and call CreateSystems, while
 * the last goes through library registration and the initialisation event.
 */
#include "shared/profile/system_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/framework/core/memory_logger.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/profile/system_registration.h"

namespace tamrows {
namespace {

// Kept at file level because the manager builds the systems through plain factory functions, so a
// test cannot hand them an object to write to.
std::vector<std::string> initLog;
int disposeCount = 0;

// Each Order value is a separate type with its own Instance, so one template supplies as many
// independent systems as a test needs. They all share the two records above.
template <int Order>
class OrderedSystem : public System<OrderedSystem<Order>> {
public:
    int order() const override { return Order; }
    void Init() override {
        initLog.push_back(std::to_string(Order));
        // The override has to call the base itself. The tests expect initialized to be true after
        // it.
        System<OrderedSystem<Order>>::Init();
    }
    void Dispose() override { ++disposeCount; }
};

// Order 10 lies between the 0 and 100 used in its test, so a pass that stopped at the failure
// would log only "0".
class FailingInitSystem : public System<FailingInitSystem> {
public:
    int order() const override { return 10; }
    void Init() override { throw std::runtime_error("init broke"); }
};

// Throws before an object exists, so there is no instance that could be asked for its order.
class FailingConstructorSystem : public System<FailingConstructorSystem> {
public:
    FailingConstructorSystem() { throw std::runtime_error("constructor broke"); }
};

class SystemManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        korv::Logger::SetCurrent(logger);
        // The list is static and would otherwise carry one test's systems into the next.
        SystemManager::AllSystems().clear();
        initLog.clear();
        disposeCount = 0;
    }
    void TearDown() override {
        SystemManager::AllSystems().clear();
        korv::Logger::SetCurrent(nullptr);
    }
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
};

// The systems are added as 100, 0, 50, so the expected 0, 50, 100 cannot come from the order of
// registration.
TEST_F(SystemManagerTest, InitialisesByAscendingOrderAndReplacesEveryInstanceOnTheNextEvent) {
    SystemManager::AddSystem(&System<OrderedSystem<100>>::CreateSystem);
    SystemManager::AddSystem(&System<OrderedSystem<0>>::CreateSystem);
    SystemManager::AddSystem(&System<OrderedSystem<50>>::CreateSystem);

    SystemManager::CreateSystems();
    EXPECT_EQ(initLog, (std::vector<std::string>{"0", "50", "100"}));
    EXPECT_TRUE(OrderedSystem<50>::Instance()->initialized);
    EXPECT_TRUE(logger->Contains("Creating system OrderedSystem<50>"));
    EXPECT_EQ(disposeCount, 0);

    OrderedSystem<0>* first = OrderedSystem<0>::Instance();
    SystemManager::CreateSystems();
    // The second pass disposes the three old instances and initialises three new ones, which
    // brings the log to 3 + 3 = 6 entries.
    EXPECT_EQ(disposeCount, 3);
    EXPECT_NE(OrderedSystem<0>::Instance(), first);
    EXPECT_EQ(initLog.size(), 6u);
}

TEST_F(SystemManagerTest, AFailingSystemIsLoggedAndTheOthersStillStart) {
    SystemManager::AddSystem(&System<FailingConstructorSystem>::CreateSystem);
    SystemManager::AddSystem(&System<FailingInitSystem>::CreateSystem);
    SystemManager::AddSystem(&System<OrderedSystem<100>>::CreateSystem);
    SystemManager::AddSystem(&System<OrderedSystem<0>>::CreateSystem);

    SystemManager::CreateSystems();

    EXPECT_EQ(initLog, (std::vector<std::string>{"0", "100"}));
    EXPECT_TRUE(logger->Contains("Error while initializing system FailingInitSystem"));
    EXPECT_TRUE(logger->Contains("init broke"));
    EXPECT_TRUE(logger->Contains("constructor broke"));
    // The two failures leave different states. A failed constructor leaves no instance, while a
    // failed Init leaves one with initialized still false, so a non-null Instance does not prove
    // that a system is ready.
    EXPECT_EQ(FailingConstructorSystem::Instance(), nullptr);
    ASSERT_NE(FailingInitSystem::Instance(), nullptr);
    EXPECT_FALSE(FailingInitSystem::Instance()->initialized);
}

void RegisterSystemTestTypes(korv::TypeRegistrar& registrar) {
    // Makes Start part of the start-up pass, which ties the manager to the initialisation event
    // used in the test below.
    registrar.Type<SystemManager>("SystemManager", "tamrows::SystemManager")
        .Marker(korv::InitializeTypeAttribute{})
        .StaticInitializer(&SystemManager::Start);
    RegisterSystem<OrderedSystem<7>>(registrar, "OrderedSystem7", "tamrows::OrderedSystem7");
}

TEST_F(SystemManagerTest, TheStartUpPassRegistersEachSystemAndEveryInitialisationEventCreatesIt) {
    korv::ReflectionInitialization::RegisterLibrary("Tamrows.SystemTests", {"Korv.Core"}, RegisterSystemTestTypes);
    korv::ReflectionInitialization::Initialize();
    // The pass only lists the system. The log holds two entries after two events, so Initialize
    // itself ran no Init.
    EXPECT_EQ(SystemManager::AllSystems().size(), 1u);
    korv::SharedInitialization::DispatchInitializationEvent();
    ASSERT_NE(OrderedSystem<7>::Instance(), nullptr);
    EXPECT_TRUE(OrderedSystem<7>::Instance()->initialized);
    korv::SharedInitialization::DispatchInitializationEvent();
    EXPECT_EQ(initLog, (std::vector<std::string>{"7", "7"}));
    // Only the second event finds an instance to dispose, hence one disposal for two creations.
    EXPECT_EQ(disposeCount, 1);
}

}  // namespace
}  // namespace tamrows
