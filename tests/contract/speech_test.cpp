// Speech on every backend: an utterance or a box's words are handed over and the call returns at once, whatever the text; the headless backend records each one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contract/contract_support.h"
#include "contract/probe.h"

namespace {

using Speech = WindowContract;

TEST_F(Speech, UtterancesAreHandedOverAtOnce) {
  std::vector<std::string> before;
  const bool readable = ProbeSpoken(&before);
  const std::string longText(4000, 'a');
  const std::vector<std::string> texts = {"Deal", "", "Two pairs pay 2", "caf\xc3\xa9", "line\nbreak", "\x01\x7f",
                                          longText};
  constexpr int kRounds = 20;
  const uint32_t start = PlatformTicks();
  for (int i = 0; i < kRounds; ++i)
    for (const std::string& t : texts) PlatformSpeak(t.c_str(), i % 2 == 0);
  PlatformSpeak(nullptr, true);
  // A message box's words, with and without --speak's wish.
  for (int i = 0; i < kRounds; ++i) PlatformSpeakBox("Sound File data\\sounds\\x.vag Not There..", i % 2 == 0);
  PlatformSpeakBox(nullptr, true);
  // A call that waited for the voice would take seconds for each of these.
  EXPECT_LT(PlatformTicks() - start, 5000u);
  if (!readable) return;
  std::vector<std::string> said;
  ASSERT_TRUE(ProbeSpoken(&said));
  ASSERT_EQ(said.size(), before.size() + kRounds * texts.size() + kRounds);
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(said[before.size() + i], texts[i]);
  EXPECT_EQ(said.back(), "Sound File data\\sounds\\x.vag Not There..");
}

}  // namespace
