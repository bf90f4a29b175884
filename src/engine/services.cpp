/*
 * Formats each sound request as text and appends it to one shared list, so order across voices is
 * kept.
 */
#include "engine/services.hpp"

namespace hs::engine {

void RecordingAudioSink::play(std::uint64_t voice, std::string_view clip, bool loop, float) {
    // Volume is not recorded; voice 3 looping bgm_main gives "play 3 bgm_main loop".
    calls.push_back("play " + std::to_string(voice) + " " + std::string(clip) + (loop ? " loop" : ""));
}

void RecordingAudioSink::stop(std::uint64_t voice) {
    calls.push_back("stop " + std::to_string(voice));
}

void RecordingAudioSink::setMuted(std::uint64_t voice, bool muted) {
    calls.push_back("mute " + std::to_string(voice) + (muted ? " 1" : " 0"));
}

} // namespace hs::engine
