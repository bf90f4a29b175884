#pragma once
// The story windows over the game: the cut scene that celebrates a purchase or shows a
// gallery picture, the three tutorial pages and the nine-page opening, with the handlers on
// their buttons.

#include "engine/component.hpp"
#include "faces/cut_scene_controller_face.hpp"
#include "platform/math.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

namespace engine {
class Button;
class Label;
class Sprite;
} // namespace engine

class BalanceController;
class GoogleIGAWorksFace;
class GooglePlayControllerFace;
class PropertyScript;
class SoundControllerFace;
class TabMainUIFace;
class TransportScript;

// A picture of a cut scene: the backdrop, and the subject drawn over it (none for a picture
// that is whole by itself). Written "BACKDROP" or "BACKDROP+SUBJECT" in a layout.
struct CutScenePicture {
    std::string backdrop;
    std::string subject;
    bool operator==(const CutScenePicture&) const = default;
};

// Opens and closes the cut scene, the tutorial pages and the opening, and keeps which page
// is shown.
class CutSceneController : public engine::Component, public CutSceneControllerFace {
public:
    static constexpr int MAX_TUTORIALS = static_cast<int>(TUTORIAL::MAX_TUTORIALS);
    static constexpr int MAX_OPENING_PAGES = 9;

    // ---- scene content (the layout wires and fills these) ----
    engine::SceneObject* m_CutScenePanel = nullptr;
    engine::Sprite* m_Texture = nullptr;
    engine::Sprite* m_Subject = nullptr;
    engine::Label* m_Description = nullptr;
    // What the description is written on; hidden for a picture without one.
    engine::SceneObject* m_DescriptionCard = nullptr;
    std::vector<CutScenePicture> m_CutSceneTransport;
    std::vector<CutScenePicture> m_CutSceneProperty;
    std::vector<CutScenePicture> m_CutSceneTower;
    // The size the subject of a transport's and of a treasure's picture is drawn at.
    platform::Vec2 m_TransportSubjectSize{600.0f, 450.0f};
    platform::Vec2 m_PropertySubjectSize{520.0f, 520.0f};
    std::array<engine::SceneObject*, MAX_TUTORIALS> m_TutorialPanel{};
    std::array<engine::SceneObject*, MAX_OPENING_PAGES> m_OpeningPanel{};
    // The buttons shared by the pages, shown while a page is: next for the tutorial,
    // previous and next for the opening (previous only past the first page).
    engine::SceneObject* m_TutorialButtons = nullptr;
    engine::SceneObject* m_OpeningButtons = nullptr;
    engine::SceneObject* m_btnOpeningPrev = nullptr;
    // "3 / 9" between the opening's buttons.
    engine::Label* m_OpeningPageLabel = nullptr;
    engine::Sprite* m_TitleTexture = nullptr;
    // The title picture per language, by LANGUAGES value.
    std::vector<std::string> m_TitleLocals;

    // ---- state ----
    TUTORIAL m_eCurrentTutorial = TUTORIAL::NONE;
    bool m_bShowAllTutorials = false;
    int m_iCurrentOpeningPage = 0;

    // ---- found once after creation ----
    TabMainUIFace* m_TabMainUI = nullptr;
    const PropertyScript* m_PropertyScript = nullptr;
    const TransportScript* m_TransportScript = nullptr;
    BalanceController* m_BalanceController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    GooglePlayControllerFace* m_GooglePlayController = nullptr;
    GoogleIGAWorksFace* m_GoogleIGAWorks = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;

    // ---- cut scenes; an index outside its kind's pictures shows nothing ----
    void ShowCutSceneTransport(int iIndex, bool bSound) override;
    void ShowCutSceneProperty(int iIndex, bool bSound) override;
    void ShowCutSceneTower(int iIndex, bool bSound) override;
    void CloseCutScene() override;
    bool IsCutSceneShown() const;

    // ---- tutorial ----
    bool CheckTutorial(TUTORIAL eType) const override;
    void ShowTutorial(TUTORIAL eType) override;
    void ShowAllTutorial() override;
    void ShowNextTutorial();
    void CloseTutorial();

    // ---- opening ----
    void ShowOpening() override;
    void ShowOpeningPrev();
    void ShowOpeningNext();
    void CloseOpening();
    bool IsOpeningShown() const;

    // ---- back key ----
    bool CheckWindow() const override;
    void CloseAllWindow() override;

private:
    void showCutScene(const std::vector<CutScenePicture>& pictures, int iIndex,
                      const std::string& description, bool bSound, std::string_view kind,
                      platform::Vec2 subjectSize);
    void showOpeningPage(int iPage, bool bShow);
    void registerConsole();
};

// The cut scene's close button.
class ListCutScene : public engine::Component {
public:
    CutSceneController* m_CutSceneController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void OnClick();
};

// The tutorial page's button: the next page, or the end of the tutorial.
class ListTutorial : public engine::Component {
public:
    CutSceneController* m_CutSceneController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void OnClick();
};

// The opening's previous and next buttons.
class ListOpening : public engine::Component {
public:
    enum class Action { Previous, Next };
    Action m_eAction = Action::Next;
    CutSceneController* m_CutSceneController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;
    void OnClickPrevious();
    void OnClickNext();
};

// Layout text of a picture list: pictures separated by spaces, each "BACKDROP" or
// "BACKDROP+SUBJECT". Throws engine::LayoutValueError for an empty name.
struct CutScenePictureList {
    static std::vector<CutScenePicture> parse(std::string_view text);
    static std::string format(const std::vector<CutScenePicture>& pictures);
};

// Layout text of a list of names separated by spaces.
struct NameList {
    static std::vector<std::string> parse(std::string_view text);
    static std::string format(const std::vector<std::string>& names);
};

} // namespace hs
