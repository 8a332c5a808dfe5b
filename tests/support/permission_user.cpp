#include "tests/support/permission_user.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace test_support {

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kNoUser = 3;  // the child's exit status when it could not become the user

bool become_permission_user() {
  if (geteuid() != 0) return true;
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

void write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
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
  close(fds[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

std::string copy_program(const std::string& program, const std::string& folder) {
  const std::string copy = folder + "/" + fs::path(program).filename().string();
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  chmod(copy.c_str(), 0755);
  return copy;
}

ChildResult run_child_as_permission_user(const std::string& program, const std::vector<std::string>& args,
                                         const std::string& working_dir, const std::map<std::string, std::string>& env,
                                         int timeout_s) {
  if (geteuid() != 0) return run_child(program, args, working_dir, env, timeout_s);
  std::vector<std::string> all = {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody),
                                  "--clear-groups", program};
  all.insert(all.end(), args.begin(), args.end());
  return run_child("/usr/bin/setpriv", all, working_dir, env, timeout_s);
}

}  // namespace test_support
