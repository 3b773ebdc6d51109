/*
 * Keeps one shared set of slots, built on first use; Reset overwrites it in place, so references
 * from Current stay valid.
 */
#include "client/world_objects/home/home_object_services.h"

namespace tamrows::client {

HomeObjectServices& HomeObjectServices::Current() {
    static HomeObjectServices current;
    return current;
}

void HomeObjectServices::Reset() { Current() = HomeObjectServices(); }

}  // namespace tamrows::client
