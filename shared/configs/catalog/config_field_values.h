#pragma once

// How the packed configuration carries the localization keys and icons of config fields. They are
// stored as small objects of their own class (LkeyRecord, LkeyStoryRecord, IconRecord) and turned
// into the live values when a field is assigned. Declared here, beside the config classes that hold such fields,
// so that every description of those classes sees them.

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include <boost/describe/class.hpp>

#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"

namespace korv {
template <class M, class Enable>
struct ConfigValueTraits;
}

namespace tamrows {
class LkeyStory;
}

namespace tamrows::configs {

// The stored form of a key without parameters: its three fields in declared order.
struct LkeyRecord {
    bool generate = false;
    std::optional<std::string> key;
    std::string placeholder;
    BOOST_DESCRIBE_CLASS(LkeyRecord, (), (generate, key, placeholder), (), ())
};

// The stored form of a story key: the three members of its key base in declared order.
struct LkeyStoryRecord {
    bool generate = false;
    std::optional<std::string> key;
    std::string placeholder;
    BOOST_DESCRIBE_CLASS(LkeyStoryRecord, (), (generate, key, placeholder), (), ())
};

// The stored form of an icon: the sprite's GUID as text (empty for none).
struct IconRecord {
    std::string assetGuid;
    BOOST_DESCRIBE_CLASS(IconRecord, (), (assetGuid), (), ())
};

// The stored form of an asset reference (AssetReference<T> of any T): the asset's GUID as text
// (empty for none).
struct AssetReferenceRecord {
    std::string assetGuid;
    BOOST_DESCRIBE_CLASS(AssetReferenceRecord, (), (assetGuid), (), ())
};

// The stored form of a scene reference: the scene asset's GUID as text (empty for none).
struct AssetReferenceSceneRecord {
    std::string assetGuid;
    BOOST_DESCRIBE_CLASS(AssetReferenceSceneRecord, (), (assetGuid), (), ())
};

// A named group of assets the client prefetches together; configs name one by reference.
class BundlerLoadingPack : public korv::DataAsset {
public:
    BOOST_DESCRIBE_CLASS(BundlerLoadingPack, (korv::DataAsset), (), (), ())
};

namespace detail {

// Asset references held by value, through their GUID record. A null entry gives no asset; a
// GUID text that does not parse fails with FormatException.
struct AssetReferenceValues {
    static void FromEntry(AssetReference<>& out, const korv::ConfigEntry& entry, const korv::ConfigType& record);
    static korv::ConfigValue Get(const AssetReference<>& value, const korv::ConfigType& record);
    static void Set(AssetReference<>& out, const korv::ConfigValue& value, const korv::ConfigType& record);
};
const korv::ConfigType& AssetRecordType();
const korv::ConfigType& SceneRecordType();

template <class Ref>
struct AssetReferenceTraits {
    static constexpr bool supported = true;
    static constexpr bool raw = false;
    static const korv::ConfigType& Record() {
        if constexpr (requires { Ref::RecordType(); }) {
            // A reference class with a record of its own (a cutscene, a clothing visual).
            return Ref::RecordType();
        } else if constexpr (std::is_same_v<Ref, AssetReferenceScene>) {
            return SceneRecordType();
        } else {
            return AssetRecordType();
        }
    }
    static const korv::ConfigType* Type() { return &Record(); }
    static void FromEntry(Ref& out, const korv::ConfigEntry& entry, const korv::ConfigReferenceList&) {
        AssetReferenceValues::FromEntry(out, entry, Record());
    }
    static korv::ConfigValue Get(const Ref& value) { return AssetReferenceValues::Get(value, Record()); }
    static void Set(Ref& out, const korv::ConfigValue& value) { AssetReferenceValues::Set(out, value, Record()); }
};

// Objects held through std::shared_ptr and stored as a record of their own class: a record gives a
// new object made from it, a null entry gives null and null is written as null, so a dumped file
// packs back to the same bytes. Defined for the record kinds above (Icon, LkeyStory).
template <class T, class Record>
struct SharedRecordTraits {
    static constexpr bool supported = true;
    static constexpr bool raw = false;
    static const korv::ConfigType* Type();
    static void FromEntry(std::shared_ptr<T>& out, const korv::ConfigEntry& entry, const korv::ConfigReferenceList& list);
    static korv::ConfigValue Get(const std::shared_ptr<T>& value);
    static void Set(std::shared_ptr<T>& out, const korv::ConfigValue& value);
};

}  // namespace detail

}  // namespace tamrows::configs

template <class T>
struct korv::ConfigValueTraits<tamrows::AssetReference<T>, void> : tamrows::configs::detail::AssetReferenceTraits<tamrows::AssetReference<T>> {};

template <>
struct korv::ConfigValueTraits<tamrows::AssetReferenceScene, void>
    : tamrows::configs::detail::AssetReferenceTraits<tamrows::AssetReferenceScene> {};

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

// A story key is a new key with the record's flag, key text and placeholder.
template <>
struct korv::ConfigValueTraits<std::shared_ptr<tamrows::LkeyStory>, void>
    : tamrows::configs::detail::SharedRecordTraits<tamrows::LkeyStory, tamrows::configs::LkeyStoryRecord> {};

// A GUID text that does not parse fails with FormatException.
template <>
struct korv::ConfigValueTraits<std::shared_ptr<tamrows::Icon>, void>
    : tamrows::configs::detail::SharedRecordTraits<tamrows::Icon, tamrows::configs::IconRecord> {};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AssetReferenceRecord)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AssetReferenceSceneRecord)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BundlerLoadingPack)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::IconRecord)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LkeyRecord)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LkeyStoryRecord)
