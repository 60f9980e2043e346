// A crash or power cut at every moment of a command, on a model of the disk that is sure to keep
// only what was put on it: a file's bytes and size by its sync (the owner and mode given to it by a
// full sync), the names in a folder by that folder's sync. After a cut the disk holds any subset of
// what the system was given since: each creation, rename and removal of a name on its own, each
// 512-byte sector of a write on its own, each change of a file's owner and mode. Every command is
// cut at every operation, with a sample of those subsets; every disk state found is handed to the
// next runs, which must give the game back byte for byte at 100 %, restore the game's own file or
// refuse, and no "Done" shown before the cut may be false.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "patch/commands/apply_command.h"
#include "patch/commands/restore_command.h"
#include "patch/commands/status_command.h"
#include "patch/datafile/data_file.h"
#include "patch/datafile/kept_copy.h"
#include "settings/settings_file.h"
#include "settings/settings_templates.h"
#include "tests/platform/fault_game.h"
#include "tests/platform/file_faults.h"
#include "tests/support/applied_settings.h"
#include "tests/support/expected_texts.h"
#include "tests/support/installed_game.h"
#include "tests/support/process_values.h"
#include "tests/support/recording_host.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
// What a disk holds: each file's bytes by its name.
using Files = std::map<std::string, Bytes>;

constexpr std::size_t kSector = 512;
// Subsets drawn at each cut besides none and all of what was pending: enough to find every torn
// state of an Apply's write here (a few sectors) and lone renames of a batch, few enough for a run
// of seconds.
constexpr int kSampledSubsets = 16;

