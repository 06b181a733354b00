/*
 * Writes a report so that the named file ends up either whole or unchanged. The constructor first
 * resolves the file to replace, then opens a hidden temporary file in the same folder. Output goes
 * through a 64 KiB DescriptorBuffer that records the first failed write. finish() flushes, syncs
 * to disk, closes and renames the temporary file over the target. If finish() never completes, the
 * destructor deletes the temporary file. reportFileName builds one file name per submission.
 */
#include "check/reportFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The file a report named `path` replaces: the path itself, or what its links lead to.
std::string targetOf(const std::string& path)
{
    std::error_code error;
    // A name that does not exist yet is returned as given, and the rename in finish() creates it.
    if (!fs::exists(path, error)) {
        return path;
    }
    if (!fs::is_regular_file(path, error)) {
        throw ReportFileError(path + " is not a regular file: a report replaces only a file");
    }
    // canonical follows every link, so the linked file is replaced and the link is kept; if
    // resolving fails, the name as given is used.
    const fs::path resolved = fs::canonical(path, error);
    return error ? path : resolved.string();
}

// The permissions a new file gets from the umask, as a file written by the shell would.
mode_t newFileMode()
{
    // The umask can only be read by setting it, so it is put back at once; with mask 022 the mode
    // is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// Creates the temporary file beside `target`, with the permissions a new file gets, and names it
// in `temporary`; its descriptor. `path` is the name as given, for the message.
int createTemporary(const std::string& target, std::string& temporary, const std::string& path)
{
    const fs::path named(target);
    const fs::path folder = named.has_parent_path() ? named.parent_path() : fs::path(".");
    std::string hidden = named.filename().string();
    // Keeping the temporary file in the target's folder keeps the rename on one file system, where
    // rename replaces the file in one step.
    hidden.insert(0, 1, '.');
    hidden += ".XXXXXX";
    const std::string pattern = (folder / hidden).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        throw ReportFileError("the report cannot be written to " + path + ": " +
                              std::strerror(error));
    }
    temporary = name.data();
    // mkostemp creates the file with mode 0600, so it is widened here to the mode a new file would
    // normally get.
    fchmod(descriptor, newFileMode());
    return descriptor;
}

} // namespace

bool DescriptorBuffer::writeOut()
{
    const char* at = pbase();
    while (at < pptr() && !writeFailed) {
        const ssize_t count = write(fd, at, static_cast<std::size_t>(pptr() - at));
        // A write interrupted by a signal is tried again rather than taken as a failure.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes counts as a full disk, which ends a loop that would otherwise make
        // no progress.
        if (count <= 0) {
            writeFailed = true;
            writeError = count < 0 ? errno : ENOSPC;
        } else {
            at += count;
        }
    }
    // The buffer is emptied even after a failure, so pptr stays valid and later output goes
    // nowhere.
    setp(bytes.begin(), bytes.end());
    return !writeFailed;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c)
{
    if (!writeOut()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int DescriptorBuffer::sync()
{
    return writeOut() ? 0 : -1;
}

ReportFile::ReportFile(const std::string& path)
    : target(targetOf(path)), descriptor(createTemporary(target, temporary, path)),
      buffer(descriptor)
{
}

ReportFile::~ReportFile()
{
    if (!finished) {
        if (descriptor >= 0) {
            close(descriptor);
        }
        std::remove(temporary.c_str());
    }
}

void ReportFile::fail(const std::string& what, int error)
{
    throw ReportFileError("the report could not be written to " + target + ": " + what +
                          (error != 0 ? std::string(": ") + std::strerror(error) : ""));
}

void ReportFile::finish()
{
    out.flush();
    if (buffer.failed()) {
        fail("a write failed", buffer.error());
    }
    if (fsync(descriptor) != 0) {
        fail("it could not be put on disk", errno);
    }
    // The descriptor is marked closed before the result is checked, so the destructor never closes
    // it a second time.
    const int closed = close(descriptor);
    descriptor = -1;
    if (closed != 0) {
        fail("it could not be closed", errno);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        fail("it could not be renamed from " + temporary, errno);
    }
    finished = true;
}

std::string reportFileName(std::size_t position, std::size_t count, const std::string& submission,
                           const std::string& extension)
{
    // With 12 submissions the width is 2, so position 1 becomes "01".
    const std::size_t width = std::to_string(count).size();
    std::string number = std::to_string(position);
    if (number.size() < width) {
        number.insert(0, width - number.size(), '0');
    }
    std::string name = submission;
    // Trailing slashes are dropped, but a lone "/" stays and becomes "_".
    while (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    name.resize(std::min(name.size(), std::size_t{100}));
    for (char& c : name) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        c = kept ? c : '_';
    }
    number += '-';
    number += name.empty() ? "submission" : name;
    return number + extension;
}
