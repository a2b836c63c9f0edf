/*
 * Drives the file chooser with a fake dialog backend, and at the end with the real one. A dialog
 * starts with showDialog, gets its answer from the backend, and after wait the chooser is either
 * done or cancelled. The fake records the requests it receives, which shows what the settings were
 * when the dialog was opened. The last tests change environment variables to steer the real
 * backend, with a shell script in place of the dialog tool.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/desktop/FileChooser.h"
#include "platform/ScopedEnv.h"
#include "platform/WatchTestHelpers.h"

using Files = std::vector<std::string>;

namespace {

// Test and chooser share the backend, so the test can answer dialogs and read requests. It is
// declared first because the chooser is built from it.
struct Chooser {
    std::shared_ptr<platform::FakeDialogBackend> dialogs = std::make_shared<platform::FakeDialogBackend>();
    FileChooser chooser{dialogs};

    // Runs one whole dialog, where no answer value means that the user cancelled. It returns once
    // isOpen is false, since showDialog refuses a second dialog before that.
    void choose(std::optional<std::string> answer, FileChooser::DialogType type = FileChooser::OpenFile) {
        ASSERT_TRUE(chooser.showDialog(type));
        dialogs->answer(std::move(answer));
        chooser.wait();
        while (chooser.isOpen()) {
        }
    }
};

}  // namespace

TEST(FileChooser, SecondShowWhileOpenIsRefused) {
    Chooser c;
    c.chooser.setTitle("Assets");
    EXPECT_TRUE(c.chooser.showDialog(FileChooser::SelectFolder));
    // Makes sure that the dialog is really up before the second one is tried.
    c.dialogs->waitUntilOpen();
    EXPECT_TRUE(c.chooser.isOpen());
    EXPECT_FALSE(c.chooser.showDialog(FileChooser::OpenFile));
    EXPECT_FALSE(c.chooser.isDone());
    EXPECT_FALSE(c.chooser.isCancelled());
    c.chooser.clear();  // ignored while open
    c.dialogs->answer("/data/assets");
    c.chooser.wait();
    EXPECT_FALSE(c.chooser.isOpen());
    EXPECT_TRUE(c.chooser.isDone());
    EXPECT_EQ(c.chooser.getSelectedFile(), "/data/assets");
    auto requests = c.dialogs->takeRequests();
    // The refused call never reached the backend.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].type, platform::DialogRequest::SelectFolder);
    EXPECT_EQ(requests[0].title, "Assets");
}

TEST(FileChooser, CancelledDialog) {
    Chooser c;
    c.choose(std::nullopt);
    EXPECT_TRUE(c.chooser.isCancelled());
    EXPECT_FALSE(c.chooser.isDone());
    EXPECT_EQ(c.chooser.getSelectedFile(), "");
    EXPECT_TRUE(c.chooser.getSelectedFiles().empty());
}

TEST(FileChooser, MultiSelectSplitsAtBar) {
    Chooser c;
    c.chooser.setMultiSelectAllowed(true);
    c.choose("/a/one.png|/b/two.png");
    EXPECT_EQ(c.chooser.getSelectedFiles(), (Files{"/a/one.png", "/b/two.png"}));
    // With several files chosen, the single-file getter returns the last one.
    EXPECT_EQ(c.chooser.getSelectedFile(), "/b/two.png");

    c.chooser.setMultiSelectAllowed(false);
    // With multiple selection off, the bar is an ordinary character of the name.
    c.choose("/odd|name");
    EXPECT_EQ(c.chooser.getSelectedFiles(), (Files{"/odd|name"}));
}

TEST(FileChooser, ClearHidesResultUntilNextDialog) {
    Chooser c;
    c.choose("/x");
    c.chooser.clear();
    EXPECT_FALSE(c.chooser.isDone());
    EXPECT_FALSE(c.chooser.isCancelled());
    EXPECT_EQ(c.chooser.getSelectedFile(), "");
    c.choose(std::nullopt);
    EXPECT_TRUE(c.chooser.isCancelled());
}

TEST(FileChooser, SettingsAreCopiedAndDefaultFollowsLastChoice) {
    Chooser c;
    c.chooser.setDefaultPath("/start");
    c.chooser.setFilterDescription("Levels");
    c.chooser.setFilterPatterns({"*.lvl"});
    c.choose("/picked/a.lvl");
    // Clearing drops the result but not the default path, which the next request still takes from
    // the last choice.
    c.chooser.clear();
    ASSERT_TRUE(c.chooser.showDialog(FileChooser::SaveFile));
    // The request was filled in when the dialog was shown, so it keeps the empty title.
    c.chooser.setTitle("changed while open");
    c.dialogs->answer(std::nullopt);
    c.chooser.wait();
    auto requests = c.dialogs->takeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].defaultPath, "/start");
    EXPECT_EQ(requests[0].filterPatterns, (Files{"*.lvl"}));
    EXPECT_EQ(requests[0].filterDescription, "Levels");
    EXPECT_EQ(requests[1].defaultPath, "/picked/a.lvl");
    EXPECT_EQ(requests[1].type, platform::DialogRequest::SaveFile);
    EXPECT_EQ(requests[1].title, "");
    // The cancelled second dialog left the default alone.
    EXPECT_EQ(c.chooser.getDefaultPath(), "/picked/a.lvl");

    c.chooser.setAutoSetDefault(false);
    c.chooser.setDefaultPath("/fixed");
    c.choose("/elsewhere");
    c.choose(std::nullopt);
    // Neither the file chosen before nor the cancelled dialog replaced the fixed path.
    EXPECT_EQ(c.dialogs->takeRequests().back().defaultPath, "/fixed");
}

TEST(FileChooser, UnknownTypeIsCancelledAtOnce) {
    Chooser c;
    // The type is no valid one, yet showDialog returns true. The outcome shows up as a cancelled
    // dialog, and the backend is never asked.
    ASSERT_TRUE(c.chooser.showDialog(static_cast<FileChooser::DialogType>(9)));
    c.chooser.wait();
    while (c.chooser.isOpen()) {
    }
    EXPECT_TRUE(c.chooser.isCancelled());
    EXPECT_TRUE(c.dialogs->takeRequests().empty());
}

TEST(FileChooser, DestructionWhileOpenDoesNotBlock) {
    auto answeredLater = std::make_shared<platform::FakeDialogBackend>();
    auto neverAnswered = std::make_shared<platform::FakeDialogBackend>();
    {
        FileChooser chooser(answeredLater);
        ASSERT_TRUE(chooser.showDialog(FileChooser::OpenFile));
        answeredLater->waitUntilOpen();
    }
    {
        // Nobody answers this dialog, so a destructor that waited for it would hang here.
        FileChooser chooser(neverAnswered);
        ASSERT_TRUE(chooser.showDialog(FileChooser::OpenFile));
        neverAnswered->waitUntilOpen();
    }
    answeredLater->answer("/late");  // the abandoned worker stores a result nobody reads
    // The dialog still open is closed at exit, and its worker joined.
}

TEST(FileChooser, WithoutDisplayTheRealDialogIsCancelled) {
    ScopedEnv noX("DISPLAY", std::nullopt), noWayland("WAYLAND_DISPLAY", std::nullopt);
    FileChooser chooser;
    ASSERT_TRUE(chooser.showDialog(FileChooser::OpenFile));
    chooser.wait();
    while (chooser.isOpen()) {
    }
    EXPECT_TRUE(chooser.isCancelled());
}

// A stand-in "zenity" on PATH that answers with its own arguments, one per path.
TEST(FileChooser, RealBackendPassesArgumentVectorToTool) {
    WatchDir bin;
    // The script ends each argument with a bar, the character at which a multiple selection is
    // split, so the selected files become the list of arguments.
    bin.write("zenity", "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done\nprintf 'end\\n'\n");
    std::filesystem::permissions(bin.path("zenity"), std::filesystem::perms::owner_all);
    // The script's folder comes first on PATH, so it is found before an installed zenity. DISPLAY
    // is set because without a display the dialog would be cancelled.
    ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin"), display("DISPLAY", ":0");

    FileChooser chooser;
    // The title holds characters special to a shell. It must arrive unchanged and as one argument.
    chooser.setTitle("a; touch x $(id) 'q'");
    chooser.setMultiSelectAllowed(true);
    ASSERT_TRUE(chooser.showDialog(FileChooser::OpenFile));
    chooser.wait();
    while (chooser.isOpen()) {
    }
    // The separator argument itself contains a bar. Its output is split there and again at the bar
    // printed after it, which gives "--separator=" and an empty entry. The newline after end is
    // not part of the result.
    EXPECT_EQ(chooser.getSelectedFiles(), (Files{"--file-selection", "--title=a; touch x $(id) 'q'",
                                                 "--multiple", "--separator=", "", "end"}));

    std::filesystem::remove(bin.path("zenity"));
    // A tool that exits with an error counts as cancelled.
    bin.write("zenity", "#!/bin/sh\nexit 1\n");
    std::filesystem::permissions(bin.path("zenity"), std::filesystem::perms::owner_all);
    ASSERT_TRUE(chooser.showDialog(FileChooser::OpenFile));
    chooser.wait();
    while (chooser.isOpen()) {
    }
    EXPECT_TRUE(chooser.isCancelled());
}
