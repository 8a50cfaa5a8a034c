// Death-test matcher on std::regex: classes, groups and repeats on every platform.
#pragma once
#include <gtest/gtest.h>

#include <string>

// Matches a text that contains a match of `pattern` (ECMAScript syntax), for the third argument
// of EXPECT_EXIT. GoogleTest's own expressions on Windows know no [...], (...), {n} or |.
::testing::Matcher<const std::string&> ContainsStdRegex(const std::string& pattern);
