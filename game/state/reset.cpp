#include "game/state/reset.h"

#include "game/state/shared_state.h"

namespace fd::game {

#define FD_RESET_TRANSIENT(Type, FIELDS, CONSTANTS) Type##State::ResetTransient();

// The transient fields are those whose table line says kTransient.
void NonSave() {
    FD_STATE_TYPES(FD_RESET_TRANSIENT)
}

void ClearSavedData(Preferences& prefs) {
    prefs.DeleteAll();
    prefs.Flush();
}

}  // namespace fd::game
