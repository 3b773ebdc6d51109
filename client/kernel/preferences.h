#pragma once

#include <map>
#include <optional>
#include <string>

namespace tamrows::client {

// The platform's key-value preferences (the engine wave installs an adapter).
class IPreferences {
public:
    virtual ~IPreferences() = default;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
};

// Preferences held in memory: the neutral default, and the stand-in of tests.
class MemoryPreferences final : public IPreferences {
public:
    std::optional<std::string> GetString(const std::string& key) const override {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void SetString(const std::string& key, const std::string& value) override { values[key] = value; }

    std::map<std::string, std::string> values;
};

}  // namespace tamrows::client
