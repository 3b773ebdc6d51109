#pragma once

// How the packed configuration carries the localization keys and icons of config fields. Both are
// stored as small objects of their own class (LkeyRecord, IconRecord) and turned into the live
// values when a field is assigned. Declared here, beside the config classes that hold such fields,
// so that every description of those classes sees them.

#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/configloader/config_type.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/icon.h"

namespace korv {
template <class M, class Enable>
struct ConfigValueTraits;
}

namespace tamrows::configs {

// The stored form of a key without parameters: its three fields in declared order.
struct LkeyRecord {
    bool generate = false;
    std::optional<std::string> key;
    std::string placeholder;
    BOOST_DESCRIBE_CLASS(LkeyRecord, (), (generate, key, placeholder), (), ())
};

// The stored form of an icon: the sprite's GUID as text (empty for none).
struct IconRecord {
    std::string assetGuid;
    BOOST_DESCRIBE_CLASS(IconRecord, (), (assetGuid), (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::ConfigValueTraits<korv::localization::Lkey<>, void> {
    static constexpr bool supported = true;
    static constexpr bool raw = false;
    static const ConfigType* Type();
    // A null entry gives an empty key.
    static void FromEntry(korv::localization::Lkey<>& out, const ConfigEntry& entry, const ConfigReferenceList& list);
    static ConfigValue Get(const korv::localization::Lkey<>& value);
    static void Set(korv::localization::Lkey<>& out, const ConfigValue& value);
};

template <>
struct korv::ConfigValueTraits<std::shared_ptr<tamrows::Icon>, void> {
    static constexpr bool supported = true;
    static constexpr bool raw = false;
    static const ConfigType* Type();
    // A null entry gives no icon; a GUID text that does not parse fails with FormatException.
    static void FromEntry(std::shared_ptr<tamrows::Icon>& out, const ConfigEntry& entry, const ConfigReferenceList& list);
    static ConfigValue Get(const std::shared_ptr<tamrows::Icon>& value);
    static void Set(std::shared_ptr<tamrows::Icon>& out, const ConfigValue& value);
};
