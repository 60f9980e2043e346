#pragma once
#include <string>

// A path from the build (a Unix path when cross-built) as a Wine program names it: Wine shows
// the Unix root as drive Z:.
inline std::string WinPath(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}
