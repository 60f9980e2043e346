#pragma once
// A command host that records every message box and every data exchange, in order.
#include <string>
#include <vector>

#include "patch/commands/command_host.h"
#include "tests/support/expected_texts.h"

namespace testdata {

struct Box {
  std::string caption;  // "" for a box without a caption of its own
  std::string text;
  bool operator==(const Box&) const = default;
};

// The boxes without the causes of failures their texts end with, which differ between systems.
inline std::vector<Box> WithoutCauses(std::vector<Box> boxes) {
  for (Box& box : boxes) box.text = WithoutCause(box.text);
  return boxes;
}
inline Box WithoutCause(Box box) {
  box.text = WithoutCause(box.text);
  return box;
}

class RecordingHost : public durodivavu::CommandHost {
 public:
  void ShowMessage(const std::string& text, const char* caption) override {
    boxes.push_back({caption != nullptr ? caption : "", text});
    events.push_back("box");
  }
  void PullSettings() override { events.push_back("pull"); }
  void PushSettings() override { events.push_back("push"); }
  void MoveSliders() override { events.push_back("sliders"); }
  // Recorded as a box; answered as `answer` says.
  bool AskYesNo(Question, const std::string& text, const char* caption) override {
    boxes.push_back({caption != nullptr ? caption : "", text});
    events.push_back("question");
    return answer;
  }

  std::vector<Box> boxes;
  std::vector<std::string> events;
  bool answer = false;
};

}  // namespace testdata
