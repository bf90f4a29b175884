#pragma once
// VideoPanel ("VideoPanel"): the game's own video screen for the desktop networks. A video
// is a looping picture of the game's art under a countdown; at the end of the countdown the
// view is finished, a close before it skips it.

#include "engine/component.hpp"
#include "services/video_networks.hpp"

#include <array>
#include <functional>
#include <string>

namespace hs {

namespace engine {
class Button;
class ConsoleRegistry;
class Label;
class SceneObject;
class Sprite;
} // namespace engine

class VideoPanel : public engine::Component, public VideoScreen {
public:
    static constexpr float kVideoSeconds = 15.0f;
    // How long each picture of the loop stays.
    static constexpr float kFrameSeconds = 1.5f;
    static constexpr int FRAMES = 4;

    engine::SceneObject* m_Window = nullptr;
    engine::Label* m_lblCountdown = nullptr;
    engine::Sprite* m_sprProgress = nullptr;
    engine::Button* m_btnClose = nullptr;
    std::array<engine::SceneObject*, FRAMES> m_Frames{};

    void OnCreate() override;
    void OnUpdate(float dt) override;

    bool Play(std::string_view network, std::function<void(bool bFinished)> done) override;
    bool IsPlaying() const override { return m_bPlaying; }
    // The close button: the video ends unfinished.
    void OnClickClose();
    // Ends the video being shown as if its countdown had run out (the console's shortcut).
    void FinishVideo();
    void SkipVideo() { OnClickClose(); }
    float TimeLeft() const;

    void RegisterConsole(engine::ConsoleRegistry& console);

    float m_fTime = 0.0f;
    std::string m_strNetwork;

private:
    // Only Play starts a video: the panel sleeps between videos and Play wakes it.
    bool m_bPlaying = false;
    void end(bool bFinished);
    void show();

    std::function<void(bool)> m_done;
    int m_iShownSeconds = -1;
    int m_iShownFrame = -1;
};

} // namespace hs
