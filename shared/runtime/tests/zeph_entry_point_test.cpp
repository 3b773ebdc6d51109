/*
 * Takes the server's entry point through its life: creation from settings, Configure, InitContext,
 * use and Dispose. The fixture registers a tiny game and a settings object held in memory, and
 * Create builds an entry point from them. Much of what is checked is static state of the program,
 * such as the build version, the library folder and the current shared logic, so tests put back
 * what would disturb others. Registration happens in SetUp, but initialising the registry is left
 * to the tests that need it.
 */
#include "shared/runtime/zeph_entry_point.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "shared/framework/configloader/config_packer.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/config_types.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/runtime/shared_logic_base.h"

namespace korv::testing {
// Local to this file: the other tests of this folder share its program and define their own
// Journal, Garden and shared-logic stand-ins (support/profile_test_world.h).
namespace {

// Exists to be found by route, so it has no state and its one request does nothing.
class Scenes : public Module<Scenes> {
public:
    struct Clear : Request<> {
        void Process(Scenes&) override {}
    };
};

class SceneConfig : public GameItemBase {
public:
    std::string scene;
    BOOST_DESCRIBE_CLASS(SceneConfig, (GameItemBase), (scene), (), ())
};

// The names given here, "Scenes" and "Clear", are the ones the route lookup is later asked for.
void RegisterEntryPointTestTypes(TypeRegistrar& registrar) {
    RegisterConfigBaseTypes(registrar);
    ConfigTypes(registrar, "Korv.EntryPointTests").Type<SceneConfig>("SceneConfig", "korv::testing::SceneConfig");
    registrar.Type<Scenes>("Scenes", "korv::testing::Scenes");
    registrar.Type<Scenes::Clear>("Clear", "korv::testing::Scenes::Clear").NestedIn<Scenes>().MapSubTypes<RequestBase<void>>();
}

class Settings final : public IContextConfigurations {
public:
    std::map<std::string, std::string> values;
    std::shared_ptr<SharedLogicPackageInfo> package;
    // Answers for the package info only; another type, or a package not yet set, gives null. The
    // pointer comes back without its type, so the caller must cast it to the very type it asked
    // for.
    std::shared_ptr<void> ResolveObject(std::type_index type) const override {
        return type == typeid(SharedLogicPackageInfo) ? package : nullptr;
    }
    // Returning nullopt keeps a setting that is absent apart from one that is present but empty.
    std::optional<std::string> GetSetting(const std::string& name) const override {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

// Both contexts are finished tasks holding null, so a call that gets this far succeeds without
// giving a usable context.
class TestSharedLogic final : public SharedLogicBase {
public:
    Task<std::shared_ptr<IAuthorizationContext>> GetAuthorizationContext() override {
        return Task<std::shared_ptr<IAuthorizationContext>>::FromResult(std::shared_ptr<IAuthorizationContext>());
    }
    Task<std::shared_ptr<IPlayerAdminContext>> GetPlayerAdminContext(std::shared_ptr<IPlayerContext>) override {
        return Task<std::shared_ptr<IPlayerAdminContext>>::FromResult(std::shared_ptr<IPlayerAdminContext>());
    }
};

class ZEPHEntryPointTest : public ::testing::Test {
protected:
    // Fills the services and starts the shared logic before an entry point exists, because Create
    // hands over this same collection.
    void SetUp() override {
        ReflectionInitialization::RegisterLibrary("Korv.EntryPointTests", {"Korv.Core"}, RegisterEntryPointTestTypes);
        services->Add<ILogger>(logger);
        services->Add<quarnel::pmb::IZEPHMessageSerializer>(std::make_shared<quarnel::pmb::ZEPHMessageSerializerStub>());
        SharedLogicBase::Start(std::make_shared<TestSharedLogic>());
    }
    // The folder is static, so without this the path set by one test would reach the next.
    void TearDown() override { ZEPHEntryPoint::libraryDirectory.reset(); }

    // Replaces the settings as a whole, but touches the package only when a version is given. A
    // package from an earlier call therefore stays in place unless the test resets it.
    std::shared_ptr<ZEPHEntryPoint> Create(std::map<std::string, std::string> values, std::optional<std::string> version,
                                           bool localServer = false) {
        settings->values = std::move(values);
        if (version) {
            settings->package = std::make_shared<SharedLogicPackageInfo>();
            settings->package->Version = StringVersion(*version, std::string(), 12, std::string());
        }
        return std::make_shared<ZEPHEntryPoint>(settings, localServer, services);
    }

    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<ServiceCollection> services = std::make_shared<ServiceCollection>();
    std::shared_ptr<MemoryLogger> logger = std::make_shared<MemoryLogger>();
};

TEST_F(ZEPHEntryPointTest, VersionAndProductionDecideCheats) {
    // Cheats are on unless production is set or the version text carries "nocheats": "1.45.0" has
    // them with production "false" and loses them with "True". With no package, the version reads
    // "none" and the build is 0.
    const struct {
        const char* production;
        std::optional<std::string> version;
        bool cheats;
        const char* versionText;
        std::int32_t build;
    } cases[] = {
        {"false", "1.45.0", true, "1.45.0", 12},
        {"false", "1.45.0nocheats", false, "1.45.0nocheats", 12},
        {"True", "1.45.0", false, "1.45.0", 12},
        {"false", std::nullopt, true, "none", 0},
    };
    for (const auto& c : cases) {
        // The last case has no version and would otherwise see the package of the case before it.
        settings->package.reset();
        Create({{"Production", c.production}, {"chinese", "true"}}, c.version);
        EXPECT_EQ(BuildVersion::Cheats, c.cheats) << c.versionText;
        EXPECT_EQ(BuildVersion::Parameters().version, c.versionText);
        EXPECT_EQ(BuildVersion::Parameters().build, c.build);
        EXPECT_EQ(ZEPHEntryPoint::IsProductionServer, std::string(c.production) == "True");
        EXPECT_TRUE(BuildVersion::Chinese);
    }
    // This flag is static too and was turned on by the loop, so it is put back for the tests that
    // follow.
    BuildVersion::Chinese = false;
}

TEST_F(ZEPHEntryPointTest, ContextsNeedInitContextAndRoutesResolve) {
    auto entry = Create({}, "1.0", true);
    // Turns each outcome into a text, so one comparison checks the error kind and the message
    // together, and a call that succeeds shows up as "no failure".
    const auto notReady = [&] {
        try {
            entry->GetAuthorizationContext().GetResult();
        } catch (const SharedLogicException& error) {
            return error.errorType() == ErrorType::NotReady ? std::string(error.what()) : std::string("wrong type");
        }
        return std::string("no failure");
    };
    EXPECT_EQ(notReady(), "Shared logic must be initialized first!");
    EXPECT_THROW(entry->GetPlayerReadonlyContext(std::make_shared<ProfileData>(), settings).GetResult(), SharedLogicException);

    // The registry must be ready before Configure, and Configure comes before InitContext; only
    // after all three do the contexts become available.
    ReflectionInitialization::Initialize();
    entry->Configure(CancellationToken::None()).GetResult();
    entry->InitContext(CancellationToken::None()).GetResult();
    EXPECT_NO_THROW(entry->GetAuthorizationContext().GetResult());
    const ReflectedType* clear = SharedLogicBase::Instance()->FindRequest("Scenes", "Clear");
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->id, std::type_index(typeid(Scenes::Clear)));
    // An unknown method of a known module gives null and does not throw.
    EXPECT_EQ(SharedLogicBase::Instance()->FindRequest("Scenes", "Plant"), nullptr);

    // Once initialised, a player's context is a server profile over the stored profile.
    auto stored = std::make_shared<ProfileData>();
    // Only the id is filled in, so a profile with no stored modules is enough to create the
    // context.
    stored->Id = "player-7";
    auto readonly = entry->GetPlayerReadonlyContext(stored, settings).GetResult();
    ASSERT_NE(readonly, nullptr);
    EXPECT_EQ(readonly->GetId().GetResult(), "player-7");

    // Disposing also clears the current shared logic, and the entry point goes back to refusing
    // contexts with the same error as before.
    entry->Dispose();
    EXPECT_EQ(SharedLogicBase::Instance(), nullptr);
    EXPECT_EQ(notReady(), "Shared logic must be initialized first!");
}

TEST_F(ZEPHEntryPointTest, ConfigureLoadsConfigsFromTheConfiguredFolder) {
    // The process id keeps two runs on one machine from sharing a folder.
    const auto directory = std::filesystem::temp_directory_path() / ("zeph_entry_" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory / "data");
    ReflectionInitialization::Initialize();
    auto scene = std::make_shared<SceneConfig>();
    scene->itemId = static_cast<ItemId>(5);
    scene->scene = "meadow";
    const auto bytes = ConfigPacker::Pack(ConfigType::Of<DataAsset>(),
                                          {ConfigValueTraits<std::shared_ptr<DataAsset>>::Get(std::shared_ptr<DataAsset>(scene))});
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before Configure reads it. Binary mode keeps the bytes free of newline translation.
    std::ofstream(directory / "data" / "configs.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                             static_cast<std::streamsize>(bytes.size()));
    ZEPHEntryPoint::libraryDirectory = directory;
    // The setting is a relative folder, resolved against the library directory, so the file is
    // read from "data/configs.bin" below it.
    auto entry = Create({{"Configs", "data"}}, "1.0");
    // The counter runs on through the whole program, so the test compares with the value before
    // the call and expects one more.
    const int before = SharedInitialization::initId();
    entry->Configure(CancellationToken::None()).GetResult();
    EXPECT_EQ(SharedInitialization::initId(), before + 1);
    const auto loaded = SharedLogicBase::Instance()->configs.First<SceneConfig>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->scene, "meadow");

    // The same setting now points below a folder that does not exist, so configuring again must
    // fail with the file system's own error.
    ZEPHEntryPoint::libraryDirectory = directory / "missing";
    EXPECT_THROW(entry->Configure(CancellationToken::None()).GetResult(), std::filesystem::filesystem_error);
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace korv::testing
