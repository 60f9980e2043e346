#pragma once
// What travels together through one Apply: the data file's snapshot and what it is, the settings it
// writes, the effects it goes through and the plan it fills in as it goes.
#include <cstdint>
#include <string>

#include "patch/commands/apply_effects.h"
#include "patch/commands/apply_plan.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/data_stream.h"
#include "settings/settings_record.h"

namespace durodivavu {

struct ApplyContext {
  DataStream& stream;
  const std::string& path;
  DataFileClass sizeClass;
  const DurodivavuSettings& settings;
  ApplyEffects& effects;
  ApplyPlan& plan;
  std::int32_t storedSize;  // every block compares against the size on record when the run began

  // The size on record tells another version.
  bool SizeChanged() const { return storedSize != 0 && storedSize != stream.Size(); }
};

}  // namespace durodivavu
