// Resource lookup order and the atomic file write.
#include "TempDir.h"
#include "engine/DirectoryLock.h"
#include "engine/FileUtils.h"

#include <gtest/gtest.h>

using engine::FileUtils;

TEST(FileUtils, SearchPathsAreTriedInOrderThenTheNameItself) {
    TempDir dir;
    dir.write("first/both.txt", "first");
    dir.write("second/both.txt", "second");
    dir.write("second/only2.txt", "only second");
    dir.write("first/sub/deep.txt", "deep");
    dir.write("direct.txt", "direct");
    FileUtils files;
    files.addSearchPath(dir.file("first")); // no trailing slash: one is added
    files.addSearchPath(dir.file("second/"));
    struct Case {
        std::string name, expected;
    };
    const Case cases[] = {
        {"both.txt", dir.file("first/both.txt")},
        {"only2.txt", dir.file("second/only2.txt")},
        {"sub/deep.txt", dir.file("first/sub/deep.txt")},
        {dir.file("direct.txt"), dir.file("direct.txt")},
        {"sub", ""}, // a folder is not a file
        {"absent.txt", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files.fullPath(c.name), c.expected) << c.name;
    EXPECT_EQ(files.readText("both.txt").value_or(""), "first");
    EXPECT_FALSE(files.readText("absent.txt").has_value());

    files.setSearchPaths({dir.file("second")});
    EXPECT_EQ(files.fullPath("both.txt"), dir.file("second/both.txt"));
    EXPECT_EQ(files.searchPaths().front(), dir.file("second/"));
}

TEST(FileUtils, NoticeOfAMissingFileOnlyWhenAskedFor) {
    FileUtils files;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(files.exists("nowhere.png"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    files.setPopupNotify(true);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(files.exists("nowhere.png"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "file not found: nowhere.png\n");
}

TEST(FileUtils, WriteFileAtomicReplacesAndCleansUp) {
    TempDir dir;
    const std::string path = dir.file("save.dat");
    std::string binary("a\0b\n\xff", 5);
    ASSERT_TRUE(FileUtils::writeFileAtomic(path, binary));
    EXPECT_EQ(FileUtils::readFile(path).value_or(""), binary);
    ASSERT_TRUE(FileUtils::writeFileAtomic(path, "second"));
    EXPECT_EQ(FileUtils::readFile(path).value_or(""), "second");
    ASSERT_TRUE(FileUtils::writeFileAtomic(path, ""));
    EXPECT_EQ(FileUtils::readFile(path).value_or("x"), "");
    EXPECT_EQ(dir.listing(), "save.dat ");

    // The rename fails over a folder with something in it: the error says why and no temporary remains.
    dir.write("busy/inner", "x");
    std::string error;
    EXPECT_FALSE(FileUtils::writeFileAtomic(dir.file("busy"), "data", &error));
    EXPECT_NE(error.find("busy"), std::string::npos) << error;
    EXPECT_EQ(dir.listing(), "busy save.dat ");
    EXPECT_FALSE(FileUtils::writeFileAtomic(dir.file("nofolder/x"), "data", &error));
    EXPECT_FALSE(error.empty());

    EXPECT_FALSE(FileUtils::readFile(dir.file("missing")).has_value());
    EXPECT_FALSE(FileUtils::readFile(dir.file("busy")).has_value());
}

// A file reached through symbolic links (a save kept on another disk) is written where the links lead;
// the links stay links. Links that loop are no file to follow: the write replaces the first link.
TEST(FileUtils, WriteFileAtomicWritesThroughSymbolicLinks) {
    TempDir dir;
    dir.write("real/save.dat", "old");
    std::filesystem::create_symlink("real/save.dat", dir.file("hop"));
    std::filesystem::create_symlink(dir.file("hop"), dir.file("save.dat"));
    ASSERT_TRUE(FileUtils::writeFileAtomic(dir.file("save.dat"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("save.dat")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("hop")));
    EXPECT_EQ(FileUtils::readFile(dir.file("real/save.dat")).value_or(""), "new");
    EXPECT_EQ(FileUtils::followLinks(dir.file("save.dat")),
              (std::filesystem::path(dir.file("hop")).parent_path() / "real/save.dat").string());
    // A link to a file not there yet makes it.
    std::filesystem::create_symlink("real/later.dat", dir.file("later.dat"));
    ASSERT_TRUE(FileUtils::writeFileAtomic(dir.file("later.dat"), "made"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("later.dat")));
    EXPECT_EQ(FileUtils::readFile(dir.file("real/later.dat")).value_or(""), "made");

    std::filesystem::create_symlink("loop-b", dir.file("loop-a"));
    std::filesystem::create_symlink("loop-a", dir.file("loop-b"));
    ASSERT_TRUE(FileUtils::writeFileAtomic(dir.file("loop-a"), "plain"));
    EXPECT_EQ(FileUtils::readFile(dir.file("loop-a")).value_or(""), "plain");
}

// One holder per folder: a second is refused with the reason until the first lets go.
TEST(DirectoryLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    const std::string folder = dir.file("");
    std::string error;
    auto first = engine::DirectoryLock::acquire(folder, error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(engine::DirectoryLock::acquire(folder, error));
    EXPECT_NE(error.find("another instance of the game is using the data folder"), std::string::npos)
        << error;
    first.reset();
    EXPECT_TRUE(engine::DirectoryLock::acquire(folder, error)) << error;
    EXPECT_FALSE(engine::DirectoryLock::acquire(dir.file("no/such/"), error));
    EXPECT_NE(error.find("cannot make the lock file"), std::string::npos) << error;
}

TEST(FileUtils, WritablePathEndsInASlash) {
    FileUtils files;
    files.setWritablePath("/tmp/somewhere");
    EXPECT_EQ(files.writablePath(), "/tmp/somewhere/");
    files.setWritablePath("/tmp/other/");
    EXPECT_EQ(files.writablePath(), "/tmp/other/");
}
