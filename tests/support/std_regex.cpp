// Death-test matcher on std::regex: classes, groups and repeats on every platform.
#include "support/std_regex.h"

#include <ostream>
#include <regex>

namespace {

// Adapts std::regex to GoogleTest's matcher interface. The pattern is compiled once, on
// construction, and a match anywhere in the text is enough.
class StdRegexMatcher : public ::testing::MatcherInterface<const std::string&> {
 public:
  // A malformed pattern throws std::regex_error here, before any text is matched.
  explicit StdRegexMatcher(const std::string& pattern) : pattern_(pattern), re_(pattern) {}
  bool MatchAndExplain(const std::string& text, ::testing::MatchResultListener*) const override {
    return std::regex_search(text, re_);
  }
  void DescribeTo(std::ostream* os) const override { *os << "contains regular expression \"" << pattern_ << "\""; }
  void DescribeNegationTo(std::ostream* os) const override {
    *os << "does not contain regular expression \"" << pattern_ << "\"";
  }

 private:
  // Kept for the descriptions, since std::regex cannot return its source.
  std::string pattern_;
  std::regex re_;
};

}  // namespace

::testing::Matcher<const std::string&> ContainsStdRegex(const std::string& pattern) {
  // The Matcher owns the new object and deletes it.
  return ::testing::MakeMatcher(new StdRegexMatcher(pattern));
}
