#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/localization/ilkey.h"

namespace korv::localization {

// Sets the prefix of the generated key texts of a class (or of every class of a library).
struct LocalizationPrefixAttribute {
    std::string prefix;
    bool addTypeName = false;
};

// Gives a class a short name for the authoring tools; not read at run time.
struct LocalizationNameAttribute {
    std::string name;
};

// Key templates for the authoring tools ("UI.[rootName].[name]"); not read at run time.
struct KeyGenerationAttribute {
    std::string templateText;
    std::vector<std::string> exclude;
    std::string indexProp;
};

// One static key or key-collection field of a class, as the static key pass sees it.
struct StaticKeyField {
    std::string name;
    // The key of a key field; null when the field holds none (a programming error).
    ILkey* key = nullptr;
    // The collection of a collection field; null when the field holds none.
    ILkeyCollection* collection = nullptr;
    bool isCollection = false;

    static StaticKeyField Key(std::string name, ILkey& key) { return {std::move(name), &key, nullptr, false}; }
    static StaticKeyField Collection(std::string name, ILkeyCollection* collection) {
        return {std::move(name), nullptr, collection, true};
    }
};

// What the static key pass knows of a class with static keys: its names, its prefix attributes
// and its key fields in declaration order. Each such class describes itself once and is listed in
// its library's registration function.
struct StaticKeyClass {
    // The simple name, the dotted namespace ("Gui.Screens", empty for none) and the enclosing
    // class's simple name for a nested class.
    std::string name;
    std::string nameSpace;
    std::optional<std::string> enclosingName;
    bool isGeneric = false;
    std::optional<LocalizationPrefixAttribute> prefixAttribute;
    // The attribute of the class's library, used when the class has none.
    std::optional<LocalizationPrefixAttribute> libraryPrefixAttribute;
    std::vector<StaticKeyField> fields;
};

// Sees every key of the pass with its field and class; returns true when it changed the key.
using StaticKeyCollector = std::function<bool(ILkey& key, const StaticKeyField& field, const StaticKeyClass& type)>;

// The static key pass: names the generated static keys of a class prefix + field name (and the
// keys of collections prefix + field name + "." + index text). Start-up thread.
class StaticLocalization {
public:
    // Names the class's keys. A generic class with key fields throws InvalidOperationException; a
    // key field without a key throws NullReferenceException; a collection field without a
    // collection ends the pass over the class. A collector reporting a change is logged as an
    // error and the pass goes on.
    static void LocalizeStaticKeys(const StaticKeyClass& type, const StaticKeyCollector& collector = {});
    // The key prefix of the class: from its prefix attribute (or its library's), else "UI." for a
    // namespace starting with "Gui", "Tutorial." for one starting with "Tutorial", "Misc." otherwise,
    // then the enclosing class's name and the class's name, each followed by ".".
    static std::string GetLocalizationPrefix(const StaticKeyClass& type);
    // The pass over the class that `describe` gives, as a type's static key fill for the
    // reflection start-up pass (TypeDeclaration::StaticKeys).
    static std::function<void()> PassOver(StaticKeyClass (*describe)()) {
        return [describe] { LocalizeStaticKeys(describe()); };
    }
};

}  // namespace korv::localization
