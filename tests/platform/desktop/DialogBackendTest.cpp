/*
 * Checks how a dialog request becomes a zenity or kdialog command line, and how the tool's result
 * becomes a selection or a cancel. The argument tests call static functions and need no runner.
 * The others give a fake runner canned results by tool name, then read its call log to see which
 * tools were tried and in what order.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ScopedEnv.h"
#include "platform/desktop/DialogBackend.h"

using platform::DialogRequest;
using Args = std::vector<std::string>;

namespace {

// The path starts with a dash, which a tool could take for an option; the expected arguments show
// how each tool is kept from doing so.
DialogRequest request(DialogRequest::Type type, bool multi = false) {
    DialogRequest r;
    r.type = type;
    r.title = "Pick";
    r.defaultPath = "-dir/x";
    r.filterDescription = "Images";
    r.filterPatterns = {"*.png", "*.jpg"};
    r.multiSelect = multi;
    return r;
}

// Overrides DISPLAY for as long as the backend lives, so these tests also run on a headless
// machine.
struct Backend {
    ScopedEnv display{"DISPLAY", ":0"};
    std::shared_ptr<platform::FakeProcessRunner> runner = std::make_shared<platform::FakeProcessRunner>();
    platform::ToolDialogBackend backend{runner};
};

}  // namespace

TEST(ToolDialogBackend, ZenityArguments) {
    using B = platform::ToolDialogBackend;
    EXPECT_EQ(B::zenityArguments(request(DialogRequest::OpenFile, true)),
              (Args{"zenity", "--file-selection", "--title=Pick", "--filename=-dir/x", "--multiple",
                    "--separator=|", "--file-filter=Images | *.png *.jpg"}));
    // Multiple selection is requested here as well, but a save has one target, so --multiple and
    // --separator must not appear.
    EXPECT_EQ(B::zenityArguments(request(DialogRequest::SaveFile, true)),
              (Args{"zenity", "--file-selection", "--title=Pick", "--save", "--filename=-dir/x",
                    "--file-filter=Images | *.png *.jpg"}));
    DialogRequest folder = request(DialogRequest::SelectFolder);
    folder.defaultPath.clear();
    EXPECT_EQ(B::zenityArguments(folder),
              (Args{"zenity", "--file-selection", "--title=Pick", "--directory"}));
}

TEST(ToolDialogBackend, KdialogArguments) {
    using B = platform::ToolDialogBackend;
    // The path is an argument of its own here, so ./ goes in front of the dash; zenity has it
    // inside --filename= and needs no change.
    EXPECT_EQ(B::kdialogArguments(request(DialogRequest::OpenFile, true)),
              (Args{"kdialog", "--title", "Pick", "--getopenfilename", "./-dir/x", "*.png *.jpg|Images",
                    "--multiple", "--separate-output"}));
    DialogRequest folder = request(DialogRequest::SelectFolder);
    folder.defaultPath.clear();
    EXPECT_EQ(B::kdialogArguments(folder),
              (Args{"kdialog", "--title", "Pick", "--getexistingdirectory", "."}));
}

TEST(ToolDialogBackend, ZenityAnswerAndCancel) {
    Backend b;
    b.runner->answer("zenity", {true, 0, "/a/b|/c\n"});
    EXPECT_EQ(b.backend.show(request(DialogRequest::OpenFile, true)), "/a/b|/c");
    ASSERT_EQ(b.runner->calls.size(), 1u);

    Backend cancelled;
    cancelled.runner->answer("zenity", {true, 1, ""});
    EXPECT_EQ(cancelled.backend.show(request(DialogRequest::OpenFile)), std::nullopt);
    // A cancel is final: trying kdialog next would show the user a second dialog.
    EXPECT_EQ(cancelled.runner->calls.size(), 1u);
}

TEST(ToolDialogBackend, FallsBackToKdialogLines) {
    Backend b;
    // With no answer set for zenity, the backend moves on. The lines kdialog prints are joined
    // with |, the form zenity already gives.
    b.runner->answer("kdialog", {true, 0, "/a\n/b c\n"});
    EXPECT_EQ(b.backend.show(request(DialogRequest::OpenFile, true)), "/a|/b c");
    ASSERT_EQ(b.runner->calls.size(), 2u);
    EXPECT_EQ(b.runner->calls[0][0], "zenity");
}

TEST(ToolDialogBackend, NoToolOrNoDisplayIsCancelled) {
    Backend none;
    EXPECT_EQ(none.backend.show(request(DialogRequest::OpenFile)), std::nullopt);
    EXPECT_EQ(none.runner->calls.size(), 2u);

    Backend headless;
    headless.runner->answer("zenity", {true, 0, "/x\n"});
    // Declared after the backend, so it overrides the :0 set there and is undone first.
    ScopedEnv noX("DISPLAY", std::nullopt), noWayland("WAYLAND_DISPLAY", std::nullopt);
    EXPECT_EQ(headless.backend.show(request(DialogRequest::OpenFile)), std::nullopt);
    EXPECT_TRUE(headless.runner->calls.empty());
}
