#pragma once
// What the preview's list shows: that nothing was written, the notes, each constant Apply would
// change with its value now and after, and how many there are.
#include <cstddef>
#include <string>

#include "patch/commands/preview_command.h"
#include "wingui/list_dialog.h"

// "Apply would change 42 constants.", "... 1 constant.", "... no constant."
std::string PreviewCountText(std::size_t changes);

wingui::ListDialogContent PreviewListContent(const durodivavu::ApplyPreview& preview);