// One name as the seam saw it (relative, or with backslashes), as a full name on this system.
std::string Normal(std::string path) {
#ifndef _WIN32
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
#endif
  return fs::absolute(path).lexically_normal().string();
}
std::string FolderOf(const std::string& normal) { return fs::path(normal).parent_path().string(); }
// A temporary file's bytes are never read by the program, only removed: a state is the same
// whatever they are.
bool Temporary(const std::string& name) { return name.ends_with(".tmp"); }

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  hash ^= value + 0x9e3779b97f4a7c15u + (hash << 6) + (hash >> 2);
  return hash;
}
std::uint64_t HashOf(const unsigned char* bytes, std::size_t count, std::uint64_t seed = 0) {
  std::uint64_t hash = 0xcbf29ce484222325u ^ seed;
  for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3u;
  return hash;
}
std::uint64_t HashOf(const std::string& text) {
  return HashOf(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// The disk as a run's operations leave it: what is on it for sure, and what the system was given
// since, which a cut keeps or loses piece by piece.
class DiskModel {
 public:
  // A state after a cut: which file each name is, and of each file the pending pieces that reached
  // the disk, and whether the owner and mode given to it did.
  struct Cut {
    std::map<std::string, int> names;
    std::map<int, std::vector<std::size_t>> pieces;
    std::set<int> modeLost;
  };

  explicit DiskModel(const Files& before) {
    for (const auto& [name, bytes] : before) durableNames_[name] = names_[name] = NewFile(bytes);
  }

  void Replay(const fault::OperationRecord& op);

  // The pending items, in the order of the cut's `keep`: name changes, pieces, modes.
  std::size_t PendingItems() const { return pendingNames_.size() + pendingPieces_.size() + pendingModes_.size(); }
  Cut After(const std::vector<bool>& keep) const;
  std::uint64_t Key(const Cut& cut) const;
  Bytes Contents(const Cut& cut, const std::string& name) const;
  Files Materialised(const Cut& cut) const {
    Files files;
    for (const auto& [name, file] : cut.names) files[name] = Temporary(name) ? Bytes{} : Contents(cut, name);
    return files;
  }

 private:
  struct Piece {
    std::size_t offset;
    Bytes bytes;
    std::uint64_t hash;
  };
  struct File {
    Bytes durable;
    std::uint64_t durableHash;
    std::vector<Piece> pending;
  };
  struct NameChange {
    enum class Kind { Create, Rename, Remove } kind;
    std::string name, from;
    int file;
  };

  int NewFile(const Bytes& bytes) {
    files_.push_back({bytes, HashOf(bytes.data(), bytes.size()), {}});
    return static_cast<int>(files_.size()) - 1;
  }
  void Write(int file, std::size_t offset, const Bytes& bytes);
  void Sync(int file, bool attributes);
  void SyncFolder(const std::string& folder);
  static void ApplyChange(const NameChange& change, std::map<std::string, int>& names);
  void Indexes();

  std::vector<File> files_;
  std::map<std::string, int> names_, durableNames_;  // now, and on the disk for sure
  std::vector<NameChange> pendingNames_;
  std::vector<std::pair<int, std::size_t>> pendingPieces_;  // file, piece
  std::vector<int> pendingModes_;
  std::map<const void*, int> handles_;
};

void DiskModel::Replay(const fault::OperationRecord& op) {
  const std::string name = op.path.empty() || op.path.front() == '<' ? op.path : Normal(op.path);
  const auto handle = handles_.find(op.handle);
  const bool onFile = handle != handles_.end() && op.operation != fault::FileOperation::Open;
  switch (op.operation) {
    case fault::FileOperation::Open:
      if (op.handle == nullptr) break;  // it did not open
      if (op.writes && !names_.contains(name)) {
        names_[name] = NewFile({});
        pendingNames_.push_back({NameChange::Kind::Create, name, "", names_[name]});
      }
      if (names_.contains(name)) handles_[op.handle] = names_.at(name);
      break;
    case fault::FileOperation::WriteAt:
      if (onFile) Write(handle->second, op.offset, op.bytes);
      break;
    case fault::FileOperation::Sync:
      if (onFile) Sync(handle->second, op.attributes);
      break;
    case fault::FileOperation::Ownership:
      if (onFile && std::find(pendingModes_.begin(), pendingModes_.end(), handle->second) == pendingModes_.end()) {
        pendingModes_.push_back(handle->second);
      }
      break;
    case fault::FileOperation::Replace:
      if (const auto from = names_.find(Normal(op.from)); from != names_.end()) {
        pendingNames_.push_back({NameChange::Kind::Rename, name, from->first, from->second});
        names_[name] = from->second;
        names_.erase(Normal(op.from));
      }
      break;
    case fault::FileOperation::Remove:
      if (names_.erase(name) > 0) pendingNames_.push_back({NameChange::Kind::Remove, name, "", -1});
      break;
    case fault::FileOperation::FolderSync: SyncFolder(FolderOf(name)); break;
    // Starts what a sync finishes, and promises nothing: a cut may still lose every piece.
    case fault::FileOperation::StartWriteback: break;
    default: break;
  }
}

void DiskModel::Write(int file, std::size_t offset, const Bytes& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = std::min(bytes.size(), at + kSector - (offset + at) % kSector);
    Bytes piece(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(end));
    const std::uint64_t hash = HashOf(piece.data(), piece.size(), offset + at);
    files_[static_cast<std::size_t>(file)].pending.push_back({offset + at, std::move(piece), hash});
    pendingPieces_.emplace_back(file, files_[static_cast<std::size_t>(file)].pending.size() - 1);
    at = end;
  }
}

void DiskModel::Sync(int file, bool attributes) {
  File& f = files_[static_cast<std::size_t>(file)];
  for (const Piece& piece : f.pending) {
    if (f.durable.size() < piece.offset + piece.bytes.size()) f.durable.resize(piece.offset + piece.bytes.size());
    std::copy(piece.bytes.begin(), piece.bytes.end(), f.durable.begin() + static_cast<std::ptrdiff_t>(piece.offset));
  }
  if (!f.pending.empty()) f.durableHash = HashOf(f.durable.data(), f.durable.size());
  f.pending.clear();
  std::erase_if(pendingPieces_, [&](const auto& p) { return p.first == file; });
  if (attributes) std::erase(pendingModes_, file);
}

void DiskModel::SyncFolder(const std::string& folder) {
  std::vector<NameChange> still;
  for (const NameChange& change : pendingNames_) {
    if (FolderOf(change.name) == folder) {
      ApplyChange(change, durableNames_);
    } else {
      still.push_back(change);
    }
  }
  pendingNames_ = std::move(still);
}

// A change whose name is not there (a rename of a file whose creation the cut lost) changes nothing.
void DiskModel::ApplyChange(const NameChange& change, std::map<std::string, int>& names) {
  switch (change.kind) {
    case NameChange::Kind::Create: names[change.name] = change.file; break;
    case NameChange::Kind::Rename:
      if (const auto from = names.find(change.from); from != names.end()) {
        const int file = from->second;
        names.erase(from);
        names[change.name] = file;
      }
      break;
    case NameChange::Kind::Remove: names.erase(change.name); break;
  }
}

DiskModel::Cut DiskModel::After(const std::vector<bool>& keep) const {
  Cut cut{durableNames_, {}, {}};
  std::size_t item = 0;
  for (const NameChange& change : pendingNames_) {
    if (keep[item++]) ApplyChange(change, cut.names);
  }
  for (const auto& [file, piece] : pendingPieces_) {
    if (keep[item++]) cut.pieces[file].push_back(piece);
  }
  for (const int file : pendingModes_) {
    if (!keep[item++]) cut.modeLost.insert(file);
  }
  return cut;
}

std::uint64_t DiskModel::Key(const Cut& cut) const {
  std::uint64_t key = 0;
  for (const auto& [name, file] : cut.names) {
    key = Mix(key, HashOf(name));
    if (Temporary(name)) continue;
    key = Mix(key, files_[static_cast<std::size_t>(file)].durableHash);
    if (const auto pieces = cut.pieces.find(file); pieces != cut.pieces.end()) {
      for (const std::size_t piece : pieces->second) key = Mix(key, files_[static_cast<std::size_t>(file)].pending[piece].hash);
    }
    key = Mix(key, cut.modeLost.contains(file) ? 1 : 2);
  }
  return key;
}

// A write that reached the disk past the file's end leaves the bytes before it that did not as
// zeros.
Bytes DiskModel::Contents(const Cut& cut, const std::string& name) const {
  const int file = cut.names.at(name);
  const File& f = files_[static_cast<std::size_t>(file)];
  Bytes bytes = f.durable;
  if (const auto pieces = cut.pieces.find(file); pieces != cut.pieces.end()) {
    for (const std::size_t index : pieces->second) {
      const Piece& piece = f.pending[index];
      if (bytes.size() < piece.offset + piece.bytes.size()) bytes.resize(piece.offset + piece.bytes.size());
      std::copy(piece.bytes.begin(), piece.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(piece.offset));
    }
  }
  return bytes;
}

// A host whose boxes tell at which operation of the recording they were shown.
class MomentHost : public testdata::RecordingHost {
 public:
  void ShowMessage(const std::string& text, const char* caption) override {
    RecordingHost::ShowMessage(text, caption);
    if (caption != nullptr && std::string(caption) == "Done") doneAt = fault::RecordedOperations().size();
  }
  std::optional<std::size_t> doneAt;
};

// A command of a scenario: what it does, and what it claims once it has said so.
struct Step {
  const char* name;
  std::function<void(MomentHost&)> run;
};
struct Claim {
  std::size_t from;  // operations made before it was told
  Files files;       // every file the command changed, as it left it (absent: removed)
  std::set<std::string> removed;
};

class PowerCut : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(testdata::DataFileOf(dir_.Path() / "game").parent_path());
    testdata::WriteFile(DataPath(), fault::OriginalGame().bytes);
    settings_ = testdata::AppliedSettings(dir_.File("game"), true);
  }
  void TearDown() override { fault::StopRecording(); }

  std::string DataPath() const { return Normal(testdata::DataFileOf(dir_.Path() / "game").string()); }
  std::vector<fs::path> Folders() const { return {dir_.Path(), fs::path(DataPath()).parent_path()}; }

  // Every file of the working folder and the game's folder.
  Files Disk() const {
    Files files;
    for (const fs::path& folder : Folders()) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) files[Normal(entry.path().string())] = testdata::ReadFile(entry.path().string());
      }
    }
    return files;
  }
  void PutOnDisk(const Files& files) const {
    for (const auto& [name, bytes] : Disk()) {
      if (!files.contains(name)) fs::remove(name);
    }
    for (const auto& [name, bytes] : files) testdata::WriteFile(name, bytes);
  }

  void Apply(const DurodivavuSettings& settings, MomentHost& host) {
    DurodivavuSettings applied = settings;
    ApplySettingsCommand(applied, host);
  }
  void Save(const DurodivavuSettings& settings, MomentHost& host) {
    SaveSettingsFile(settings, host, GameFiles(DataPath()));
    if (host.boxes.empty()) host.doneAt = fault::RecordedOperations().size();  // a save says nothing when it is done
  }

  // The next runs, as the companion makes them: the settings file read, the "AotW default"
  // template with both NPC boxes ticked, Apply, the settings saved; twice, for a first use of an
  // index file records it and the next Apply applies it.
  void ApplyAt100() {
    for (int run = 0; run < 2; ++run) {
      testdata::RecordingHost host;
      DurodivavuSettings settings;
      LoadSettingsFile(settings, host, [&](platform::MessageSink&) { return dir_.File("game"); });
      settings.m_strInstallDir = dir_.File("game");
      ApplyTemplate(settings, SettingsTemplate::AotwDefault);
      settings.m_bModifyNpcRunes = settings.m_bModifyNpcWeapons = 1;
      ApplySettingsCommand(settings, host);
      SaveSettingsFile(settings, host, GameFiles(DataPath()));
    }
  }

  // The game's own file of the version the data file is: of the same size, fewest bytes apart.
  static const Bytes& OwnFileOf(const Bytes& data) {
    const Bytes* best = nullptr;
    std::size_t fewest = SIZE_MAX;
    for (const testdata::GameData* game : {&fault::OriginalGame(), &fault::UpdatedGame(), &fault::SameSizeUpdate()}) {
      if (game->bytes.size() != data.size()) continue;
      std::size_t apart = 0;
      for (std::size_t i = 0; i < data.size(); ++i) apart += data[i] != game->bytes[i];
      if (apart < fewest) best = &game->bytes, fewest = apart;
    }
    return best != nullptr ? *best : fault::OriginalGame().bytes;
  }
  static bool AGamesOwnFile(const Bytes& data) {
    for (const testdata::GameData* game : {&fault::OriginalGame(), &fault::UpdatedGame(), &fault::SameSizeUpdate()}) {
      if (game->bytes == data) return true;
    }
    return false;
  }

  // What the next runs must make of a state: the game back at 100 %, and a restore that puts the
  // game's own file back or refuses and leaves the data file as it is.
  void CheckNextRuns(const Files& state) {
    const auto data = state.find(DataPath());
    ASSERT_NE(data, state.end()) << "no data file";
    PutOnDisk(state);
    for (const auto& look : lookAfterACut_) look(state);
    ApplyAt100();
    EXPECT_TRUE(testdata::ReadFile(DataPath()) == OwnFileOf(data->second)) << "the game is not back at 100 %";
    PutOnDisk(state);
    testdata::RecordingHost host;
    host.answer = true;
    DurodivavuSettings settings = settings_;
    RestoreOriginalCommand(settings, host);
    const Bytes now = testdata::ReadFile(DataPath());
    const bool restored = !host.boxes.empty() && host.boxes.back().text == testdata::kRestoreDoneText;
    EXPECT_TRUE(restored ? AGamesOwnFile(now) : now == data->second) << "a restore that is neither the game's own nor a refusal";
  }

  static void CheckClaims(const DiskModel& disk, const DiskModel::Cut& cut, std::size_t step,
                          const std::vector<Claim>& claims) {
    for (const Claim& claim : claims) {
      if (step < claim.from) continue;
      for (const auto& [name, bytes] : claim.files) {
        EXPECT_TRUE(cut.names.contains(name) && disk.Contents(cut, name) == bytes) << name << " not on the disk after it was told done";
      }
      for (const std::string& name : claim.removed) EXPECT_FALSE(cut.names.contains(name)) << name << " back after it was told done";
    }
  }

  // The files of the two folders a command changed, as it left them.
  static Claim ClaimOf(std::size_t from, const Files& before, const Files& after) {
    Claim claim{from, {}, {}};
    for (const auto& [name, bytes] : after) {
      if (!Temporary(name) && (!before.contains(name) || before.at(name) != bytes)) claim.files[name] = bytes;
    }
    for (const auto& [name, bytes] : before) {
      if (!Temporary(name) && !after.contains(name)) claim.removed.insert(name);
    }
    return claim;
  }

  // Runs the steps once, recording their operations, then checks every state a cut after each of
  // them can leave, as far as the sample goes.
  void CutEverywhere(const char* scenario, const std::vector<Step>& steps);

  // Looks at every state a cut leaves, put on the disk, besides the next runs: what a command that
  // only reads tells of it. The status reads each.
  std::vector<std::function<void(const Files& state)>> lookAfterACut_{[this](const Files&) {
    testdata::RecordingHost host;
    DurodivavuSettings settings = settings_;
    GameStatus status;
    GameStatusCommand(settings, host, status, kCompanionStatusWords);
    EXPECT_TRUE(status.read) << "the status cannot tell the game after a cut";
    // A data file torn between its old and new bytes is a write cut short, which the status tells.
    const auto changes = std::find_if(status.facts.begin(), status.facts.end(),
                                      [](const StatusFact& fact) { return fact.key == "changes"; });
    EXPECT_EQ(changes != status.facts.end() && changes->token == "cut-short", tornState_)
        << "the status does not tell a torn data file as a write cut short";
  }};
  bool tornState_ = false;  // the state looked at holds the data file torn between its old and new bytes

  testdata::ScopedProcessValues processValues_;
  testdata::ScopedWorkingDirectory dir_;
  DurodivavuSettings settings_;
};

