/*
 * Builds the texts of local notifications from templates and orders the finished notifications by
 * time. A template derives its localization keys from its name, the option's index and the part,
 * and the same keys lead back to the texts through GetKey and come out of GetRandomText. A
 * Notification then takes those texts with a time, an id, a channel and an icon. The random choice
 * is passed in as a function, which lets the tests fix the picked option.
 */
#include "shared/configs/catalog/core/local_notifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/framework/core/system_errors.h"
#include "shared/localization/lkey.h"

namespace tamrows::configs {
namespace {

namespace loc = korv::localization;

// A template named Tpl with two options.
std::shared_ptr<LocalNotificationData> Tpl() {
    auto data = std::make_shared<LocalNotificationData>();
    data->editorName = "Tpl";
    data->textOptions = {{"Energy is full", "Come and play", "icon_energy"}, {"Gifts wait", "Open them", "icon_gift"}};
    return data;
}

// Keys come option by option, header before message, with indexes from 0.
TEST(LocalNotificationDataTest, KeysNameTemplateOptionAndPart) {
    const auto data = Tpl();
    EXPECT_EQ(data->GetKeys(), (std::vector<std::string>{"push.local.Tpl.0.header", "push.local.Tpl.0.message",
                                                          "push.local.Tpl.1.header", "push.local.Tpl.1.message"}));
    EXPECT_EQ(data->keyType(), typeid(std::string));

    // The misses each break one part of the key: another template's name, index 2 where two
    // options end at 1, and a part that is neither header nor message.
    const struct {
        const char* key;
        std::optional<std::string> placeholder;  // none: no key found
    } cases[] = {
        {"push.local.Tpl.0.header", "Energy is full"},
        {"push.local.Tpl.1.message", "Open them"},
        {"push.local.Other.0.header", std::nullopt},
        {"push.local.Tpl.2.header", std::nullopt},
        {"push.local.Tpl.0.title", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<loc::Lkey<>> key = data->GetKey(c.key);
        // Fatal on a mismatch; an expected miss then skips the checks that would read the missing
        // key.
        ASSERT_EQ(key.has_value(), c.placeholder.has_value()) << c.key;
        if (!key) continue;
        EXPECT_EQ(key->key(), c.key);
        EXPECT_EQ(key->placeholder(), *c.placeholder) << c.key;
    }
}

// An absent, empty or whitespace-only parameter leaves the texts as plain keys; any other one is
// bound into them.
TEST(LocalNotificationDataTest, RandomTextBindsANonBlankParameter) {
    const auto data = Tpl();
    const struct {
        std::optional<std::string> parameter;
        bool bound;
    } cases[] = {{std::nullopt, false}, {"", false}, {" \t\n", false}, {"Anna", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter.value_or("<null>"));
        loc::LStringPtr header, message;
        std::string icon;
        std::int32_t offered = 0;
        // The picker is handed the number of options and returns the index to use. Returning 1
        // must select header, message and icon of the same second option.
        data->GetRandomText(c.parameter, header, message, icon, [&](std::int32_t count) {
            offered = count;
            return 1;
        });
        EXPECT_EQ(offered, 2);
        EXPECT_EQ(icon, "icon_gift");
        ASSERT_TRUE(header && message);
        EXPECT_EQ(header->keySource()->key(), "push.local.Tpl.1.header");
        EXPECT_EQ(header->keySource()->debugValue(), "Gifts wait");
        EXPECT_EQ(message->keySource()->key(), "push.local.Tpl.1.message");
        EXPECT_EQ(message->keySource()->debugValue(), "Open them");
        // The concrete type tells whether a parameter was bound, since the key source is the same
        // in both cases.
        const auto* bound = dynamic_cast<const loc::LParamString<std::string>*>(message.get());
        EXPECT_EQ(bound != nullptr, c.bound);
        if (bound) {
            EXPECT_EQ(bound->data(), "Anna");
        }
        // The header is checked from the other side: it is a bare key exactly when nothing was
        // bound, so the parameter goes into both texts.
        EXPECT_EQ(dynamic_cast<const loc::Lkey<>*>(header.get()) != nullptr, !c.bound);
    }
}

TEST(LocalNotificationDataTest, RandomTextRefusesTemplatesWithoutOptionsAndPicksOutside) {
    loc::LStringPtr header, message;
    std::string icon;
    auto empty = Tpl();
    empty->textOptions.clear();
    bool picked = false;
    try {
        // An empty template must be refused before the picker runs, as no index would be valid for
        // a count of 0.
        empty->GetRandomText(std::nullopt, header, message, icon, [&](std::int32_t) {
            picked = true;
            return 0;
        });
        ADD_FAILURE() << "a template without options produced a text";
    } catch (const korv::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Notification template 'Tpl' has no text options");
    }
    EXPECT_FALSE(picked);
    // The refused call must leave the output unset.
    EXPECT_EQ(header, nullptr);

    // The nearest indexes outside the valid 0 and 1.
    for (const std::int32_t index : {-1, 2}) {
        EXPECT_THROW(Tpl()->GetRandomText(std::nullopt, header, message, icon, [=](std::int32_t) { return index; }),
                     korv::ArgumentOutOfRangeException)
            << index;
    }
}

TEST(NotificationTest, ChannelAndIconComeFromTheTriggerOrTheirDefaults) {
    const struct {
        NotificationTrigger trigger;
        std::optional<std::string> channel, icon;  // what the client passes on top of the override
        const char* expectedChannel;
        const char* expectedIcon;
    } cases[] = {
        {NotificationTrigger::EnergyRestored, std::nullopt, std::nullopt, "energy", "energy"},
        {NotificationTrigger::DailyBonus, std::nullopt, std::nullopt, "other", "def"},
        {NotificationTrigger::TimerGiftReady, "gifts", "gift", "gifts", "gift"},
    };
    for (const auto& c : cases) {
        auto data = Tpl();
        data->notificationTrigger = c.trigger;
        // The choice between the case's value and the template's override is made here in the
        // test. The constructor gets one optional each and fills in "other" and "def" when it is
        // empty, as for DailyBonus.
        const Notification notification(data, nullptr, nullptr, korv::Timestamp(100), "n1", "path", "link",
                                        c.channel ? c.channel : data->AndroidChannelIdOverride(),
                                        c.icon ? c.icon : data->AndroidIconNameOverride());
        EXPECT_EQ(notification.androidChannelId, c.expectedChannel);
        EXPECT_EQ(notification.androidIconName, c.expectedIcon);
        // No user data is passed in; it takes over the id.
        EXPECT_EQ(notification.userdata, "n1");
        EXPECT_EQ(notification.data, data);
        EXPECT_EQ(notification.debugInfo, "");
    }
}

// The comparer serves both as the predicate of the sort and, through Compare, as a three-way
// comparison.
TEST(NotificationTest, TimeComparerPutsEarlierFirstAndNullsLast) {
    const auto at = [](std::int32_t time, const char* id) {
        return std::make_shared<Notification>(nullptr, nullptr, nullptr, korv::Timestamp(time), id, "", "", std::nullopt,
                                              std::nullopt);
    };
    std::vector<std::shared_ptr<Notification>> list{at(30, "c"), nullptr, at(10, "a"), at(20, "b1"), nullptr, at(20, "b2")};
    // Stable, so that b1 stays ahead of b2: both have time 20 and the comparer ranks neither
    // first.
    std::stable_sort(list.begin(), list.end(), Notification::timeComparer);
    std::vector<std::string> order;
    for (const auto& notification : list) order.push_back(notification ? notification->id : "null");
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b1", "b2", "c", "null", "null"}));
    // Two nulls must count as equal, or the sort would get a contradictory order from the two in
    // the list.
    EXPECT_EQ(Notification::timeComparer.Compare(nullptr, nullptr), 0);
    EXPECT_GT(Notification::timeComparer.Compare(nullptr, list[0].get()), 0);
}

}  // namespace
}  // namespace tamrows::configs
