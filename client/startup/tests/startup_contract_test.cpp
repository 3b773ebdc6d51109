#include "client/startup/tests/support/startup_contract.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/kernel/tests/support/fake_seam_rig.h"

namespace tamrows::client::testing {
namespace {

// The kernel's fakes with the start hooks a host runs before and after its first scene.
class FakeStartupRig : public FakeSeamRig {
public:
    void BeforeFirstScene(std::string name, std::function<void()> fn) { before_.emplace_back(std::move(name), std::move(fn)); }
    void AfterFirstScene(std::string name, std::function<void()> fn) { after_.emplace_back(std::move(name), std::move(fn)); }
    std::string Start() {
        for (const auto* hooks : {&before_, &after_}) {
            for (const auto& [name, fn] : *hooks) {
                try {
                    fn();
                } catch (const std::exception& error) {
                    const std::string failure = "[Start] start hook " + name + ": " + error.what();
                    // Through the engine log, as the host logs it.
                    log->LogException(std::runtime_error(failure));
                    return failure;
                }
            }
        }
        return {};
    }

private:
    std::vector<std::pair<std::string, std::function<void()>>> before_, after_;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fakes, StartupContractTest, FakeStartupRig);

}  // namespace
}  // namespace tamrows::client::testing
