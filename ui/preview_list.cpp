/*
 * Turns the result of a preview into the header lines, table and count text of a list dialog.
 * PreviewListContent puts the fixed notice first, then the caller's notes, the preview's own notes
 * and a summary line for each named setting that has changes. The table rows come from the same
 * changes, sorted by setting and worded through LabelOf and WithUnit. The summary's new values are
 * taken from the applied settings instead, so both arguments have to describe the same Apply.
 */
#include "ui/preview_list.h"

#include <algorithm>
#include <array>

#include "patch/commands/command_texts.h"
#include "patch/commands/held_settings.h"
#include "patch/constants/direct_constants.h"
#include "settings/setting_names.h"

using namespace durodivavu;

namespace {

std::string Values(std::size_t count) { return std::to_string(count) + (count == 1 ? " value" : " values"); }

// "Experience points per quest: 296 values, from 100 % to 300 %".
std::string SettingLine(const SettingName& name, std::size_t count, const ApplyPreview& preview,
                        const DurodivavuSettings& applied) {
  const std::optional<std::string>& held = preview.held[static_cast<std::size_t>(name.setting)];
  // The NPC entries go to the percentage of their setting: their box is ticked, or they would not change.
  const std::string after = name.npcBox != nullptr ? std::to_string(applied.*name.number) + name.unit
                                                   : ShownValue(name, AppliedValue(name, applied));
  // Without a held value the line names only the target, as in "Experience points per quest: 296
  // values, to 300 %".
  const std::string before = held ? "from " + ShownValue(name, *held) + " " : std::string();
  return std::string(name.label) + ": " + Values(count) + ", " + before + "to " + after;
}

// A direct constant's value in the unit of its field ("100 %", "5 mana"); any other as it is.
std::string WithUnit(const ConstantChange& change, const std::string& value) {
  // Settles the changes without a setting before NameOf is asked for one, as LabelOf does.
  if (!DirectConstantSetting(change.name) || change.setting == Setting::None) return value;
  const SettingName& name = NameOf(change.setting);
  return name.number != nullptr ? value + name.unit : value;
}

const char* LabelOf(Setting setting) { return setting == Setting::None ? "(no setting)" : NameOf(setting).label; }

}  // namespace

std::string PreviewCountText(std::size_t changes) {
  if (changes == 0) return "Apply would change no constant.";
  if (changes == 1) return "Apply would change 1 constant.";
  return "Apply would change " + std::to_string(changes) + " constants.";
}

std::string ApplyWouldShowNote(const std::string& text, const char* caption) {
  // A null caption drops the quoted part, so the text follows "Apply would show: " directly.
  return "Apply would show" + (caption != nullptr ? " \"" + std::string(caption) + "\"" : std::string()) + ": " + text;
}

wingui::ListDialogContent PreviewListContent(const ApplyPreview& preview, const std::vector<std::string>& shown,
                                             const DurodivavuSettings& applied) {
  wingui::ListDialogContent content;
  content.title = kCaptionPreview;
  content.headerLines.push_back(kPreviewNothingWritten);
  content.headerLines.insert(content.headerLines.end(), shown.begin(), shown.end());
  content.headerLines.insert(content.headerLines.end(), preview.notes.begin(), preview.notes.end());

  // Indexed by the setting's enumerator, with one slot more than there are names; the braces start
  // every count at 0.
  std::array<std::size_t, kSettingNames.size() + 1> counts{};
  for (const ConstantChange& change : preview.changes) ++counts[static_cast<std::size_t>(change.setting)];
  if (!preview.changes.empty()) content.headerLines.emplace_back();  // the settings' lines a paragraph of their own
  for (const SettingName& name : kSettingNames) {
    const std::size_t count = counts[static_cast<std::size_t>(name.setting)];
    if (count > 0) content.headerLines.push_back(SettingLine(name, count, preview, applied));
  }

  content.columns = {{"Setting", false, true}, {"Name"}, {"Now", true}, {"After", true}};
  // Grouped by setting in the window's order, each group in file order.
  std::vector<const ConstantChange*> rows;
  // The pointers lead into preview.changes, which stays unchanged during this call, so sorting
  // moves no strings.
  for (const ConstantChange& change : preview.changes) rows.push_back(&change);
  // Only a stable sort keeps the file order within a group: changes A, B, C with settings 2, 1, 2
  // become B, A, C.
  std::stable_sort(rows.begin(), rows.end(), [](const ConstantChange* a, const ConstantChange* b) { return a->setting < b->setting; });
  content.rows.reserve(rows.size());
  for (const ConstantChange* change : rows) {
    // The cells follow the order of the four columns above.
    content.rows.push_back({LabelOf(change->setting), change->name, WithUnit(*change, change->now),
                            WithUnit(*change, change->after)});
  }
  content.countText = PreviewCountText(preview.changes.size());
  return content;
}
