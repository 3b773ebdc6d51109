#include "client/network/websocket/timer_service.h"

namespace quarnel::zeph {

korv::Task<void> Delay(ITimerService& timers, std::chrono::milliseconds delay) {
    korv::TaskCompletionSource<void> done;
    timers.Start(delay, [done] { done.SetResult(); });
    return done.GetTask();
}

}  // namespace quarnel::zeph
