// The variables of a running child program, read from its memory by the names
// of the program file's symbol table: what the program does not show is seen
// without any help of its own (the program reads nothing for it).
#pragma once

#include <sys/types.h>

#include <map>
#include <mutex>
#include <set>
#include <string>

class ProgramMemory {
 public:
  ProgramMemory(pid_t pid, const std::string& program);
  // False when the program holds no such variable or its memory is closed.
  bool read_bytes(const std::string& symbol, void* out, std::size_t size) const;
  // The variable's value. A read that fails (the program has ended, or holds no such
  // variable) fails the test, naming the variable, and gives a value-initialised T: a
  // program that has died is never read as zeros that pass for its state.
  template <typename T>
  T read(const std::string& symbol) const {
    T value{};
    if (!read_bytes(symbol, &value, sizeof value)) report_failed_read(symbol);
    return value;
  }
  bool ok() const { return (base != 0 || fixed) && !symbols.empty(); }

 private:
  // Once for each variable, so that a wait that polls a program which has ended adds no
  // more of the same (reads may come from a watching thread too).
  void report_failed_read(const std::string& symbol) const;

  pid_t pid;
  unsigned long base = 0;  // where the program file's first page lies
  bool fixed = false;      // linked at fixed addresses: no base to add
  std::map<std::string, unsigned long> symbols;
  mutable std::mutex reported_mutex;
  mutable std::set<std::string> reported;
};
