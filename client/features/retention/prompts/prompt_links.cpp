/*
 * Sends prompt addresses through one replaceable opener, which by default is the platform's native
 * helper.
 */
#include "client/features/retention/prompts/prompt_links.h"

#include "client/sdk/plugins/mobile_native.h"

namespace tamrows::client {

std::function<bool(const std::string&)>& PromptLinkOpener() {
    static std::function<bool(const std::string&)> opener = [](const std::string& address) {
        // Init runs before each read of the instance, and a null instance answers false.
        MobileNative::Init();
        MobileNative* native = MobileNative::instance();
        return native != nullptr && native->OpenURL(address);
    };
    return opener;
}

bool OpenPromptLink(const std::string& address) {
    const std::function<bool(const std::string&)>& opener = PromptLinkOpener();
    // An empty address never reaches the opener.
    return !address.empty() && opener && opener(address);
}

}  // namespace tamrows::client
