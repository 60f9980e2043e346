#pragma once
#include <string>

inline constexpr const char* kCliUsage =
    "usage: durodivavu-cli [--install-dir DIR] [--template default|easy|hard] [--set FIELD=VALUE]...\n"
    "                      [--no-save] apply|import|show|save\n"
    "       durodivavu-cli [--install-dir DIR] [--template default|easy|hard] [--set FIELD=VALUE]...\n"
    "                      --dry-run apply\n"
    "       durodivavu-cli [--install-dir DIR] [--any-version] restore\n"
    "       durodivavu-cli [--install-dir DIR] status\n"
    "       durodivavu-cli -h|--help\n";

// The usage, then every field with its names, unit, limits and default, the templates, the
// installation directory, the files and the exit statuses: written from the tables the parser and
// the commands use, so that it cannot drift from them.
std::string CliHelpText();
