#include "client/startup/tests/support/startup_fixture.h"

#include <stdexcept>

#include "client/bundles/bundle_seams.h"
#include "client/bundles/bundler.h"

namespace tamrows::client::testing {

korv::Task<quarnel::bundler::Asset> BytesProvider::LoadAsset(const std::string& guid, bool) {
    return korv::Task<quarnel::bundler::Asset>::FromException(
        std::make_exception_ptr(std::runtime_error("no asset " + guid)));
}

korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>> BytesProvider::LoadScene(const std::string& guid,
                                                                                    quarnel::bundler::SceneLoadMode) {
    return korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>>::FromException(
        std::make_exception_ptr(std::runtime_error("no scene " + guid)));
}

void StartupTest::SetUp() {
    KernelTest::SetUp();
    Engine::SetFolders(folders);
    quarnel::bundler::Bundler::Reset();
}

void StartupTest::TearDown() {
    quarnel::bundler::Bundler::Reset();
    quarnel::bundler::BundleEngine::Reset();
    KernelTest::TearDown();
}

}  // namespace tamrows::client::testing
