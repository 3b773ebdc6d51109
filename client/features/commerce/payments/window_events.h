#pragma once

#include <string>

namespace tamrows {
class ISourceTag;
}

namespace tamrows::client {

// Reports a commerce window's opening or closing (`action` "WindowsOpened" or "WindowsClosed")
// under `detail` (the window's name), with the package it sells and the source that opened it
// when given. Nothing without a profile; a send that fails is logged and the window goes on.
void SendCommerceWindowEvent(const char* action, const std::string& detail, const std::string& packageId = {},
                             const ISourceTag* source = nullptr);

}  // namespace tamrows::client
