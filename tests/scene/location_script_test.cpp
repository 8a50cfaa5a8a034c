// The location script rules: comments, keyword order and substrings, field reading.
#include <gtest/gtest.h>
#include "scene/location_script.h"

// The tests pass single script lines to the three parsing steps: telling comments from live lines,
// finding the keyword, and reading the fields that keyword calls for. They need no files or loaded
// location. Keyword search and field reading are independent, which explains why odd first words
// can still parse.
TEST(LocationScript, CommentRule) {
  struct Case { const char* line; int comment; };
  // The first character alone decides. The space after \x80 is needed, because 2 and D are hex
  // digits and would otherwise join the escape.
  const Case cases[] = {
      {";2DFILE a 1 2", 1}, {"/2DFILE a 1 2", 1}, {"\t2DFILE a 1 2", 1}, {"\n", 1},
      {"\x80 2DFILE a 1 2", 1}, {" 2DFILE a 1 2", 0}, {"#2DFILE a 1 2", 0}, {"2DFILE a 1 2", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLocationScriptComment(c.line), c.comment) << c.line;
}

TEST(LocationScript, FirstKeywordOfTheTableInTheLineDecides) {
  struct Case { const char* line; int keyword; };
  // Table order beats position in the line: "SOUNDEFX ENVIRONMENT 3" counts as ENVIRONMENT
  // although SOUNDEFX comes first. Matching is by substring and case-sensitive.
  const Case cases[] = {
      {"ENVIRONMENT rain.wav", KeywordEnvironment},
      {"SOUNDEFX ENVIRONMENT 3", KeywordEnvironment},
      {"SOUNDEFX data\\sounds\\bell.vag 3", KeywordSoundEfx},
      {"SET_NAME 2DFILE", KeywordSetName},
      {"SET_SPOT 1 2 3 4 5", KeywordSetSpot},
      {"2DTRANSFILE a b 1 2", Keyword2DTransFile},
      {"2DFILE a 1 2", Keyword2DFile},
      {"2DANIM a 1 2 1 12", Keyword2DAnim},
      {"2DTRANSANIM a 1 2 1 12", Keyword2DTransAnim},
      {"2DTRANS2ANIM a 1 2 1 12", Keyword2DTrans2Anim},
      {"my2DANIMs a 1 2 1 12", Keyword2DAnim},
      {"set_name lower case", KeywordNone},
      {"2D FILE a 1 2", KeywordNone},
  };
  for (const Case& c : cases) EXPECT_EQ(FindLocationKeyword(c.line), c.keyword) << c.line;
}

TEST(LocationScript, FieldsFollowTheFormatAndShortLinesAreRefused) {
  LocationLine l;
  ASSERT_EQ(ParseLocationLine("SET_SPOT 7 10 10 20 20\n", &l), 1);
  EXPECT_EQ(l.keyword, KeywordSetSpot);
  EXPECT_EQ(l.number[0], 7);
  EXPECT_EQ(l.number[4], 20);

  ASSERT_EQ(ParseLocationLine("  2DTRANSFILE pic.tga pica.tga -5 300\r\n", &l), 1);
  EXPECT_STREQ(l.word[0], "pic.tga");
  EXPECT_STREQ(l.word[1], "pica.tga");
  // Words and numbers are indexed separately, so the first number is number[0] even after two
  // words.
  EXPECT_EQ(l.number[0], -5);
  EXPECT_EQ(l.number[1], 300);

  // The first word is dropped whatever it is.
  ASSERT_EQ(ParseLocationLine("#2DFILE pic.tga 1 2", &l), 1);
  EXPECT_STREQ(l.word[0], "pic.tga");
  // With "note" dropped, the name field takes "2DFILE" and the first number field meets "pic.tga".
  ASSERT_EQ(ParseLocationLine("note 2DFILE pic.tga 1 2", &l), 0);  // "pic.tga" is no number

  const char* shortLines[] = {
      "SET_SPOT 7 10 10 20", "2DFILE pic.tga 10", "2DANIM s.spr 1 2 1", "SET_NAME", "SET_SOUND x",
      "ENVIRONMENT", "SOUNDEFX bell.vag", "SET_TRAIL\n", "2DTRANSFILE a 1 2",
  };
  for (const char* s : shortLines) {
    EXPECT_EQ(ParseLocationLine(s, &l), 0) << s;
    // The last successful parse left l with a 2DFILE keyword, so this shows that a refused line
    // clears it.
    EXPECT_EQ(l.keyword, KeywordNone) << s;
  }
}
