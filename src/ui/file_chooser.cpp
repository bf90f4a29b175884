#include "ui/file_chooser.hpp"

#include "data/screen_text.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/layout_registry.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "platform/utf.hpp"
#include "ui/story_texts.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

namespace hs {

namespace {

constexpr std::string_view kScreen = "FileChooser";
constexpr const char* kRecordEnding = ".ktr";

constexpr platform::Colour kRowText{1.0f, 0.965f, 0.878f, 1.0f};
constexpr platform::Colour kRowPicked{1.0f, 0.886f, 0.478f, 1.0f};
constexpr platform::Colour kOutline{0.106f, 0.137f, 0.251f, 1.0f};
constexpr float kRowWidth = 860.0f;
constexpr float kRowHeight = 96.0f;
// The folder line holds about this many bytes of a path at its font size.
constexpr std::size_t kFolderLineBytes = 52;

const std::string& text(int id) {
    return ScreenText(id, kScreen);
}

bool endsWithRecordEnding(std::string_view name) {
    const std::string_view ending = kRecordEnding;
    if (name.size() < ending.size())
        return false;
    for (std::size_t i = 0; i < ending.size(); ++i) {
        char c = name[name.size() - ending.size() + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != ending[i])
            return false;
    }
    return true;
}

// A folder of the environment worth trying: set and absolute.
std::string environmentFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/')
        return {};
    return value;
}

void buildRow(engine::SceneObject& root) {
    auto& row = root.addComponent<FileChooserRow>();
    auto& back = root.addComponent<engine::Sprite>();
    back.size = {kRowWidth, kRowHeight - 8.0f};
    back.spriteName = "GUI_row_shop_tall";
    auto& button = root.addComponent<engine::Button>();
    button.size = back.size;
    row.m_Button = &button;

    engine::SceneObject& icon = root.createChild("sprFileIcon");
    icon.setLocalPosition({-kRowWidth * 0.5f + 56.0f, 0, 0});
    row.m_Icon = &icon.addComponent<engine::Sprite>();
    row.m_Icon->size = {72.0f, 72.0f};
    row.m_Icon->depth = 1;

    engine::SceneObject& label = root.createChild("lblFileName");
    label.setLocalPosition({50.0f, 0, 0});
    row.m_Label = &label.addComponent<engine::Label>();
    row.m_Label->size = {kRowWidth - 140.0f, 56.0f};
    row.m_Label->fontSize = 34;
    row.m_Label->alignment = engine::TextAlignment::Left;
    row.m_Label->colour = kRowText;
    row.m_Label->outline = kOutline;
    row.m_Label->depth = 2;
}

} // namespace

// ---- FileChooser ----

int FileChooser::CheckFileName(std::string_view name) {
    if (name.empty())
        return TEXT_NAME_EMPTY;
    if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return TEXT_NAME_SLASH;
    if (name.front() == '.')
        return TEXT_NAME_DOT;
    if (name.size() > MAX_NAME_BYTES)
        return TEXT_NAME_LONG;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t n = platform::utf8SequenceLength(name, i);
        if (n == 0)
            return TEXT_NAME_CHARACTERS;
        i += n;
    }
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return TEXT_NAME_CHARACTERS;
    // A name of spaces alone, or ending in one, is one nobody can tell apart in a list.
    if (name.back() == ' ' || name.find_first_not_of(' ') == std::string_view::npos)
        return TEXT_NAME_CHARACTERS;
    return 0;
}

std::string FileChooser::DefaultFileName(int iDay) {
    return "hoardspire-day" + std::to_string(iDay) + kRecordEnding;
}

std::vector<std::string> FileChooser::StartFolders(const std::string& lastFolder) {
    std::vector<std::string> out;
    auto add = [&](std::string folder) {
        if (!folder.empty() && std::find(out.begin(), out.end(), folder) == out.end())
            out.push_back(std::move(folder));
    };
    if (!lastFolder.empty() && lastFolder.front() == '/')
        add(lastFolder);
    add(environmentFolder("XDG_DOCUMENTS_DIR"));
    const std::string home = environmentFolder("HOME");
    if (!home.empty()) {
        add((std::filesystem::path(home) / "Documents").string());
        add(home);
    }
    add("/");
    return out;
}

