#pragma once
// The SHA-256 of the large pages the last runs wrote, with the state each file had once it
// had its name: a run that replaces such a page again (the copy beside a page made anew,
// a page overwritten again) takes the digest of its previous bytes from here instead of
// reading the whole file.
// An entry counts only for the same file (device and inode) with the same size and
// modification time. It is remembered only where the bytes were written in an earlier
// clock tick than the file's last change of name or mode, so any later write gives the
// file a later modification time. (Its change time may move: the output folder's second
// name of the page goes at the start of the next run.)
// It only helps: a missing or damaged file, or one that cannot be written, means the page
// is read again. It is not flushed.
#include "undo/early_digest.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelto {

class WrittenDigests {
public:
    // Reads the digests kept in `file` (none where it is missing or damaged).
    explicit WrittenDigests(std::filesystem::path file);

    // The digest of the regular file at `path` (not followed where it is a link), when it
    // is a file remembered here, still as it was written.
    std::optional<EarlyDigest> Find(const std::filesystem::path& path) const;

    // Remembers the digest of the file just given its name at `path`: `written` is its
    // state right after its bytes were written. Nothing is remembered where the file at
    // `path` is another one, or was written again, or in the same clock tick as it was
    // named.
    void Remember(const std::filesystem::path& path, const FileState& written,
                  const std::string& sha);

    // Writes the digests back (the newest few); a failure only means they are lost.
    void Save() const;

private:
    struct Entry {
        std::string path;
        FileState state;
        std::string sha;
    };
    std::filesystem::path file_;
    std::vector<Entry> entries_; // the newest first
    bool changed_ = false;
};

} // namespace pelto
