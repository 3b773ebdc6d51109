/*
 * Converts between the small records in packed configs and the live keys, icons and asset
 * references. Reading goes from an entry or a value to a typed record pointer and from there to a
 * new live object; writing builds a fresh record and wraps it as an object value. Shared pointers
 * keep null as null, while keys and references held by value turn null into their empty state.
 * GUID texts may be empty, but any other text has to parse.
 */
#include "shared/configs/catalog/config_field_values.h"

#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/versioning/version_errors.h"
#include "shared/profile/lkey_story.h"

namespace korv {

namespace {

using tamrows::configs::IconRecord;
using tamrows::configs::LkeyRecord;
using tamrows::configs::LkeyStoryRecord;

// The key text is optional and is handed over as it is, so a missing key is not turned into an
// empty text here.
localization::Lkey<> FromRecord(const LkeyRecord& record) {
    localization::Lkey<> key(record.generate);
    key.SetKey(record.key);
    key.SetDebugValue(record.placeholder);
    return key;
}

std::shared_ptr<tamrows::LkeyStory> FromRecord(const LkeyStoryRecord& record) {
    auto story = std::make_shared<tamrows::LkeyStory>(record.placeholder);
    story->SetKey(record.key);
    story->SetGenerate(record.generate);
    return story;
}

std::shared_ptr<tamrows::Icon> FromRecord(const IconRecord& record) {
    // An icon record without a GUID gives an unset icon, not a null pointer; null comes only from
    // a null entry or value.
    if (record.assetGuid.empty()) return std::make_shared<tamrows::Icon>();
    const auto guid = Guid::TryParse(record.assetGuid);
    if (!guid) throw FormatException("Invalid icon GUID '" + record.assetGuid + "'");
    return std::make_shared<tamrows::Icon>(*guid);
}

std::shared_ptr<LkeyStoryRecord> ToRecord(const tamrows::LkeyStory& story) {
    auto record = std::make_shared<LkeyStoryRecord>();
    record->generate = story.generateFlag();
    record->key = story.key();
    record->placeholder = story.placeholder();
    return record;
}

std::shared_ptr<IconRecord> ToRecord(const tamrows::Icon& icon) {
    auto record = std::make_shared<IconRecord>();
    // An unset icon leaves the text empty, which FromRecord reads back as an unset icon.
    if (icon.IsSet()) record->assetGuid = icon.assetGuid.ToString();
    return record;
}

// Gives null for an empty entry, otherwise a pointer into the entry's own object. Nothing is
// copied, so the result must be used while the entry is alive.
template <class Record>
const Record* RecordOf(const ConfigEntry& entry) {
    if (std::holds_alternative<std::monostate>(entry)) return nullptr;
    const ConfigType& type = ConfigType::Of<Record>();
    const ConfigObject* object = detail::ConfigObjectOf(entry, type);
    // The stored object may be of a class derived from Record, so its own type does the cast from
    // the untyped pointer.
    return static_cast<const Record*>(object->type->CastTo(object->instance.get(), type));
}

// The same for a value. The type is tested for null before IsA, and the mismatch call must not
// return, since the cast below relies on these checks.
template <class Record>
const Record* RecordOf(const ConfigValue& value) {
    if (value.kind == ConfigValue::Kind::Null) return nullptr;
    const ConfigType& type = ConfigType::Of<Record>();
    if (value.kind != ConfigValue::Kind::Object || value.type == nullptr || !value.type->IsA(type)) {
        detail::ThrowConfigValueMismatch(&type, "an object");
    }
    return static_cast<const Record*>(value.type->CastTo(value.object.get(), type));
}

}  // namespace

}  // namespace korv