std::string FileChooser::ShownFolder(const std::string& folder, std::size_t maxBytes) {
    if (folder.size() <= maxBytes)
        return folder;
    // Cut at a character's start, so the line stays UTF-8.
    std::size_t start = folder.size() - maxBytes;
    while (start < folder.size() && (static_cast<unsigned char>(folder[start]) & 0xC0) == 0x80)
        ++start;
    // Whole folder names read better than a name cut in two.
    if (const std::size_t slash = folder.find('/', start);
        slash != std::string::npos && slash + 1 < folder.size())
        start = slash;
    return "..." + folder.substr(start);
}

void FileChooser::OnCreate() {
    if (!m_Panel || !m_lblTitle || !m_lblFolder || !m_List || !m_NameRow || !m_inputName || !m_lblNotice ||
        !m_btnOK)
        throw engine::SceneError("scene '" + scene().name() + "': " + kFileChooserLayout +
                                 " leaves a field of the file chooser unwired");
    m_inputName->characterLimit = static_cast<int>(MAX_NAME_BYTES);
    m_inputName->onChange.push_back([this](const std::string&) {
        m_strReplace.clear();
        if (m_iNotice == TEXT_REPLACE)
            showNotice(0);
    });
    registerConsole();
}

void FileChooser::OnStart() {
    engine::Scene& s = scene();
    m_GooglePlayController = &s.require<GooglePlayControllerFace>(names::kGooglePlay);
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
}

void FileChooser::registerConsole() {
    auto c = scene().console().scope(object().name());
    c.readOnly("m_bOpen", &m_bOpen);
    c.readOnly("m_bListing", &m_bListing);
    c.readOnly("m_bWorking", &m_bWorking);
    c.readOnly("m_strFolder", &m_strFolder);
    c.readOnly("m_strSelected", &m_strSelected);
    c.getter("Mode", [this] { return std::string(m_eMode == MODE::EXPORT ? "export" : "import"); });
    c.getter("Notice", [this] { return m_lblNotice->text; });
    c.getter("FileName", [this] { return m_inputName->text; });
    c.getter("Entries", [this] {
        std::string out;
        for (const std::string& f : m_Folders)
            out += (out.empty() ? "" : " ") + f + "/";
        for (const std::string& f : m_Files)
            out += (out.empty() ? "" : " ") + f;
        return out;
    });
    c.operation("OpenExport", [this] { Open(MODE::EXPORT); });
    c.operation("OpenImport", [this] { Open(MODE::IMPORT); });
    c.operation("Pick", [this](const std::string& name) { return Pick(name); });
    c.operation("TypeName", [this](std::string name) { TypeName(std::move(name)); });
    c.operation("OnClickOK", [this] { OnClickOK(); });
    c.operation("OnClickCancel", [this] { OnClickCancel(); });
}

void FileChooser::Open(MODE eMode) {
    m_eMode = eMode;
    m_bOpen = true;
    m_bWorking = false;
    m_strSelected.clear();
    m_strReplace.clear();
    m_Panel->setActive(true);
    // In the language of the moment: the player may have changed it since the last time.
    FillLayoutTexts(*m_Panel, kScreen);
    m_lblTitle->text = text(eMode == MODE::EXPORT ? TEXT_EXPORT_TITLE : TEXT_IMPORT_TITLE);
    m_NameRow->setActive(eMode == MODE::EXPORT);
    if (eMode == MODE::EXPORT)
        m_inputName->setText(DefaultFileName(m_BalanceController->data.m_iDay));
    m_btnOK->interactable = true;
    const platform::PrefsStore* prefs = scene().services().prefs;
    list(StartFolders(prefs ? prefs->GetString(LAST_FOLDER_KEY, "") : std::string()));
}

