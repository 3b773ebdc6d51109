// Feeds arbitrary locale texts and templates to the localization: locales are made current from
// fuzzed key and text lists, and fuzzed templates are rendered for several argument kinds and
// styles. Any crash, sanitizer report or exception escaping a rendering is a finding.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/runtime/build_version.h"
#include "shared/localization/chinese_locale.h"
#include "shared/localization/duration_format.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring_values.h"
#include "shared/localization/russian_locale.h"

namespace {

using namespace korv::localization;

// Logging is not under test; keep the run quiet.
struct Listener : ILStringListener {
    // Null until the run assigns it, and the listener is subscribed to locale changes before that,
    // so the callback tests it and shows an empty string instead.
    LStringPtr text;
    std::string shown;
    void LstringChange() override { shown = text ? text->ToString(TextSelectionStyle::Bold()) : std::string(); }
};

const TextSelectionStyle& PickStyle(FuzzedDataProvider& data) {
    // Static because the function returns a reference; a local style would dangle once the caller
    // used it.
    static const TextSelectionStyle colour = TextSelectionStyle::Color(0.2f, 0.4f, 0.6f, true);
    switch (data.ConsumeIntegralInRange(0, 2)) {
        case 0: return TextSelectionStyle::None();
        case 1: return TextSelectionStyle::Bold();
        default: return colour;
    }
}

// Builds one of three locale kinds from the input and adds its keys to the caller's list. The list
// keeps growing over the run, so after a switch it can still offer keys that the current locale
// lacks. With the input used up, each pick gives its lower bound: an "English" locale with no
// entries.
std::shared_ptr<Locale> MakeLocale(FuzzedDataProvider& data, std::vector<std::string>& keys) {
    std::shared_ptr<Locale> locale;
    switch (data.ConsumeIntegralInRange(0, 2)) {
        case 0: locale = std::make_shared<Locale>("English"); break;
        case 1: locale = std::make_shared<RussianLocale>("Russian"); break;
        default: {
            // Held under its own type first, since the censor words are set through it before it
            // becomes a plain Locale pointer.
            auto chinese = std::make_shared<ChineseLocale>("ChineseSimplified");
            chinese->censorWords = data.ConsumeRandomLengthString(64);
            locale = chinese;
        }
    }
    const int count = data.ConsumeIntegralInRange(0, 16);
    for (int i = 0; i < count; ++i) {
        std::string key = data.ConsumeRandomLengthString(16);
        // Copied before the move below empties it. Empty and repeated keys are kept on purpose of
        // coverage: nothing here filters them.
        keys.push_back(key);
        locale->locale.push_back({std::move(key), data.ConsumeRandomLengthString(128)});
    }
    return locale;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = [] {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        korv::BuildVersion::Chinese = true;
        return true;
    }();
    (void)quiet;

    FuzzedDataProvider data(bytes, size);
    std::vector<std::string> keys;
    auto listener = std::make_shared<Listener>();
    auto localeToken = Locale::Subscribe(listener);

    Lkey<int> countKey;
    Lkey<std::tuple<int, std::string, LStringPtr>> tupleKey;
    Lkey<std::map<std::string, int>> mapKey;
    // This one string is shared by the run: the listener renders it, the tuple arguments nest it,
    // and a later step changes its value.
    auto bound = countKey[0];
    listener->text = bound;
    auto boundToken = bound->Subscribe(listener);

    // Set only after both subscriptions, so the first locale change already has a listener with a
    // text to render.
    Locale::SetLocale(MakeLocale(data, keys));
    // Each turn takes at least one byte, from the key choice, so the loop ends. If the bytes run
    // out within a turn, the remaining picks fall to their minimum: value becomes the lowest int
    // and step 0 renders an empty template.
    while (data.remaining_bytes() > 0) {
        // The empty test must come first: with no keys, size() - 1 would wrap round to a huge
        // index.
        const std::string key = keys.empty() || data.ConsumeBool() ? data.ConsumeRandomLengthString(16)
                                                                   : keys[data.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)];
        const int value = data.ConsumeIntegral<int>();
        const auto& style = PickStyle(data);
        switch (data.ConsumeIntegralInRange(0, 7)) {
            case 0: {
                // One template meets four argument shapes, so its placeholders are also tried
                // against arguments they do not fit.
                const std::string text = data.ConsumeRandomLengthString(256);
                (void)LParamStringBuilder<>::Build(text, value, style);
                (void)LParamStringBuilder<>::Build(text, std::tuple<int, std::string, LStringPtr>{value, text, bound}, style);
                (void)LParamStringBuilder<>::Build(text, std::map<std::string, int>{{"a", value}}, style);
                (void)LParamStringBuilder<>::Build(text, 0.5f, style);
                break;
            }
            case 1: (void)Lkey<>(key, "").ToString(); break;
            case 2:
                countKey.SetKey(key);
                bound->SetData(value);
                break;
            case 3:
                tupleKey.SetKey(key);
                (void)tupleKey[{value, key, bound}]->ToString(style);
                mapKey.SetKey(key);
                (void)mapKey[{{key, value}}]->ToString(style);
                break;
            case 4: Locale::SetLocale(MakeLocale(data, keys)); break;
            case 5:
                // There may be no current locale, in which case only the static check below runs.
                if (auto current = Locale::current()) {
                    (void)current->CensorString(key);
                }
                (void)ChineseLocale::IsChineseString(key);
                break;
            // The value can be any int, so negative and extreme durations are formatted too.
            case 6:
                (void)DurationFormat::Long().ToString(korv::Duration(value));
                (void)DurationFormat::ShortWithoutZeros().ToString(korv::Duration(value));
                (void)DurationFormat::MmSs().ToString(korv::Duration(value));
                (void)DurationFormat::Long().GetNextChange(korv::Duration(value));
                break;
            default: (void)Locale::GetCountableForm(value, data.ConsumeIntegralInRange(0, 5)); break;
        }
    }
    // Listeners and censor words are static state that outlasts this call; left in place, they
    // would carry over into the next input and make a finding hard to reproduce alone.
    Locale::CleanupLocaleChangeListeners();
    ChineseLocale::ResetCensorWords();
    return 0;
}
