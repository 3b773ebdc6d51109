#include "shared/configs/catalog/config_field_values.h"

#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/versioning/version_errors.h"

namespace korv {

namespace {

using tamrows::configs::IconRecord;
using tamrows::configs::LkeyRecord;

localization::Lkey<> FromRecord(const LkeyRecord& record) {
    localization::Lkey<> key(record.generate);
    key.SetKey(record.key);
    key.SetDebugValue(record.placeholder);
    return key;
}

std::shared_ptr<tamrows::Icon> FromRecord(const IconRecord& record) {
    if (record.assetGuid.empty()) return std::make_shared<tamrows::Icon>();
    const auto guid = Guid::TryParse(record.assetGuid);
    if (!guid) throw FormatException("Invalid icon GUID '" + record.assetGuid + "'");
    return std::make_shared<tamrows::Icon>(*guid);
}

template <class Record>
const Record* RecordOf(const ConfigEntry& entry) {
    if (std::holds_alternative<std::monostate>(entry)) return nullptr;
    const ConfigType& type = ConfigType::Of<Record>();
    const ConfigObject* object = detail::ConfigObjectOf(entry, type);
    return static_cast<const Record*>(object->type->CastTo(object->instance.get(), type));
}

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

const ConfigType* ConfigValueTraits<localization::Lkey<>, void>::Type() { return &ConfigType::Of<LkeyRecord>(); }

void ConfigValueTraits<localization::Lkey<>, void>::FromEntry(localization::Lkey<>& out, const ConfigEntry& entry,
                                                              const ConfigReferenceList&) {
    const LkeyRecord* record = RecordOf<LkeyRecord>(entry);
    out = record ? FromRecord(*record) : localization::Lkey<>();
}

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

const ConfigType* ConfigValueTraits<std::shared_ptr<tamrows::Icon>, void>::Type() { return &ConfigType::Of<IconRecord>(); }

void ConfigValueTraits<std::shared_ptr<tamrows::Icon>, void>::FromEntry(std::shared_ptr<tamrows::Icon>& out,
                                                                        const ConfigEntry& entry, const ConfigReferenceList&) {
    const IconRecord* record = RecordOf<IconRecord>(entry);
    out = record ? FromRecord(*record) : nullptr;
}

ConfigValue ConfigValueTraits<std::shared_ptr<tamrows::Icon>, void>::Get(const std::shared_ptr<tamrows::Icon>& value) {
    if (!value) return ConfigValue{};
    auto record = std::make_shared<IconRecord>();
    if (value->IsSet()) record->assetGuid = value->assetGuid.ToString();
    return ConfigValue::MakeObject(Type(), record, false);
}

void ConfigValueTraits<std::shared_ptr<tamrows::Icon>, void>::Set(std::shared_ptr<tamrows::Icon>& out, const ConfigValue& value) {
    const IconRecord* record = RecordOf<IconRecord>(value);
    out = record ? FromRecord(*record) : nullptr;
}

}  // namespace korv
