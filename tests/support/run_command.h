// Runs a shell command and returns what it wrote to stdout.
#pragma once

#include <string>

std::string RunCommand(const std::string &command);
