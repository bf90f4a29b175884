// The file chooser of the menu's export and import in the game scene, on a scratch folder:
// the names a player may type, what a folder lists, a folder that goes missing, a bad record,
// and a game carried out and back in through the window.

#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "scene/scenes.hpp"
#include "support/game_settings.hpp"
#include "support/scratch_dir.hpp"
#include "support/shipped_layouts.hpp"
#include "ui/file_chooser.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace hs::test {
namespace {

namespace fs = std::filesystem;
using F = FileChooser;

TEST(FileChooserNames, OnlyPlainNamesAreTaken) {
    const struct {
        std::string name;
        int problem;
    } cases[] = {
        {"backup", 0},
        {"hoardspire-day12.ktr", 0},
        {"日本語のセーブ", 0},
        {"my game 2", 0},
        {std::string(F::MAX_NAME_BYTES, 'a'), 0},
        {"", F::TEXT_NAME_EMPTY},
        {"../up", F::TEXT_NAME_SLASH},
        {"a/b", F::TEXT_NAME_SLASH},
        {"/etc/passwd", F::TEXT_NAME_SLASH},
        {"a\\b", F::TEXT_NAME_SLASH},
        {".hidden", F::TEXT_NAME_DOT},
        {"..", F::TEXT_NAME_DOT},
        {std::string(F::MAX_NAME_BYTES + 1, 'a'), F::TEXT_NAME_LONG},
        {"tab\there", F::TEXT_NAME_CHARACTERS},
        {"new\nline", F::TEXT_NAME_CHARACTERS},
        {"cut\xc3", F::TEXT_NAME_CHARACTERS},
        {"trailing ", F::TEXT_NAME_CHARACTERS},
        {"   ", F::TEXT_NAME_CHARACTERS},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F::CheckFileName(c.name), c.problem) << "\"" << c.name << "\"";
    EXPECT_EQ(F::DefaultFileName(42), "hoardspire-day42.ktr");
}

TEST(FileChooserFolders, TheLastFolderComesFirstAndLongPathsKeepTheirEnd) {
    const auto folders = F::StartFolders("/srv/games");
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.front(), "/srv/games");
    EXPECT_EQ(folders.back(), "/");
    // A relative "last folder" is not one the chooser wrote; it is passed over.
    EXPECT_NE(F::StartFolders("games").front(), "games");
    EXPECT_EQ(F::ShownFolder("/home/ada", 20), "/home/ada");
    EXPECT_EQ(F::ShownFolder("/home/ada/Documents/backups", 12), ".../backups");
    // Never cut inside a character.
    EXPECT_EQ(F::ShownFolder("/x/日本", 4), "...本");
    EXPECT_EQ(F::ShownFolder("/x/日本/ab", 7), ".../ab");
}

class FileChooserTest : public ::testing::Test {
protected:
    FileChooserTest() {
        headless.settings = gameSettings();
        addShippedLayouts(headless.assets);
        headless.prefs.SetString(F::LAST_FOLDER_KEY, dir.path().string());
        scene = std::make_unique<engine::Scene>(headless.services(), GAME_SCENE, "game");
        buildGameScene(*scene, {});
        scene->runSetUp();
        chooser = scene->Find<FileChooser>(names::kFileChooser);
        balance = scene->Find<BalanceController>(names::kBalance);
        popups = scene->Find<PopupControllerFace>(names::kPopup);
        gateway = scene->Find<GooglePlayControllerFace>(names::kGooglePlay);
    }

    // The folder's answer arrives at the start of the next frame.
    void frame() { scene->Frame(1.0f / 60.0f); }
    void open(F::MODE mode) {
        chooser->Open(mode);
        EXPECT_TRUE(chooser->m_bListing);
        frame();
        EXPECT_FALSE(chooser->m_bListing);
    }
    std::string entries() const {
        return engine::formatConsoleValue(scene->console().get("FileChooser.Entries"));
    }
    void write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string real(const fs::path& p) const { return fs::canonical(p).string(); }

