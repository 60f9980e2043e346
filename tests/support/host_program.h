#pragma once
// Under Wine, a program of the host system acting on the test's files, as a Linux program beside
// a game run under Wine would: Windows share modes and locks of Wine's own do not hold it off.
#include <filesystem>
#include <optional>
#include <string>

namespace testdata {

// The host's name of a file or folder the test names in Windows terms; nullopt when the program
// does not run under Wine (or the name has no host name).
std::optional<std::string> HostPath(const std::filesystem::path& path);

// Runs `command` with the host's /bin/sh and waits for it to end; its exit status, or nullopt when
// the program does not run under Wine or the command did not end within 30 s. Names in it are the
// host's (HostPath); it may use single quotes but no double quotes.
std::optional<int> RunOnHost(const std::string& command);

}  // namespace testdata
