// Folders and pages handed to the desktop: what it opens is said nothing about; what it cannot open
// (the desktop refuses it, or the folder is gone) is named in a warning, in the interface's language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/runtime_info.h"
#include "platform/services_message_box.h"
#include "platform/shell_open.h"
#include "platform/test_app.h"
#include "platform/test_tools.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/desktop_open.h"
#include "widgets/message_box.h"

namespace tavu {
namespace {

class DesktopOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureTestApp();
        platform::ClearShownMessageBoxes();
        platform::ClearScriptedMessageBoxAnswers();
        platform::SetShellOpenerForTesting([this](const std::string& url) {
            urls_.push_back(url);
            return desktopOpens_;
        });
    }
    void TearDown() override {
        platform::SetShellOpenerForTesting(nullptr);
        platform::ClearScriptedMessageBoxAnswers();
        GetRuntimeInfo().language = 0;
    }
    // The one warning shown, UTF-8.
    static std::string Warning() {
        const auto& shown = platform::ShownMessageBoxes();
        if (shown.size() != 1) return "(" + std::to_string(shown.size()) + " boxes)";
        EXPECT_EQ(shown[0].iconKind, int(kMessageIconWarning));
        EXPECT_EQ(shown[0].buttonKind, int(kMessageButtonsOk));
        return SjisToUtf8(shown[0].text);
    }
    std::vector<std::string> urls_;
    bool desktopOpens_ = true;
    testtools::ScratchFolder dir_;
};

TEST_F(DesktopOpenTest, WhatTheDesktopCannotOpenIsNamed) {
    const std::string folder = dir_.Path();
    EXPECT_TRUE(OpenFolderWithDesktop(nullptr, folder));
    EXPECT_EQ(urls_, std::vector<std::string>{"file://" + folder});
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());

    // The desktop has no program for it.
    desktopOpens_ = false;
    platform::PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    EXPECT_FALSE(OpenFolderWithDesktop(nullptr, folder));
    EXPECT_EQ(Warning(), "フォルダを開けませんでした\n\n" + folder);

    // A folder that is gone never reaches the desktop; in English.
    GetRuntimeInfo().language = 1;
    desktopOpens_ = true;
    urls_.clear();
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    EXPECT_FALSE(OpenFolderWithDesktop(nullptr, folder + "/gone"));
    EXPECT_TRUE(urls_.empty());
    EXPECT_EQ(Warning(), "Could not open the folder.\n\n" + folder + "/gone");

    desktopOpens_ = false;
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    EXPECT_FALSE(OpenPageWithDesktop(nullptr, "https://example.org/"));
    EXPECT_EQ(Warning(), "Could not open the page.\n\nhttps://example.org/");
}

}  // namespace
}  // namespace tavu
