/*
 * Holds the one services object, built on first use; a reset assigns defaults over it.
 */
#include "client/features/tutorials/tutorial_services.h"

namespace tamrows::client {

TutorialServices& TutorialServices::Current() {
    static TutorialServices services;
    return services;
}

void TutorialServices::Reset() { Current() = TutorialServices(); }

}  // namespace tamrows::client
