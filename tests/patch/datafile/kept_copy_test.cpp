// What the name beside the data file holds, and the digest that tells a damaged kept copy from one
// of another version of the game.
#include "patch/datafile/kept_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "patch/datafile/checked_text.h"
#include "patch/datafile/content_digest.h"
#include "patch/datafile/kept_copy_digest.h"
#include "patch/datafile/data_stream.h"
#include "tests/support/script_data_builder.h"
#include "tests/support/temp_dir.h"

using namespace durodivavu;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using Kind = KeptCopyLook::Kind;

// The digest is XXH64's: its published values, whatever pieces the bytes come in; any one byte
// changed, the length, and changes that cancel out in a digest linear in its input (the top bit of
// two words flipped) all change it.
TEST(ContentDigest, IsXxh64AndNoChangeCancelsOut) {
  const struct {
    std::string text;
    std::uint64_t digest;
  } published[] = {{"", 0xEF46DB3751D8E999u}, {"a", 0xD24EC4F1A98C6E5Bu}, {"abc", 0x44BC2CF5AD770999u},
                   {"xxhash", 0x32DD38952C4BC720u}};
  for (const auto& p : published) {
    EXPECT_EQ(DigestOf({reinterpret_cast<const unsigned char*>(p.text.data()), p.text.size()}), p.digest) << p.text;
  }
  Bytes bytes(1000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  const std::uint64_t whole = DigestOf(bytes);
  for (const std::size_t piece : {1u, 3u, 8u, 13u, 31u, 32u, 33u, 999u}) {
    ContentDigest digest;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      digest.Add(std::span<const unsigned char>(bytes).subspan(at, std::min(piece, bytes.size() - at)));
    }
    EXPECT_EQ(digest.Value(), whole) << piece;
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    Bytes changed = bytes;
    changed[at] ^= 0x01;
    EXPECT_NE(DigestOf(changed), whole) << at;
  }
  for (const std::size_t word : {0u, 8u, 480u, 984u}) {
    Bytes twoTopBits = bytes;
    twoTopBits[word + 7] ^= 0x80;
    twoTopBits[word + 15] ^= 0x80;
    EXPECT_NE(DigestOf(twoTopBits), whole) << word;
  }
  EXPECT_NE(DigestOf(std::span<const unsigned char>(bytes).first(999)), whole);
  Bytes longer = bytes;
  longer.push_back(0);
  EXPECT_NE(DigestOf(longer), whole);
}

// The digest file is read in its one form only: any byte of it changed, cut or grown, and it is
// damaged, not a digest of another copy.
TEST(KeptCopyDigestFile, ReadsTheOneFormItWritesAndNoOther) {
  const KeptCopyDigestFile recorded{7'000'000, 0x0123456789ABCDEFu, {2, {1, 2, 3, 4, 5, 6}}};
  const std::string body = KeptCopyDigestFileText(recorded);
  EXPECT_EQ(ParseKeptCopyDigestFile(body), recorded);
  const std::string text = WithCheckLine(body);
  ASSERT_EQ(CheckedBody(text), std::optional<std::string_view>(body));
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    changed[at] ^= 0x20;
    EXPECT_EQ(CheckedBody(changed), std::nullopt) << at;
  }
  EXPECT_EQ(CheckedBody(text.substr(0, text.size() - 1)), std::nullopt);
  EXPECT_EQ(CheckedBody(text + "\n"), std::nullopt);
  // Vouched for, but not in its one form: numbers written otherwise.
  for (const std::string& other : {std::string("kept copy digest 2\nsize 07000000\n") + body.substr(body.find("digest")),
                                   body.substr(0, body.find("digest")) + "digest 0123456789ABCDEF\n" +
                                       body.substr(body.find("indexes"))}) {
    EXPECT_EQ(ParseKeptCopyDigestFile(other), std::nullopt) << other;
  }
}

class KeptCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    testdata::ScriptDataBuilder b;
    b.Int("LP_PER_LEVEL", 10).Int("SPL_DAMAGE_FIREBOLT", 30).Int("CONDITION_AXE", 20);
    game_ = b.Build(5'001'000);
    positions_ = b.ValuePositions();
    testdata::WriteFile(data_, game_);
  }
  static constexpr int kGeneration = 7;  // the builders' generation the look is asked for
  KeptCopyLook Look() {
    const auto stream = DataStream::Open(data_, DataStream::Access::ReadOnly);
    EXPECT_TRUE(stream);
    return LookAtKeptCopy(data_, *stream, kGeneration);
  }
  std::size_t At(const char* name) const { return static_cast<std::size_t>(positions_.at(name)); }

  testdata::ScopedWorkingDirectory dir_;
  const std::string data_ = "Varnok.dat";
  const std::string kept_ = KeptCopyPath("Varnok.dat");
  Bytes game_;
  std::map<std::string, std::int32_t> positions_;
};

