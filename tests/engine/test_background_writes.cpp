// Writes finished off the main thread: the newest text of a file is what lands, a text still waiting is
// replaced rather than written twice, and a failure is told its reason, queued or not.
#include "TempDir.h"
#include "engine/BackgroundWrites.h"
#include "engine/FileUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using engine::BackgroundWrites;
using engine::FileUtils;

std::string readAll(const std::string& path) {
    return FileUtils::readFile(path).value_or("<missing>");
}

class QueuedWrites : public ::testing::Test {
  protected:
    void SetUp() override { BackgroundWrites::instance().setQueued(true); }
    void TearDown() override {
        // The writer is idle before the observer it calls goes.
        BackgroundWrites::instance().setQueued(false);
        FileUtils::setWriteObserver({});
    }
    BackgroundWrites& writes = BackgroundWrites::instance();
    TempDir dir;
};

TEST_F(QueuedWrites, TheNewestTextOfEachFileLandsAndAWaitingOneIsReplaced) {
    // The first write is held on the writing thread while more are queued behind it.
    std::mutex m;
    std::condition_variable cv;
    bool started = false, release = false;
    std::atomic<int> replaced{0};
    const std::string save = dir.file("data5.dat"), settings = dir.file("UserDefault.json");
    FileUtils::setWriteObserver([&](const std::string& path, FileUtils::WriteStep step) {
        if (step == FileUtils::WriteStep::TempWritten && path == save) {
            std::unique_lock lock(m);
            if (!started) {
                started = true;
                cv.notify_all();
                cv.wait(lock, [&] { return release; });
            }
        }
        if (step == FileUtils::WriteStep::Replaced && path == save) ++replaced;
    });
    ASSERT_TRUE(writes.write(save, "first", {}));
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return started; });
    }
    for (const char* text : {"second", "third", "fourth"})
        ASSERT_TRUE(writes.write(save, text, {}));
    ASSERT_TRUE(writes.write(settings, "{}", {}));
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    writes.flush();
    EXPECT_EQ(readAll(save), "fourth");
    EXPECT_EQ(readAll(settings), "{}");
    EXPECT_EQ(replaced.load(), 2) << "the three texts queued behind the first are one write";
    EXPECT_EQ(dir.listing(), "UserDefault.json data5.dat ") << "no temporary file is left";
}

TEST_F(QueuedWrites, AFailureIsToldItsReasonAndTheWritesAfterItStillLand) {
    std::mutex m;
    std::string reason;
    // The temporary file cannot be made: the caller hears of it at once.
    EXPECT_FALSE(writes.write(dir.file("no/such/folder/data5.dat"), "text", [&](const std::string& error) {
        std::lock_guard lock(m);
        reason = error;
    }));
    // The rename cannot be done (a folder is in the way): told later, from the writing thread.
    std::filesystem::create_directories(dir.file("taken/inside"));
    std::string late;
    ASSERT_TRUE(writes.write(dir.file("taken"), "text", [&](const std::string& error) {
        std::lock_guard lock(m);
        late = error;
    }));
    ASSERT_TRUE(writes.write(dir.file("data5.dat"), "after", {}));
    writes.flush();
    std::lock_guard lock(m);
    EXPECT_NE(reason.find("no/such/folder"), std::string::npos) << reason;
    EXPECT_NE(late.find("cannot replace"), std::string::npos) << late;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken/inside")));
    EXPECT_EQ(readAll(dir.file("data5.dat")), "after");
    EXPECT_EQ(dir.listing(), "data5.dat taken ") << "no temporary file is left";
}

TEST(BackgroundWritesOff, AWriteIsDoneBeforeItReturnsAndAFailureSaysSo) {
    TempDir dir;
    BackgroundWrites& writes = BackgroundWrites::instance();
    ASSERT_FALSE(writes.queued());
    ASSERT_TRUE(writes.write(dir.file("data5.dat"), "now", {}));
    EXPECT_EQ(readAll(dir.file("data5.dat")), "now");
    std::string reason;
    EXPECT_FALSE(writes.write(dir.file("missing/data5.dat"), "x", [&](const std::string& e) { reason = e; }));
    EXPECT_FALSE(reason.empty());
}

} // namespace
