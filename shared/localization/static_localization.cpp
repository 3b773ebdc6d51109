#include "shared/localization/static_localization.h"

#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"

namespace korv::localization {

std::string StaticLocalization::GetLocalizationPrefix(const StaticKeyClass& type) {
    if (type.isGeneric) {
        throw InvalidOperationException("Type " + type.name +
                                        " contains Lkeys and is a generic type and cannot be localized");
    }
    const auto& attribute = type.prefixAttribute ? type.prefixAttribute : type.libraryPrefixAttribute;
    if (attribute) {
        if (attribute->addTypeName) {
            return attribute->prefix.empty() ? type.name + "." : attribute->prefix + "." + type.name + ".";
        }
        return attribute->prefix.empty() ? std::string() : attribute->prefix + ".";
    }
    std::string prefix = type.nameSpace.starts_with("Gui")        ? "UI."
                         : type.nameSpace.starts_with("Tutorial") ? "Tutorial."
                                                                  : "Misc.";
    if (type.enclosingName) {
        prefix += *type.enclosingName + ".";
    }
    return prefix + type.name + ".";
}

void StaticLocalization::LocalizeStaticKeys(const StaticKeyClass& type, const StaticKeyCollector& collector) {
    std::optional<std::string> prefix;
    const auto prefixOf = [&]() -> const std::string& {
        if (!prefix) {
            prefix = GetLocalizationPrefix(type);
        }
        return *prefix;
    };
    const auto collect = [&](ILkey& key, const StaticKeyField& field) {
        if (collector && collector(key, field, type)) {
            Logger::Current().LogError("Коллектор ключей попытался изменить статический ключ!");
        }
    };
    for (const auto& field : type.fields) {
        if (!field.isCollection) {
            if (field.key == nullptr) {
                throw NullReferenceException("Static key field " + field.name + " of " + type.name + " holds no key");
            }
            const std::string& keyPrefix = prefixOf();
            if (field.key->generate()) {
                field.key->SetKey(keyPrefix + field.name);
            }
            collect(*field.key, field);
            continue;
        }
        if (field.collection == nullptr) {
            return;
        }
        const std::string collectionPrefix = prefixOf() + field.name + ".";
        for (const auto& [indexText, key] : field.collection->KeysToLocalize()) {
            if (key->generate()) {
                key->SetKey(collectionPrefix + indexText);
            }
            collect(*key, field);
        }
    }
}

}  // namespace korv::localization
