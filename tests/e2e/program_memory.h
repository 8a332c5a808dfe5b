// The variables of a running child program, read from its memory by the names
// of the program file's symbol table: what the program does not show is seen
// without any help of its own (the program reads nothing for it).
#pragma once

#include <sys/types.h>

#include <map>
#include <string>

class ProgramMemory {
 public:
  ProgramMemory(pid_t pid, const std::string& program);
  // False when the program holds no such variable or its memory is closed.
  bool read_bytes(const std::string& symbol, void* out, std::size_t size) const;
  template <typename T>
  T read(const std::string& symbol) const
  {
    T value{};
    read_bytes(symbol, &value, sizeof value);
    return value;
  }
  bool ok() const { return (base != 0 || fixed) && !symbols.empty(); }

 private:
  pid_t pid;
  unsigned long base = 0;  // where the program file's first page lies
  bool fixed = false;      // linked at fixed addresses: no base to add
  std::map<std::string, unsigned long> symbols;
};
