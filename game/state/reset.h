// Resetting the transient state and clearing the save.
#pragma once

#include "platform/services.h"

namespace fd::game {

// Gives every transient field its value for a fresh visit; stored fields, constants and the
// advertising fields keep theirs. `JyabaraNum` and `FrisbeeNunber` carry over.
void NonSave();

// Deletes every key of the store and flushes; the fields in memory keep their values until the
// main scene is loaded again.
void ClearSavedData(Preferences& prefs);

}  // namespace fd::game
