#pragma once

#include <array>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>

// A stream's buffer that writes to a file descriptor, and remembers whether a write failed.
class DescriptorBuffer : public std::streambuf {
  public:
    explicit DescriptorBuffer(int descriptor) : fd(descriptor) { setp(bytes.begin(), bytes.end()); }
    bool failed() const { return writeFailed; }
    int error() const { return writeError; }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    int fd;
    std::array<char, 65536> bytes{};
    bool writeFailed = false;
    int writeError = 0;

    bool writeOut();
};

// A report written to a file whole or not at all: it is written to a temporary file beside the
// file named, and renamed to that name only once it is complete and on disk, so that a report
// that stands there is whole, and one that could not be written leaves what stood there before.
// A file named that is a symbolic link has the file it leads to replaced.
class ReportFile {
  public:
    // Creates the temporary file. Throws ReportFileError when it cannot be created, or when the
    // name is that of something else than a regular file (a folder, a device).
    explicit ReportFile(const std::string& path);
    ~ReportFile(); // removes the temporary file, when the report was not finished
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    std::ostream& stream() { return out; }
    // Writes the rest, puts the file on disk and gives it its name. Throws ReportFileError,
    // the temporary file removed, when any of it fails.
    void finish();

  private:
    std::string target;    // the file to replace
    std::string temporary; // where the report is written until it is whole
    int descriptor = -1;   // closed on exec: no program the check runs inherits it
    DescriptorBuffer buffer;
    std::ostream out{&buffer};
    bool finished = false;

    [[noreturn]] void fail(const std::string& what, int error);
};

class ReportFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The name of a submission's report in a folder of reports, one per submission: its position
// in the order given, with as many digits as the last one's, then its name as given with every
// byte but letters, digits, '.', '_' and '-' made '_' (so that no name can climb out of the
// folder, hide itself or meet another's), cut to 100 bytes, and `extension`:
// 01-class_anna.cpp.json.
std::string reportFileName(std::size_t position, std::size_t count, const std::string& submission,
                           const std::string& extension);
