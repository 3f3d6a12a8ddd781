// The registry tests' second process (fixture/registry_writer.cpp), run with
// pipes to its standard input and output and killed when the test is done.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace registry_test {

class WriterProcess {
 public:
  // Starts registry_writer with `arguments`; `environment` entries NAME=VALUE
  // are added to (or, as NAME=, removed from) this process's environment.
  WriterProcess(std::initializer_list<std::string> arguments,
                std::initializer_list<std::string> environment = {}) {
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) return;
    std::vector<std::string> args = {REGISTRY_WRITER_PATH};
    args.insert(args.end(), arguments);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) env.emplace_back(*entry);
    for (const std::string& change : environment) {
      const std::string name = change.substr(0, change.find('=') + 1);
      std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
      if (change.size() > name.size()) env.push_back(change);
    }
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const int spawned = posix_spawn(&m_pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    m_input = input[1];
    m_output = ::fdopen(output[0], "r");
    if (spawned != 0) m_pid = -1;
  }
  WriterProcess(const WriterProcess&) = delete;
  WriterProcess& operator=(const WriterProcess&) = delete;
  ~WriterProcess() {
    if (m_pid > 0) {
      Kill();
      Wait();
    }
    if (m_input >= 0) ::close(m_input);
    if (m_output != nullptr) std::fclose(m_output);
  }

  bool started() const { return m_pid > 0 && m_output != nullptr; }
  void Send(const std::string& line) {
    const std::string text = line + "\n";
    EXPECT_EQ(::write(m_input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // The next line the writer printed, without its line break; nullopt at
  // the end of its output.
  std::optional<std::string> ReadLine() {
    char buffer[512];
    if (m_output == nullptr || std::fgets(buffer, sizeof buffer, m_output) == nullptr) {
      return std::nullopt;
    }
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  }
  // The number of the next "ack N" line, or -1 at the end of the output.
  long ReadAck() {
    const std::optional<std::string> line = ReadLine();
    if (!line || line->rfind("ack ", 0) != 0) return -1;
    return std::stol(line->substr(4));
  }
  void Kill() {
    if (m_pid > 0) ::kill(m_pid, SIGKILL);
  }
  // The wait status once the writer has ended.
  int Wait() {
    int status = 0;
    if (m_pid > 0) {
      while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
      }
      m_pid = -1;
    }
    return status;
  }

 private:
  pid_t m_pid = -1;
  int m_input = -1;
  FILE* m_output = nullptr;
};

}  // namespace registry_test
