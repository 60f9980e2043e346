/*
 * Gives a test its own named transcripts, starts drivers in its working directory, and reads and
 * writes the adw.ini there. The constructor fixes the name once; NewRun then adds the run count to
 * it for the transcript's file name and hands that transcript to the new driver. The free
 * functions build the texts, paths and lists that tests write or compare with.
 */
#include "tests/e2e/scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "tests/support/win_path.h"

namespace e2e {

Scenario::Scenario(const std::string& caseName) {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // Outside a running test there is no TestInfo, so the plain name "scenario" stands in.
  name_ = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "scenario";
  if (!caseName.empty()) name_ += "." + caseName;
  for (char& c : name_) {
    // Parameterized tests have slashes in their names, which would act as folders in a path:
    // "Suite/Case.Name/0" becomes "Suite-Case.Name-0".
    if (c == '/' || c == ' ') c = '-';
  }
}

Driver& Scenario::NewRun() { return NewRun(WinPath(DURODIVAVU_EXE)); }

Driver& Scenario::NewRun(const std::string& programPath) {
  // The old driver was handed the old transcript, so it goes before that transcript is replaced
  // below.
  driver_.reset();
  ++runs_;
  std::string fileName = name_;
  // The first run writes "Suite.Name.txt", the second "Suite.Name-run2.txt", so no run overwrites
  // an earlier one.
  if (runs_ > 1) fileName += "-run" + std::to_string(runs_);
  fileName += ".txt";
  transcript_ = std::make_unique<Transcript>(ArtefactPath(fileName));
  driver_ = std::make_unique<Driver>(programPath, directory_.Path().string(), *transcript_);
  return *driver_;
}

std::string Scenario::SettingsFile() const {
  std::ifstream file(directory_.File("adw.ini"), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void Scenario::WriteSettingsFile(const std::vector<std::string>& lines) const {
  // Binary mode keeps "\r\n" as it is; text mode on Windows would write "\r\r\n".
  std::ofstream(directory_.File("adw.ini"), std::ios::binary | std::ios::trunc) << WindowsTextLines(lines);
}

std::vector<std::string> Scenario::Files() const {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(directory_.Path(), ignored)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

ShownBoxes CaptionsAndTexts(const std::vector<Driver::SeenBox>& boxes) {
  ShownBoxes shown;
  for (const Driver::SeenBox& box : boxes) shown.emplace_back(box.caption, box.text);
  return shown;
}

std::string WindowsTextLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string ArtefactPath(const std::string& fileName) {
  const std::filesystem::path folder(WinPath(DURODIVAVU_E2E_ARTEFACTS));
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return (folder / fileName).string();
}

std::vector<std::string> FirstLaunchSettings(const std::string& installDir) {
  return {"8888", "0", "10", "12", "100", "100", "100", "100", "5", "100", "100", installDir, "0.15 (AotW default)"};
}

}  // namespace e2e
