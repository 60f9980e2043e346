#pragma once
// The texts of the boxes Apply and Import show, but for each index block's own (index/categories.h).
#include <cstdint>
#include <string>
#include <vector>

#include "patch/datafile/constant_layout.h"
#include "common/captions.h"
#include "platform/file_ops.h"

namespace durodivavu {

inline constexpr const char* kApplyCannotOpen =
    "Varnok.dat could not be opened for write access. Please check the installation directory.";
inline constexpr const char* kImportCannotOpen =
    "Varnok.dat could not be opened (read access). Please check installation directory.";
inline constexpr const char* kApplyCorrupt = "Corrupt Varnok.dat found (< 5 MB). AotW Durodivavu is shutting down.";
inline constexpr const char* kImportCorrupt = "Corrupt Varnok.dat found (< 5 MB). AotW customizer is shutting down.";
inline constexpr const char* kApplyDone = "Varnok II - AotW has been successfully modified.";
inline constexpr const char* kImportDone = "Settings currently active in Varnok II - AotW have been successfully imported.";
inline constexpr const char* kCaptionFirstUse = "First modification";
inline constexpr const char* kCaptionPreview = "Preview";
inline constexpr const char* kCaptionStatus = "Game state";
inline constexpr const char* kPreviewNothingWritten = "This was a preview of Apply: nothing was written.";
// A write of this program into the data file cut short between its writes in place: `held` of the
// `changed` bytes it changed are in the file, the others not. What the command does about it.
enum class CutShortRepair { Apply, Restore, Import };
std::string CutShortWriteMessage(std::size_t held, std::size_t changed, CutShortRepair repair);

// Follows the system's words for why the open failed.
std::string PreviewCannotWriteNote(const platform::FileResult& cause);
inline constexpr const char* kPreviewKeepsCopyNote =
    "Apply would keep a copy of Varnok.dat as it is, Varnok.dat.original beside it: the record of the game's own "
    "values.";
inline constexpr const char* kPreviewKeepsNewVersionNote =
    "Apply would keep a copy of this version of Varnok.dat as Varnok.dat.original beside it, and the copy of the "
    "other version there as Varnok.dat.original.previous.";
// Follow the index file's name.
std::string IndexRecordedNote(const char* indexFile);
std::string IndexWrittenAnewNote(const char* indexFile);

inline constexpr const char* kCompatibilityWarning =
    "Varnok II without AotW found - compatibility mode active.\n\nPlease note:\n\n"
    "- The mana consumption of scrolls will be as high / low as for runes, the\n"
    "separate scroll setting will be ignored.\n\n"
    "- The multiplier for purchase / selling prices will be set to 0.15 when loading the AotW default "
    "template (however, the actual default value for V2 is 0.25).";

inline constexpr const char* kNoValidTradeMultiplier =
    "No valid value set for TRADE_VALUE_MULTIPLIER, won't change value in Varnok.dat.";

inline constexpr const char* kDataFileTooLarge =
    "Varnok.dat is too large to be the game's data file (2 GB or more). Nothing was changed; please check the "
    "installation directory.";

inline constexpr const char* kDataFileChangedMeanwhile =
    "Another program changed Varnok.dat while the settings were being applied, so nothing was written to it. "
    "Please close that program and apply again.";

// The writes had begun when the file was found changed, cut or replaced: some may have reached it.
inline constexpr const char* kDataFileChangedWhileWritten =
    "Another program changed Varnok.dat while the settings were being written to it, so it may now hold some of "
    "them and not others. Please close that program and apply again.";

// Apply's and Restore's, when another run of this program (the window or the companion, in this
// folder or another) kept Varnok.dat for itself for as long as this one waited.
inline constexpr const char* kDataFileHeldByOtherRun =
    "Another run of AotW Durodivavu is changing Varnok.dat, so nothing was changed. Please wait until it has "
    "finished and try again.";

// Apply's and Restore's, when other runs only read Varnok.dat for as long as this one waited.
inline constexpr const char* kDataFileReadByOtherRun =
    "Another run of AotW Durodivavu is reading Varnok.dat, so nothing was changed. Please wait until it has "
    "finished and try again.";
// Import's, the status's and the preview's, when another run changed it for as long as they waited.
inline constexpr const char* kDataFileHeldWhileReading =
    "Another run of AotW Durodivavu is changing Varnok.dat, so nothing was read from it or imported. Please wait "
    "until it has finished and try again.";
// Where a lock file beside Varnok.dat keeps runs apart: another run's, or one whose run cannot be
// told gone (a run of the other system, under Wine), for as long as this one waited.
inline constexpr const char* kLockFileHeld =
    "Another run of AotW Durodivavu holds Varnok.dat.lock beside Varnok.dat, so nothing was changed. Please wait "
    "until it has finished and try again. If no other run is going on, remove Varnok.dat.lock: it keeps runs "
    "apart where Varnok.dat cannot be locked.";
inline constexpr const char* kLockFileHeldWhileReading =
    "Another run of AotW Durodivavu holds Varnok.dat.lock beside Varnok.dat, so nothing was read from it or "
    "imported. Please wait until it has finished and try again. If no other run is going on, remove "
    "Varnok.dat.lock: it keeps runs apart where Varnok.dat cannot be locked.";
// Warnings of a run on a file system that takes no byte locks.
inline constexpr const char* kLockFileUsed =
    "Varnok.dat cannot be locked on its file system, so AotW Durodivavu kept its other runs off it with a lock "
    "file beside it, Varnok.dat.lock, which it removes when it is done.";
inline constexpr const char* kNoLockAtAll =
    "Varnok.dat cannot be locked on its file system, and no lock file could be made beside it, so another run of "
    "AotW Durodivavu working on it at the same time is not kept off it.";

// Import's own words for the same: it reads, it writes nothing.
inline constexpr const char* kDataFileChangedWhileRead =
    "Another program was changing Varnok.dat while the settings were being read, so none were imported. Please "
    "close that program and import again.";

// Follow the cause.
inline constexpr const char* kDataFileNotWrittenCompletely = "Varnok.dat could not be written completely.";
inline constexpr const char* kDataFileNotCheckedAfterWrites =
    "Varnok.dat was written, but it could not be looked at again afterwards, so this program cannot tell whether "
    "another program changed it meanwhile. Please apply again to be sure.";

// The record of this program's changes beside the data file, which could not be written: over
// one there (nothing was written to the data file), or where there was none.
// Follow the cause.
inline constexpr const char* kChangesRecordNotWritten =
    "The record of this program's changes, Varnok.dat.changes beside the game's data file, could not be written, "
    "so nothing was written to Varnok.dat: the record there would no longer tell this program's changes from "
    "another program's.";
inline constexpr const char* kChangesRecordNotBegun =
    "The record of this program's changes, Varnok.dat.changes, could not be written beside the game's data file. "
    "The settings were applied all the same, but without it a later run cannot tell this program's changes from "
    "another program's.";

// Follows the cause.
inline constexpr const char* kKeptCopyNotWritten =
    "The game's own Varnok.dat could not be kept beside it as Varnok.dat.original. The settings were applied all "
    "the same, but without a kept copy the game's own values are recorded only in the index files of this folder.";

// The kept copy beside the game that was not used: what is wrong with it follows its name.
std::string KeptCopyUnusableMessage(const std::string& fault);
// A new version of the game that was not kept in place of the kept copy of the one before, for the
// value that shows this program changed it.
std::string NewVersionNotKeptMessage(const std::string& why);
// An index file that does not hold what the kept copy of this very version builds.
std::string NotTheKeptCopysIndexMessage(const char* indexFile);
// Values of the data file that another program changed since this program last wrote it, each as
// "NAME (this program left X, it holds Y)", while this program's writes are still in it.
std::string ChangedByOtherProgramMessage(const std::vector<std::string>& changes);
// The data file changed outside its values since this program last wrote it, which it still holds.
inline constexpr const char* kDataFileModdedMessage =
    "Varnok.dat was changed outside its constants' values since AotW Durodivavu last wrote it (by a mod, or "
    "another program), and it still holds the values this program wrote, so it is not taken for a new version "
    "of the game: Varnok.dat.original keeps the game's file as it was, and the settings were applied with the "
    "index files of this folder as the record of the game's own values.";
// The data file a second name of its kept copy: `link` says which kind ("a symbolic link to", "a hard link
// to"), ahead of the copy's name.
std::string DataFileLinkedToKeptCopyMessage(const char* link);

// Restore.
inline constexpr const char* kCaptionRestore = "Restore";
inline constexpr const char* kRestoreNoKeptCopy =
    "There is no kept copy of the game's original Varnok.dat beside it (Varnok.dat.original), so nothing was "
    "restored. To give the game its own values back without it, start AotW Durodivavu in the folder that holds "
    "its index files, tick both NPC boxes, choose the \"AotW default\" template and apply. To get the game's own "
    "file back, repair the game's files, for example by verifying them in the game's launcher or by installing the "
    "game again.";
// What is wrong with the kept copy follows its name.
std::string KeptCopyNotRestoredMessage(const std::string& fault);
inline constexpr const char* kRestoreQuestion =
    "Put the game's original Varnok.dat back? Every change made to the game's data file since its copy was kept is "
    "undone; the settings in this window stay as they are.";
inline constexpr const char* kRestoreMissingQuestion =
    "Varnok.dat is missing from the game's folder. Put the kept copy of the game's original, Varnok.dat.original, "
    "in its place?";
// The sizes of the two files, in bytes.
std::string RestoreCutShortQuestion(std::int64_t keptSize, std::int64_t dataSize);
inline constexpr const char* kRestoreOtherVersionRefused =
    "The kept copy belongs to another version of Varnok.dat than the game's, so nothing was restored. The game may "
    "have been updated since the copy was kept.";
inline constexpr const char* kRestoreChangedMeanwhile =
    "Another program was changing Varnok.dat, so the original was not restored. Please close that program and try "
    "again.";
inline constexpr const char* kRestoreFailed =
    "The kept copy could not be put in the place of Varnok.dat, which was left as it was. Please check that the "
    "game's folder is not read-only and that the disk is not full.";
inline constexpr const char* kRestoreDone = "The game's original Varnok.dat has been restored.";
// The sizes of the two files, in bytes.
std::string RestoreOtherVersionQuestion(std::int64_t keptSize, std::int64_t dataSize);

// Follow the index file's name.
inline constexpr const char* kUnreadableIndex =
    " could not be read, so its values were not applied. The file was left as it is; please check that no "
    "other program holds it open.";
inline constexpr const char* kDamagedIndex =
    " could not be read whole or is far larger than an index file can be, so its values were not applied. The file "
    "was left as it is.";

// Which constants the data file lacked. Names are listed up to a handful, then counted, so that a
// damaged file never produces a box taller than the screen.
std::string MissingIndexedConstantsMessage(const MissingNames& names);
std::string MissingDirectConstantsMessage(const MissingNames& names, bool reading);

// An index file Apply would not build because the data file no longer holds the game's own
// values of its category: its reference constant holds `percentage`, not 100, or (kOwnWrites) the
// values this program wrote, by the record of the data file's changes.
struct RefusedIndex {
  static constexpr std::int32_t kOwnWrites = -1;
  const char* indexFile;
  std::int32_t percentage;
};

// The box that names every refused index file and says how to get the originals back.
std::string RefusedIndexesMessage(const std::vector<RefusedIndex>& refused);

}  // namespace durodivavu