void PowerCut::CutEverywhere(const char* scenario, const std::vector<Step>& steps) {
  const Files before = Disk();
  std::vector<Claim> claims;
  fault::RecordOperations();
  Files last = before;
  for (const Step& step : steps) {
    MomentHost host;
    step.run(host);
    const Files now = Disk();
    if (host.doneAt) claims.push_back(ClaimOf(*host.doneAt, last, now));
    EXPECT_TRUE(host.doneAt) << step.name << " was not done";
    last = now;
  }
  fault::StopRecording();
  const std::vector<fault::OperationRecord> operations = fault::RecordedOperations();
  const Files after = last;

  DiskModel disk(before);
  std::set<std::uint64_t> seen;
  std::mt19937_64 random(HashOf(scenario));
  std::size_t torn = 0;
  for (std::size_t step = 0; step <= operations.size(); ++step) {
    if (step > 0) disk.Replay(operations[step - 1]);
    const std::size_t pending = disk.PendingItems();
    for (int sample = 0; sample < 2 + kSampledSubsets; ++sample) {
      std::vector<bool> keep(pending, sample == 1);
      if (sample >= 2) {
        for (std::size_t i = 0; i < pending; ++i) keep[i] = (random() & 1) != 0;
      }
      const DiskModel::Cut cut = disk.After(keep);
      SCOPED_TRACE(std::string(scenario) + ": a cut after " + std::to_string(step) + " operations" +
                   (step > 0 ? std::string(", the last ") + fault::OperationName(operations[step - 1].operation) +
                                   " " + operations[step - 1].path
                             : "") +
                   ", subset " + std::to_string(sample));
      CheckClaims(disk, cut, step, claims);
      const auto data = cut.names.find(DataPath());
      EXPECT_TRUE(data == cut.names.end() || !cut.modeLost.contains(data->second))
          << "the data file's owner and mode are the temporary file's";
      if (!seen.insert(disk.Key(cut)).second) continue;
      const Files state = disk.Materialised(cut);
      tornState_ = state.contains(DataPath()) && state.at(DataPath()) != before.at(DataPath()) &&
                   after.contains(DataPath()) && state.at(DataPath()) != after.at(DataPath()) &&
                   state.at(DataPath()).size() == after.at(DataPath()).size();
      torn += tornState_ ? 1 : 0;
      CheckNextRuns(state);
    }
  }
  PutOnDisk(after);
  std::cout << "[ cuts     ] " << scenario << ": " << operations.size() + 1 << " cut points, " << seen.size()
            << " disk states checked, " << torn << " with the data file torn between its old and new bytes\n";
}

