/*
 * Exercises the start-up pass that collects registered types from libraries and builds lookups
 * from them: subtypes by name, modules by observed event, and modules that need initialising. The
 * fixture registers a small set of libraries before each of its tests and runs Initialize; the
 * tests then query the outcome. Library registrations outlast a test, so one that swaps in another
 * Test.Hooks puts the empty one back at its end. The last test checks the library ordering alone
 * on a hand-written list.
 */
#include "shared/runtime/reflection_initialization.h"

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "shared/framework/core/memory_logger.h"

namespace korv {
namespace {

// The set lives for the whole process and is not cleared between tests, so an absent name was
// recorded by no pass so far. Passes repeat for each fixture test, and a set makes recording a
// name twice harmless.
std::set<std::string>& Initialised() {
    static std::set<std::string> names;
    return names;
}

// Static initialiser that records the type's name.
std::function<void()> Records(std::string name) {
    // The name is captured by value because the returned function outlives the argument.
    return [name] { Initialised().insert(name); };
}

struct WithChildren {};
struct ChildOfWithChildren : WithChildren {};
struct GrandChildOfWithChildren : ChildOfWithChildren {};
struct Alone {};
struct ChildOfAlone : Alone {};
struct Throwing {};

struct Request {
    virtual ~Request() = default;
    virtual std::string Kind() const = 0;
};
struct Shop {
    struct Buy : Request {
        std::string Kind() const override { return "shop"; }
    };
};
struct Buy : Request {
    std::string Kind() const override { return "plain"; }
};
struct OtherBuy : Request {
    std::string Kind() const override { return "other"; }
};

struct HarvestEvent {};
// Declares what it observes but leaves name and the Event handlers to the derived module, so the
// tests can check that an intermediate base is kept out of the observer lists and the module
// registry.
struct ObservingModule : ModuleBase, IServerEventObserver<HarvestEvent>, IAllEventsObserver {
    using ObservedEvents = std::tuple<HarvestEvent>;
};
struct ConcreteObservingModule : ObservingModule {
    std::string_view name() const override { return "ConcreteObservingModule"; }
    void Event(const HarvestEvent&, bool&) override {}
    void Event(const ServerEvent&, bool&) override {}
};

void RegisterCoreTypes(TypeRegistrar& registrar) {
    registrar.Type<Request>("Request", "test::Request").MapSubTypes<Request>();
    // The marker sits on the module base alone; ConcreteObservingModule gets it through two Base
    // links.
    registrar.Type<ModuleBase>("Module", "korv::Module").Marker(InitModuleAttribute{});
}

void RegisterGameTypes(TypeRegistrar& registrar) {
    registrar.Type<WithChildren>("WithChildren", "test::WithChildren")
        .Marker(InitializeTypeWithChildrenAttribute{})
        .StaticInitializer(Records("WithChildren"));
    // Neither this type nor the grandchild has a marker. They are initialised because WithChildren
    // has the with-children one, which the grandchild reaches only through this type.
    registrar.Type<ChildOfWithChildren>("ChildOfWithChildren", "test::ChildOfWithChildren")
        .Base<WithChildren>()
        .StaticInitializer(Records("ChildOfWithChildren"));
    registrar.Type<GrandChildOfWithChildren>("GrandChildOfWithChildren", "test::GrandChildOfWithChildren")
        .Base<ChildOfWithChildren>()
        .StaticInitializer(Records("GrandChildOfWithChildren"));
    // The plain marker covers just the type that carries it, so ChildOfAlone has an initialiser
    // that must not run.
    registrar.Type<Alone>("Alone", "test::Alone").Marker(InitializeTypeAttribute{}).StaticInitializer(Records("Alone"));
    registrar.Type<ChildOfAlone>("ChildOfAlone", "test::ChildOfAlone")
        .Base<Alone>()
        .StaticInitializer(Records("ChildOfAlone"));
    registrar.Type<Throwing>("Throwing", "test::Throwing")
        .Marker(InitializeTypeAttribute{})
        .StaticInitializer([] { throw std::runtime_error("static initialiser failed"); });

    registrar.Type<Shop>("Shop", "test::Shop");
    // Two types in this library have the short name Buy. Nesting this one in Shop turns its key
    // into Shop.Buy and keeps them apart.
    registrar.Type<Shop::Buy>("Buy", "test::Shop::Buy").Base<Request>().NestedIn<Shop>();
    registrar.Type<Buy>("Buy", "test::Buy").Base<Request>();

    registrar.Type<ObservingModule>("ObservingModule", "test::ObservingModule").Base<ModuleBase>();
    registrar.Type<ConcreteObservingModule>("ConcreteObservingModule", "test::ConcreteObservingModule")
        .Base<ObservingModule>();
}

// Registered after the game library (it uses it): its "Buy" replaces the game library's.
void RegisterAddonTypes(TypeRegistrar& registrar) { registrar.Type<OtherBuy>("Buy", "test::addon::Buy").Base<Request>(); }

class ReflectionInitializationTest : public testing::Test {
protected:
    void SetUp() override {
        logger_ = std::make_shared<MemoryLogger>();
        // The logger has to be current before Initialize, because the tests look for messages
        // written during the pass.
        Logger::SetCurrent(logger_);
        // Declared out of dependency order on purpose; one library does not use the core at all.
        ReflectionInitialization::RegisterLibrary("Test.Addon", {"Test.Game"}, RegisterAddonTypes);
        ReflectionInitialization::RegisterLibrary("Test.Game", {"Korv.Core", "Std"}, RegisterGameTypes);
        ReflectionInitialization::RegisterLibrary("Korv.Core", {"Std"}, RegisterCoreTypes);
        // Std is never registered itself and holds nothing back. This library does not lead to
        // Korv.Core, so its second name for Alone must not take effect.
        ReflectionInitialization::RegisterLibrary("Unrelated", {"Std"}, [](TypeRegistrar& registrar) {
            registrar.Type<Alone>("NotSeen", "unrelated::NotSeen");
        });
        // A library with an empty registration function still counts as a project library.
        ReflectionInitialization::RegisterLibrary("Test.Hooks", {"Korv.Core"}, {});
        ReflectionInitialization::Initialize();
    }
    void TearDown() override { Logger::SetCurrent(nullptr); }

