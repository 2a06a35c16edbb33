// The 42 stored fields and their keys, in the order the main scene reads them back, and the
// one way a milestone is written: assign, store under the field's key, flush once at the end.
// The keys are made from the state tables in shared_state.h.
#pragma once

#include <string>
#include <vector>

#include "game/state/shared_state.h"
#include "platform/services.h"

namespace fd::game {

// Every stored field, in the order of their places in the restore's reading.
const std::vector<SaveKey>& SaveKeys();

// The key of a stored field ("<FieldName>Save"). Asking for the key of a field that is not
// stored is a mistake in the game's code: it throws std::logic_error.
std::string KeyOf(const int& field);

// Whether the field is one of the stored fields.
bool IsStored(const int& field);

// A handler's writes of stored fields:
//   Milestone(Prefs()).Set(ItemState::KeySasita, 1).Set(ItemState::KeyToru, 4).Flush();
// Storing a field that has no key throws std::logic_error, as KeyOf does.
class Milestone {
  public:
    explicit Milestone(Preferences& prefs) : prefs_(prefs) {}
    // Assigns the field and stores the field's value (read back from it) under its key.
    Milestone& Set(int& field, int value);
    // Stores the field's current value under its key.
    Milestone& Store(const int& field);
    void Flush() { prefs_.Flush(); }

  private:
    Preferences& prefs_;
};

}  // namespace fd::game
