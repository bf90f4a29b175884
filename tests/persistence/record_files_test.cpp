// Record files on disk: why a write was refused (the reason the player reads), and the
// worker that keeps the disk away from the frame handing results over only at a poll.

#include "persistence/record_files.hpp"
#include "support/scratch_dir.hpp"

#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace hs::test {
namespace {

namespace fs = std::filesystem;
using P = RecordFileProblem;

P writeProblem(const fs::path& path) {
    try {
        writeRecordFile(path.string(), "KTRv1:x:1");
    } catch (const RecordFileError& e) {
        return e.problem;
    }
    ADD_FAILURE() << path << " was written";
    return P::Other;
}

TEST(RecordFiles, AWriteSaysWhyItWasRefused) {
    ScratchDir dir("hs_record_files");
    fs::create_directory(dir.path() / "sub");
    fs::create_symlink(dir.path() / "sub", dir.path() / "link.ktr");
    EXPECT_EQ(writeProblem(dir.path() / "sub"), P::NotAFile);
    EXPECT_EQ(writeProblem(dir.path() / "link.ktr"), P::NotAFile);
    EXPECT_EQ(writeProblem(dir.path() / "missing" / "x.ktr"), P::Other);
    EXPECT_EQ(writeProblem(dir.path() / "sub" / ".." / "x.ktr"), P::Other);
    // A device is no record file either.
    EXPECT_EQ(writeProblem("/dev/null"), P::NotAFile);

    writeRecordFile((dir.path() / "ok.ktr").string(), "KTRv1:x:1");
    EXPECT_EQ(readRecordFile((dir.path() / "ok.ktr").string()), "KTRv1:x:1");
    EXPECT_FALSE(fs::exists(dir.path() / "ok.ktr.part"));

    // Permissions do not hold for the superuser, so the read-only case needs an ordinary one.
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: a read-only folder is writable";
    fs::create_directory(dir.path() / "locked");
    ::chmod((dir.path() / "locked").c_str(), 0555);
    EXPECT_EQ(writeProblem(dir.path() / "locked" / "x.ktr"), P::ReadOnly);
    ::chmod((dir.path() / "locked").c_str(), 0755);
}

TEST(RecordFileWorker, ResultsWaitForThePoll) {
    RecordFileWorker worker(false);
    int runs = 0;
    worker.post([] { return [] {}; });
    worker.post([&runs]() -> RecordFileWorker::Completion { return [&runs] { ++runs; }; });
    worker.settle();
    EXPECT_EQ(runs, 0);
    worker.poll();
    EXPECT_EQ(runs, 1);
    // A folder that does not answer holds only the worker: the poll returns at once and the
    // answer comes at a later one.
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    worker.post([&]() -> RecordFileWorker::Completion {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
        return [&runs] { ++runs; };
    });
    worker.poll();
    EXPECT_EQ(runs, 1);
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    worker.settle();
    worker.poll();
    EXPECT_EQ(runs, 2);

    // A settling worker finishes at the poll what was asked before it.
    RecordFileWorker settling(true);
    settling.post([&runs]() -> RecordFileWorker::Completion { return [&runs] { ++runs; }; });
    settling.poll();
    EXPECT_EQ(runs, 3);
}

} // namespace
} // namespace hs::test
