/*
 * Answers device facts and shows dialogs by calling Java classes by name through the native-call
 * layer. A fact reader looks up a class, reads a static or calls a method, and checks the kind of
 * the answer before converting it, throwing when a needed piece is missing. Dialogs take a softer
 * path: they all go through PopUps, which logs a warning when the app's pop-ups class is absent.
 * Button presses do not return through these calls but reach the base class's OnButton as
 * messages. Steps that need the running app start from the engine's current activity.
 */
#include <stdexcept>

#include "client/kernel/engine_seams.h"
#include "client/sdk/plugins/mobile_native.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {
namespace {

constexpr std::string_view kAndroidBuild = "android.os.Build";
// The dollar sign is Java's binary name for a nested class: VERSION inside Build.
constexpr std::string_view kAndroidVersion = "android.os.Build$VERSION";
constexpr std::string_view kSystemProperties = "android.os.SystemProperties";
constexpr std::string_view kSecureSettings = "android.provider.Settings$Secure";
constexpr std::string_view kJavaLocale = "java.util.Locale";
constexpr std::string_view kAdvertisingIdClient = "com.google.android.gms.ads.identifier.AdvertisingIdClient";

// Turns a missing class into an exception naming it, so callers can use the result without a null
// check. PopUps and the activity lookup call FindNativeClass directly because they go on without
// the class.
std::shared_ptr<INativeClass> RequireAndroidClass(std::string_view name) {
    std::shared_ptr<INativeClass> found = FindNativeClass(name);
    if (!found) throw std::runtime_error("[MobileNative] The platform has no class " + std::string(name));
    return found;
}

// The answer as a text; a failure naming the call for any other answer.
std::string RequireAndroidText(const NativeValue& value, std::string_view what) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    throw std::runtime_error("[MobileNative] " + std::string(what) + " answered no text");
}

std::string AndroidStaticText(std::string_view className, std::string_view field) {
    return RequireAndroidText(RequireAndroidClass(className)->GetStatic(field), std::string(className) + "." + std::string(field));
}

// A missing text is passed as no value, not as an empty text, so the native side can tell the two
// apart.
NativeValue AndroidTextArgument(const std::optional<std::string>& text) {
    return text ? NativeValue(*text) : NativeValue(std::monostate());
}

// The engine's current activity, or null when the platform gives none.
std::shared_ptr<INativeObject> AndroidCurrentActivity() {
    // Callers treat a missing activity differently: GetIdentifierForVendor throws, QuitApplication
    // logs a warning and IsAppInstalled answers false.
    const std::shared_ptr<INativeClass> player = FindNativeClass(NativeClassNames::Player);
    return player ? NativeObjectOf(player->GetStatic("currentActivity")) : nullptr;
}

}  // namespace

std::optional<std::string> MobileNativeAndroid::GetCountry() {
    const std::shared_ptr<INativeObject> locale = NativeObjectOf(RequireAndroidClass(kJavaLocale)->CallStatic("getDefault", {}));
    // No locale object means no known country, while a getCountry answer of another kind throws.
    if (!locale) return std::nullopt;
    return RequireAndroidText(locale->Call("getCountry", {}), "Locale.getCountry");
}

float MobileNativeAndroid::GetSdkVersion() {
    const std::optional<std::int64_t> level = NativeInteger(RequireAndroidClass(kAndroidVersion)->GetStatic("SDK_INT"));
    if (!level) throw std::runtime_error("[MobileNative] android.os.Build$VERSION.SDK_INT answered no whole number");
    // API levels are small whole numbers, which a float holds exactly, so the comparison with 31
    // in GetBoardInfo is not blurred by rounding.
    return static_cast<float>(*level);
}

void MobileNativeAndroid::InitInstance() {
    // The base request and the read below both write advertisingId, so whichever finishes later
    // decides the value.
    MobileNative::InitInstance();
    try {
        const std::shared_ptr<INativeObject> info = NativeObjectOf(
            RequireAndroidClass(kAdvertisingIdClient)->CallStatic("getAdvertisingIdInfo", {AndroidCurrentActivity()}));
        if (!info) throw std::runtime_error("[MobileNative] getAdvertisingIdInfo answered no object");
        advertisingId = RequireAndroidText(info->Call("getId", {}), "AdvertisingIdInfo.getId");
    } catch (const std::exception& error) {
        // Caught here so that a device without the advertising classes still gets through Init and
        // the dialogs that call it. The assignment comes last in the try block, so a failure
        // leaves advertisingId as it was.
        korv::Logger::Current().LogException(error);
    }
}

// A missing class is only logged, but a failure thrown by the static call itself passes on to the
// caller, through the show methods as well.
NativeValue MobileNativeAndroid::PopUps(std::string_view method, NativeArguments arguments) {
    const std::shared_ptr<INativeClass> popUps = FindNativeClass(PopUpsClass);
    if (!popUps) {
        korv::Logger::Current().LogWarning("[MobileNative] The platform has no native pop-ups for " + std::string(method));
        return {};
    }
    return popUps->CallStatic(method, arguments);
}

