#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/localization/locale.h"
#include "shared/localization/russian_locale.h"

namespace korv::localization::testing {

// A Russian locale holding the given texts, made current.
inline std::shared_ptr<RussianLocale> SetRussian(std::vector<LocaleItem> items) {
    auto locale = std::make_shared<RussianLocale>("Russian");
    locale->isoCode = "ru";
    locale->locale = std::move(items);
    Locale::SetLocale(locale);
    return locale;
}

// A listener that counts its notifications and may run an action on each.
struct CountingListener : ILStringListener {
    int calls = 0;
    std::function<void()> onChange;
    void LstringChange() override {
        ++calls;
        if (onChange) {
            onChange();
        }
    }
};

}  // namespace korv::localization::testing
