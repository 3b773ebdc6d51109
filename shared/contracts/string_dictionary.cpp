#include "shared/contracts/string_dictionary.h"

#include <boost/json/value.hpp>

#include <stdexcept>

#include "shared/contracts/errors.h"

namespace quarnel {

void StringDictionary::Add(std::string key, Value value) {
    if (ContainsKey(key)) {
        throw ArgumentException("", "An item with the same key has already been added. Key: " + key);
    }
    Set(std::move(key), std::move(value));
}

void StringDictionary::Set(std::string key, Value value) {
    if (const auto found = index_.find(key); found != index_.end()) {
        slots_[found->second]->second = std::move(value);
        return;
    }
    std::size_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = slots_.size();
        slots_.emplace_back();
    }
    index_.emplace(key, slot);
    slots_[slot].emplace(std::move(key), std::move(value));
}

const StringDictionary::Value* StringDictionary::Find(std::string_view key) const {
    const auto found = index_.find(std::string(key));
    return found == index_.end() ? nullptr : &slots_[found->second]->second;
}

const StringDictionary::Value& StringDictionary::At(std::string_view key) const {
    if (const Value* value = Find(key)) return *value;
    throw std::out_of_range("The given key '" + std::string(key) + "' was not present in the dictionary.");
}

bool StringDictionary::Remove(std::string_view key) {
    const auto found = index_.find(std::string(key));
    if (found == index_.end()) return false;
    slots_[found->second].reset();
    freeSlots_.push_back(found->second);
    index_.erase(found);
    return true;
}

void StringDictionary::Clear() {
    slots_.clear();
    freeSlots_.clear();
    index_.clear();
}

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
        if (value) text += *value;
    });
    text += "}";
    return text;
}

}  // namespace quarnel
