#pragma once
// Files are bytes: read and written whole, in binary. Writes that replace a file the
// user owns go through a temporary file and a rename, so a failure never leaves half a
// file behind.
#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelto {

namespace fs = std::filesystem;

// The whole file as bytes, or an error naming the file. A file (or device) that gives
// more than maxBytes is an error naming the file and the limit; nothing more is read.
Result<std::string> ReadFileBytes(const fs::path& path, size_t maxBytes = SIZE_MAX);

// A file descriptor, closed with its holder.
class OpenFd {
public:
    OpenFd() = default;
    explicit OpenFd(int fd) : fd_(fd) {}
    OpenFd(OpenFd&& other) noexcept : fd_(other.release()) {}
    OpenFd& operator=(OpenFd&& other) noexcept;
    OpenFd(const OpenFd&) = delete;
    OpenFd& operator=(const OpenFd&) = delete;
    ~OpenFd();
    int get() const { return fd_; }
    int release();

private:
    int fd_ = -1;
};

// A whole file read into memory that is not cleared first: for a large page that is
// read once and only looked at. The file stays open with it (fd()), so what is written
// from long stretches of it can be copied from the file itself.
class FileBuffer {
public:
    std::string_view view() const { return {data_.get(), size_}; }
    int fd() const { return file_.get(); }

private:
    friend Result<FileBuffer> ReadFileBuffer(const fs::path& path);
    struct Free {
        size_t mapped; // the length of a mapping; 0 for memory from malloc
        void operator()(char* p) const;
    };
    std::unique_ptr<char, Free> data_{nullptr, Free{0}};
    size_t size_ = 0;
    OpenFd file_;
};

// The whole file, or an error naming the file (the messages of ReadFileBytes).
Result<FileBuffer> ReadFileBuffer(const fs::path& path);

// Creates or truncates the file and writes the bytes.
Status WriteFileBytes(const fs::path& path, std::string_view bytes);

// Creates the file, or writes over it from its start and then cuts it to the bytes' length,
// for a small file that each run rewrites. Cutting a file to nothing first would make ext4
// start writing it out when it is closed, which costs a run more than the write itself.
// A symbolic link is not followed. Not for a file that must be whole at every moment.
Status OverwriteFileBytes(const fs::path& path, std::string_view bytes);

// Replaces a file that only saves work and is checked when it is read (a cache): the bytes
// go to `temp`, the old file is removed, and `temp` takes its name. Nothing is flushed.
// The old file goes first because ext4 starts writing a file out at once when it is renamed
// over another, which costs each run more than the write. A moment, or after a crash a
// while, without the file only means it is made anew. On a failure neither file is left.
bool ReplaceCacheFile(const fs::path& path, const fs::path& temp, std::string_view bytes);

// The bytes of an open file as they were read (a FileBuffer's view and fd).
struct ReadSource {
    int fd = -1;
    std::string_view bytes;
};

// Creates or truncates the file and writes the parts one after another, in one go. A new
// file gets mode (less the umask); a symbolic link at path is not written through. Long
// parts that lie in source's bytes are copied from its file inside the kernel, which costs
// a fraction of writing them from memory; the caller checks that the file has not changed
// since it was read (where it cannot be copied so, the part is written from memory).
// With Writeback::Now the system starts writing the bytes to the disk at once, without
// waiting for it: a later flush then finds them on their way.
enum class Writeback { Later, Now };
Status WriteFileParts(const fs::path& path, const std::vector<std::string_view>& parts,
                      unsigned mode = 0666, const ReadSource& source = {},
                      Writeback writeback = Writeback::Later);

// Writes the bytes to a temporary file in the same folder, flushes it to the disk, renames
// it over the target and flushes the folder: the target is either fully old or fully new,
// also after a power cut. The temporary file is private (0600) while it is written; the
// new file then gets the permission bits of the file it replaces (and its owner and group
// where the process may give them), or the usual ones of a new file. A target that is a
// symbolic link is refused: nothing is written through a link.
Status WriteFileAtomic(const fs::path& path, std::string_view bytes);

// The same for bytes given in parts, written one after another as if they were joined.
Status WriteFileAtomic(const fs::path& path, const std::vector<std::string_view>& parts);

// Whether WriteFileAtomic flushes the folder after the rename. A caller that writes
// several files into one folder may leave it to one SyncFolder after the last of them.
enum class FolderFlush { Now, Later };
Status WriteFileAtomic(const fs::path& path, const std::vector<std::string_view>& parts,
                       FolderFlush flush);

// Creates or truncates the file, writes the bytes and flushes them to the disk. A new
// file gets mode (less the umask); a symbolic link at path is not written through.
Status WriteFileDurable(const fs::path& path, std::string_view bytes, unsigned mode = 0666);

// The name of a temporary file beside path that a run of this process writes: it carries
// the process number, so a later run can tell the leftovers of a run that died.
fs::path TemporaryNameBeside(const fs::path& path, const std::string& kind = "tmp");

// Removes the leftovers of Pelto runs that died while writing into folder: temporary
// files named by TemporaryNameBeside whose process is gone (or, with anyRun, every one:
// the caller holds the folder's lock, so no live run is writing there). Gives the names
// removed.
std::vector<fs::path> RemoveDeadRunLeftovers(const fs::path& folder, bool anyRun);

// True while a process with this number runs.
bool ProcessIsAlive(long pid);

// The permission bits a new file gets from the umask (0666 less it).
unsigned NewFileMode();

// True when path is an ordinary file (not a link, which is not followed) that holds exactly
// these bytes. Any failure to read it gives false.
bool FileHoldsBytes(const fs::path& path, std::string_view bytes);

// FileHoldsBytes, and the bytes are on the disk: a file another program wrote is flushed
// now (cheap for one that already is). Any failure to read or flush it gives false.
bool FileHoldsDurably(const fs::path& path, std::string_view bytes);

// Flushes a folder's entries (a created, renamed or removed name) to the disk.
Status SyncFolder(const fs::path& folder);

// Files and folders whose flush a run puts off until just before it replaces the user's
// files: what it wrote meanwhile then goes to the disk in the same journal commit as the
// rest of its records, and the flushes are made side by side, not one after another.
class PendingFlushes {
public:
    void AddFile(fs::path file) { items_.push_back({std::move(file), false}); }
    void AddFolder(fs::path folder) { items_.push_back({std::move(folder), true}); }
    // Flushes them all, side by side, and forgets them; names the first (in the order they
    // were added) that failed.
    Status FlushAll();

private:
    struct Item {
        fs::path path;
        bool folder = false;
    };
    std::vector<Item> items_;
};

// Splits text into lines the way a line-oriented reader sees them: a line ends at
// CR LF, at a lone CR or at a lone LF; the terminator is not part of the line. A final
// line without terminator counts as a line; text that ends with a terminator has no
// extra empty line after it.
std::vector<std::string> SplitLines(std::string_view text);

// The names of the ordinary files of a folder (no subfolders; a link counts by what it
// leads to), sorted.
Result<std::vector<std::string>> FolderFileNames(const fs::path& folder);

// The ordinary files of a folder (no subfolders), sorted by name.
Result<std::vector<fs::path>> FolderFiles(const fs::path& folder);

// A path as bytes for messages.
std::string PathText(const fs::path& path);

} // namespace pelto
