#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/window/CanvasRenderer.h"
#include "scenes/MainMenuScene.h"

#include "tests/app/WindowTestSupport.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/TempFolder.h"
#include <sqlite3.h>

#include <string>

namespace window_test {
namespace {

// The game with its progress in a file, on a file system that can fill up on cue.
class SaveNoticeFrameTest : public WindowFixture {
  protected:
    std::unique_ptr<platform::PreferenceStore> OpenStore() override {
        return platform::PreferenceStore::OpenFile(folder_.path() / "preferences.db");
    }

    // Whether the foot of the screen shows the notice's plate across its middle.
    bool NoticeShown(const std::string& name) {
        const platform::Picture frame = Shoot(name);
        const float middle = static_cast<float>(frame.width) * 0.5f;
        return PaintShare(frame, {{middle - 20.0f, 0.0f}, {middle + 20.0f, 8.0f}},
                          platform::CanvasRenderer::kSaveNoticePlate) > 0.5f;
    }

    platform::FaultyVfs vfs_;
    test_support::TempFolder folder_;
};

// A disk that fills up during a session: the frames' commits fail and the progress since is kept in
// memory only, to be lost when the game ends. The window says so over the screen the player is on, where
// only the log said it, and the notice goes once a commit gets through again.
TEST_F(SaveNoticeFrameTest, TheWindowSaysWhileTheProgressCannotBeSaved) {
    ClaimTodaysDailyRewardEarlier();
    engine_->Scenes().LoadScene(scenes::kMainMenuScene);
    Frames(60);
    EXPECT_FALSE(NoticeShown("main_menu_saving"));

    vfs_.writeError = SQLITE_FULL;
    platform::Preferences().SetInt("Currency", 2500);
    Frames(2);
    ASSERT_TRUE(platform::Preferences().HasPendingChanges());
    EXPECT_TRUE(NoticeShown("main_menu_progress_not_saved"));

    vfs_.writeError = 0;
    Frames(2);
    ASSERT_FALSE(platform::Preferences().HasPendingChanges());
    EXPECT_FALSE(NoticeShown("main_menu_saving_again"));
}

}  // namespace
}  // namespace window_test
