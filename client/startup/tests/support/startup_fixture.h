/*
 * Gives start-up tests two pieces: a bundle provider that touches no files or network, and a
 * fixture on top of the kernel one. A test hands the provider to the bundle facade and sets its
 * public byte count, which code asking how much is left to load then reads back.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/bundles/bundler_provider.h"
#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client::testing {

// A provider whose only answer is the remaining byte count the test sets.
class BytesProvider final : public quarnel::bundler::BundlerProvider {
public:
    std::string ClassName() const override { return "BytesProvider"; }
    // Completes at once, so the facade has nothing to wait for when a test installs this provider.
    korv::Task<> Initialize() override { return korv::Task<>::Completed(); }
    korv::Task<quarnel::bundler::Asset> LoadAsset(const std::string&, bool) override;
    korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>> LoadScene(const std::string&,
                                                                         quarnel::bundler::SceneLoadMode) override;
    quarnel::bundler::Asset FindManifest(std::string_view, bool (*)(const quarnel::bundler::Asset&),
                                         std::string_view) override {
        return {};
    }
    void Dispose() override {}
    std::int32_t GetLoadingBytesRemaining(const std::vector<std::string>&) override { return remaining; }
    bool ReferenceExists(const std::string&) override { return false; }

    // Returned for whatever list of bundles is asked about; 0 stands for nothing left to download.
    std::int32_t remaining = 0;
};

// The kernel fixture with temporary data folders and a fresh bundle facade.
class StartupTest : public KernelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Made with the fixture object, which GoogleTest builds anew for each test, so two tests don't
    // share it.
    std::shared_ptr<TempFolders> folders = std::make_shared<TempFolders>();
};

}  // namespace tamrows::client::testing
