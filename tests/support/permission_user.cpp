/*
 * Runs work with file permissions in force. As root, it becomes the user nobody, either in a
 * forked child that sends its result back through a pipe, or by starting a program through
 * setpriv. As any other user, the work runs as itself. Nobody may not enter the build folder or
 * the checkout. So the program and the sanitizers' suppressions files are copied to a folder
 * nobody can reach, and the sanitizer options are rewritten to name the copies.
 */
#include "tests/support/permission_user.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace test_support {

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kNoUser = 3;  // the child's exit status when it could not become the user

bool become_permission_user() {
  // Not root: the test's own user already obeys the permission bits.
  if (geteuid() != 0) return true;
  // Groups come before the user, because once setuid drops root the process may no longer change
  // its groups.
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

void write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    // On an error or a closed pipe, writing stops and the parent keeps what arrived.
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

uid_t permission_user() { return geteuid() == 0 ? kNobody : geteuid(); }

std::optional<std::string> as_permission_user(const std::function<std::string()>& work) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (!become_permission_user()) _exit(kNoUser);
    write_all(fds[1], work());
    close(fds[1]);
    _exit(0);  // no static destructor of the test program runs twice
  }
  // The parent must close its own write end, or its read loop would never see end of file.
  close(fds[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  // A failed fork (child < 0) arrives here with empty text and gives nullopt.
  if (child < 0 || waitpid(child, &status, 0) != child) return std::nullopt;
  // A child ended by a signal, or one that exited with kNoUser, gives nullopt instead of its
  // partial text.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

void reach_sanitizer_files(const std::string& folder, std::map<std::string, std::string>& env) {
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* inherited = getenv(name);
    // A variable that is neither in env nor inherited is left out of env.
    if (!env.count(name) && !inherited) continue;
    // env's value wins over the inherited one. Example: detect_leaks=1:suppressions=/src/a.supp
    // becomes detect_leaks=1:suppressions=<folder>/ASAN_OPTIONS.supp, and the other options are
    // kept in order.
    std::istringstream options(env.count(name) ? env[name] : inherited);
    std::string option, rewritten;
    while (std::getline(options, option, ':')) {
      const std::string key = "suppressions=";
      if (option.compare(0, key.size(), key) == 0) {
        const fs::path copy = fs::path(folder) / (std::string(name) + ".supp");
        fs::copy_file(option.substr(key.size()), copy, fs::copy_options::overwrite_existing);
        // Read bits are added for owner, group and others, so the copy is readable whoever owns
        // it.
        fs::permissions(copy, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                        fs::perm_options::add);
        option = key + copy.string();
      }
      rewritten += (rewritten.empty() ? "" : ":") + option;
    }
    env[name] = rewritten;
  }
}

std::string copy_program(const std::string& program, const std::string& folder) {
  const std::string copy = folder + "/" + fs::path(program).filename().string();
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  // 0755: everyone may read and run the copy, only the owner may write it.
  chmod(copy.c_str(), 0755);
  return copy;
}

ChildResult run_child_as_permission_user(const std::string& program, const std::vector<std::string>& args,
                                         const std::string& working_dir, const std::map<std::string, std::string>& env,
                                         int timeout_s) {
  // Not root: the program runs directly, with env unchanged.
  if (geteuid() != 0) return run_child(program, args, working_dir, env, timeout_s);
  std::map<std::string, std::string> reachable = env;
  // The suppressions copies go beside the program, which the caller must already have made
  // reachable.
  reach_sanitizer_files(fs::absolute(program).parent_path().string(), reachable);
  // setpriv sets the real and effective user and group to nobody and clears the supplementary
  // groups, then runs the program with args.
  std::vector<std::string> all = {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
                                  "--clear-groups", program};
  all.insert(all.end(), args.begin(), args.end());
  return run_child("/usr/bin/setpriv", all, working_dir, reachable, timeout_s);
}

}  // namespace test_support
