#pragma once
// The surroundings of one scenario: a fresh working directory for the program, runs of the real
// program in it, each driven with a transcript kept among the run's artefacts under the test's
// name, and the settings file the program keeps there.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/driver.h"
#include "tests/support/temp_dir.h"

namespace e2e {

class Scenario {
 public:
  // `caseName` tells the cases of one test apart in the transcripts' file names.
  explicit Scenario(const std::string& caseName = {});

  // A new run of the program (of the build, unless another copy is named); the driver of the
  // previous one is given up (it ends a program that is still running). The run is not started
  // yet.
  Driver& NewRun();
  Driver& NewRun(const std::string& programPath);

  // The working directory the program runs in.
  const std::filesystem::path& Folder() const { return directory_.Path(); }

  std::string SettingsFile() const;  // the whole file, empty when there is none
  void WriteSettingsFile(const std::vector<std::string>& lines) const;
  // The names of the files in the working directory.
  std::vector<std::string> Files() const;

 private:
  testdata::ScopedWorkingDirectory directory_;
  std::string name_;
  int runs_ = 0;
  std::unique_ptr<Transcript> transcript_;
  std::unique_ptr<Driver> driver_;
};

// Caption and text of each box, for comparing what a step showed with what it should show.
using ShownBoxes = std::vector<std::pair<std::string, std::string>>;
ShownBoxes CaptionsAndTexts(const std::vector<Driver::SeenBox>& boxes);

// Lines as a text file on Windows holds them: each ended by a carriage return and a line feed.
std::string WindowsTextLines(const std::vector<std::string>& lines);

// A file among this run's artefacts (under the build directory), its folder created.
std::string ArtefactPath(const std::string& fileName);

// The settings file of a first launch left at once, with this installation directory.
std::vector<std::string> FirstLaunchSettings(const std::string& installDir);

}  // namespace e2e
