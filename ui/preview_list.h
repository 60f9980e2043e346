#pragma once
// What the preview's list shows: that nothing was written, the boxes Apply would show and what it
// would do that the preview did not try, one line for each setting it would change, with its count
// and its values before and after, then each constant, grouped by setting in the window's order,
// with its value now and after.
#include <cstddef>
#include <string>
#include <vector>

#include "patch/commands/preview_command.h"
#include "settings/settings_record.h"
#include "wingui/list_dialog.h"

// "Apply would change 42 constants.", "... 1 constant.", "... no constant."
std::string PreviewCountText(std::size_t changes);

// A box Apply would show, as a note of the list: "Apply would show: Creating spell index...".
std::string ApplyWouldShowNote(const std::string& text, const char* caption);
inline constexpr const char* kApplyWouldEndNote =
    "Apply would then end AotW Durodivavu at once, without saving the settings.";

// `shown`: the notes of the boxes Apply would show, in order. `applied`: the settings as Apply
// would write them (clamped).
wingui::ListDialogContent PreviewListContent(const durodivavu::ApplyPreview& preview,
                                             const std::vector<std::string>& shown,
                                             const durodivavu::DurodivavuSettings& applied);
