/*
 * Checks the path text helpers and the file and folder helpers, the latter against the real file
 * system. The text cases are tables of inputs and expected results. The file cases run in a
 * fixture that gives the test an empty folder and removes it afterwards, so a test that takes
 * permissions away has to give them back before it ends. Saving is also tried under a file size
 * limit and in child processes killed at random moments, to show that a file is replaced whole or
 * left as it was.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Utilities.h"
#include "platform/TooDeepFolder.h"
#include "support/ChildProcess.h"

namespace {

using Strings = std::vector<std::string>;

struct TextCase {
    std::string input;
    std::string expected;
};

// Uses EXPECT, so a wrong case is reported with its input and the remaining cases still run.
void expectAll(std::string (*function)(const std::string&), const std::vector<TextCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(function(c.input), c.expected) << "input: " << c.input;
}

TEST(PathText, ExtractFileExtension) {
    // The last dot counts, provided it comes after the last slash or backslash: archive.tar.gz
    // gives .gz, while the dot in old.d/readme belongs to the folder. A name whose one dot comes
    // first is all extension.
    expectAll(extractFileExtension, {{"old.d/readme", ""},
                                     {"archive.tar.gz", ".gz"},
                                     {".hidden", ".hidden"},
                                     {"name.", "."},
                                     {"old.d\\readme", ""},
                                     {"noext", ""},
                                     {"a/b.txt", ".txt"}});
}

TEST(PathText, RemoveFileExtension) {
    // Cuts off what extractFileExtension returns for the same input, so both results joined give
    // the input back: archive.tar and .gz, or an empty string and .hidden.
    expectAll(removeFileExtension, {{"old.d/readme", "old.d/readme"},
                                    {"a/b.txt", "a/b"},
                                    {".hidden", ""},
                                    {"archive.tar.gz", "archive.tar"},
                                    {"noext", "noext"}});
}

TEST(PathText, FileNameAndFolder) {
    expectAll(extractFileName, {{"a\\b/c.txt", "c.txt"}, {"c.txt", "c.txt"}, {"a/b\\c", "c"}, {"a/", ""}});
    // The separator is dropped with the name, so /c.txt and c.txt both give an empty string and a
    // caller can't tell the root folder from no folder.
    expectAll(removeFileName, {{"c.txt", ""}, {"/c.txt", ""}, {"a/b/c.txt", "a/b"}, {"a\\b", "a"}});
}

TEST(PathText, JoinPaths) {
    struct Case {
        std::string first, second, expected;
    };
    // A slash goes in when both parts have text and neither has one at the joint. Existing slashes
    // stay, so a/ and /b give a//b. A backslash doesn't count as a separator here, unlike in the
    // functions that take paths apart.
    const Case cases[] = {{"a", "b", "a/b"}, {"a/", "b", "a/b"},    {"a", "/b", "a/b"}, {"a/", "/b", "a//b"},
                          {"", "b", "b"},    {"a\\", "b", "a\\/b"}, {"a", "", "a"}};
    for (const auto& c : cases)
        EXPECT_EQ(joinPaths(c.first, c.second), c.expected) << c.first << " + " << c.second;
}

class FileHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test programs running side by side out of each
        // other's folders.
        root = (std::filesystem::temp_directory_path() /
                ("gm_utilities_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string();
        // Process ids come round again, so a run that ended early may have left a folder of this
        // name.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::string at(const std::string& relative) const { return root + "/" + relative; }

    std::string root;
};

TEST_F(FileHelpers, ExistenceTests) {
    ASSERT_TRUE(writeStringToFile(at("f"), "x"));
    struct Case {
        std::string path;
        bool exists, regular, folder;
    };
    const Case cases[] = {
        {at("f"), true, true, false}, {root, true, false, true}, {at("missing"), false, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(fileExists(c.path), c.exists) << c.path;
        EXPECT_EQ(isRegularFile(c.path), c.regular) << c.path;
        EXPECT_EQ(isDirectory(c.path), c.folder) << c.path;
    }
}

TEST_F(FileHelpers, CreateDirectoryWithParents) {
    EXPECT_TRUE(createDirectory(at("x/y"), true));
    EXPECT_TRUE(isDirectory(at("x")));
    EXPECT_TRUE(isDirectory(at("x/y")));
    EXPECT_FALSE(createDirectory(at("p/q"), false)) << "parent missing, no parents wanted";
    // This path is relative to the current folder, not to root, so the check below makes sure that
    // the failed call left nothing there.
    EXPECT_FALSE(createDirectory("relative-missing-" + std::to_string(getpid()) + "/x", true))
        << "the first component is never created";
    EXPECT_FALSE(isDirectory("relative-missing-" + std::to_string(getpid())));
}

TEST_F(FileHelpers, CreateExistingDirectoryLeavesItAlone) {
    ASSERT_TRUE(writeStringToFile(at("keep"), "k"));
    // An existing folder counts as success even without parents wanted, and its content must
    // survive.
    EXPECT_TRUE(createDirectory(root, false));
    EXPECT_EQ(readFileToString(at("keep")), "k");
    ASSERT_TRUE(writeStringToFile(at("file"), ""));
    EXPECT_FALSE(createDirectory(at("file/sub"), true)) << "a file in the way";
}

TEST_F(FileHelpers, ReadAndWrite) {
    ASSERT_TRUE(writeStringToFile(at("ten"), std::string("0123456789")));
    EXPECT_EQ(readFileToString(at("ten")), "0123456789");
    // The second argument caps the bytes read, and 0 means none rather than no limit.
    EXPECT_EQ(readFileToString(at("ten"), 4), "0123");
    EXPECT_EQ(readFileToString(at("ten"), 0), "");
    // A folder and a missing file both read as an empty string, so the result alone doesn't tell a
    // failure from an empty file.
    EXPECT_EQ(readFileToString(root), "");
    EXPECT_EQ(readFileToString(at("missing")), "");
    // The explicit length 3 keeps the NUL and the b, which a plain literal would lose. Writing 3
    // bytes over 10 also shows that no old tail remains.
    ASSERT_TRUE(writeStringToFile(at("ten"), std::string("a\0b", 3)));
    EXPECT_EQ(readFileToString(at("ten")), std::string("a\0b", 3)) << "truncated and binary-safe";
    EXPECT_FALSE(writeStringToFile(at("no/such/folder/f"), "x"));
}

TEST_F(FileHelpers, AFullDiskFailsTheSaveAndKeepsTheOldFile) {
    // The old content is itself longer than the 4096 bytes allowed below, so a save that emptied
    // the file first could not put it back.
    const std::string old(20000, 'o');
    ASSERT_TRUE(writeStringToFile(at("settings.json"), old));
    // The 65536 new bytes can't fit under the limit. The lambda turns the result of the save into
    // a number, 1 for success and 0 for failure.
    const int saved = testsupport::runWithFileSizeLimit(
        4096, [&] { return writeStringToFile(at("settings.json"), std::string(64 * 1024, 'n')) ? 1 : 0; });
    EXPECT_EQ(saved, 0) << "the failed write is reported";
    EXPECT_EQ(readFileToString(at("settings.json")), old);
    Strings left;
    listFiles(root, left);
    EXPECT_EQ(left, Strings{"settings.json"}) << "no temporary stays behind";
}

// Each round a child saves a new 4 MB version and is killed at a random moment.
TEST_F(FileHelpers, KilledSavesLeaveTheOldOrTheNewFileWhole) {
    const std::string path = at("save.bin");
    // Version 3 is 4194304 bytes long: the label 1003, then the letter d to the end. Labels have
    // four digits for numbers 0 to 21, which the reading code below relies on, and different
    // letters make a mix of two versions visible.
    const auto version = [](int number) {
        std::string content(4 << 20, static_cast<char>('a' + number));
        const std::string label = std::to_string(1000 + number);
        return content.replace(0, label.size(), label);
    };
    // One undisturbed save is timed so that the delays suit the speed of the disk. Drawn from zero
    // to twice that time, they can fall before, during or after the child's save.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(writeStringToFile(path, version(0)));
    const auto saveTime = std::chrono::steady_clock::now() - started;
    std::mt19937 random(51);
    std::uniform_int_distribution<long long> delay(0, 2 * saveTime.count());
    int last = 0;
    for (int round = 1; round <= 20; ++round) {
        const pid_t child = ::fork();
        // The child must end here, or it would run on through the loop as a second copy of the
        // test. _exit also skips the exit handlers inherited from the parent.
        if (child == 0) ::_exit(writeStringToFile(path, version(round)) ? 0 : 1);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::steady_clock::duration(delay(random)));
        ::kill(child, SIGKILL);
        // The status is not looked at, because a child that finished before the signal is as good
        // as a killed one. Waiting makes sure that it is gone before the file is read.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string content = readFileToString(path);
        ASSERT_GE(content.size(), 4u) << "round " << round;
        const int found = std::stoi(content.substr(0, 4)) - 1000;
        // Either outcome is right, as the kill may come before or after the new file takes the old
        // one's place. If round 5 is killed early, version 4 may still be there.
        EXPECT_TRUE(found == last || found == round) << "round " << round << " found version " << found;
        EXPECT_EQ(content, version(found)) << "round " << round;
        // The version that survived, not the round number, is the old file of the next round.
        last = found;
    }
    ASSERT_TRUE(writeStringToFile(path, version(21)));
    Strings left;
    listFiles(root, left);
    EXPECT_EQ(left, Strings{"save.bin"}) << "the next save removes the killed saves' temporaries";
}

TEST_F(FileHelpers, MoveAndDelete) {
    ASSERT_TRUE(writeStringToFile(at("a"), "1"));
    EXPECT_TRUE(moveFile(at("a"), at("b")));
    EXPECT_FALSE(fileExists(at("a")));
    EXPECT_EQ(readFileToString(at("b")), "1");
    EXPECT_FALSE(moveFile(at("a"), at("c")));
    EXPECT_TRUE(deleteFile(at("b")));
    EXPECT_FALSE(deleteFile(at("b")));
    ASSERT_TRUE(createDirectory(at("d/e"), true));
    // deleteFile refuses a folder, even the empty one made here.
    EXPECT_FALSE(deleteFile(at("d/e"))) << "a folder is not a file";
    ASSERT_TRUE(writeStringToFile(at("d/e/f"), "x"));
    EXPECT_FALSE(deleteDirectory(at("d"), false)) << "not empty";
    EXPECT_TRUE(deleteDirectory(at("d"), true));
    EXPECT_FALSE(fileExists(at("d")));
    ASSERT_TRUE(createDirectory(at("empty")));
    EXPECT_TRUE(deleteDirectory(at("empty")));
    EXPECT_FALSE(deleteDirectory(at("empty")));
}

TEST_F(FileHelpers, DeleteDirectoryThatCannotBeFullyRemoved) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
    ASSERT_TRUE(createDirectory(at("d/locked"), true));
    ASSERT_TRUE(writeStringToFile(at("d/locked/f"), "x"));
    // Without write permission on the folder, the file f inside can't be removed, so the recursive
    // delete has to report failure.
    std::filesystem::permissions(at("d/locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(deleteDirectory(at("d"), true));
    // TearDown needs the permission back to remove the tree.
    std::filesystem::permissions(at("d/locked"), std::filesystem::perms::owner_all);
}

TEST_F(FileHelpers, Listings) {
    ASSERT_TRUE(createDirectory(at("a/sub/deep"), true));
    ASSERT_TRUE(writeStringToFile(at("a/1.txt"), ""));
    ASSERT_TRUE(writeStringToFile(at("a/sub/2.txt"), ""));
    ASSERT_TRUE(writeStringToFile(at("a/sub/deep/3.txt"), ""));
    struct Case {
        bool files, recursive;
        Strings expected;
    };
    // Names are relative to the listed folder. Folders never appear among files or files among
    // folders, and without recursion nothing below the first level is listed.
    const Case cases[] = {
        {true, true, {"1.txt", "sub/2.txt", "sub/deep/3.txt"}},
        {true, false, {"1.txt"}},
        {false, true, {"sub", "sub/deep"}},
        {false, false, {"sub"}},
    };
    for (const auto& c : cases) {
        // An entry that is already there must stay in front: listings append to the list and don't
        // clear it.
        Strings out{"zz-kept"};
        const bool ok = c.files ? listFiles(at("a"), out, c.recursive, true)
                                : listDirectories(at("a"), out, c.recursive, true);
        EXPECT_TRUE(ok);
        Strings expected{"zz-kept"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(out, expected) << "files=" << c.files << " recursive=" << c.recursive;
    }
    Strings out;
    EXPECT_FALSE(listFiles(at("a/1.txt"), out));
    EXPECT_FALSE(listDirectories(at("missing"), out));
    EXPECT_TRUE(out.empty());
}

TEST_F(FileHelpers, ListingDoesNotEnterLinkedFolders) {
    ASSERT_TRUE(createDirectory(at("a/real"), true));
    ASSERT_TRUE(writeStringToFile(at("a/real/f"), ""));
    // The target is relative to the link's own folder, so a/link leads to a/real.
    std::filesystem::create_directory_symlink("real", at("a/link"));
    Strings folders, files;
    ASSERT_TRUE(listDirectories(at("a"), folders, true, true));
    // The link is listed as a folder because it leads to one, but f turns up just once below,
    // through real.
    EXPECT_EQ(folders, (Strings{"link", "real"}));
    ASSERT_TRUE(listFiles(at("a"), files, true, true));
    EXPECT_EQ(files, (Strings{"real/f"}));
}

TEST_F(FileHelpers, ListingWithAnUnreadableListSkipsWhatItCannotRead) {
    ASSERT_TRUE(createDirectory(at("a/sub"), true));
    ASSERT_TRUE(writeStringToFile(at("a/1.txt"), ""));
    ASSERT_TRUE(writeStringToFile(at("a/sub/2.txt"), ""));
    // This link points at itself, so following it fails with an error. The dangling link below
    // merely leads nowhere and is neither listed nor reported.
    std::filesystem::create_symlink("loop", at("a/loop"));
    std::filesystem::create_symlink("nowhere", at("a/sub/dangling"));
    const TooDeepFolder deep(at("a"));
    const std::string deepPrefix = deep.top() + "/" + TooDeepFolder::name();

    Strings files, folders, unreadable;
    ASSERT_TRUE(listFiles(at("a"), files, true, true, &unreadable));
    EXPECT_EQ(files, (Strings{"1.txt", "sub/2.txt"}));
    ASSERT_EQ(unreadable.size(), 2u);
    std::sort(unreadable.begin(), unreadable.end());
    EXPECT_EQ(unreadable[0], at("a/loop") + " (Too many levels of symbolic links)");
    // rfind with position 0 tests whether the text starts with the prefix.
    EXPECT_EQ(unreadable[1].rfind(deepPrefix, 0), 0u) << unreadable[1];
    EXPECT_NE(unreadable[1].find(" (File name too long)"), std::string::npos) << unreadable[1];

    unreadable.clear();
    // Without recursion the listing stays out of the deep folder, so the loop is the one entry
    // left to report.
    ASSERT_TRUE(listDirectories(at("a"), folders, false, true, &unreadable));
    EXPECT_EQ(folders, (Strings{TooDeepFolder::name(), "sub"}));
    EXPECT_EQ(unreadable, (Strings{at("a/loop") + " (Too many levels of symbolic links)"}));

    Strings out;
    EXPECT_THROW(listFiles(at("a"), out, true), std::filesystem::filesystem_error) << "without the list";
}

TEST_F(FileHelpers, ListingLetsFileSystemErrorsThrough) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores permissions";
    ASSERT_TRUE(createDirectory(at("closed")));
    std::filesystem::permissions(at("closed"), std::filesystem::perms::none);
    Strings out;
    // A folder that exists but can't be opened throws, whereas a missing one makes the listing
    // return false.
    EXPECT_THROW(listFiles(at("closed"), out), std::filesystem::filesystem_error);
    std::filesystem::permissions(at("closed"), std::filesystem::perms::owner_all);
}

}  // namespace