void FileChooser::Close() {
    m_bOpen = false;
    m_inputName->blur();
    m_Panel->setActive(false);
    // An answer still on its way is not shown in a window opened later.
    ++m_uListing;
    m_bListing = false;
}

void FileChooser::TypeName(std::string name) {
    m_inputName->setText(std::move(name));
}

void FileChooser::list(std::vector<std::string> folders) {
    const std::uint64_t listing = ++m_uListing;
    m_bListing = true;
    m_Folders.clear();
    m_Files.clear();
    m_List->clear();
    showNotice(TEXT_READING);
    m_GooglePlayController->ListRecordFolder(std::move(folders), [this, listing](RecordFolderListing answer) {
        if (listing == m_uListing)
            showListing(std::move(answer));
    });
}

void FileChooser::showListing(RecordFolderListing listing) {
    m_bListing = false;
    m_strFolder = listing.folder;
    m_strParent = listing.parent;
    m_Folders = std::move(listing.folders);
    m_Files = std::move(listing.files);
    if (!listing.problem.empty()) {
        // The way up stays, so the player can walk out of a folder that went missing.
        m_strParent = std::filesystem::path(m_strFolder).parent_path().string();
        if (m_strParent == m_strFolder)
            m_strParent.clear();
    }
    m_lblFolder->text = ShownFolder(m_strFolder, kFolderLineBytes);
    fillList();
    if (!listing.problem.empty())
        showNotice(TEXT_FOLDER_PROBLEM);
    else if (m_Folders.empty() && m_Files.empty())
        showNotice(TEXT_EMPTY_FOLDER);
    else
        showNotice(m_eMode == MODE::IMPORT ? TEXT_PICK_RECORD : 0);
}

void FileChooser::fillList() {
    m_List->clear();
    int index = 0;
    if (!m_strParent.empty())
        m_List->append(std::make_shared<FileChooserEntry>(index++, FileChooserEntry::KIND::UP, UP_ENTRY));
    for (const std::string& f : m_Folders)
        m_List->append(std::make_shared<FileChooserEntry>(index++, FileChooserEntry::KIND::FOLDER, f));
    for (const std::string& f : m_Files) {
        auto entry = std::make_shared<FileChooserEntry>(index++, FileChooserEntry::KIND::FILE, f);
        entry->m_bSelected = f == m_strSelected;
        m_List->append(std::move(entry));
    }
    m_List->setPosition(0);
    m_List->updateAllCellData();
}

void FileChooser::showNotice(int id, const std::string& shown) {
    m_iNotice = id;
    m_lblNotice->text = !shown.empty() ? shown : id == 0 ? std::string() : text(id);
}

std::string FileChooser::pathOf(const std::string& name) const {
    return (std::filesystem::path(m_strFolder) / name).string();
}

bool FileChooser::Pick(const std::string& name) {
    if (!m_bOpen || m_bListing || m_bWorking)
        return false;
    if (name == UP_ENTRY) {
        if (m_strParent.empty())
            return false;
        m_SoundController->PlaySound(CLICK);
        list({m_strParent});
        return true;
    }
    if (std::find(m_Folders.begin(), m_Folders.end(), name) != m_Folders.end()) {
        m_SoundController->PlaySound(CLICK);
        list({pathOf(name)});
        return true;
    }
    if (std::find(m_Files.begin(), m_Files.end(), name) == m_Files.end())
        return false;
    m_SoundController->PlaySound(CLICK);
    if (m_eMode == MODE::EXPORT) {
        m_inputName->setText(name);
        return true;
    }
    m_strSelected = name;
    for (int i = 0; i < m_List->count(); ++i)
        if (auto* entry = dynamic_cast<FileChooserEntry*>(m_List->get(i)))
            entry->m_bSelected = entry->m_eKind == FileChooserEntry::KIND::FILE && entry->m_strName == name;
    m_List->updateAllCellData();
    showNotice(TEXT_PICK_RECORD, name);
    return true;
}

