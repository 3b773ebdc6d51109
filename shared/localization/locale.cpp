/*
 * Holds the process-wide current locale, its dictionary and its change listeners. SetLocale turns
 * the new locale's item list into a map from key to one text or a list of variants, raises the
 * version and then notifies the listeners. The static lookups read that map, so edits to a
 * locale's items reach them only after a SetLocale that switches to it. SlowLocalize and
 * FindAllKeysWithPrefix scan the items of one locale instead, current or not.
 */
#include "shared/localization/locale.h"

#include <mutex>
#include <random>

#include "shared/framework/core/run_seed.h"
#include "shared/localization/detail/listener_list.h"

namespace korv::localization {

namespace {

struct CurrentLocale {
    std::shared_ptr<Locale> locale;
    std::string name;
    detail::ListenerList listeners;
};

// Never destroyed, so subscription tokens released during process exit still find it.
CurrentLocale& State() {
    static auto* state = new CurrentLocale();
    return *state;
}

// Variants are chosen with a process-wide generator: they vary only what the player sees, never
// a rule that client and server must agree on.
std::size_t RandomIndex(std::size_t count) {
    // `count` must be at least 1, because 0 - 1 wraps around in std::size_t. The lock is needed
    // since each draw changes the generator, which renderings on several threads share.
    static std::mutex mutex;
    static std::minstd_rand generator(RunSeed::Next());
    std::lock_guard lock(mutex);
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}

}  // namespace

std::atomic<std::int32_t> Locale::langVersion_{0};

// Allocated on first use and never deleted, so texts can still be looked up while other static
// objects are destroyed.
std::unordered_map<std::string, Locale::Texts>& Locale::RawLocalization() {
    static auto* texts = new std::unordered_map<std::string, Texts>();
    return *texts;
}

int Locale::GetCountableFormInner(int count, int /*formsCount*/) const { return count != 1 ? 1 : 0; }

std::optional<std::string> Locale::SlowLocalize(const std::string& key) const {
    for (const auto& item : locale) {
        if (item.key == key) {
            return item.value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> Locale::FindAllKeysWithPrefix(const std::string& prefix) const {
    std::vector<std::string> keys;
    for (const auto& item : locale) {
        if (item.key.starts_with(prefix)) {
            keys.push_back(item.key);
        }
    }
    return keys;
}

void Locale::SetLocale(std::shared_ptr<Locale> locale) {
    auto& state = State();
    // Compares identity, not content: passing the same object after changing its items neither
    // rebuilds the dictionary nor raises the version.
    if (locale == state.locale) {
        return;
    }
    state.locale = std::move(locale);
    state.name = state.locale ? state.locale->name : std::string();
    auto& texts = RawLocalization();
    texts.clear();
    if (state.locale) {
        for (const auto& item : state.locale->locale) {
            // The first text of a key is stored as a plain string, the second turns the entry into
            // a list of both, and later ones are appended: x, then y, then z end as [x, y, z].
            auto [entry, added] = texts.try_emplace(item.key, item.value);
            if (added) {
                continue;
            }
            if (auto* list = std::get_if<std::vector<std::string>>(&entry->second)) {
                list->push_back(item.value);
            } else {
                entry->second = std::vector<std::string>{std::get<std::string>(entry->second), item.value};
            }
        }
    }
    // Raised only once the dictionary is complete and before the listeners run, so a listener that
    // renders again sees the new texts together with the new version. Switching to null also gets
    // here, with an empty dictionary.
    langVersion_.fetch_add(1, std::memory_order_acq_rel);
    state.listeners.Notify();
}

std::shared_ptr<Locale> Locale::current() { return State().locale; }

const std::string& Locale::currentName() { return State().name; }

std::optional<std::string> Locale::GetRawLocalization(const std::optional<std::string>& key,
                                                      const std::string& /*placeholder*/) {
    if (!key || key->empty()) {
        return std::nullopt;
    }
    const auto& texts = RawLocalization();
    const auto found = texts.find(*key);
    if (found == texts.end()) {
        return std::string("???");
    }
    if (const auto* text = std::get_if<std::string>(&found->second)) {
        return *text;
    }
    const auto& list = std::get<std::vector<std::string>>(found->second);
    // SetLocale creates lists with two texts or more; the check upholds RandomIndex's rule that
    // the count is not 0.
    if (list.empty()) {
        return std::string("???");
    }
    return list[RandomIndex(list.size())];
}

std::vector<std::string> Locale::GetAllPossibleLocalizations(const ILkey& key) {
    const auto keyText = key.key();
    if (!keyText) {
        return {};
    }
    const auto& texts = RawLocalization();
    const auto found = texts.find(*keyText);
    if (found == texts.end()) {
        return {};
    }
    if (const auto* text = std::get_if<std::string>(&found->second)) {
        return {*text};
    }
    return std::get<std::vector<std::string>>(found->second);
}

bool Locale::KeyExists(const std::string& key) { return !key.empty() && RawLocalization().contains(key); }

int Locale::GetCountableForm(int count, int formsCount) {
    const auto& locale = State().locale;
    return locale ? locale->GetCountableFormInner(count, formsCount) : 0;
}

Subscription Locale::Subscribe(const std::shared_ptr<ILStringListener>& listener) {
    if (!listener) {
        return {};
    }
    State().listeners.Add(listener, true);
    // The token captures a weak pointer, so keeping the token does not keep the listener alive.
    std::weak_ptr<ILStringListener> weakListener = listener;
    return Subscription([weakListener] { State().listeners.RemoveFirstOwned(weakListener); });
}

void Locale::Unsubscribe(const ILStringListener* listener) { State().listeners.RemoveFirst(listener); }

void Locale::CleanupLocaleChangeListeners() { State().listeners.RemoveExpired(); }

std::size_t Locale::localeChangeListenerCount() { return State().listeners.size(); }

}  // namespace korv::localization
