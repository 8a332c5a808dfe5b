// File permissions hold for every user but root, which reads and writes
// whatever they say. Tests of files that cannot be read or written run their
// work as the user nobody when the tests run as root, and as themselves
// otherwise; the permission bits they set are then the same for the owner,
// the group and the others, so that they hold for either user.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace test_support {

// The user the work runs as: nobody (65534) for root, else the test's own.
uid_t permission_user();

// Runs the work in a forked process as that user and hands back the text it
// gives; nullopt when the process could not become the user or did not end
// normally. The work must not need threads of the test program.
std::optional<std::string> as_permission_user(const std::function<std::string()>& work);

// Copies a program into the folder, runnable by everyone, and answers the
// copy's path: the build folder may be one that nobody may enter.
std::string copy_program(const std::string& program, const std::string& folder);

// The sanitizers' options of env (or, where env names none, of this
// process) with the suppressions files they name copied into the folder,
// readable by everyone: the user may not enter the checkout.
void reach_sanitizer_files(const std::string& folder, std::map<std::string, std::string>& env);

// Runs a program as that user, as run_child does (through setpriv for root,
// with the sanitizers' files copied beside the program); the program and every
// folder above it must be open to the user.
ChildResult run_child_as_permission_user(const std::string& program, const std::vector<std::string>& args,
                                         const std::string& working_dir,
                                         const std::map<std::string, std::string>& env = {}, int timeout_s = 60);

}  // namespace test_support