// A first use: the kept copy written beside the game, six index files built from it, the values
// applied and the settings saved.
TEST_F(PowerCut, AFirstUse) {
  CutEverywhere("first use", {{"Apply", [&](MomentHost& h) { Apply(settings_, h); }},
                              {"save", [&](MomentHost& h) { Save(settings_, h); }}});
}

// Another Apply with other settings over a game applied before, and its save.
TEST_F(PowerCut, AnApplyAndItsSave) {
  MomentHost first;
  Apply(settings_, first);
  DurodivavuSettings other = settings_;
  other.m_nRuneDamage = 40;
  other.m_nWeaponDamage = 300;
  other.m_nSkillPoints = 77;
  CutEverywhere("apply", {{"Apply", [&](MomentHost& h) { Apply(other, h); }},
                          {"save", [&](MomentHost& h) { Save(other, h); }}});
}

// An update of the game, of another size and of the same size: the kept copy replaced, the one
// before kept, every index built again.
TEST_F(PowerCut, AnUpdateOfTheGame) {
  for (const testdata::GameData* update : {&fault::UpdatedGame(), &fault::SameSizeUpdate()}) {
    PutOnDisk({{DataPath(), fault::OriginalGame().bytes}});
    MomentHost first, second;
    Apply(settings_, first);
    Save(settings_, second);
    testdata::WriteFile(DataPath(), update->bytes);
    CutEverywhere(update == &fault::UpdatedGame() ? "update of another size" : "update of the same size",
                  {{"Apply", [&](MomentHost& h) { Apply(settings_, h); }}});
  }
}