    std::shared_ptr<MemoryLogger> logger_;
};

TEST_F(ReflectionInitializationTest, LibrariesComeAfterTheLibrariesTheyUse) {
    EXPECT_EQ(ReflectionInitialization::projectAssemblies(),
              (std::vector<std::string>{"Korv.Core", "Test.Game", "Test.Hooks", "Test.Addon"}));
    EXPECT_TRUE(logger_->Contains("Project assemblies: Korv.Core, Test.Game, Test.Hooks, Test.Addon"));
    EXPECT_TRUE(ReflectionInitialization::initialized());
    EXPECT_EQ(ReflectionInitialization::Find(typeid(Alone))->name, "Alone");
}

TEST_F(ReflectionInitializationTest, ChildrenInitialiseOnlyUnderTheWithChildrenMarker) {
    const auto& ran = Initialised();
    EXPECT_TRUE(ran.count("WithChildren"));
    EXPECT_TRUE(ran.count("ChildOfWithChildren"));
    EXPECT_TRUE(ran.count("GrandChildOfWithChildren"));
    EXPECT_TRUE(ran.count("Alone"));
    EXPECT_FALSE(ran.count("ChildOfAlone"));
}

// The exception is caught inside the pass, so Initialize in the fixture returns normally and other
// types are still initialised.
TEST_F(ReflectionInitializationTest, FailingTypeIsLoggedAndSkipped) {
    EXPECT_TRUE(logger_->Contains("Unable to reflection-initialize type test::Throwing"));
    EXPECT_TRUE(logger_->Contains("static initialiser failed"));
    EXPECT_TRUE(Initialised().count("ChildOfWithChildren"));
}

TEST_F(ReflectionInitializationTest, SubTypesByShortNameLaterWins) {
    const auto& requests = ReflectionInitialization::GetSubTypes(typeid(Request));
    EXPECT_EQ(requests.size(), 2u);  // "Buy" and "Shop.Buy"; the abstract base is left out
    const ReflectedType* nested = ReflectionInitialization::GetSubType(typeid(Request), "Shop.Buy");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(ReflectionInitialization::GetTypeName(*nested), "Shop.Buy");
    const ReflectedType* buy = ReflectionInitialization::GetSubType(typeid(Request), "Buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->fullName, "test::addon::Buy");
    // Creating an instance shows that the later registration replaced what gets built as well as
    // the name: the game library's type would answer "plain".
    const auto created = CreateAs<Request>(*buy, ReflectionInitialization::Find);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Kind(), "other");
    EXPECT_EQ(ReflectionInitialization::GetSubType(typeid(Request), "Missing"), nullptr);
}

TEST_F(ReflectionInitializationTest, SubTypeMapStaysLiveAcrossPasses) {
    // The reference is kept across the second pass on purpose. It must see the new entry, so the
    // map has to be filled in place, not replaced by another object. A base that nothing mapped
    // gives an empty map, not an error.
    auto& empty = ReflectionInitialization::GetSubTypes(typeid(HarvestEvent));
    EXPECT_TRUE(empty.empty());
    ReflectionInitialization::RegisterLibrary("Test.Hooks", {"Korv.Core"}, [](TypeRegistrar& registrar) {
        // HarvestEvent is not abstract, so it is listed among its own subtypes, unlike Request.
        registrar.Type<HarvestEvent>("HarvestEvent", "test::HarvestEvent").MapSubTypes<HarvestEvent>();
    });
    ReflectionInitialization::Initialize();
    EXPECT_EQ(empty.count("HarvestEvent"), 1u);
    ReflectionInitialization::RegisterLibrary("Test.Hooks", {"Korv.Core"}, {});
}

TEST_F(ReflectionInitializationTest, ConcreteModulesObserveEventsAndJoinTheModuleRegistry) {
    const auto* observers = ReflectionInitialization::GetModulesHandlingEvent(typeid(HarvestEvent));
    ASSERT_NE(observers, nullptr);
    ASSERT_EQ(observers->size(), 1u);
    EXPECT_EQ((*observers)[0]->name, "ConcreteObservingModule");
    ASSERT_EQ(ReflectionInitialization::ModulesHandlingAllEvents().size(), 1u);
    // A type that no module observes gives a null pointer here, whereas GetSubTypes gives an empty
    // map.
    EXPECT_EQ(ReflectionInitialization::GetModulesHandlingEvent(typeid(Request)), nullptr);
    // InitModule is inherited from the module base.
    EXPECT_TRUE(ReflectionInitialization::NeedInitModule(typeid(ConcreteObservingModule)));
    EXPECT_FALSE(ReflectionInitialization::NeedInitModule(typeid(Alone)));

    const ModuleTypeInfo* registered = ModuleBase::GetModuleType(std::type_index(typeid(ConcreteObservingModule)));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->name, "ConcreteObservingModule");
    EXPECT_EQ(ModuleBase::GetModuleType(std::type_index(typeid(ObservingModule))), nullptr);
}

TEST_F(ReflectionInitializationTest, HooksRunPerTypeAndTheirFailureEndsThePass) {
    // The registration function and the hook each hold a share, so the vector lives as long as
    // either does.
    auto seen = std::make_shared<std::vector<std::string>>();
    ReflectionInitialization::RegisterLibrary("Test.Hooks", {"Korv.Core"}, [seen](TypeRegistrar& registrar) {
        registrar.AddTypeHook([seen](const ReflectedType& type) { seen->push_back(type.name); });
    });
    ReflectionInitialization::Initialize();
    // Test.Hooks stands between the core and Test.Addon, yet its hook sees the core's Request
    // first and the addon's Buy last, so hooks must run after the libraries have registered their
    // types, not during it.
    EXPECT_EQ(seen->front(), "Request");
    EXPECT_EQ(seen->back(), "Buy");
    EXPECT_EQ(std::count(seen->begin(), seen->end(), "NotSeen"), 0);

    ReflectionInitialization::RegisterLibrary("Test.Hooks", {"Korv.Core"}, [](TypeRegistrar& registrar) {
        registrar.AddTypeHook([](const ReflectedType&) { throw std::runtime_error("key pass failed"); });
    });
    // Unlike a throwing static initialiser, a throwing hook stops the pass and reaches the caller,
    // and the runtime then counts as not initialised.
    EXPECT_THROW(ReflectionInitialization::Initialize(), std::runtime_error);
    EXPECT_FALSE(ReflectionInitialization::initialized());
    ReflectionInitialization::RegisterLibrary("Test.Hooks", {"Korv.Core"}, {});
}

// B and C wait for each other, so neither can be placed by its references; once Seed is out they
// follow in list order. D is listed twice, and the later entry, which does not name Seed, is the
// one that counts, so D is left out.
TEST(LibraryOrderTest, CycleAppendsTheRestInDiscoveryOrder) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> libraries{
        {"B", {"Seed", "C"}}, {"C", {"B"}}, {"Seed", {}}, {"D", {"Seed"}}, {"D", {"Other"}},
    };
    EXPECT_EQ(ReflectionInitialization::GetAssembliesReferencingAssembly(libraries, "Seed"),
              (std::vector<std::string>{"Seed", "B", "C"}));
}

}  // namespace
}  // namespace korv
