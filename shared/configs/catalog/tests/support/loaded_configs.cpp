/*
 * Installs a minimal shared-logic object and fills its configs from a fixed list of items.
 * LoadedConfigs keeps no pointer to that object: Reload goes through SharedLogicBase::Instance(),
 * so it acts on whichever instance is current at the call.
 */
#include "shared/configs/catalog/tests/support/loaded_configs.h"

#include "shared/runtime/shared_logic_base.h"

namespace tamrows::configs::testing {

namespace {

// Both context requests complete at once with null, so this object serves code that needs only
// configs.
class TestSharedLogic final : public korv::SharedLogicBase {
public:
    korv::Task<std::shared_ptr<korv::IAuthorizationContext>> GetAuthorizationContext() override {
        return korv::Task<std::shared_ptr<korv::IAuthorizationContext>>::FromResult(nullptr);
    }
    korv::Task<std::shared_ptr<korv::IPlayerAdminContext>> GetPlayerAdminContext(std::shared_ptr<korv::IPlayerContext>) override {
        return korv::Task<std::shared_ptr<korv::IPlayerAdminContext>>::FromResult(nullptr);
    }
};

}  // namespace

LoadedConfigs::LoadedConfigs(const std::vector<std::shared_ptr<korv::GameItemBase>>& items) {
    // Start must come first, because Reload dereferences the current instance.
    korv::SharedLogicBase::Start(std::make_shared<TestSharedLogic>());
    Reload(items);
}

LoadedConfigs::~LoadedConfigs() { korv::SharedLogicBase::Start(nullptr); }

void LoadedConfigs::Reload(const std::vector<std::shared_ptr<korv::GameItemBase>>& items) {
    korv::SharedLogicBase::Instance()->configs.LoadConfigsFromFixedList(items);
}

}  // namespace tamrows::configs::testing