// A restore over a scaled game.
TEST_F(PowerCut, ARestore) {
  for (int run = 0; run < 2; ++run) {
    MomentHost host;
    Apply(settings_, host);
  }
  CutEverywhere("restore", {{"Restore", [&](MomentHost& h) {
                               h.answer = true;
                               DurodivavuSettings settings = settings_;
                               RestoreOriginalCommand(settings, h);
                             }}});
}

// The model finds what a replace that skips a step leaves: a rename of a file whose bytes were
// never synced (their writeback only started) leaves it empty or torn at its name, and a rename not
// followed by the folder's sync can be lost, so that a state without the new file follows its
// "Done".
TEST(PowerCutModel, FindsAReplaceThatSkipsAStep) {
  const std::string name = Normal("a.dat");
  const Files before{{name, Bytes(2 * kSector, 'o')}};
  const auto op = [](fault::FileOperation what, std::string path, const void* handle = nullptr) {
    fault::OperationRecord record{what, std::move(path), true};
    record.handle = handle;
    return record;
  };
  const int h = 0;
  fault::OperationRecord write = op(fault::FileOperation::WriteAt, "a.dat.1.tmp", &h);
  write.bytes = Bytes(2 * kSector, 'n');
  fault::OperationRecord rename = op(fault::FileOperation::Replace, "a.dat");
  rename.from = "a.dat.1.tmp";
  DiskModel disk(before);
  for (const fault::OperationRecord& each : {op(fault::FileOperation::Open, "a.dat.1.tmp", &h), write,
                                             op(fault::FileOperation::StartWriteback, "", &h), rename}) {
    disk.Replay(each);
  }
  // Pending: the creation, the rename, two sectors.
  ASSERT_EQ(disk.PendingItems(), 4u);
  std::set<Bytes> found;
  for (unsigned subset = 0; subset < 16; ++subset) {
    std::vector<bool> keep(4);
    for (std::size_t i = 0; i < 4; ++i) keep[i] = ((subset >> i) & 1) != 0;
    const DiskModel::Cut cut = disk.After(keep);
    found.insert(cut.names.contains(name) ? disk.Contents(cut, name) : Bytes{'-'});
  }
  EXPECT_TRUE(found.contains(Bytes{})) << "no state with the new file empty at the name";
  EXPECT_TRUE(found.contains(Bytes(2 * kSector, 'o'))) << "no state with the rename lost";
  EXPECT_TRUE(found.contains(Bytes(kSector, 'n'))) << "no state with one sector of the new file";
  disk.Replay(op(fault::FileOperation::Sync, "", &h));
  disk.Replay(op(fault::FileOperation::FolderSync, "a.dat"));
  EXPECT_EQ(disk.PendingItems(), 0u);
  EXPECT_EQ(disk.Contents(disk.After({}), name), Bytes(2 * kSector, 'n'));
}

}  // namespace

