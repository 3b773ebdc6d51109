#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/framework/core/task.h"
#include "shared/localization/locale.h"

namespace tamrows::client {

// The client's locales: data assets named "Locale/<language>" in the "Resources" catalogue. Finds
// and loads the right one (English when the language has none), makes it current, and builds the
// artificial "Longlish" locale that holds every key's longest text. Main thread.
class ClientLocale {
public:
    using LocalePtr = std::shared_ptr<korv::localization::Locale>;

    // Where locales come from; by default the "Resources" catalogue.
    struct Source {
        std::function<bool(const std::string& name)> exists;
        std::function<korv::Task<LocalePtr>(const std::string& name)> load;
        // Every locale of the folder, preloaded ones excluded, in list order.
        std::function<korv::Task<std::vector<LocalePtr>>(const std::string& folder)> loadFolder;
    };
    static Source& source();
    // The device's language as the platform names it ("English" unless set).
    static inline std::function<std::string()> systemLanguage = [] { return std::string("English"); };

    // "Longlish" builds the longest-text locale; an empty language is the partner edition's
    // "ChineseSimplified" or the system language; one without an asset is "English".
    static korv::Task<LocalePtr> LoadLocale(const std::optional<std::string>& lang);
    static korv::Task<LocalePtr> GenerateLonglish();
    // Loads and makes current; a failed load reaches the caller and the current locale stays.
    static korv::Task<void> LoadAndSetLocale(const std::optional<std::string>& lang);
    // The longest-text locale of `locales`, in their order (each key's text replaced only by a
    // strictly longer one; items without key or text skipped).
    static LocalePtr Longlish(const std::vector<LocalePtr>& locales);
};

}  // namespace tamrows::client
