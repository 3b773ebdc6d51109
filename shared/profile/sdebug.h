#pragma once

#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

// The per-profile debug log of the current request: its lines joined by "\n". The server clears
// it before each request; it travels to the client in the patch, which logs the lines again. Lines
// arrive only through Status::DebugLog and its siblings. The profile's thread.
class SDebug : public korv::Module<SDebug> {
public:
    std::optional<std::string> debugLog;

    // Appends the line to the current profile's log and writes it to the log as information.
    static void Log(const std::string& message);
    // Log("[ERROR] " + message); the message goes to the log as an error.
    static void LogError(const std::string& message);
    // Empties the current profile's log.
    static void ClearLog();

    BOOST_DESCRIBE_CLASS(SDebug, (), (debugLog), (), ())

private:
    static void Append(const std::string& line);
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::SDebug> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
