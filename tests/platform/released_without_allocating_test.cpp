// A destructor only releases: a batch of replacements never committed, a lock file and the data
// file's stream go, with every file they leave removed, without allocating, so that nothing a
// destructor does can fail for memory or throw where nothing may. Every allocation of this
// executable is counted below.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "patch/datafile/data_file_lock.h"
#include "patch/datafile/data_stream.h"
#include "platform/atomic_file.h"
#include "platform/lock_file.h"
#include "tests/platform/fault_game.h"
#include "tests/platform/file_faults.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

namespace fs = std::filesystem;

// The allocations `release` makes.
template <typename Release>
std::size_t AllocationsOf(Release release) {
  const std::size_t before = allocations.load();
  release();
  return allocations.load() - before;
}

std::size_t FilesIn(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class ReleasedWithoutAllocating : public ::testing::Test {
 protected:
  void SetUp() override { fault::StopRecording(); }
  void TearDown() override { fault::SetByteLocks(fault::ByteLocks::Work); }

  testdata::ScopedWorkingDirectory dir_;
};

TEST_F(ReleasedWithoutAllocating, ABatchNeverCommittedRemovesItsTemporaryFiles) {
  auto batch = std::make_unique<platform::ReplaceBatch>();
  // What allocates is counted, on every system's build (the staging names its temporary files).
  EXPECT_GT(AllocationsOf([&] { ASSERT_TRUE(batch->Add(dir_.File("adw.ini"), "settings\n")); }), 0u);
  ASSERT_TRUE(batch->Add(dir_.File("spelld.dat"), "index"));
  ASSERT_EQ(FilesIn(dir_.Path()), 2u);
  platform::ReplaceBatch* staged = batch.release();
  // The destructor alone: the delete of its storage is no allocation either.
  EXPECT_EQ(AllocationsOf([&] { staged->~ReplaceBatch(); }), 0u);
  ::operator delete(staged);
  EXPECT_EQ(FilesIn(dir_.Path()), 0u);
}

TEST_F(ReleasedWithoutAllocating, ALockFileIsRemoved) {
  std::optional<platform::LockFile> lock;
  ASSERT_EQ(platform::LockFile::Take(dir_.File("Varnok.dat.lock"), lock), platform::LockFile::Outcome::Taken);
  EXPECT_EQ(AllocationsOf([&] { lock.reset(); }), 0u);
  EXPECT_FALSE(fs::exists(dir_.File("Varnok.dat.lock")));
}

// Moved away by hand and the name taken since by another holder (another run): its lock file
// stays, though it holds the same bytes.
TEST_F(ReleasedWithoutAllocating, AnotherRunsLockFileAtTheNameStays) {
  const std::string path = dir_.File("Varnok.dat.lock");
  std::optional<platform::LockFile> lock;
  ASSERT_EQ(platform::LockFile::Take(path, lock), platform::LockFile::Outcome::Taken);
  fs::rename(path, dir_.File("moved away"));
  std::optional<platform::LockFile> other;
  ASSERT_EQ(platform::LockFile::Take(path, other), platform::LockFile::Outcome::Taken);
  const std::vector<unsigned char> others = testdata::ReadFile(path);
  lock.reset();
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(testdata::ReadFile(path), others);
  other.reset();
  EXPECT_FALSE(fs::exists(path));
}

// On a file system without byte locks the stream holds a lock file beside the data file, which its
// destructor removes along with the rest it holds.
TEST_F(ReleasedWithoutAllocating, ADataStreamReleasesItsFileAndLockFile) {
  const std::string data = dir_.File("Varnok.dat");
  testdata::WriteFile(data, fault::OriginalGame().bytes);
  fault::SetByteLocks(fault::ByteLocks::Refused);
  std::unique_ptr<durodivavu::DataStream> stream = durodivavu::DataStream::Open(data, durodivavu::DataStream::Access::ReadWrite);
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(stream->HeldBy(), durodivavu::LockKind::LockFile);
  ASSERT_TRUE(stream->Seek(100) && stream->WriteByte(0x5A));  // changed, never closed: nothing written
  durodivavu::DataStream* open = stream.release();
  EXPECT_EQ(AllocationsOf([&] { open->~DataStream(); }), 0u);
  ::operator delete(open);
  EXPECT_FALSE(fs::exists(durodivavu::LockFilePath(data)));
  EXPECT_EQ(testdata::ReadFile(data), fault::OriginalGame().bytes);
}

}  // namespace
