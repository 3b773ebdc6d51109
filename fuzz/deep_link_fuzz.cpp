// Feeds arbitrary bytes to the deep-link merge as one link: it never crashes, the text is stored
// whole, a text that is no absolute URI merges nothing, and every key and value stored is a piece of
// the link's query, holding neither separator.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "client/account/deep_link_system.h"
#include "fuzz/fuzz_check.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"

using tamrows::client::DeepLinkSystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string link(reinterpret_cast<const char*>(data), size);
    DeepLinkSystem::DeepLinkParameters.clear();
    DeepLinkSystem::deepLinkString.reset();
    DeepLinkSystem::deepLinkUri.reset();
    DeepLinkSystem::OnDeepLinkReceived(link);
    if (link.empty()) {
        Check(!DeepLinkSystem::deepLinkString && DeepLinkSystem::DeepLinkParameters.empty());
        return 0;
    }
    Check(DeepLinkSystem::deepLinkString == link);
    if (!DeepLinkSystem::deepLinkUri) {
        Check(DeepLinkSystem::DeepLinkParameters.empty());
        return 0;
    }
    const std::string_view query = DeepLinkSystem::deepLinkUri->query;
    Check(query.empty() || query.front() == '?');
    Check(std::string_view(link).find(query) != std::string_view::npos);
    for (const auto& [key, value] : DeepLinkSystem::DeepLinkParameters) {
        Check(query.find(key) != std::string_view::npos);
        Check(query.find(value) != std::string_view::npos);
        Check(key.find_first_of("&=#") == std::string::npos);
        Check(value.find_first_of("&=#") == std::string::npos);
    }
    return 0;
}
