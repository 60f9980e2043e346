#pragma once
// What the driver saw and did, one line per event, with the time since the transcript began.
// Lines go to standard output as they happen and, when a file is given, to that file as well.
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace e2e {

class Transcript {
 public:
  Transcript();
  explicit Transcript(const std::string& filePath);

  void Line(const std::string& event);
  const std::vector<std::string>& Events() const { return events_; }

 private:
  std::chrono::steady_clock::time_point start_;
  std::ofstream file_;
  std::vector<std::string> events_;  // without the time
};

// A text on one line: line breaks as \n, quotes as \".
std::string Quoted(const std::string& text);

}  // namespace e2e
