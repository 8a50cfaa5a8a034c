// Speech: a frame's sentences become one utterance at the pump, cleaned and bounded; the repeat; the headless record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/headless.h"
#include "shell/app.h"
#include "shell/speech.h"
#include "support/temp_data.h"

namespace {

class Speech : public TempDataTest {
 protected:
  void SetUp() override {
    TempDataTest::SetUp();
    HeadlessReset();
    ResetSpeech();
    SpeechAsked = 0;
  }
};

TEST_F(Speech, AFramesSentencesAreOneUtteranceAtThePump) {
  Say("Options.");
  Say("Start New Game");
  Say("Kept C A B");
  EXPECT_TRUE(HeadlessSpoken().empty()) << "nothing is handed over before the pump";
  PumpMessages();
  ASSERT_EQ(HeadlessSpoken().size(), 1u);
  EXPECT_EQ(HeadlessSpoken()[0].text, "Options. Start New Game. Kept C A B");
  EXPECT_STREQ(LastUtterance(), "Options. Start New Game. Kept C A B");
  PumpMessages();  // a frame that says nothing hands nothing over
  EXPECT_EQ(HeadlessSpoken().size(), 1u);
  Say(nullptr);
  Say("");
  PumpMessages();
  EXPECT_EQ(HeadlessSpoken().size(), 1u);
}

TEST_F(Speech, TheRepeatSaysTheLastUtteranceAgain) {
  SayAgain();
  PumpMessages();
  EXPECT_TRUE(HeadlessSpoken().empty()) << "nothing to repeat before the first";
  SayFormat("Picked, %d of %d", 3, 13);
  PumpMessages();
  SayAgain();
  PumpMessages();
  ASSERT_EQ(HeadlessSpoken().size(), 2u);
  EXPECT_EQ(HeadlessSpoken()[1].text, "Picked, 3 of 13");
}

TEST_F(Speech, ControlBytesAndBrokenUtf8AreCleaned) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"line\none\ttab", "line one tab"},
      {"caf\xc3\xa9 \xe2\x98\x83", "caf\xc3\xa9 \xe2\x98\x83"},  // UTF-8 kept
      {"\xff\xfe" "bad", "??bad"},
      {"\xc3(", "?("},                  // a lead byte without its continuation
      {"\xc0\xaf", "??"},               // an overlong form
      {"\xed\xa0\x80", "???"},          // a surrogate
      {"\xf4\x90\x80\x80", "????"},     // past U+10FFFF
      {"end \xe2\x98", "end ??"},       // cut short
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    Say(c.in);
    PumpMessages();
    ASSERT_FALSE(HeadlessSpoken().empty());
    EXPECT_EQ(HeadlessSpoken().back().text, c.out);
  }
}

TEST_F(Speech, WhatDoesNotFitIsLeftOutAtAWord) {
  std::string word = "word ";
  std::string many;
  for (int i = 0; i < 500; ++i) many += word;  // 2,500 bytes
  Say(many.c_str());
  Say("never heard");
  PumpMessages();
  ASSERT_EQ(HeadlessSpoken().size(), 1u);
  const std::string& said = HeadlessSpoken()[0].text;
  EXPECT_LE(said.size(), 2000u);
  EXPECT_GE(said.size(), 1990u);
  EXPECT_EQ(said.substr(said.size() - 4), "word") << "cut at a word's end";
  EXPECT_EQ(said.find('.'), std::string::npos);
  EXPECT_EQ(said.find("never"), std::string::npos);
  // A sentence of one long word that does not fit at all is left out whole.
  Say(std::string(1990, 'a').c_str());
  Say(std::string(20, 'b').c_str());
  PumpMessages();
  EXPECT_EQ(HeadlessSpoken().back().text, std::string(1990, 'a'));
}

// A message box's words are said as it opens, once for each box shown, ahead of what the frame
// gathered (which follows at the pump); a caption of dots alone is left out.
TEST_F(Speech, AMessageBoxIsSaidOnceAsItOpens) {
  ForgetShownMessages();
  Say("Picked, 1 of 13");
  ShowMessage("Sound File %s Not There..", "data\\sounds\\x.vag");
  ShowMessage("Sound File %s Not There..", "data\\sounds\\x.vag");  // shown once: said once
  ASSERT_EQ(HeadlessMessageBoxes().size(), 1u);
  ASSERT_EQ(HeadlessSpoken().size(), 1u);
  EXPECT_EQ(HeadlessSpoken()[0].text, "Sound File data\\sounds\\x.vag Not There..");
  PumpMessages();
  ASSERT_EQ(HeadlessSpoken().size(), 2u);
  EXPECT_EQ(HeadlessSpoken()[1].text, "Picked, 1 of 13");
  ForgetShownMessages();

  const struct {
    const char* caption;
    const char* text;
    const char* said;
  } cases[] = {
      {"...", "High Scores Not Saved To hscore.zbx..", "High Scores Not Saved To hscore.zbx.."},
      {"Tavro", "No game content\nin this folder", "Tavro. No game content in this folder"},
      {nullptr, "Virtual Alloc Failed..", "Virtual Alloc Failed.."},
      {"Tavro", "", "Tavro"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    const size_t before = HeadlessSpoken().size();
    SayMessageBox(c.caption, c.text);
    ASSERT_EQ(HeadlessSpoken().size(), before + 1);
    EXPECT_EQ(HeadlessSpoken().back().text, c.said);
    EXPECT_STREQ(LastUtterance(), c.said);
  }
}

TEST_F(Speech, HeadlessRecordsTheFrameAndLogsEachUtterance) {
  const std::string log = Root() + "/speech.txt";
  SetEnv("TAVRO_SPEECH_LOG", log.c_str());
  PlatformSpeak("first", false);
  PlatformFinishPresent();
  PlatformFinishPresent();
  PlatformSpeak("second", true);
  SetEnv("TAVRO_SPEECH_LOG", nullptr);
  ASSERT_EQ(HeadlessSpoken().size(), 2u);
  EXPECT_EQ(HeadlessSpoken()[0].frame, 0);
  EXPECT_EQ(HeadlessSpoken()[1].frame, 2);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "0\tfirst\n2\tsecond\n");
}

}  // namespace
