#pragma once

#include <string>

#include <sys/types.h>

// Removes the entry `name` of the folder open as `parentFd` and, if it is a folder, everything
// below it, working only through descriptors: nothing is opened by a path of more than one
// component, and no symbolic link is ever followed (a link is removed, whatever it points to),
// so nothing outside the tree is changed. A folder whose owner took away its own rights is
// given them back first; a folder on another file system (a mount point) is not entered. The
// walk holds a small fixed number of descriptors however deep the tree is. An entry that is
// not there counts as removed.
// On a failure it goes on removing what it can, then returns false with `problem` set to one
// line: the first path that could not be removed (the tree's name, then the path below it)
// and why. On success `problem` is left empty.
bool removeTree(int parentFd, const std::string& name, std::string& problem);

// The same for the folder at `path`: its parent is opened by its path, the rest is done by
// descriptor.
bool removeFolder(const std::string& path, std::string& problem);

// A fresh, empty folder for one run of a program, removed with everything in it when the object
// ends, on every path.
class ScratchFolder {
  public:
    // Makes `suitecheck-XXXXXX` in `parent`, or in $TMPDIR (/tmp when it is unset or empty)
    // when `parent` is empty, with the rights `mode`. Throws std::runtime_error, with the
    // reason in one line, when it cannot.
    explicit ScratchFolder(const std::string& parent = "", mode_t mode = 0700);
    // Removes the folder if it is still there; what cannot be removed is said in one line on
    // standard error, never left in silence.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's absolute path.
    const std::string& path() const { return where; }

    // Removes the folder and everything in it now; once it is gone, calling again does
    // nothing. Returns false with `problem` set as removeTree does.
    bool remove(std::string& problem);

  private:
    std::string parentPath; // absolute
    std::string name;
    std::string where;
    bool removed = false;
};
