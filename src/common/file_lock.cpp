/*
 * Takes exclusive flock locks that stop two runs from working on the same files at once, either on
 * a lock file or on a folder itself. A FileLock owns the open descriptor, and the lock lasts until
 * that descriptor is closed by the destructor or by move assignment. Take first tries without
 * blocking, so a busy lock can be reported with the holder's process number read from the file.
 * Then it either fails or reports through `waiting` and blocks. Once it holds the lock, it writes
 * its own number for the next run to show.
 */
#include "common/file_lock.h"

#include "common/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace pelto {

FileLock::~FileLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing the file releases the lock
}

// Setting the source to -1 keeps its destructor from closing the descriptor, which would drop the
// lock this object now holds.
FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

namespace {

// The process number the holder wrote into the lock file ("" when unknown).
std::string HolderOf(int fd) {
    char buffer[32] = {};
    // pread at offset 0 leaves the file offset alone, and one byte is kept free so the buffer
    // stays terminated.
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    std::string text = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

Result<FileLock> FileLock::Take(const std::filesystem::path& lockFile, const std::string& what,
                                Wait wait, const std::function<void(const std::string&)>& waiting) {
    std::error_code ec;
    // A failure here is left to show up as the open error below.
    std::filesystem::create_directories(lockFile.parent_path(), ec);
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return MakeError(PathText(lockFile), 0,
                         std::string("cannot be opened as a lock file: ") + std::strerror(errno));
    // Wrapped at once so that every error return below closes the descriptor.
    FileLock lock(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return MakeError(PathText(lockFile), 0,
                             std::string("cannot be locked: ") + std::strerror(errno));
        const std::string holder = HolderOf(fd);
        const std::string busy = what + " is in use by another Pelto run" +
                                 (holder.empty() ? std::string() : " (process " + holder + ")");
        if (wait == Wait::No)
            return MakeError(PathText(lockFile.parent_path()), 0,
                             busy + "; try again when it has finished");
        if (waiting)
            waiting(busy + "; waiting until it has finished");
        int rc;
        // A signal can interrupt the blocking wait, so it is retried until it ends or fails for
        // another reason.
        while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (rc != 0)
            return MakeError(PathText(lockFile), 0,
                             std::string("cannot be locked: ") + std::strerror(errno));
    }
    // Written over the old number, then cut to length: a file cut to nothing first is written
    // out by ext4 when it is closed, which costs every run.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // For example, an old "12345\n" (6 bytes) overwritten by "987\n" leaves "987\n5\n", which the
    // truncate cuts to 4 bytes; if the write falls short, the file is left as it is.
    if (::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size())) {
        [[maybe_unused]] int rc = ::ftruncate(fd, static_cast<off_t>(pid.size()));
    }
    return lock;
}

Result<FileLock> FileLock::TakeFolder(const std::filesystem::path& folder,
                                      const std::function<void(const std::string&)>& waiting) {
    // An empty path locks the current folder, and O_NOFOLLOW refuses a symbolic link in the
    // folder's place.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return MakeError(PathText(folder), 0,
                         std::string("cannot be opened to lock it: ") + std::strerror(errno));
    FileLock lock(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return lock;
    if (errno != EWOULDBLOCK)
        return MakeError(PathText(folder), 0,
                         std::string("cannot be locked: ") + std::strerror(errno));
    if (waiting)
        waiting("The folder " + PathText(folder) +
                " is in use by another Pelto run; waiting until it has finished");
    int rc;
    while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (rc != 0)
        return MakeError(PathText(folder), 0,
                         std::string("cannot be locked: ") + std::strerror(errno));
    return lock;
}

} // namespace pelto
