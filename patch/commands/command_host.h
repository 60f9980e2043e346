#pragma once
// What the commands need from whoever runs them: message boxes, a Yes/No question, and the data
// exchange between the settings record and the controls that show it.
#include <string>

#include "platform/message_sink.h"

namespace durodivavu {

class CommandHost : public platform::MessageSink {
 public:
  // Pull every control into the record (a save) / show the record in every control (a load).
  virtual void PullSettings() = 0;
  virtual void PushSettings() = 0;
  // Import moves the nine sliders to their fields after its load; Apply leaves them.
  virtual void MoveSliders() = 0;
  // A box with Yes and No; true for Yes. `question` tells which: a host without a player to ask (a
  // script) answers each as its command line says.
  enum class Question {
    PutTheOriginalBack,      // a restore of the kept copy in the data file's place
    PutAnotherVersionBack,   // the same, of a kept copy of another version of the game
  };
  virtual bool AskYesNo(Question question, const std::string& text, const char* caption) = 0;
};

enum class CommandOutcome {
  Completed,      // including the failures the command reported and went on from
  CriticalError,  // reported; every stream is closed; the caller ends the process with exit code 1
};

}  // namespace durodivavu
