#pragma once

#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace korv::localization {

// Marker shared by keys and key collections.
class ILKeyOrCollection {
public:
    virtual ~ILKeyOrCollection() = default;
};

// A localization key: the key text looked up in the current locale and the source-language
// placeholder written next to it in code.
class ILkey : public ILKeyOrCollection {
public:
    // The key text; none (or empty) means the key has none.
    virtual std::optional<std::string> key() const = 0;
    virtual void SetKey(std::optional<std::string> key) = 0;
    // The placeholder text (the source-language text).
    virtual const std::string& debugValue() const = 0;
    virtual void SetDebugValue(std::string value) = 0;
    // True when the static key pass is to fill in the key text.
    virtual bool generate() const = 0;
};

// One key of a collection with the text form of its index value.
struct IndexedKey {
    std::string indexText;
    ILkey* key = nullptr;
};

// A family of keys indexed by some value.
class ILkeyCollection : public ILKeyOrCollection {
public:
    // The type of the index values.
    virtual const std::type_info& keyType() const = 0;
    // The keys the static key pass visits: for an enumeration index type every value of the
    // enumeration (missing keys are created), otherwise the stored index values.
    virtual std::vector<IndexedKey> KeysToLocalize() = 0;
};

// Marker on objects that hold keys deeper inside; nothing reads it at run time.
class ILKeyContainer {
public:
    virtual ~ILKeyContainer() = default;
};

}  // namespace korv::localization
