/*
 * Claims a slot in a static table for each path and keeps its index in the object, with -1 for
 * none. A move hands the index on, and destruction frees the slot.
 */
#include "platform/removed_if_interrupted.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "platform/interrupt_handler.h"

namespace platform {

namespace interrupt {

Slot* Slots() {
  static Slot slots[kSlots];
  return slots;
}

}  // namespace interrupt

RemovedIfInterrupted::RemovedIfInterrupted(const std::string& path) {
  static std::once_flag installed;
  std::call_once(installed, interrupt::InstallHandler);
  // A null inside the path would end the C string early and name another file.
  if (path.size() >= interrupt::kPathRoom || path.find('\0') != std::string::npos) return;
  for (int i = 0; i < interrupt::kSlots; ++i) {
    interrupt::Slot& slot = interrupt::Slots()[i];
    bool free = false;
    // A failed exchange sets `free` to true, hence a new one each round.
    if (!slot.taken.compare_exchange_strong(free, true)) continue;
    std::memcpy(slot.path, path.c_str(), path.size() + 1);
    interrupt::ToSystemPath(slot.path);
    // Set last, once the path in the slot is complete.
    slot.marked.store(true);
    slot_ = i;
    return;
  }
}

RemovedIfInterrupted::RemovedIfInterrupted(RemovedIfInterrupted&& other) noexcept
    : slot_(std::exchange(other.slot_, -1)) {}

RemovedIfInterrupted& RemovedIfInterrupted::operator=(RemovedIfInterrupted&& other) noexcept {
  if (this != &other) {
    RemovedIfInterrupted released(std::move(*this));
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

RemovedIfInterrupted::~RemovedIfInterrupted() {
  if (slot_ < 0) return;
  interrupt::Slot& slot = interrupt::Slots()[slot_];
  // Unmarked before it is freed: in the other order, a new owner's mark could be cleared here.
  slot.marked.store(false);
  slot.taken.store(false);
}

}  // namespace platform
