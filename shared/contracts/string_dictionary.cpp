/*
 * Keeps text pairs in a slot map and renders them as JSON or log text. At builds on Find, while
 * Entries, WriteJson and ToString walk the pairs through ForEach and so share one order. An absent
 * value stays distinct from an absent key.
 */
#include "shared/contracts/string_dictionary.h"

#include <boost/json/value.hpp>

#include <stdexcept>

#include "shared/contracts/errors.h"

namespace quarnel {

void StringDictionary::Add(std::string key, Value value) {
    // Set would silently replace the value, so the duplicate check has to come first; when it
    // throws, the map is unchanged.
    if (ContainsKey(key)) {
        throw ArgumentException("", "An item with the same key has already been added. Key: " + key);
    }
    Set(std::move(key), std::move(value));
}

void StringDictionary::Set(std::string key, Value value) { entries_.insert_or_assign(std::move(key), std::move(value)); }

const StringDictionary::Value* StringDictionary::Find(std::string_view key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

const StringDictionary::Value& StringDictionary::At(std::string_view key) const {
    // The test is on the pointer, not the value: a present key with an absent value returns an
    // empty optional instead of throwing.
    if (const Value* value = Find(key)) return *value;
    throw std::out_of_range("The given key '" + std::string(key) + "' was not present in the dictionary.");
}

bool StringDictionary::Remove(std::string_view key) { return entries_.erase(key) != 0; }

void StringDictionary::Clear() { entries_.clear(); }

std::vector<StringDictionary::Entry> StringDictionary::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(Count());
    ForEach([&](const std::string& key, const Value& value) { entries.emplace_back(key, value); });
    return entries;
}

void StringDictionary::WriteJson(boost::json::value& out) const {
    boost::json::object object;
    ForEach([&](const std::string& key, const Value& value) {
        if (value) {
            object[key] = *value;
        } else {
            object[key] = nullptr;
        }
    });
    // The finished object replaces whatever out held before; nothing is merged into it.
    out = std::move(object);
}

std::string StringDictionary::ToString() const {
    std::string text = "{";
    bool first = true;
    ForEach([&](const std::string& key, const Value& value) {
        if (!first) text += ", ";
        first = false;
        text += key;
        text += ": ";
        // An absent value prints as nothing after the colon: a = 3 followed by an absent c gives
        // "{a: 3, c: }". Texts are not escaped.
        if (value) text += *value;
    });
    text += "}";
    return text;
}

}  // namespace quarnel
