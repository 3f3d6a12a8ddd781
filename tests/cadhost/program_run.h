// Running the built host program from a test: the command line quoted for
// the shell, its exit status and what it wrote to each stream.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cadhost_test {

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Quoted(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs `command` (a shell command line that reads its own input) with its
// streams written to folder/out and folder/err, and reads them back.
inline Result RunCommand(std::string command, const std::string& folder) {
  command += " >" + Quoted(folder + "/out") + " 2>" + Quoted(folder + "/err");
  Result result;
  const int raw = std::system(command.c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadFile(folder + "/out");
  result.err = ReadFile(folder + "/err");
  return result;
}

}  // namespace cadhost_test
