// What the scripted session leaves in the feature modules, and what it leaves behind in the process.
#include "client/localhost/tests/support/local_host_fixture.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <typeindex>

#include "client/kernel/engine_seams.h"
#include "client/kernel/global_scripts.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/network/contract/profile_files.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/social/friends.h"
#include "shared/modules/social/notifications.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/runtime/module.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/request_base.h"

namespace tamrows::client {
namespace {

using localhost_testing::Count;
using localhost_testing::LocalHostTest;
using localhost_testing::ReadAll;

// The avatar and social steps: the nick and the scarf worn, the dress pattern bought and the dress
// crafted, the straw hat bought and the set collected; the invitation recorded with its reward
// taken; the notification's reward collected once.
TEST_F(LocalHostTest, TheAvatarAndSocialStepsReachTheProfile) {
    RunScript();
    const auto stored = quarnel::zeph::ProfileFiles(options.profilesDirectory).Load(options.playerId);
    ASSERT_NE(stored, nullptr);
    const auto avatar = korv::Serialization::Deserialize<modules::Roleplaying>(*(*stored)["Roleplaying"]);
    EXPECT_EQ(avatar.nick, "Local Player");
    ASSERT_NE(avatar.character, nullptr);
    const auto worn = avatar.character->Worn(configs::ClothingGroupType::FaceAccessory);
    EXPECT_EQ(worn ? worn->assetName : "", "Scarf");
    const auto names = [](const std::vector<std::shared_ptr<configs::ClothingData>>& list) {
        std::vector<std::string> result;
        for (const auto& clothing : list) result.push_back(clothing ? clothing->assetName : "");
        return result;
    };
    EXPECT_EQ(names(avatar.patterns), (std::vector<std::string>{"Dress"}));
    EXPECT_EQ(names(avatar.wardrobe), (std::vector<std::string>{"Dress", "StrawHat"}));
    EXPECT_TRUE(avatar.curCompleted);
    const auto friends = korv::Serialization::Deserialize<modules::Friends>(*(*stored)["Friends"]);
    EXPECT_EQ(friends.invitedBy, "local-inviter");
    EXPECT_EQ(friends.inviterCampaign, "offerDouble");
    EXPECT_TRUE(friends.inviteRewardTaken);
    modules::Notifications notifications;
    korv::Serialization::Deserialize(*(*stored)["Notifications"], notifications);
    EXPECT_EQ(notifications.lastNotificationRewards.Count(), 1);
}

// The modules of the feature library (tamrows_modules, namespace tamrows::modules) that have
// requests, by module name: every registered module class with a request nested in it.
std::set<std::string> FeatureModulesWithRequests() {
    std::set<std::string> names;
    const auto& requests = korv::ReflectionInitialization::GetSubTypes(typeid(korv::RequestBase<void>));
    for (const korv::ModuleTypeInfo& module : korv::ModuleBase::allModules()) {
        const korv::ReflectedType* type = korv::ReflectionInitialization::Find(module.type);
        if (!type || !type->fullName.starts_with("tamrows::modules::")) continue;
        const std::type_index id = module.type;
        if (std::any_of(requests.begin(), requests.end(),
                        [id](const auto& entry) { return entry.second && entry.second->enclosingId == id; }))
            names.insert(module.name);
    }
    return names;
}

// The module of every request the run answered without a failure (a soft failure, the response's
// "fail", does not count).
std::set<std::string> ModulesWithSuccesses(const std::vector<boost::json::object>& blocks) {
    std::set<std::string> modules;
    for (const auto& block : blocks) {
        if (block.contains("skipped")) continue;
        const auto& answer = block.at("answer").as_object();
        if (answer.at("ok") != true) continue;
        const boost::json::value* response = answer.if_contains("response");
        if (response && response->is_object() && response->as_object().if_contains("fail") &&
            response->as_object().at("fail") == true)
            continue;
        // "<service>/<module>/<method>"
        const std::string route(block.at("request").at("route").as_string());
        const auto first = route.find('/'), last = route.rfind('/');
        modules.insert(route.substr(first + 1, last - first - 1));
    }
    return modules;
}

// A feature module with requests that the shipped session never gets through is not played in
// local play at all; whatever the feature library registers, each such module has a request
// answered without a failure, unless it is listed here with the reason it cannot succeed on the
// sample content.
TEST_F(LocalHostTest, EveryFeatureModuleWithRequestsSucceedsInTheScriptedSession) {
    const std::map<std::string, std::string> cannotSucceed{};
    const auto blocks = RunScript();
    const std::set<std::string> succeeded = ModulesWithSuccesses(blocks);
    const std::set<std::string> modules = FeatureModulesWithRequests();
    EXPECT_TRUE(modules.contains("GameEvents") && modules.contains("Scenes")) << "no feature module found";
    for (const std::string& module : modules) {
        if (cannotSucceed.contains(module)) {
            EXPECT_FALSE(succeeded.contains(module)) << module << " succeeds now: take it off the list";
            continue;
        }
        EXPECT_TRUE(succeeded.contains(module)) << module << " has requests; none succeeded in the script";
    }
    for (const auto& entry : cannotSucceed)
        EXPECT_TRUE(modules.contains(entry.first)) << entry.first << " is not a feature module with requests";
}

// A global component that still asks for a stored value as it goes, at the session's end.
struct LateStorageReader {
    ~LateStorageReader() { LocalStorage::Get<std::int32_t>("Test.LateReader") = 7; }
};

// The session ends its storage after its global components: a value they touch on their way out
// is not left loaded in memory for whatever runs next in the process.
TEST_F(LocalHostTest, ASessionEndsItsStorageAfterItsGlobalComponents) {
    options.duringLocalRun = [](const korv::RequestBase<void>&) { (void)GlobalScripts::Get().GetOrAdd<LateStorageReader>(); };
    RunScript();
    Engine::SetFolders(std::make_shared<testing::TempFolders>());
    EXPECT_EQ(LocalStorage::Get<std::int32_t>("Test.LateReader"), 0) << "the ended session's storage was still loaded";
    LocalStorage::Unload();
    Engine::Reset();
}

}  // namespace
}  // namespace tamrows::client
