// A data folder under a path with letters outside ASCII, holding names outside ASCII: the game loads, lists, copies and saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fault_fixtures.h"
#include "games/high_scores.h"
#include "platform/headless/headless.h"
#include "shell/data_files.h"
#include "support/game_data.h"
#include "support/temp_data.h"

namespace {

namespace fs = std::filesystem;

// UTF-8 text of a char8_t literal, as the program's names carry it.
std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class NonAsciiPath : public TempDataTest {};

TEST_F(NonAsciiPath, TheGameLoadsListsCopiesAndSavesThere) {
  const fs::path home = fs::path(Root()) / fs::path(u8"Spïele Ñandú 日本");
  fs::create_directories(home);
  fs::current_path(home);  // TearDown goes back and removes Root() with everything in it
  WriteGameData();
  const std::string track(3000, 's');
  fs::create_directories("data/sounds/themes");
  std::ofstream(fs::path(u8"data/sounds/themes/Café Noir.vag"), std::ios::binary) << track;
  ASSERT_TRUE(StartHeadlessTable(2, 1));  // fonts, deck, location and menu images all load

  // The listing gives the UTF-8 name; the same name opens and copies the file.
  ASSERT_EQ(ListFiles("data\\sounds\\themes\\*.vag"), 1);
  const std::string listed = NameList.names[0];
  EXPECT_EQ(listed, Utf8(u8"Café Noir.vag"));
  EXPECT_EQ(FileSize(("data\\sounds\\themes\\" + listed).c_str()), track.size());
  EXPECT_EQ(CopyDataFile(("data\\sounds\\themes\\" + listed).c_str(), "data\\sounds\\themes\\theme.zbx"), 1);
  EXPECT_EQ(ReadFile("data/sounds/themes/theme.zbx"), track);

  // A file written by a UTF-8 name gets that name on disk.
  EXPECT_EQ(WriteWholeFile(Utf8(u8"data\\Ünïcødé ☃.bin").c_str(), "snow", 4), 4u);
  EXPECT_TRUE(fs::exists(fs::path(u8"data/Ünïcødé ☃.bin")));

  // The high score save in the same folder.
  FillHighScoreTable(2);
  ASSERT_TRUE(ScheduleEnter());
  OfferHighScore(3, 99999);
  EXPECT_TRUE(HeadlessMessageBoxes().empty());
  uint8_t saved[kHighScoreFileSize];
  EncodeHighScores(saved);
  EXPECT_EQ(ReadFile("data/hscore.zbx"), std::string(reinterpret_cast<const char*>(saved), sizeof saved));
  StopHeadlessTable();
}

}  // namespace
