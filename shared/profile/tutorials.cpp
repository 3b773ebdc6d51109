/*
 * Counts a meeting by changing the tutorial's record in place through a reference.
 */
#include "shared/profile/tutorials.h"

namespace tamrows {

void Tutorials::EncounterTutorial::Process(Tutorials& tutorials) {
    TutorialInfo& info = tutorials.tutorialStatus[tutorialType];
    info.times += 1;
    info.last = korv::Timestamp::Now();
}

}  // namespace tamrows
