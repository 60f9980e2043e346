/*
 * Reads the settings back out of the data file, either for the Import command with its boxes or
 * quietly for a caller that wants just the values. Both paths open the file read-only, class it by
 * size and run the same reader, which overwrites a field only when its constant was found. The
 * command also turns away a file whose last write was cut short, and updates the controls after
 * the stream is closed.
 */
#include "patch/commands/import_command.h"

#include <memory>

#include "patch/commands/command_texts.h"
#include "patch/commands/data_file_check.h"
#include "patch/constants/direct_constants.h"
#include "patch/constants/reference_constants.h"
#include "patch/datafile/changes_record.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/data_stream.h"
#include "patch/index/categories.h"

namespace durodivavu {

namespace {

RecordAgainstFile AgainstItsRecord(const std::string& path, const DataStream& stream) {
  const ChangesRecordLook look = ReadChangesRecord(path);
  // Without a valid record there is nothing to hold the bytes against, so the comparison stays a
  // default one.
  if (look.state != ChangesRecordLook::State::Valid) return {};
  return CompareRecord(look.record, stream.Bytes());
}

void ReadReferenceConstants(DataStream& stream, DurodivavuSettings& settings, DataFileClass sizeClass,
                            MissingNames& missing) {
  for (const IndexedCategory* category : kReferenceCategories) {
    const char* name = category->reference.For(sizeClass);
    const std::optional<std::uint16_t> value = ReadReferenceConstant(stream, name);
    if (!value) {
      missing.emplace_back(name);
      continue;
    }
    // The game's own reference is 100, so the stored number is itself the percentage: 300 in the
    // file is 300 % in the settings.
    settings.*category->percentage = *value;
  }
}

}  // namespace

bool ReadSettingsInForce(DataStream& stream, DataFileClass sizeClass, DurodivavuSettings& settings,
                         MissingNames& missing) {
  ReadDirectConstants(stream, settings, sizeClass, missing);
  ReadReferenceConstants(stream, settings, sizeClass, missing);
  // The list may already name constants missed by the two reads above, so its growth, not its
  // being non-empty, tells that the multiplier is missing. An empty multiplier still counts as
  // read.
  const std::size_t missingBefore = missing.size();
  std::string multiplier = ReadTradeMultiplier(stream, missing);
  if (missing.size() != missingBefore) return false;
  settings.m_strTradeMultiplier = std::move(multiplier);
  return true;
}

std::optional<DurodivavuSettings> SettingsInForce(const std::string& installDir, const DurodivavuSettings& base) {
  const std::unique_ptr<DataStream> stream = DataStream::Open(DataFilePath(installDir), DataStream::Access::ReadOnly);
  if (!stream) return std::nullopt;
  const DataFileClass sizeClass = ClassifyDataFileSize(stream->Size());
  if (sizeClass == DataFileClass::Corrupt) return std::nullopt;
  DurodivavuSettings settings = base;
  MissingNames missing;
  // The result is not needed: a multiplier that was not read leaves the entry of `base` in place,
  // while one read with unknown bytes replaces it with the empty text.
  ReadSettingsInForce(*stream, sizeClass, settings, missing);
  return settings;
}

CommandOutcome ImportSettingsCommand(DurodivavuSettings& settings, CommandHost& host) {
  // Comes before the open, since the data file's path is built from the install folder in these
  // settings.
  host.PullSettings();

  const std::unique_ptr<DataStream> stream =
      OpenDataFile(DataFilePath(settings.m_strInstallDir), DataStream::Access::ReadOnly, host,
                   {kImportCannotOpen, kCaptionError, kDataFileChangedWhileRead});
  if (!stream) return CommandOutcome::Completed;

  const std::optional<DataFileClass> sizeClass = CheckDataFileSize(*stream, host, kImportCorrupt);
  if (!sizeClass) {
    stream->Close();
    return CommandOutcome::CriticalError;
  }

  // A write of this program cut short left a mix of two settings: none of it is shown as in force.
  if (const RecordAgainstFile against = AgainstItsRecord(DataFilePath(settings.m_strInstallDir), *stream); against.interrupted) {
    stream->Close();
    host.ShowMessage(CutShortWriteMessage(against.cutShort.size(), against.pendingBytes, CutShortRepair::Import),
                     kCaptionError);
    return CommandOutcome::Completed;
  }
  MissingNames missing;
  const bool multiplierRead = ReadSettingsInForce(*stream, *sizeClass, settings, missing);
  // Its lock let go before any box waits for the player: a run that changes the game waits for none.
  stream->Close();
  // Told just for bytes that were read and match no entry. A multiplier the file lacks is named in
  // the box for missing constants below instead.
  if (multiplierRead && settings.m_strTradeMultiplier.empty()) host.ShowMessage(kNoValidTradeMultiplier, kCaptionError);

  host.PushSettings();
  host.MoveSliders();
  if (!missing.empty()) host.ShowMessage(MissingDirectConstantsMessage(missing, true), kCaptionError);
  host.ShowMessage(kImportDone, kCaptionDone);
  return CommandOutcome::Completed;
}

}  // namespace durodivavu