void MobileNativeAndroid::ShowDialogNeutral(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                            const std::optional<std::string>& accept, const std::optional<std::string>& neutral,
                                            const std::optional<std::string>& decline) {
    // The arguments are positional, so their order must match the Java method's parameters: title,
    // message, accept, neutral, decline.
    PopUps("showDialogNeutral", {AndroidTextArgument(title), AndroidTextArgument(message), AndroidTextArgument(accept),
                                 AndroidTextArgument(neutral), AndroidTextArgument(decline)});
}

void MobileNativeAndroid::ShowDialogConfirm(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                            const std::optional<std::string>& yes, const std::optional<std::string>& no) {
    PopUps("showDialogConfirm",
           {AndroidTextArgument(title), AndroidTextArgument(message), AndroidTextArgument(yes), AndroidTextArgument(no)});
}

void MobileNativeAndroid::ShowInfoPopup(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                        const std::optional<std::string>& ok) {
    PopUps("showInfoPopup", {AndroidTextArgument(title), AndroidTextArgument(message), AndroidTextArgument(ok)});
}

void MobileNativeAndroid::DismissCurrentAlert() { PopUps("dismissCurrentAlert", {}); }

// A platform without the pop-ups class also ends at 0, because the empty value from PopUps holds
// no whole number.
std::int64_t MobileNativeAndroid::GetFreeMemory() {
    // A count that is no whole number, or a negative one, reads as nothing known.
    const std::optional<std::int64_t> free = NativeInteger(PopUps("getFreeMemory", {}));
    return free && *free >= 0 ? *free : 0;
}

std::optional<std::string> MobileNativeAndroid::GetIdentifierForVendor() {
    const std::shared_ptr<INativeObject> activity = AndroidCurrentActivity();
    if (!activity) throw std::runtime_error("[MobileNative] The platform has no current activity");
    const std::shared_ptr<INativeObject> resolver = NativeObjectOf(activity->Call("getContentResolver", {}));
    if (!resolver) throw std::runtime_error("[MobileNative] getContentResolver answered no object");
    // The key is wrapped in std::string so that it is passed as a text and not as a bare character
    // pointer.
    const NativeValue id = RequireAndroidClass(kSecureSettings)->CallStatic("getString", {resolver, std::string("android_id")});
    // No value means the setting is not there and gives none; it must be tested before
    // RequireAndroidText, which would throw for it.
    if (std::holds_alternative<std::monostate>(id)) return std::nullopt;
    return RequireAndroidText(id, "Settings.Secure.getString");
}

std::string MobileNativeAndroid::GetOperatingSystemVersion() { return AndroidStaticText(kAndroidVersion, "RELEASE"); }

void MobileNativeAndroid::QuitApplication() {
    const std::shared_ptr<INativeObject> activity = AndroidCurrentActivity();
    if (!activity) {
        korv::Logger::Current().LogWarning("[MobileNative] The platform has no current activity to move to the background");
        return;
    }
    // With true the move works from any activity of the task, not only from its root.
    activity->Call("moveTaskToBack", {true});
}

std::string MobileNativeAndroid::GetDeviceModel() { return AndroidStaticText(kAndroidBuild, "MODEL"); }

std::string MobileNativeAndroid::GetDeviceManufacturer() { return AndroidStaticText(kAndroidBuild, "MANUFACTURER"); }

std::pair<std::optional<std::string>, std::optional<std::string>> MobileNativeAndroid::GetBoardInfo() {
    try {
        // The two SOC fields exist from API level 31 on, so an older device must not read them:
        // level 30 takes the property path below, level 31 this one.
        if (GetSdkVersion() >= 31) return {AndroidStaticText(kAndroidBuild, "SOC_MANUFACTURER"), AndroidStaticText(kAndroidBuild, "SOC_MODEL")};
        return {GetSystemProperty("ro.hardware"), GetSystemProperty("ro.board.platform")};
    } catch (const std::exception&) {
        // One failed read replaces both values, even if the other succeeded; a failure to read the
        // API level ends here too.
        return {"Exception", "Exception"};
    }
}

// The second argument is what the platform answers for a key that is not set, so an unset property
// reads "unknown" instead of failing.
std::string MobileNativeAndroid::GetSystemProperty(const std::string& key) {
    return RequireAndroidText(RequireAndroidClass(kSystemProperties)->CallStatic("get", {key, std::string("unknown")}),
                              "SystemProperties.get");
}

bool AppChecker::IsAppInstalled(const std::string& schemeOrBundle) {
    try {
        const std::shared_ptr<INativeObject> activity = AndroidCurrentActivity();
        if (!activity) return false;
        const std::shared_ptr<INativeObject> packages = NativeObjectOf(activity->Call("getPackageManager", {}));
        if (!packages) return false;
        // Android reports an absent package by throwing from getPackageInfo, so the usual "not
        // installed" answer comes through the catch below. The zero asks for no extra package
        // details and is typed as a 64-bit integer to be passed as a whole number.
        return NativeObjectOf(packages->Call("getPackageInfo", {schemeOrBundle, std::int64_t{0}})) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace tamrows::client
