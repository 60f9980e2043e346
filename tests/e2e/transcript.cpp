/*
 * Stamps each event with the seconds since construction and sends it to standard output and to the
 * file if one is open; events_ keeps it unstamped.
 */
#include "tests/e2e/transcript.h"

#include <cstdio>

namespace e2e {

Transcript::Transcript() : start_(std::chrono::steady_clock::now()) {}

Transcript::Transcript(const std::string& filePath) : Transcript() { file_.open(filePath); }

void Transcript::Line(const std::string& event) {
  const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  char stamp[32];
  // Padded to seven characters so that columns line up: 1.5 seconds gives "[  1.500] ".
  std::snprintf(stamp, sizeof stamp, "[%7.3f] ", elapsed);
  std::printf("%s%s\n", stamp, event.c_str());
  // Flushing every line keeps the events so far if the test process dies.
  std::fflush(stdout);
  if (file_.is_open()) file_ << stamp << event << '\n' << std::flush;
  events_.push_back(event);
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\r') {
      quoted += "\\r";
    } else if (c == '"') {
      quoted += "\\\"";
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace e2e
