#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "client/kernel/native_calls.h"

namespace tamrows::client::detail {

// One native class a kernel service calls. A call that throws is logged once, with the service's
// prefix, and from then on the class counts as missing, so a broken bridge costs one log line and
// the service answers as on a platform without the class.
class NativeClassHandle {
public:
    // Looks the class up through the installed native calls; `prefix` is the log's "[Name]".
    NativeClassHandle(std::string_view className, std::string prefix);
    // Whether the class is there (and has not failed).
    bool Present() const { return class_ != nullptr; }
    // The static call's answer; none when the class is missing or the call threw.
    NativeValue CallStatic(std::string_view method, const NativeArguments& arguments = {});
    // The static field's value; none when the class is missing or the read threw.
    NativeValue GetStatic(std::string_view field);

private:
    template <class Fn>
    NativeValue Guarded(std::string_view member, Fn&& call);

    std::shared_ptr<INativeClass> class_;
    std::string prefix_;
};

}  // namespace tamrows::client::detail
