#pragma once

#include <string>

// A fresh, empty directory for one run of a program, removed with everything in it when the
// object ends, on every path.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return where; }

  private:
    std::string where;
};
