/*
 * Checks what a DialogFolderPrompt asks of its dialog backend and what it returns, with a stand-by
 * backend that shows no dialog.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "client/app/DialogFolderPrompt.h"

namespace {

// Answers every dialog with a fixed text (or as cancelled) and keeps the last request.
class FixedDialog : public platform::DialogBackend {
public:
    explicit FixedDialog(std::optional<std::string> answer) : answer(std::move(answer)) {}
    std::optional<std::string> show(const platform::DialogRequest& request) override {
        last = request;
        return answer;
    }
    void cancelAll() override {}

    std::optional<std::string> answer;
    platform::DialogRequest last;
};

TEST(DialogFolderPromptTest, AsksForAFolderAndAnswersTheChoiceOrNothing) {
    // The second round holds an empty optional, a cancelled dialog, which chooseFolder has to turn
    // into an empty string.
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>("/games/glassmeadow"), std::optional<std::string>()}) {
        // Each round gets a fresh backend, so the request checked below cannot be left over from
        // the round before.
        auto dialog = std::make_shared<FixedDialog>(answer);
        qor::DialogFolderPrompt prompt(dialog);
        EXPECT_EQ(prompt.chooseFolder("Where is the game?", "/start"), answer.value_or(""));
        EXPECT_EQ(dialog->last.type, platform::DialogRequest::SelectFolder);
        EXPECT_EQ(dialog->last.title, "Where is the game?");
        EXPECT_EQ(dialog->last.defaultPath, "/start");
    }
}

}  // namespace
