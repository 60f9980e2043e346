#include "ui/preview_list.h"

#include "patch/commands/command_texts.h"

using namespace durodivavu;

std::string PreviewCountText(std::size_t changes) {
  if (changes == 0) return "Apply would change no constant.";
  if (changes == 1) return "Apply would change 1 constant.";
  return "Apply would change " + std::to_string(changes) + " constants.";
}

wingui::ListDialogContent PreviewListContent(const ApplyPreview& preview) {
  wingui::ListDialogContent content;
  content.title = kCaptionPreview;
  content.headerLines.push_back(kPreviewNothingWritten);
  content.headerLines.insert(content.headerLines.end(), preview.notes.begin(), preview.notes.end());
  content.columns = {{"Name"}, {"Now", true}, {"After", true}};
  content.rows.reserve(preview.changes.size());
  for (const ConstantChange& change : preview.changes) content.rows.push_back({change.name, change.now, change.after});
  content.countText = PreviewCountText(preview.changes.size());
  return content;
}
