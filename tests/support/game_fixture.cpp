// Game test fixture: the game data folder in a temporary directory and input on the headless table.
#include "support/game_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/headless/headless.h"
#include "shell/app.h"
#include "shell/input.h"
#include "shell/ticks.h"

void GameTest::SetUp() {
  TempDataTest::SetUp();
  WriteGameData();
}

void GameTest::TearDown() {
  StopHeadlessTable();
  TempDataTest::TearDown();
}

void GameTest::StartTable(int gameMode, uint32_t seed) { ASSERT_TRUE(StartHeadlessTable(gameMode, seed)); }

void GameTest::RunFrame() { RunTableFrame(); }

// Input is dispatched at once, so the next frame sees it (the main loop pumps after the frame).
void GameTest::MoveTo(int x, int y) {
  HeadlessPushMessage(PlatformMessage{MessageKind::MouseMove, x, y, MouseState.latestButtons, 0});
  PumpMessages();
}
void GameTest::LeftDown() { Send(MessageKind::LeftDown); }
void GameTest::LeftUp() { Send(MessageKind::LeftUp); }
void GameTest::RightDown() { Send(MessageKind::RightDown); }
void GameTest::RightUp() { Send(MessageKind::RightUp); }
void GameTest::Send(MessageKind kind) {
  HeadlessPushMessage(PlatformMessage{kind, 0, 0, 0, 0});
  PumpMessages();
}

void GameTest::ClickAt(int x, int y) {
  MoveTo(x, y);
  LeftDown();
  RunFrame();
  LeftUp();
  RunFrame();
}

void GameTest::ScheduleEnter(uint32_t afterMs) {
  const uint32_t t = TickCount() + afterMs;
  const std::string script = "@time " + std::to_string(t) + " key 13 down\n@time " + std::to_string(t + 40) +
                             " key 13 up\n@frame 2000000000 move 0 0\n";
  std::string error;
  ASSERT_TRUE(HeadlessParseScript(script, &error)) << error;
}

void GameTest::Shot(const char* name) {
  const char* dir = std::getenv("TAVRO_SHOTS");
  if (!dir || !*dir) return;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);  // a folder that is not there yet is made
  const std::string path = std::string(dir) + "/" + name;
  if (!HeadlessWritePng(path.c_str())) ADD_FAILURE() << "TAVRO_SHOTS: cannot write " << path;
}
