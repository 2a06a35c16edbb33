/*
 * Turns the advertising enums into text equal to their enumerator names, with one overload of Name
 * per enum. Each overload is a plain switch that returns a string literal, so the result needs no
 * freeing and stays valid for the whole run.
 */
#include "platform/ads.h"

namespace fd {

const char* Name(InitializationError error) {
    switch (error) {
        case InitializationError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case InitializationError::INVALID_ARGUMENT:
            return "INVALID_ARGUMENT";
        case InitializationError::AD_BLOCKER_DETECTED:
            return "AD_BLOCKER_DETECTED";
        // Breaks to the shared return below, which also catches a number cast to the enum that
        // matches no enumerator. With no default label, compilers that check switches can point
        // out an enumerator added without a case.
        case InitializationError::UNKNOWN:
            break;
    }
    return "UNKNOWN";
}

const char* Name(LoadError error) {
    switch (error) {
        case LoadError::NO_FILL:
            return "NO_FILL";
        case LoadError::INITIALIZE_FAILED:
            return "INITIALIZE_FAILED";
        case LoadError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case LoadError::TIMEOUT:
            return "TIMEOUT";
        case LoadError::UNKNOWN:
            break;
    }
    return "UNKNOWN";
}

const char* Name(ShowError error) {
    switch (error) {
        case ShowError::NOT_READY:
            return "NOT_READY";
        case ShowError::NOT_INITIALIZED:
            return "NOT_INITIALIZED";
        case ShowError::VIDEO_PLAYER_ERROR:
            return "VIDEO_PLAYER_ERROR";
        case ShowError::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case ShowError::UNKNOWN:
            break;
    }
    return "UNKNOWN";
}

const char* Name(ShowCompletionState state) {
    switch (state) {
        case ShowCompletionState::COMPLETED:
            return "COMPLETED";
        case ShowCompletionState::SKIPPED:
            return "SKIPPED";
        case ShowCompletionState::UNKNOWN:
            break;
    }
    return "UNKNOWN";
}

}  // namespace fd
