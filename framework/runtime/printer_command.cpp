// The printer as a command (--printer-command). It lives apart from the other sinks
// because starting a process is what a browser build cannot do: that build leaves
// this file out, and with it the CommandSink it defines.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "errors.h"
#include "printer.h"
#include "write_all.h"

extern char** environ;

namespace rt {
namespace {

// The printer is a command reading the bytes on its standard input. It is started at
// the first byte, without a shell; its standard output goes to /dev/null, since
// nothing of ours may appear on standard output.
class CommandPrinterSink : public PrinterSink {
 public:
  explicit CommandPrinterSink(std::vector<std::string> argv) : argv_(std::move(argv)) {}
  ~CommandPrinterSink() override { Finish(); }

  void Write(std::string_view bytes) override {
    if (pipe_ < 0) Start();
    if (!WriteAll(pipe_, bytes)) throw PrinterError(msg::kDeviceFault);
  }

  // Closes the pipe and waits for the command; one that failed is a device fault.
  void Close() override {
    if (!Finish()) throw PrinterError(msg::kDeviceFault);
  }

 private:
  void Start() {
    if (failed_ || argv_.empty()) throw PrinterError(msg::kDeviceFault);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw PrinterError(msg::kDeviceFault);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> args;
    for (std::string& arg : argv_) args.push_back(arg.data());
    args.push_back(nullptr);
    const int error = posix_spawnp(&child_, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (error != 0) {
      ::close(fds[1]);
      child_ = -1;
      failed_ = true;  // a command that cannot start is not tried again
      throw PrinterError(msg::kDeviceFault);
    }
    pipe_ = fds[1];
  }

  // Ends the command, if one runs; true when there was none or it succeeded.
  bool Finish() {
    if (pipe_ >= 0) ::close(pipe_);
    pipe_ = -1;
    if (child_ <= 0) return true;
    int status = 0;
    pid_t done;
    do {
      done = ::waitpid(child_, &status, 0);
    } while (done < 0 && errno == EINTR);
    child_ = -1;
    return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::vector<std::string> argv_;
  pid_t child_ = -1;
  int pipe_ = -1;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<PrinterSink> CommandSink(std::vector<std::string> argv) {
  return std::make_unique<CommandPrinterSink>(std::move(argv));
}

}  // namespace rt
