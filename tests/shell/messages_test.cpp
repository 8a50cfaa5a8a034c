// Messages: each distinct text shown once per run, and the place on disk of the files it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "shell/app.h"
#include "support/temp_data.h"

namespace {

class Messages : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    HeadlessReset();
  }
};

TEST_F(Messages, EachDistinctTextIsShownOnce) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 10000; ++i) ShowMessage("Sound File %s Not There..", "data\\sounds\\gone.vag");
  ShowMessage("Sound File %s Not There..", "data\\sounds\\other.vag");
  ShowMessage("Sound File %s Not There..", "data\\sounds\\gone.vag");
  const std::string err = testing::internal::GetCapturedStderr();
  const auto& boxes = HeadlessMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "Sound File data\\sounds\\gone.vag Not There..");
  EXPECT_EQ(boxes[1], "Sound File data\\sounds\\other.vag Not There..");
#ifndef __EMSCRIPTEN__  // node's raw file system writes fd 2 past the capture
  // The text keeps its program name; the next line says where that file is looked for on disk.
  const auto sounds = std::filesystem::canonical(Root()) / "data" / "sounds";
  EXPECT_EQ(err, "Sound File data\\sounds\\gone.vag Not There..\n"
                 "  data\\sounds\\gone.vag is " + (sounds / "gone.vag").string() + " on disk\n"
                 "Sound File data\\sounds\\other.vag Not There..\n"
                 "  data\\sounds\\other.vag is " + (sounds / "other.vag").string() + " on disk\n");
#endif
}

#ifndef __EMSCRIPTEN__  // node's raw file system writes fd 2 past the capture
TEST_F(Messages, ANameEndsBeforeTheColonOrDotsAfterItAndStartsAfterABlankOrALineEnd) {
  const auto data = std::filesystem::canonical(Root()) / "data";
  struct Case {
    const char* text;
    const char* name;  // as the text gives it
    std::filesystem::path disk;
  } cases[] = {
      {"Bad Anim File data\\bkdrops\\back22\\lflame.ani: frames overlap one another", "data\\bkdrops\\back22\\lflame.ani",
       data / "bkdrops" / "back22" / "lflame.ani"},
      {"Bad Anim Filename\ndata\\anims\\gone.ani", "data\\anims\\gone.ani", data / "anims" / "gone.ani"},
      {"High Scores Not Saved To data\\hscore.zbx..", "data\\hscore.zbx", data / "hscore.zbx"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    ShowMessage("%s", c.text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(c.text) + "\n  " + c.name + " is " + c.disk.string() + " on disk\n");
  }
}
#endif

TEST_F(Messages, BeyondTheTableNewTextsGoToStderrOnly) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 1100; ++i) ShowMessage("Missing %d", i);
  for (int i = 0; i < 3; ++i) ShowMessage("Missing %d", 7);  // known: neither box nor stderr
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(HeadlessMessageBoxes().size(), 1023u);
  EXPECT_EQ(HeadlessMessageBoxes().back(), "Missing 1022");
#ifndef __EMSCRIPTEN__  // node's raw file system writes fd 2 past the capture
  EXPECT_NE(err.find("Missing 1099\n"), std::string::npos);
  EXPECT_EQ(err.find("Missing 7\n"), err.rfind("Missing 7\n"));
#endif
}

}  // namespace
