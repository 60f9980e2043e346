// Writes the seed corpora of the fuzz targets from the test-data generator, one folder each under
// the folder given, named by the target without its _fuzzer.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "patch/datafile/data_file.h"
#include "patch/datafile/data_stream.h"
#include "patch/index/index_builders.h"
#include "platform/message_sink.h"
#include "patch/datafile/kept_copy.h"
#include "settings/settings_file.h"
#include "settings/settings_templates.h"
#include "settings/stored_dat_size.h"
#include "tests/fuzz/seed_game_data.h"
#include "tests/support/expected_texts.h"
#include "tests/support/index_files.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/searched_names.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

class Corpus {
 public:
  Corpus(const fs::path& root, const std::string& target) : folder_(root / target) {
    fs::create_directories(folder_);
  }
  void Add(const Bytes& bytes) { testdata::WriteFile((folder_ / ("seed" + std::to_string(count_++))).string(), bytes); }

 private:
  fs::path folder_;
  int count_ = 0;
};

Bytes Concat(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// A file that ends in the middle of a direct constant's value, and one ending right after a name.
Bytes CutShortDataFile() {
  testdata::ScriptDataBuilder b;
  b.Int("LP_PER_LEVEL", 10).Int("SPL_DAMAGE_FIRE", 30).Int("CONDITION_AXE", 20).Int("DAMAGE_AXE", 40);
  Bytes bytes = b.Build();
  bytes.resize(bytes.size() - 2);
  return bytes;
}

// Both data-file targets take the same input: a choice byte, then the data.
void DataFileSeeds(const fs::path& root, const std::string& target) {
  Corpus corpus(root, target);
  const Bytes& game = fuzz::SeedGameData().bytes;
  for (unsigned char choice = 0; choice < 4; ++choice) corpus.Add(Concat({choice}, game));
  corpus.Add(Concat({0}, CutShortDataFile()));
  // Already changed from another folder: rune damage and weapon damage away from 100.
  Bytes changed = game;
  for (const char* reference : {"SPL_DAMAGE_INSTANTFIRESTORM", "DAMAGE_STREITKOLBEN"}) {
    changed[static_cast<std::size_t>(fuzz::SeedGameData().valuePositions.at(reference))] = 200;
  }
  corpus.Add(Concat({0}, changed));
}

void IndexFileSeeds(const fs::path& root) {
  Corpus corpus(root, "index_file");
  constexpr int kPercentage = 150;
  for (DataFileClass game : {DataFileClass::WithAddOn, DataFileClass::BaseGame}) {
    const testdata::ScopedWorkingDirectory dir;
    auto stream = DataStream::FromBytes(fuzz::SeedGameData().bytes);
    MissingNames missing;
    const IndexBuilds builds = BuildEveryIndex(*stream, game, missing);
    for (std::size_t i = 0; i < std::size(testdata::kIndexFiles); ++i) {
      const std::string& index = builds[i];
      // The base game's seeds with the NPC check box set (bit 7), the add-on's without.
      const unsigned char choice = static_cast<unsigned char>(i | (game == DataFileClass::BaseGame ? 0x80 : 0));
      corpus.Add(Concat({choice, kPercentage & 0xFF, kPercentage >> 8}, Bytes(index.begin(), index.end())));
    }
  }
}

class NoMessages final : public platform::MessageSink {
 public:
  void ShowMessage(const std::string&, const char*) override {}
};

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

void SettingsFileSeeds(const fs::path& root) {
  Corpus corpus(root, "settings_file");
  {
    const testdata::ScopedWorkingDirectory dir;
    DurodivavuSettings settings;
    ApplyTemplate(settings, SettingsTemplate::AotwDefault);
    settings.m_strInstallDir = "C:\\Program Files\\Varnok II";
    g_nStoredDatSize = 7'000'000;
    NoMessages messages;
    SaveSettingsFile(settings, messages, GameFiles(DataFilePath(settings.m_strInstallDir)));
    corpus.Add(testdata::ReadFile(kSettingsFileName));
    g_nStoredDatSize = 0;
  }
  corpus.Add(Text("8888\r\n0\r\n10\r\n12\r\n100\r\n100\r\n100\r\n100\r\n5\r\n100\r\n100\r\nC:\\Varnok II\r\n"
                  "0.15 (AotW default)\r\n"));
  corpus.Add(Text("8888\n-5\n300\n-1\n105\n1000\n0\n2147483647\n-2147483648\n7\n1\nD:\\\n0.5"));
  corpus.Add(Text("7777\n123456\n"));
  corpus.Add(Text("8888\n0\n10\n"));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path root = fs::absolute(argv[1]);
  DataFileSeeds(root, "data_file");
  DataFileSeeds(root, "data_file_commands");
  IndexFileSeeds(root);
  SettingsFileSeeds(root);
  return 0;
}
