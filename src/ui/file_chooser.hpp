#pragma once
// The window that picks a record file for an export or an import, one folder at a time: the
// current folder, its sub-folders and record files in a recycling list with an "up" entry
// first, a file-name field for an export, and OK / Cancel. It moves only through the entries
// it listed, never a typed path; the gateway lists folders and reads and writes the file away
// from the frame.

#include "engine/component.hpp"
#include "engine/layout.hpp"
#include "engine/recycling_list.hpp"
#include "faces/closable_window_face.hpp"
#include "faces/google_play_controller_face.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

namespace engine {
class Button;
class Label;
class LayoutRegistry;
class Scene;
class SceneObject;
class Sprite;
class TextInput;
} // namespace engine

class BalanceController;
class SoundControllerFace;

inline constexpr const char* kFileChooserLayout = "layouts/file_chooser.xml";

// One entry of the chooser's list: the way up, a sub-folder or a record file.
class FileChooserEntry : public engine::ListItem {
public:
    enum class KIND { UP, FOLDER, FILE };
    FileChooserEntry(int index, KIND kind, std::string name)
        : m_iIndex(index), m_eKind(kind), m_strName(std::move(name)) {}
    int Index() const override { return m_iIndex; }

    int m_iIndex;
    KIND m_eKind;
    std::string m_strName;
    bool m_bSelected = false;
};

// FileChooser: picks the folder and the file of an export or an import and hands the path to
// the gateway.
class FileChooser : public engine::Component, public ClosableWindowFace {
public:
    enum class MODE { EXPORT, IMPORT };
    // The longest file name a player may type, in bytes (file systems allow 255; the
    // ending and a temporary suffix are added to it).
    static constexpr std::size_t MAX_NAME_BYTES = 120;
    // The local setting that keeps the last folder used.
    static constexpr const char* LAST_FOLDER_KEY = "FileChooserFolder";
    // What Pick takes for the list's first entry.
    static constexpr const char* UP_ENTRY = "..";
    // Text ids.
    static constexpr int TEXT_EXPORT_TITLE = 450;
    static constexpr int TEXT_IMPORT_TITLE = kImportTitleText;
    static constexpr int TEXT_UP = 452;
    static constexpr int TEXT_FILE_NAME = 453;
    static constexpr int TEXT_READING = 454;
    static constexpr int TEXT_FOLDER_PROBLEM = 455;
    static constexpr int TEXT_EMPTY_FOLDER = 456;
    static constexpr int TEXT_PICK_RECORD = 457;
    static constexpr int TEXT_NAME_EMPTY = 458;
    static constexpr int TEXT_NAME_SLASH = 459;
    static constexpr int TEXT_NAME_DOT = 460;
    static constexpr int TEXT_NAME_LONG = 461;
    static constexpr int TEXT_NAME_CHARACTERS = 462;
    static constexpr int TEXT_REPLACE = 463;

    // Wired by the layout.
    engine::SceneObject* m_Panel = nullptr;
    engine::Label* m_lblTitle = nullptr;
    engine::Label* m_lblFolder = nullptr;
    engine::RecyclingList* m_List = nullptr;
    engine::SceneObject* m_NameRow = nullptr;
    engine::TextInput* m_inputName = nullptr;
    engine::Label* m_lblNotice = nullptr;
    engine::Button* m_btnOK = nullptr;

    MODE m_eMode = MODE::EXPORT;
    bool m_bOpen = false;
    // A folder listing, or the file's write or read, is under way.
    bool m_bListing = false;
    bool m_bWorking = false;
    std::string m_strFolder;
    std::string m_strParent;
    // The import's picked file; the export's name that OK once more replaces.
    std::string m_strSelected;
    std::string m_strReplace;
    int m_iNotice = 0;

    void OnCreate() override;
    void OnStart() override;
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }

    void Open(MODE eMode);
    void Close();
    bool IsWindowOpen() const override { return m_bOpen; }
    void CloseWindow() override { Close(); }
    // Takes a listed entry by its name (UP_ENTRY for the way up): a folder is opened, a file
    // picked (an export takes its name). False, changing nothing, for a name not listed or
    // while a folder is being read.
    bool Pick(const std::string& name);
    void OnClickOK();
    void OnClickCancel();
    void TypeName(std::string name);

    // 0 for a file name a player may type, else the text id saying what is wrong with it.
    static int CheckFileName(std::string_view name);
    // "hoardspire-day<N>.ktr".
    static std::string DefaultFileName(int iDay);
    // Where the chooser opens, best first: the last folder used, the documents folder, the
    // home folder; from the given last folder and the environment.
    static std::vector<std::string> StartFolders(const std::string& lastFolder);
    // The folder line: the path, its start cut to "..." when it is longer than maxBytes.
    static std::string ShownFolder(const std::string& folder, std::size_t maxBytes);

    const std::vector<std::string>& ListedFolders() const { return m_Folders; }
    const std::vector<std::string>& ListedFiles() const { return m_Files; }

private:
    void registerConsole();
    void list(std::vector<std::string> folders);
    void showListing(RecordFolderListing listing);
    void showNotice(int id, const std::string& text = {});
    void fillList();
    void work(bool bDone);
    std::string pathOf(const std::string& name) const;

    GooglePlayControllerFace* m_GooglePlayController = nullptr;
    BalanceController* m_BalanceController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    std::vector<std::string> m_Folders;
    std::vector<std::string> m_Files;
    // Counts the listings asked for; only the newest one's answer is shown.
    std::uint64_t m_uListing = 0;
};

// One row of the chooser's list: its picture and name; a click takes the entry.
class FileChooserRow : public engine::ListRow {
public:
    engine::Sprite* m_Icon = nullptr;
    engine::Label* m_Label = nullptr;
    engine::Button* m_Button = nullptr;
    std::string m_strName;

    void OnCreate() override;
    void UpdateData(engine::ListItem& item) override;
};

engine::LayoutInstance AddFileChooser(engine::Scene& scene, const engine::LayoutRegistry& types);
void RegisterFileChooserLayoutTypes(engine::LayoutRegistry& r);

} // namespace hs
