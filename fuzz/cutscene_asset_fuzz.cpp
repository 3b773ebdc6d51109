// Reads arbitrary bytes as a cutscene asset file over a configuration holding one character
// (12500) and one home scene (12293). A file the reader cannot use may only be refused with
// std::invalid_argument; a cutscene it reads must list its assets without failing. A crash, a hang,
// a leak (a cycle of objects) or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "client/characters/cutscenes/cutscene_asset.h"
#include "fuzz/fuzz_check.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/startup/shared_logic_registration.h"

namespace {

class FuzzSharedLogic final : public korv::SharedLogicBase {
public:
    korv::Task<std::shared_ptr<korv::IAuthorizationContext>> GetAuthorizationContext() override {
        return korv::Task<std::shared_ptr<korv::IAuthorizationContext>>::FromResult(nullptr);
    }
    korv::Task<std::shared_ptr<korv::IPlayerAdminContext>> GetPlayerAdminContext(std::shared_ptr<korv::IPlayerContext>) override {
        return korv::Task<std::shared_ptr<korv::IPlayerAdminContext>>::FromResult(nullptr);
    }
};

template <class T>
std::shared_ptr<korv::GameItemBase> Item(std::int32_t id) {
    korv::ConfigType::Of<T>();
    auto item = std::make_shared<T>();
    item->itemId = static_cast<korv::ItemId>(id);
    return item;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
    tamrows::RegisterSharedLogic();
    korv::ReflectionInitialization::Initialize();
    korv::SharedLogicBase::Start(std::make_shared<FuzzSharedLogic>());
    korv::SharedLogicBase::Instance()->configs.LoadConfigsFromFixedList(
        {Item<tamrows::configs::CharacterData>(12500), Item<tamrows::configs::HomeSceneData>(12293)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<tamrows::configs::CutsceneInstance> cutscene;
    try {
        cutscene = tamrows::client::DecodeCutsceneInstance(text);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    Check(cutscene != nullptr);
    tamrows::configs::CutsceneAssets assets;
    std::vector<const tamrows::configs::CutsceneInstance*> visited;
    cutscene->CollectAsyncAssets(assets, visited);
    Check(!visited.empty() && visited.front() == cutscene.get());
    return 0;
}
