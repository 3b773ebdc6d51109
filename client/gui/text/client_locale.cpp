/*
 * Turns a language name into a loaded locale through the replaceable functions of one shared
 * source, and can make the result current. LoadAndSetLocale builds on LoadLocale, which either
 * asks the source for a single asset or hands over to GenerateLonglish, and that feeds a whole
 * folder to Longlish. Work that follows a load runs in a completion callback, which passes
 * failures on through a completion source.
 */
#include "client/gui/text/client_locale.h"

#include <map>
#include <unordered_map>

#include "client/bundles/catalog.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/core/utf16_length.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client {

using korv::localization::Locale;

// Returned by reference, so a function replaced here serves every later load.
ClientLocale::Source& ClientLocale::source() {
    static Source source{
        [](const std::string& name) {
            const auto catalog = quarnel::bundler::Catalog::catalog();
            return catalog != nullptr && catalog->EntryExists(name);
        },
        [](const std::string& name) { return quarnel::bundler::Catalog::LoadAsync<Locale>(name); },
        [](const std::string& folder) {
            const auto catalog = quarnel::bundler::Catalog::catalog();
            // Thrown before there is a task, so it leaves GenerateLonglish directly and not
            // through the task it returns.
            if (catalog == nullptr) throw korv::InvalidOperationException("Bundler: no catalog Resources is loaded");
            return catalog->LoadAllInFolder<Locale>(folder, false);
        },
    };
    return source;
}

korv::Task<ClientLocale::LocalePtr> ClientLocale::LoadLocale(const std::optional<std::string>& lang) {
    std::string name = lang.value_or(std::string());
    if (name == "Longlish") return GenerateLonglish();
    if (name.empty()) name = korv::BuildVersion::Chinese ? std::string("ChineseSimplified") : systemLanguage();
    // Checked after the default is chosen, so a system language without an asset also ends at
    // "English", which is then loaded without a check of its own.
    if (!source().exists("Locale/" + name)) name = "English";
    return source().load("Locale/" + name);
}

ClientLocale::LocalePtr ClientLocale::Longlish(const std::vector<LocalePtr>& locales) {
    std::vector<std::string> order;
    std::unordered_map<std::string, std::string> texts;
    for (const auto& locale : locales) {
        if (locale == nullptr) continue;
        for (const auto& item : locale->locale) {
            if (item.key.empty() || item.value.empty()) continue;
            // For one key with the texts "Go", "Los" and "Va" in that order, "Los" replaces "Go"
            // and stays, since "Va" is shorter. A tie keeps the earlier text.
            auto [it, inserted] = texts.try_emplace(item.key, item.value);
            if (inserted) {
                // The map has no stable order, so first sightings are recorded here and set the
                // order of the result.
                order.push_back(item.key);
            } else if (korv::Utf16Length(item.value) > korv::Utf16Length(it->second)) {
                // Lengths count characters (UTF-16 code units), not the bytes of their UTF-8 form.
                it->second = item.value;
            }
        }
    }
    auto longlish = std::make_shared<Locale>("Longlish");
    longlish->key = korv::localization::Lkey<>(std::optional<std::string>("_longlish"), "Longlish");
    longlish->isoCode = "long";
    longlish->asian = false;
    for (const auto& key : order) longlish->locale.push_back({key, texts[key]});
    return longlish;
}

korv::Task<ClientLocale::LocalePtr> ClientLocale::GenerateLonglish() {
    korv::TaskCompletionSource<LocalePtr> result;
    auto all = source().loadFolder("Locale/");
    all.OnCompleted([all, result] {
        try {
            result.SetResult(Longlish(all.GetResult()));
        } catch (...) {
            result.SetException(std::current_exception());
        }
    });
    return result.GetTask();
}

korv::Task<void> ClientLocale::LoadAndSetLocale(const std::optional<std::string>& lang) {
    korv::TaskCompletionSource<void> result;
    auto load = LoadLocale(lang);
    load.OnCompleted([load, result] {
        try {
            // GetResult throws for a failed load before SetLocale is entered, which is what leaves
            // the current locale in place.
            Locale::SetLocale(load.GetResult());
            result.SetResult();
        } catch (...) {
            result.SetException(std::current_exception());
        }
    });
    return result.GetTask();
}

}  // namespace tamrows::client
