#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "shared/localization/plain_lkey.h"
#include "shared/localization/subscription.h"

namespace korv::localization {

// One text of a locale; a key stored several times has one variant per occurrence.
struct LocaleItem {
    std::string key;
    std::string value;
};

// One language's texts (a data asset named after the language, "Russian", "English", ...), and
// the process-wide current locale. SetLocale, the listener set and the dictionary belong to the
// main thread; renderings on other threads only read the dictionary and the version.
class Locale {
public:
    Locale() = default;
    explicit Locale(std::string name) : name(std::move(name)) {}
    virtual ~Locale() = default;

    // The asset name (the language's name).
    std::string name;
    // The text naming this language ("Misc.Locale." + language name).
    Lkey<> key = Lkey<>(true);
    // The language code, for example "ru".
    std::string isoCode;
    // Texts of this language use the Asian font size and line spacing.
    bool asian = false;
    // The texts, in file order.
    std::vector<LocaleItem> locale;
    // Words the player-name filter rejects, and words that excuse a rejected word inside them.
    std::vector<std::string> blacklist;
    std::vector<std::string> whitelist;

    // The plural form (0 .. formsCount-1) of `count` for a template with `formsCount`
    // alternatives. The base rule: 1 when count is not 1, else 0.
    virtual int GetCountableFormInner(int count, int formsCount) const;
    // The text to accept for a player's input, or none when it is rejected. The base accepts all.
    virtual std::optional<std::string> CensorString(const std::string& s) const { return s; }

    // The first stored text of `key` in this locale's own items (a linear search), or none.
    std::optional<std::string> SlowLocalize(const std::string& key) const;
    // The keys of this locale's own items that start with `prefix`, in item order (a key stored
    // several times appears several times).
    std::vector<std::string> FindAllKeysWithPrefix(const std::string& prefix) const;

    // Makes `locale` current: rebuilds the dictionary, increments the version and tells every
    // listener to render again (over a snapshot). Setting the current locale again does nothing.
    // Main thread only.
    static void SetLocale(std::shared_ptr<Locale> locale);
    // The current locale, or null before the first SetLocale.
    static std::shared_ptr<Locale> current();
    // The asset name of the current locale (empty before the first SetLocale).
    static const std::string& currentName();
    // Incremented by every SetLocale that changes the locale; 0 at start.
    static std::int32_t langVersion() { return langVersion_.load(std::memory_order_acquire); }

    // The raw text of a key: none for an empty or absent key, "???" for a key the current
    // locale lacks, one randomly chosen variant (anew on every call) for a key with several. The
    // placeholder is not used for the lookup.
    static std::optional<std::string> GetRawLocalization(const std::optional<std::string>& key,
                                                         const std::string& placeholder);
    // Every variant of the key's text (empty when the key is absent).
    static std::vector<std::string> GetAllPossibleLocalizations(const ILkey& key);
    // False for the empty key, else whether the current dictionary holds the key.
    static bool KeyExists(const std::string& key);
    // 0 without a current locale, else the current locale's rule.
    static int GetCountableForm(int count, int formsCount);

    // Adds a listener to the locale-change set (held weakly; once per listener). The token
    // removes it; so does Unsubscribe.
    static Subscription Subscribe(const std::shared_ptr<ILStringListener>& listener);
    static void Unsubscribe(const ILStringListener* listener);
    // Drops every listener that has been destroyed. Runs on each initialisation of the shared
    // logic once the localization is registered.
    static void CleanupLocaleChangeListeners();
    // The number of entries in the listener set (destroyed ones included until cleaned up).
    static std::size_t localeChangeListenerCount();

private:
    using Texts = std::variant<std::string, std::vector<std::string>>;

    static std::unordered_map<std::string, Texts>& RawLocalization();
    static std::atomic<std::int32_t> langVersion_;
};

}  // namespace korv::localization
