#pragma once

#include <functional>
#include <string>

namespace tamrows::client {

// Opens an address of the retention prompts (a store page, a social page) through the native
// helper (MobileNative::OpenURL); false when it did not open. Store and in-app addresses open only
// where the platform's helper knows them (the desktop helper opens web addresses only).
bool OpenPromptLink(const std::string& address);
// The opener OpenPromptLink calls; tests replace it with a recorder.
std::function<bool(const std::string& address)>& PromptLinkOpener();

}  // namespace tamrows::client