TEST_F(KeptCopy, WhatTheNameHoldsIsToldBeforeItIsUsed) {
  Bytes scaled = game_;
  scaled[At("SPL_DAMAGE_FIREBOLT")] = 45;
  Bytes otherVersion = game_;
  otherVersion[At("CONDITION_AXE") - 30] = 'Q';  // a byte of a name: another version of the game
  const Bytes cutShort(game_.begin(), game_.end() - 100);
  const std::string notKept = "is not the file that was kept: it was changed, cut short or grown since";
  const struct {
    const char* what;
    std::function<void()> make;
    Kind kind;
    std::string fault;
    bool digestMissing = false;
  } cases[] = {
      {"nothing", [] {}, Kind::None, ""},
      {"a folder", [&] { fs::create_directory(kept_); }, Kind::Unusable,
       "is no regular file of its own (a link, a folder or something else)"},
      {"a file too small", [&] { testdata::WriteFile(kept_, Bytes(4'999'999, 'x')); }, Kind::Unusable,
       "has a size no game's data file has"},
      {"the game's own, without a digest", [&] { testdata::WriteFile(kept_, game_); }, Kind::ThisVersion, "", true},
      {"the game's own, its digest beside it", [&] { ASSERT_TRUE(WriteKeptCopy(data_, game_, nullptr)); },
       Kind::ThisVersion, ""},
      {"another version, its digest beside it", [&] { ASSERT_TRUE(WriteKeptCopy(data_, otherVersion, nullptr)); },
       Kind::OtherVersion, ""},
      {"another version, without a digest", [&] { testdata::WriteFile(kept_, otherVersion); }, Kind::OtherVersion, "",
       true},
      {"damaged outside the values since it was kept",
       [&] {
         ASSERT_TRUE(WriteKeptCopy(data_, game_, nullptr));
         testdata::WriteFile(kept_, otherVersion);
       },
       Kind::Unusable, notKept},
      {"cut short since it was kept",
       [&] {
         ASSERT_TRUE(WriteKeptCopy(data_, game_, nullptr));
         testdata::WriteFile(kept_, cutShort);
       },
       Kind::Unusable, notKept},
#ifndef _WIN32
      {"a link", [&] { fs::create_symlink(data_, kept_); }, Kind::Unusable,
       "is no regular file of its own (a link, a folder or something else)"},
#endif
      {"the data file under a second name", [&] { fs::create_hard_link(data_, kept_); }, Kind::Unusable,
       "is Varnok.dat itself under a second name (a hard link), so every change to the game changes it too"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testdata::WriteFile(data_, scaled);  // the game as an Apply leaves it
    c.make();
    const KeptCopyLook look = Look();
    EXPECT_EQ(look.kind, c.kind);
    EXPECT_EQ(look.fault, c.fault);
    EXPECT_TRUE(c.kind == Kind::Unusable || c.kind == Kind::None || look.HasDigest() != c.digestMissing);
    if (c.kind == Kind::ThisVersion) {
      ASSERT_EQ(look.differences.size(), 1u);
      EXPECT_EQ(look.differences[0].position, At("SPL_DAMAGE_FIREBOLT"));
      EXPECT_EQ(look.differences[0].kept, 30);
    }
    fs::remove_all(kept_);
    fs::remove(KeptCopyDigestPath(data_));
  }
}

// What is recorded beside a kept copy of this version is taken as recorded, without reading the copy
// again, when it was taken of a file of the copy's size; the digests of its indexes only when the
// builders that recorded them are of the generation asked for.
TEST_F(KeptCopy, ItsRecordIsTakenForAFileOfItsSizeAndItsIndexesForTheseBuilders) {
  const IndexDigests digests{1, 2, 3, 4, 5, 6};
  const std::uint64_t own = DigestOf(game_);
  const struct {
    const char* what;
    std::function<void()> make;
    std::optional<std::uint64_t> recordedDigest;
    std::optional<IndexDigests> indexDigests;
  } cases[] = {
      {"recorded by these builders", [&] { WriteKeptCopy(data_, game_, nullptr, RecordedIndexDigests{kGeneration, digests}); },
       own, digests},
      {"recorded by other builders",
       [&] { WriteKeptCopy(data_, game_, nullptr, RecordedIndexDigests{kGeneration - 1, digests}); }, own, std::nullopt},
      {"no indexes recorded", [&] { WriteKeptCopy(data_, game_, nullptr); }, own, std::nullopt},
      {"recorded of a file of another size",
       [&] {
         testdata::WriteFile(kept_, game_);
         const std::string record = "size " + std::to_string(game_.size() + 1) +
                                    "\ndigest 00000000000000ff\nindexes 7 1 2 3 4 5 6\n";
         testdata::WriteFile(KeptCopyDigestPath(data_), Bytes(record.begin(), record.end()));
       },
       std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const KeptCopyLook look = Look();
    EXPECT_EQ(look.kind, Kind::ThisVersion);
    EXPECT_EQ(look.HasDigest() ? std::optional(look.digestFile.recorded.digest) : std::nullopt, c.recordedDigest);
    EXPECT_EQ(look.indexDigests, c.indexDigests);
  }
}

// The kept copy's values laid over the data file as read, and taken off again: the stream holds the
// kept copy's bytes meanwhile, and its own afterwards, with nothing written.
TEST_F(KeptCopy, ItsValuesLaidOverTheDataFileAreTheCopysBytesAndGoAgain) {
  Bytes scaled = game_;
  scaled[At("SPL_DAMAGE_FIREBOLT")] = 45;
  scaled[At("CONDITION_AXE")] = 26;
  auto stream = DataStream::FromBytes(scaled);
  const ValueDifference differences[] = {{At("SPL_DAMAGE_FIREBOLT"), 30}, {At("CONDITION_AXE"), 20}};
  {
    const KeptCopyValues kept(*stream, differences);
    EXPECT_EQ(testdata::StreamBytes(*stream), game_);
    EXPECT_EQ(KeptCopyDigest(*stream, {}), DigestOf(game_));
  }
  EXPECT_EQ(testdata::StreamBytes(*stream), scaled);
  EXPECT_FALSE(stream->Changed());
  EXPECT_EQ(KeptCopyDigest(*stream, differences), DigestOf(game_));
}

}  // namespace