// A first use puts its six index files on the disk together: each new file's writeback started as
// it is written, each synced and closed (Windows renames no file held open) before any is renamed
// into place, then one sync of the working folder, all before the data file is written.
TEST_F(PowerCut, AFirstUsesIndexFilesArePutOnTheDiskAsOne) {
  fault::RecordOperations();
  testdata::RecordingHost host;
  DurodivavuSettings settings = settings_;
  ApplySettingsCommand(settings, host);
  fault::StopRecording();
  ASSERT_EQ(host.boxes.back().text, testdata::kApplyDoneText);

  const std::vector<fault::OperationRecord>& operations = fault::RecordedOperations();
  const std::string workingFolder = Normal(dir_.Path().string());
  const auto isIndex = [](const std::string& path) {
    for (const char* index : testdata::kIndexFiles) {
      if (fs::path(path).filename().string().starts_with(index)) return true;
    }
    return false;
  };
  std::map<const void*, std::string> opened;
  std::vector<std::size_t> writes, writebacks, syncs, closes, renames, folderSyncs;
  std::optional<std::size_t> firstDataWrite;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    const fault::OperationRecord& op = operations[i];
    if (op.operation == fault::FileOperation::Open && op.handle != nullptr) opened[op.handle] = Normal(op.path);
    const bool onIndex = op.handle != nullptr && op.operation != fault::FileOperation::Open && isIndex(opened[op.handle]);
    // The temporary files written: the index files in place are read, never written.
    const bool onNewIndex = onIndex && opened[op.handle].ends_with(".tmp");
    if (op.operation == fault::FileOperation::WriteAt && onNewIndex) writes.push_back(i);
    if (op.operation == fault::FileOperation::StartWriteback && onNewIndex) writebacks.push_back(i);
    if (op.operation == fault::FileOperation::Sync && onIndex) syncs.push_back(i);
    if (op.operation == fault::FileOperation::Close && onNewIndex) closes.push_back(i);
    if (op.operation == fault::FileOperation::Replace && isIndex(op.path)) renames.push_back(i);
    if (op.operation == fault::FileOperation::FolderSync && FolderOf(Normal(op.path)) == workingFolder) folderSyncs.push_back(i);
    if (op.operation == fault::FileOperation::WriteAt && opened[op.handle] == DataPath() && !firstDataWrite) firstDataWrite = i;
  }
  ASSERT_EQ(writes.size(), 6u);
  ASSERT_EQ(writebacks.size(), 6u);
  ASSERT_EQ(syncs.size(), 6u);
  ASSERT_EQ(closes.size(), 6u);
  ASSERT_EQ(renames.size(), 6u);
  ASSERT_EQ(folderSyncs.size(), 1u);
  ASSERT_TRUE(firstDataWrite);
  // Every file written and on its way to the disk before the first is waited for.
  EXPECT_LT(writebacks.back(), syncs.front());
  EXPECT_LT(closes.back(), renames.front());
  EXPECT_LT(syncs.back(), renames.front());
  EXPECT_LT(renames.back(), folderSyncs.front());
  EXPECT_LT(folderSyncs.front(), *firstDataWrite);
}
