/*
 * Maps each status to a string literal, so the returned pointer stays valid for the whole run and
 * nobody frees it.
 */
#include "platform/game_services.hpp"

namespace hs::platform {

const char* statusName(GameServiceStatus status) {
    switch (status) {
    case GameServiceStatus::Ok:
        return "Ok";
    case GameServiceStatus::NotSignedIn:
        return "NotSignedIn";
    case GameServiceStatus::NetworkError:
        return "NetworkError";
    case GameServiceStatus::Conflict:
        return "Conflict";
    case GameServiceStatus::NotFound:
        return "NotFound";
    case GameServiceStatus::TooLarge:
        return "TooLarge";
    case GameServiceStatus::WriteFailed:
        return "WriteFailed";
    case GameServiceStatus::ReadFailed:
        return "ReadFailed";
    case GameServiceStatus::InternalError:
        return "InternalError";
    }
    // Reached only by a value that matches no enumerator, such as a cast integer.
    return "Unknown";
}

} // namespace hs::platform
