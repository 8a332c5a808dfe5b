/*
 * Reads a child program's variables by name. The constructor reads the file's symbols with nm. It
 * then either notes that the file is linked at fixed addresses, or finds the file's first mapped
 * page in /proc/<pid>/maps. read_bytes adds that base to a symbol's value and reads from
 * /proc/<pid>/mem. Failed reads are reported once per symbol, under a mutex.
 */
#include "tests/support/program_memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/test_support.h"

ProgramMemory::ProgramMemory(pid_t pid, const std::string& program) : pid(pid) {
  // The canonical path is used so it can equal the resolved file names in the maps file.
  const std::string path = std::filesystem::canonical(program).string();
  std::istringstream table(test_support::command_output("nm --defined-only '" + path + "'"));
  std::string line;
  while (std::getline(table, line)) {
    unsigned long address = 0;
    char type = 0;
    char name[256] = {};
    // Lines that do not parse into address, type and name are skipped.
    if (std::sscanf(line.c_str(), "%lx %c %255s", &address, &type, name) == 3) symbols[name] = address;
  }
  // A program linked at a fixed address holds the addresses themselves.
  char header[18] = {};
  std::ifstream(path, std::ios::binary).read(header, sizeof header);
  constexpr char FIXED_ADDRESS_TYPE = 2;  // ET_EXEC, little-endian
  // Bytes 16 and 17 of the ELF header hold the file type. Type 2 with a zero high byte means the
  // symbol values are the addresses themselves.
  if (header[16] == FIXED_ADDRESS_TYPE && header[17] == 0) {
    fixed = true;
    return;
  }
  std::istringstream maps(test_support::read_file("/proc/" + std::to_string(pid) + "/maps"));
  while (std::getline(maps, line)) {
    unsigned long start = 0;
    unsigned long offset = 0;
    char file[4096] = {};
    // The mapping of this exact path at file offset 0 is the first page; its start is the base
    // added to symbol values.
    if (std::sscanf(line.c_str(), "%lx-%*x %*s %lx %*s %*s %4095s", &start, &offset, file) == 3 && offset == 0 &&
        path == file) {
      base = start;
      break;
    }
  }
}

bool ProgramMemory::read_bytes(const std::string& symbol, void* out, std::size_t size) const {
  const auto found = symbols.find(symbol);
  // No base and not fixed means no mapping was found, so no address can be formed.
  if (found == symbols.end() || (base == 0 && !fixed)) return false;
  const int memory = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY);
  if (memory < 0) return false;
  const ssize_t got = pread(memory, out, size, static_cast<off_t>(base + found->second));
  close(memory);
  return got == static_cast<ssize_t>(size);
}

void ProgramMemory::report_failed_read(const std::string& symbol) const {
  const std::lock_guard<std::mutex> lock(reported_mutex);
  // insert fails for a symbol already reported, so each one is reported once.
  if (!reported.insert(symbol).second) return;
  ADD_FAILURE() << "could not read " << symbol << " from process " << pid
                << (symbols.count(symbol) ? ": it has ended" : ": the program has no such variable");
}