namespace tamrows::configs::detail {

template <class T, class Record>
const korv::ConfigType* SharedRecordTraits<T, Record>::Type() {
    return &korv::ConfigType::Of<Record>();
}

// The Record type picks the FromRecord overload, whose result must convert to a shared pointer of
// T. Each call makes a new object, so two fields read from one record don't share it.
template <class T, class Record>
void SharedRecordTraits<T, Record>::FromEntry(std::shared_ptr<T>& out, const korv::ConfigEntry& entry,
                                              const korv::ConfigReferenceList&) {
    const Record* record = korv::RecordOf<Record>(entry);
    out = record ? korv::FromRecord(*record) : nullptr;
}

template <class T, class Record>
korv::ConfigValue SharedRecordTraits<T, Record>::Get(const std::shared_ptr<T>& value) {
    if (!value) return korv::ConfigValue{};
    return korv::ConfigValue::MakeObject(Type(), korv::ToRecord(*value), false);
}

template <class T, class Record>
void SharedRecordTraits<T, Record>::Set(std::shared_ptr<T>& out, const korv::ConfigValue& value) {
    const Record* record = korv::RecordOf<Record>(value);
    out = record ? korv::FromRecord(*record) : nullptr;
}

// The member templates are defined in this source only, so other sources link against these
// instantiations. A further pair needs its own line here, along with FromRecord and ToRecord
// overloads.
template struct SharedRecordTraits<Icon, IconRecord>;
template struct SharedRecordTraits<LkeyStory, LkeyStoryRecord>;

namespace {

// Empty text means no asset and gives the default GUID; other text that doesn't parse throws with
// the text quoted.
korv::Guid GuidOf(std::string_view text) {
    if (text.empty()) return korv::Guid();
    const auto guid = korv::Guid::TryParse(text);
    if (!guid) throw korv::FormatException("Invalid asset GUID '" + std::string(text) + "'");
    return *guid;
}

// Every record has the one field assetGuid; read it through the record's field accessor.
korv::Guid GuidIn(const korv::ConfigType& record, const void* object) {
    // Relies on the GUID being the record's first field; a record class without fields must not be
    // passed.
    const korv::ConfigField& field = record.fields.front();
    // A field with direct text access is read in place; otherwise get builds a temporary value,
    // whose text is parsed before it goes away.
    if (field.text != nullptr) return GuidOf(*field.text(object));
    return GuidOf(field.get(object).text);
}

}  // namespace

const korv::ConfigType& AssetRecordType() { return korv::ConfigType::Of<AssetReferenceRecord>(); }
const korv::ConfigType& SceneRecordType() { return korv::ConfigType::Of<AssetReferenceSceneRecord>(); }

void AssetReferenceValues::FromEntry(AssetReference<>& out, const korv::ConfigEntry& entry, const korv::ConfigType& record) {
    if (std::holds_alternative<std::monostate>(entry)) {
        out.assetGuid = korv::Guid();
        return;
    }
    const korv::ConfigObject* object = korv::detail::ConfigObjectOf(entry, record);
    out.assetGuid = GuidIn(record, object->type->CastTo(object->instance.get(), record));
}

// The record class is known only at run time, so the object is created and filled through its
// description. An unset reference is written as a record with empty text, not as null: a null
// entry read in and written out again becomes such a record.
korv::ConfigValue AssetReferenceValues::Get(const AssetReference<>& value, const korv::ConfigType& record) {
    std::shared_ptr<void> object = record.create();
    korv::ConfigValue text = korv::ConfigValue::Make(korv::ConfigValue::Kind::String, &korv::ConfigType::Of<std::string>());
    if (value.IsSet()) text.text = value.assetGuid.ToString();
    record.fields.front().set(object.get(), text);
    return korv::ConfigValue::MakeObject(&record, std::move(object), false);
}

void AssetReferenceValues::Set(AssetReference<>& out, const korv::ConfigValue& value, const korv::ConfigType& record) {
    if (value.kind == korv::ConfigValue::Kind::Null) {
        out.assetGuid = korv::Guid();
        return;
    }
    // Checked before the cast, because the untyped object pointer can't be verified afterwards.
    if (value.kind != korv::ConfigValue::Kind::Object || value.type == nullptr || !value.type->IsA(record)) {
        korv::detail::ThrowConfigValueMismatch(&record, "an object");
    }
    out.assetGuid = GuidIn(record, value.type->CastTo(value.object.get(), record));
}

}  // namespace tamrows::configs::detail

namespace korv {

const ConfigType* ConfigValueTraits<localization::Lkey<>, void>::Type() { return &ConfigType::Of<LkeyRecord>(); }

void ConfigValueTraits<localization::Lkey<>, void>::FromEntry(localization::Lkey<>& out, const ConfigEntry& entry,
                                                              const ConfigReferenceList&) {
    const LkeyRecord* record = RecordOf<LkeyRecord>(entry);
    out = record ? FromRecord(*record) : localization::Lkey<>();
}

// Writes an object even for an empty key, since a key held by value has no null state to write.
ConfigValue ConfigValueTraits<localization::Lkey<>, void>::Get(const localization::Lkey<>& value) {
    auto record = std::make_shared<LkeyRecord>();
    record->generate = value.generate();
    record->key = value.key();
    record->placeholder = value.placeholder();
    return ConfigValue::MakeObject(Type(), record, false);
}

void ConfigValueTraits<localization::Lkey<>, void>::Set(localization::Lkey<>& out, const ConfigValue& value) {
    const LkeyRecord* record = RecordOf<LkeyRecord>(value);
    out = record ? FromRecord(*record) : localization::Lkey<>();
}

}  // namespace korv

// The config type descriptions this library makes here; their headers declare them extern.
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::IconRecord)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LkeyRecord)
KORV_CONFIG_TYPE_INSTANCE(tamrows::configs::LkeyStoryRecord)
