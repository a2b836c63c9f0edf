/*
 * Checks that a file is replaced through a temporary beside it: content is written to the
 * temporary and reaches the target only on commit(). The tests cover the commit, the cleanup
 * without one, targets that must be refused, kept permissions and links, and the removal of
 * temporaries left by ended processes. Several use writeStringToFile, which takes the same route,
 * so its results are checked along the way.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/TemporaryFile.h"
#include "foundation/Utilities.h"
#include "support/TempFolder.h"

namespace {

// The tests compare this list directly with sorted names that include no folders, so they depend
// on listFiles delivering it that way.
std::vector<std::string> filesIn(const testsupport::TempFolder& dir) {
    std::vector<std::string> names;
    listFiles(dir.path, names, false, true);
    return names;
}

// Gives the id of a process that has surely ended. The child leaves through _exit, which skips the
// exit handlers and buffers it inherited from the test program. Waiting for it matters: until it
// is reaped, its id still belongs to a zombie and would seem to be in use.
pid_t deadProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(TemporaryFile, CommitReplacesTheTargetAtOnce) {
    testsupport::TempFolder dir;
    const std::string target = dir.file("save.dat");
    ASSERT_TRUE(writeStringToFile(target, "old content"));
    {
        TemporaryFile file(target);
        ASSERT_TRUE(file.isOpen());
        // rfind with position 0 can only match at the start, so this tests for a prefix: target,
        // ".tmp-", process id, "-". What follows the last dash is left open.
        EXPECT_EQ(file.getPath().rfind(target + ".tmp-" + std::to_string(::getpid()) + "-", 0), 0u);
        EXPECT_TRUE(file.write("xxxx body", 9));
        // Overwrites the four placeholder bytes at the front, turning "xxxx body" into "head
        // body", as for a header known only at the end.
        EXPECT_TRUE(file.writeAt(0, "head", 4));
        EXPECT_EQ(testsupport::TempFolder::read(target), "old content")
            << "the target is untouched until the commit";
        EXPECT_TRUE(file.commit());
        EXPECT_TRUE(file.getFailure().empty());
    }
    EXPECT_EQ(testsupport::TempFolder::read(target), "head body");
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"save.dat"});
}

TEST(TemporaryFile, AnUncommittedFileLeavesNothingBehind) {
    testsupport::TempFolder dir;
    const std::string target = dir.file("save.dat");
    ASSERT_TRUE(writeStringToFile(target, "old"));
    {
        // The inner scope ends without a commit, so the destructor has to delete the temporary
        // before the checks below.
        TemporaryFile file(target);
        EXPECT_TRUE(file.write("new", 3));
    }
    EXPECT_EQ(testsupport::TempFolder::read(target), "old");
    EXPECT_EQ(filesIn(dir), std::vector<std::string>{"save.dat"});

    // The parent folder does not exist, so no temporary can be created. Later calls on the
    // unopened object must fail quietly and not crash.
    TemporaryFile nowhere(dir.file("missing/save.dat"));
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_EQ(nowhere.getFailure(), "No such file or directory");
    EXPECT_FALSE(nowhere.write("x", 1));
    EXPECT_FALSE(nowhere.commit());
}

TEST(TemporaryFile, OnlyRegularFilesAreReplaced) {
    testsupport::TempFolder dir;
    ASSERT_TRUE(createDirectory(dir.file("folder")));
    ASSERT_TRUE(writeStringToFile(dir.file("folder/inside"), "kept"));
    // A named pipe exists at the path but is no regular file, so it must be refused just like a
    // folder.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    for (const std::string name : {"folder", "pipe"}) {
        TemporaryFile file(dir.file(name));
        EXPECT_FALSE(file.isOpen()) << name;
        EXPECT_EQ(file.getFailure(), "Not a regular file");
        EXPECT_FALSE(file.commit());
    }
    EXPECT_FALSE(writeStringToFile(dir.file("folder"), "x"));
    EXPECT_EQ(testsupport::TempFolder::read(dir.file("folder/inside")), "kept");
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe")));
    // Counts entries of every kind, since filesIn leaves out folders: just the folder and the pipe
    // may be there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2) << "no temporary";
}

TEST(TemporaryFile, PermissionsAndLinksOfTheTargetStay) {
    testsupport::TempFolder dir;
    const std::string real = dir.file("real.cfg");
    ASSERT_TRUE(writeStringToFile(real, "old"));
    // A newly created file would get its mode from the umask, often 0644, so 0600 survives only if
    // it is carried over to the replacement.
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    // The link text is relative and resolves against the link's own folder, not the working
    // directory.
    std::filesystem::create_symlink("real.cfg", dir.file("link.cfg"));
    // The write has to follow the link and replace the file behind it; renaming onto the link
    // itself would turn it into a regular file and leave real.cfg old.
    ASSERT_TRUE(writeStringToFile(dir.file("link.cfg"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.cfg")));
    EXPECT_EQ(testsupport::TempFolder::read(real), "new");
    struct stat info {};
    ASSERT_EQ(::stat(real.c_str(), &info), 0);
    // The mask drops the file type bits, which st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(TemporaryFile, StaleTemporariesOfEndedProcessesAreRemoved) {
    testsupport::TempFolder dir;
    const std::string target = dir.file("pack.gmp");
    const std::string dead = std::to_string(deadProcessId());
    // The test's parent process is normally still running, so its id stands for a live owner.
    const std::string live = std::to_string(::getppid());
    // The target comes first: writing it removes stale temporaries itself.
    for (const std::string& name :
         std::vector<std::string>{"pack.gmp", "pack.gmp.tmp-" + dead + "-0", "pack.gmp.tmp-" + dead + "-17",
                                  "pack.gmp.tmp-" + live + "-3", "pack.gmp.tmp-" + dead, "pack.gmp.tmp-x-1",
                                  "other.gmp.tmp-" + dead + "-0"})
        ASSERT_TRUE(writeStringToFile(dir.file(name), name));
    ASSERT_TRUE(createDirectory(dir.file("pack.gmp.tmp-" + dead + "-5")));

    TemporaryFile::removeStale(target);
    // Two files go, those ending in -0 and -17. The rest stay because they belong to another
    // target, have a live owner, lack the number after the process id, or have no numeric id.
    const std::vector<std::string> expected{"other.gmp.tmp-" + dead + "-0", "pack.gmp",
                                            "pack.gmp.tmp-" + dead, "pack.gmp.tmp-" + live + "-3",
                                            "pack.gmp.tmp-x-1"};
    std::vector<std::string> sortedExpected = expected;
    // The order depends on the digits of the two process ids, so it cannot be written down in
    // advance.
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(filesIn(dir), sortedExpected) << "only the dead process's temporaries of this target go";
    EXPECT_TRUE(isDirectory(dir.file("pack.gmp.tmp-" + dead + "-5"))) << "folders are never removed";
}

}  // namespace