void FileChooser::OnClickOK() {
    if (!m_bOpen || m_bListing || m_bWorking)
        return;
    m_SoundController->PlaySound(CLICK);
    if (m_eMode == MODE::IMPORT) {
        if (m_strSelected.empty()) {
            showNotice(TEXT_PICK_RECORD);
            return;
        }
        m_bWorking = true;
        m_btnOK->interactable = false;
        m_GooglePlayController->ImportGameFile(pathOf(m_strSelected), [this](bool bDone) { work(bDone); });
        return;
    }
    std::string name = m_inputName->text;
    if (const int problem = CheckFileName(name)) {
        platform::log::info("FileChooser: the file name \"" + platform::printable(name) + "\" was refused");
        showNotice(problem);
        return;
    }
    if (!endsWithRecordEnding(name))
        name += kRecordEnding;
    // A record already there is replaced only when OK is pressed again for it.
    if (std::find(m_Files.begin(), m_Files.end(), name) != m_Files.end() && m_strReplace != name) {
        m_strReplace = name;
        showNotice(TEXT_REPLACE, ScreenFormat(text(TEXT_REPLACE), {name}, kScreen));
        return;
    }
    m_bWorking = true;
    m_btnOK->interactable = false;
    m_GooglePlayController->ExportGameFile(pathOf(name), [this](bool bDone) { work(bDone); });
}

void FileChooser::work(bool bDone) {
    m_bWorking = false;
    m_btnOK->interactable = true;
    m_strReplace.clear();
    if (!m_bOpen)
        return;
    if (bDone) {
        if (platform::PrefsStore* prefs = scene().services().prefs)
            prefs->SetString(LAST_FOLDER_KEY, m_strFolder);
        Close();
        return;
    }
    // The gateway's notice says what went wrong; the folder is read again, since the failure
    // may have been the folder's.
    list({m_strFolder});
}

void FileChooser::OnClickCancel() {
    if (!m_bOpen)
        return;
    m_SoundController->PlaySound(CLICK);
    Close();
}

// ---- FileChooserRow ----

void FileChooserRow::OnCreate() {
    m_Button->onClick.push_back([this] {
        if (auto* chooser = scene().Find<FileChooser>(names::kFileChooser))
            chooser->Pick(m_strName);
    });
}

void FileChooserRow::UpdateData(engine::ListItem& item) {
    auto* entry = dynamic_cast<FileChooserEntry*>(&item);
    if (!entry)
        return;
    m_strName = entry->m_strName;
    switch (entry->m_eKind) {
    case FileChooserEntry::KIND::UP:
        m_Icon->spriteName = "GUI_file_up";
        m_Label->text = ScreenText(FileChooser::TEXT_UP, kScreen);
        break;
    case FileChooserEntry::KIND::FOLDER:
        m_Icon->spriteName = "GUI_file_folder";
        m_Label->text = entry->m_strName;
        break;
    case FileChooserEntry::KIND::FILE:
        m_Icon->spriteName = "GUI_file_record";
        m_Label->text = entry->m_strName;
        break;
    }
    m_Label->colour = entry->m_bSelected ? kRowPicked : kRowText;
}

// ---- set-up ----

engine::LayoutInstance AddFileChooser(engine::Scene& scene, const engine::LayoutRegistry& types) {
    scene.registerTemplate(names::kFileChooserRowTemplate, buildRow);
    return engine::loadLayout(scene, kFileChooserLayout, types);
}

void RegisterFileChooserLayoutTypes(engine::LayoutRegistry& r) {
    using F = FileChooser;
    r.add<F>("FileChooser")
        .wire("m_Panel", &F::m_Panel)
        .wire("m_lblTitle", &F::m_lblTitle)
        .wire("m_lblFolder", &F::m_lblFolder)
        .wire("m_List", &F::m_List)
        .wire("m_NameRow", &F::m_NameRow)
        .wire("m_inputName", &F::m_inputName)
        .wire("m_lblNotice", &F::m_lblNotice)
        .wire("m_btnOK", &F::m_btnOK);
}

} // namespace hs
