// The backend contract's entry: starts the backend with its window as the program does, says what it has, runs every case.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "contract/contract_support.h"
#include "contract/probe.h"

namespace {

// Sets an environment variable for this process and the backend's own reads of it.
void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The present log tells a present that sent nothing from one that sent pixels; it is opened
  // at the first present, so it is named before the window is made.
  std::error_code ec;
  const std::string log =
      (std::filesystem::temp_directory_path(ec) / ("tavro-contract-presents-" + std::to_string(std::random_device()()) + ".txt"))
          .string();
  SetVariable("TAVRO_PRESENT_LOG", log);
  SetPresentLogPath(log);
  SetContractHasWindow(ProbeStart(argc, argv));
  std::printf("Backend contract on %s (window: %s). Features:", ProbeName(), ContractHasWindow() ? "yes" : "none");
  const struct {
    PlatformFeature feature;
    const char* name;
  } features[] = {{PlatformFeature::MinimisedQuery, "MinimisedQuery"},
                  {PlatformFeature::MessageBoxes, "MessageBoxes"},
                  {PlatformFeature::ModalLoops, "ModalLoops"},
                  {PlatformFeature::FocusRequest, "FocusRequest"},
                  {PlatformFeature::Speech, "Speech"}};
  for (const auto& f : features) std::printf(" %s %s", f.name, PlatformHasFeature(f.feature) ? "yes" : "no");
  std::printf("\n");
  std::fflush(stdout);
  const int result = RUN_ALL_TESTS();
  std::filesystem::remove(log, ec);
  ProbeEnd(result);
}
