#pragma once

#include "client/kernel/app_exit_info_provider.h"

namespace tamrows::client {

// The platform's process-exit records read through the native calls (Engine::NativeCalls): the API
// level from "android.os.Build$VERSION".SDK_INT, the records from the activity manager's
// "getHistoricalProcessExitReasons" (no package name, process 0, no limit) reached through the
// player's current activity, and the platform clock from "java.lang.System".currentTimeMillis.
// Android is the platform that has the build-version class. Native failures reach the caller
// (AppExitInfoProvider::GetInfo logs them). Main thread.
class NativeExitRecordSource final : public IExitRecordSource {
public:
    bool IsAndroid() const override;
    std::int32_t ApiLevel() const override;
    std::vector<PlatformExitRecord> HistoricalProcessExitReasons() const override;
    std::int64_t CurrentTimeMillis() const override;
};

}  // namespace tamrows::client
