/*
 * Reads the build's launch parameters from a built-in JSON resource and turns their build part
 * into a BuildVersion. Get loads the bytes and passes them to FromJson, which fills the record by
 * field name and then checks the token type.
 */
#include "client/startup/launch_parameters.h"

#include <string>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "client/kernel/engine_seams.h"
#include "engine/content/json_record.h"
#include "engine/core/log.h"

namespace tamrows::client {

korv::BuildVersion LaunchParameters::Parameters::ToBuildVersion() const {
    korv::BuildVersion version;
    version.bundlesPlatform = bundlesPlatform;
    version.announceUrl = announceUrl;
    version.stand = stand;
    // The local variable hides the field of the same name, so `this->` is needed to read the
    // stored text.
    version.version = this->version;
    version.bundlesUrl = bundlesUrl;
    version.flags = flags;
    version.build = build;
    return version;
}

namespace {

// A number read into the enumeration that names none of its values (nor 0, the value of none) is
// as wrong as a text: it is logged and the field keeps its default.
template <class E>
void KeepLaunchEnumerator(E& value, E fallback, std::string_view path) {
    // Compares the value with each described enumerator, so E needs a Boost.Describe description.
    // A number that matches none of them, and is not 0, is replaced by the fallback.
    bool known = static_cast<long long>(value) == 0;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto e) { known = known || value == e.value; });
    if (known) return;
    engine::core::Log::Warning("[Content] LaunchParameters: " + std::string(path) + ": " +
                               std::to_string(static_cast<long long>(value)) + " names no value; keeping the default");
    value = fallback;
}

}  // namespace

LaunchParameters LaunchParameters::FromJson(std::string_view bytes) {
    LaunchParameters parameters = engine::content::FromJson<LaunchParameters>(bytes, "LaunchParameters");
    // The fallback comes from a default-constructed record, so the default is written only in the
    // struct.
    KeepLaunchEnumerator(parameters.tokenType, LaunchParameters().tokenType, "tokenType");
    return parameters;
}

std::shared_ptr<LaunchParameters> LaunchParameters::Get() {
    const auto bytes = Engine::Folders().LoadResource("LaunchParameters");
    if (!bytes) return nullptr;
    return std::make_shared<LaunchParameters>(
        FromJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())));
}

}  // namespace tamrows::client