    ScratchDir dir{"hs_file_chooser"};
    engine::HeadlessServices headless;
    std::unique_ptr<engine::Scene> scene;
    FileChooser* chooser = nullptr;
    BalanceController* balance = nullptr;
    PopupControllerFace* popups = nullptr;
    GooglePlayControllerFace* gateway = nullptr;
};

TEST_F(FileChooserTest, AListingAskedAfterIdleFramesArrivesAtTheNextFrame) {
    // The gateway has had nothing to collect for a while before the first file job.
    for (int i = 0; i < 3; ++i)
        frame();
    open(F::MODE::IMPORT);
    EXPECT_EQ(chooser->m_strFolder, real(dir.path()));
}

TEST_F(FileChooserTest, FoldersComeFirstThenRecordFilesWithoutDotFiles) {
    for (const char* f : {"b", "A", ".git"})
        fs::create_directory(dir.path() / f);
    for (const char* f : {"z.ktr", "m.KTR", ".x.ktr", "notes.txt"})
        write(dir.path() / f, "x");
    fs::create_symlink(dir.path() / "z.ktr", dir.path() / "link.ktr");
    fs::create_symlink(dir.path() / "b", dir.path() / "c");
    open(F::MODE::IMPORT);
    EXPECT_EQ(chooser->m_strFolder, real(dir.path()));
    EXPECT_EQ(entries(), "A/ b/ c/ m.KTR z.ktr");
    // The way up comes first in the list itself.
    auto* first = dynamic_cast<FileChooserEntry*>(chooser->m_List->get(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_eKind, FileChooserEntry::KIND::UP);
    EXPECT_EQ(chooser->m_List->count(), 6);

    // Only listed names are taken: no typed path, no hidden or unlisted entry.
    for (const char* name : {".git", "notes.txt", "link.ktr", "/tmp", "b/../..", "missing"})
        EXPECT_FALSE(chooser->Pick(name)) << name;
    EXPECT_TRUE(chooser->Pick("b"));
    frame();
    EXPECT_EQ(chooser->m_strFolder, real(dir.path() / "b"));
    EXPECT_TRUE(chooser->Pick(F::UP_ENTRY));
    frame();
    EXPECT_EQ(chooser->m_strFolder, real(dir.path()));
}

TEST_F(FileChooserTest, AFolderThatWentMissingShowsTheNoticeAndTheWayUp) {
    fs::create_directory(dir.path() / "gone");
    open(F::MODE::IMPORT);
    fs::remove(dir.path() / "gone");
    EXPECT_TRUE(chooser->Pick("gone"));
    frame();
    EXPECT_TRUE(chooser->m_bOpen);
    EXPECT_EQ(chooser->m_iNotice, F::TEXT_FOLDER_PROBLEM);
    EXPECT_EQ(entries(), "");
    EXPECT_EQ(chooser->m_List->count(), 1);
    EXPECT_TRUE(chooser->Pick(F::UP_ENTRY));
    frame();
    EXPECT_EQ(chooser->m_strFolder, real(dir.path()));
    EXPECT_EQ(chooser->m_iNotice, F::TEXT_EMPTY_FOLDER);
}

TEST_F(FileChooserTest, ABadRecordChangesNothing) {
    write(dir.path() / "bad.ktr", "KTRv1:<GameSaveData:1");
    balance->data.m_iDay = 9;
    open(F::MODE::IMPORT);
    // OK without a pick only asks for one.
    chooser->OnClickOK();
    EXPECT_EQ(chooser->m_iNotice, F::TEXT_PICK_RECORD);
    EXPECT_FALSE(chooser->m_bWorking);
    ASSERT_TRUE(chooser->Pick("bad.ktr"));
    chooser->OnClickOK();
    EXPECT_TRUE(chooser->m_bWorking);
    frame();
    EXPECT_EQ(popups->GetCurrentPopup(), GENERIC_NOTICE);
    EXPECT_FALSE(gateway->HasLoadWaiting());
    EXPECT_EQ(balance->data.m_iDay, 9);
    // The window stays for another pick, and the folder is not remembered.
    EXPECT_TRUE(chooser->m_bOpen);
    EXPECT_FALSE(chooser->m_bWorking);
}

TEST_F(FileChooserTest, AGameGoesOutAndComesBackThroughTheWindow) {
    fs::create_directory(dir.path() / "backups");
    headless.prefs.SetString(F::LAST_FOLDER_KEY, "");
    balance->data.m_iDay = 321;
    balance->data.m_lMoney = 54321;
    chooser->Open(F::MODE::EXPORT);
    frame();
    // Without a last folder the chooser starts in a folder of the player's; walk to ours.
    ASSERT_TRUE(chooser->m_strFolder.empty() || chooser->m_strFolder.front() == '/');
    chooser->Close();
    headless.prefs.SetString(F::LAST_FOLDER_KEY, dir.path().string());
    open(F::MODE::EXPORT);
    EXPECT_EQ(chooser->m_inputName->text, "hoardspire-day321.ktr");
    ASSERT_TRUE(chooser->Pick("backups"));
    frame();

    // A name the chooser refuses keeps the window and writes nothing.
    chooser->TypeName("../escape");
    chooser->OnClickOK();
    EXPECT_EQ(chooser->m_iNotice, F::TEXT_NAME_SLASH);
    EXPECT_FALSE(chooser->m_bWorking);

    chooser->TypeName("keep");
    chooser->OnClickOK();
    frame();
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "backups" / "keep.ktr"));
    EXPECT_FALSE(chooser->m_bOpen);
    EXPECT_EQ(popups->GetCurrentPopup(), GENERIC_NOTICE);
    EXPECT_EQ(headless.prefs.GetString(F::LAST_FOLDER_KEY, ""), real(dir.path() / "backups"));
    popups->ClosePopup(false);

    // The same name again asks first; OK once more replaces it.
    balance->data.m_lMoney = 60000;
    open(F::MODE::EXPORT);
    chooser->TypeName("keep.ktr");
    chooser->OnClickOK();
    EXPECT_EQ(chooser->m_iNotice, F::TEXT_REPLACE);
    EXPECT_FALSE(chooser->m_bWorking);
    chooser->OnClickOK();
    frame();
    EXPECT_FALSE(chooser->m_bOpen);
    popups->ClosePopup(false);

    // Back in over a changed game: the load question first, then the file's game.
    balance->data.m_iDay = 5;
    balance->data.m_lMoney = 7;
    open(F::MODE::IMPORT);
    EXPECT_EQ(chooser->m_strFolder, real(dir.path() / "backups"));
    EXPECT_EQ(entries(), "keep.ktr");
    ASSERT_TRUE(chooser->Pick("keep.ktr"));
    // The picked row stands out from the way up above it.
    const auto rows = chooser->m_List->boundViews();
    ASSERT_EQ(rows.size(), 2u);
    auto* up = dynamic_cast<FileChooserRow*>(rows[0]);
    auto* picked = dynamic_cast<FileChooserRow*>(rows[1]);
    ASSERT_TRUE(up && picked);
    EXPECT_EQ(picked->m_strName, "keep.ktr");
    EXPECT_NE(picked->m_Label->colour.b, up->m_Label->colour.b);
    chooser->OnClickOK();
    frame();
    EXPECT_FALSE(chooser->m_bOpen);
    EXPECT_EQ(popups->GetCurrentPopup(), LOAD_GAME);
    EXPECT_EQ(balance->data.m_iDay, 5);
    ASSERT_TRUE(gateway->HasLoadWaiting());
    popups->ClosePopup(false);
    gateway->ConfirmLoad();
    EXPECT_EQ(balance->data.m_iDay, 321);
    EXPECT_EQ(balance->data.m_lMoney, 60000u);
}

} // namespace
} // namespace hs::test
