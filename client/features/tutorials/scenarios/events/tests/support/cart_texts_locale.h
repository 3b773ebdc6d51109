#pragma once

#include <memory>
#include <string>

#include "client/engine_bridge/locale_assets.h"
#include "client/features/tutorials/scenarios/events/cart_event_items_tutorial.h"
#include "shared/localization/locale.h"

namespace tamrows::client::testing {

// A Russian locale holding the cart tutorials' texts as their source texts, under the names the
// key pass gave them (the sample locales do not list them).
inline std::shared_ptr<korv::localization::Locale> CartTextsLocale() {
    std::string entries;
    for (const korv::localization::StaticKeyField& field : CartEventItemsTutorial::KeyClass().fields) {
        if (!entries.empty()) entries += ",";
        entries += R"({"key":")" + field.key->key().value_or("") + R"(","value":")" + field.key->debugValue() + R"("})";
    }
    return DecodeLocale(R"({"type":"Locale","name":"Russian","isoCode":"ru","asian":false,"locale":[)" + entries + "]}",
                        "RussianLocale");
}

}  // namespace tamrows::client::testing
