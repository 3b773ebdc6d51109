/*
 * Holds one process-wide set of slots; Reset assigns over it, so references from Current stay
 * valid.
 */
#include "client/widgets/widget_services.h"

namespace tamrows::client {

WidgetServices& WidgetServices::Current() {
    static WidgetServices services;
    return services;
}

void WidgetServices::Reset() { Current() = WidgetServices(); }

}  // namespace tamrows::client
