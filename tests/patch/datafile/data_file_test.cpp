/*
 * Checks that a data file is classified by its size alone and that its path is built by plain
 * concatenation.
 */
#include "patch/datafile/data_file.h"

#include <gtest/gtest.h>

using namespace durodivavu;

namespace {

// Each lower limit belongs to the larger class: 5,000,000 is already the base game.
TEST(DataFile, SizeClassBoundaries) {
  EXPECT_EQ(ClassifyDataFileSize(0), DataFileClass::Corrupt);
  EXPECT_EQ(ClassifyDataFileSize(4'999'999), DataFileClass::Corrupt);
  EXPECT_EQ(ClassifyDataFileSize(5'000'000), DataFileClass::BaseGame);
  EXPECT_EQ(ClassifyDataFileSize(6'999'999), DataFileClass::BaseGame);
  EXPECT_EQ(ClassifyDataFileSize(7'000'000), DataFileClass::WithAddOn);
}

// Separators are not normalised, so a trailing backslash ends up doubled.
TEST(DataFile, PathIsTheDirectoryFollowedDirectlyByTheRelativePath) {
  EXPECT_EQ(DataFilePath("C:\\Varnok II"), "C:\\Varnok II\\_work\\Data\\scripts\\_compiled\\Varnok.dat");
  EXPECT_EQ(DataFilePath("C:\\Games\\"), "C:\\Games\\\\_work\\Data\\scripts\\_compiled\\Varnok.dat");
  EXPECT_EQ(DataFilePath(""), "\\_work\\Data\\scripts\\_compiled\\Varnok.dat");
}

}  // namespace
