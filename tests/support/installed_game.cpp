/*
 * Joins the product's backslash-separated path onto a folder piece by piece, so it also works
 * where a backslash is no separator, and writes a data file there once its folders exist.
 */
#include "tests/support/installed_game.h"

#include <string_view>

#include "patch/datafile/data_file.h"
#include "tests/support/script_data_builder.h"

using namespace durodivavu;

namespace testdata {

std::filesystem::path DataFileOf(const std::filesystem::path& installDir) {
  std::filesystem::path file = installDir;
  std::string_view rest = kDataFileRelativePath;
  while (!rest.empty()) {
    const std::size_t separator = rest.find('\\');
    // A leading or doubled backslash gives an empty piece, which is skipped. For the last piece
    // separator is npos, and substr takes all that is left.
    if (separator != 0) file /= std::filesystem::path(rest.substr(0, separator));
    if (separator == std::string_view::npos) break;
    rest.remove_prefix(separator + 1);
  }
  return file;
}

void InstallGame(const std::filesystem::path& installDir, const std::vector<unsigned char>& bytes) {
  const std::filesystem::path file = DataFileOf(installDir);
  std::filesystem::create_directories(file.parent_path());
  WriteFile(file.string(), bytes);
}

}  // namespace testdata
