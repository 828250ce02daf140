/*
 * Keeps a small cache file of SHA-256 digests by absolute path, each with the device, inode, size
 * and times the file had when remembered, so a digest can be reused while the file is still the
 * same. The constructor loads the cache, Find checks an entry against a fresh lstat, Remember
 * replaces a path's entry, and Save writes the file back only after Remember was called. Entries
 * stay newest first, at most kKept of them.
 */
#include "undo/written_digests.h"

#include "common/files.h"

#include <charconv>
#include <cstdio>
#include <unistd.h>

namespace pelto {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "pelto-written-digests\t1\n";
// Remember keeps only the newest entries: inserting a 33rd drops the oldest.
constexpr size_t kKept = 32;

bool Earlier(int64_t sec, int64_t nsec, int64_t thanSec, int64_t thanNsec) {
    return sec < thanSec || (sec == thanSec && nsec < thanNsec);
}

// The same file with the same bytes as when it was remembered: its change time may have
// moved on since, never back.
bool StillWritten(const FileState& was, const FileState& now) {
    return now.device == was.device && now.inode == was.inode && now.size == was.size &&
           now.mtimeSec == was.mtimeSec && now.mtimeNsec == was.mtimeNsec &&
           !Earlier(now.ctimeSec, now.ctimeNsec, was.ctimeSec, was.ctimeNsec);
}

bool IsDigest(std::string_view sha) {
    return sha.size() == 64 && sha.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Reads one number that ends in a tab and moves line past the tab; an empty field, extra
// characters or a number too big for N fails, and line is left where it was.
template <class N> bool ReadNumber(std::string_view& line, N& out) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return false;
    const std::string_view field = line.substr(0, tab);
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), out);
    if (ec != std::errc() || end != field.data() + field.size() || field.empty())
        return false;
    line.remove_prefix(tab + 1);
    return true;
}

} // namespace

WrittenDigests::WrittenDigests(fs::path file) : file_(std::move(file)) {
    Result<std::string> text = ReadFileBytes(file_, size_t{1} << 20);
    // A cache that does not read, has another header or lacks a final newline is ignored and
    // starts empty; the final newline also means every line below finds its end.
    if (!text || text->compare(0, kHeader.size(), kHeader) != 0 || text->back() != '\n')
        return;
    std::string_view rest(*text);
    rest.remove_prefix(kHeader.size());
    std::vector<Entry> entries;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        // sha, device, inode, size, modified (s, ns), changed (s, ns), then the path
        Entry e;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || !IsDigest(line.substr(0, tab)))
            return;
        e.sha = line.substr(0, tab);
        line.remove_prefix(tab + 1);
        FileState& s = e.state;
        if (!ReadNumber(line, s.device) || !ReadNumber(line, s.inode) ||
            !ReadNumber(line, s.size) || !ReadNumber(line, s.mtimeSec) ||
            !ReadNumber(line, s.mtimeNsec) || !ReadNumber(line, s.ctimeSec) ||
            !ReadNumber(line, s.ctimeNsec) || line.empty() || line.front() != '/')
            return;
        e.path = line;
        entries.push_back(std::move(e));
    }
    entries_ = std::move(entries);
}

std::optional<EarlyDigest> WrittenDigests::Find(const fs::path& path) const {
    struct stat st {};
    // Only a regular file, looked at without following a link, can match; a link or a missing file
    // gives no digest.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const FileState now = FileState::Of(st);
    const std::string name = path.string();
    for (const Entry& e : entries_)
        if (e.path == name)
            return StillWritten(e.state, now) ? std::optional(EarlyDigest{now, e.sha, true})
                                              : std::nullopt;
    return std::nullopt;
}

void WrittenDigests::Remember(const fs::path& path, const FileState& written,
                              const std::string& sha) {
    const std::string name = path.string();
    // Erased before the checks, so a file that fails them loses its old digest, and the cache is
    // still saved.
    std::erase_if(entries_, [&](const Entry& e) { return e.path == name; });
    changed_ = true;
    struct stat st {};
    // A newline in the path would break the one-line-per-entry format, so such a path is never
    // kept.
    if (!IsDigest(sha) || !path.is_absolute() || name.find('\n') != std::string::npos ||
        ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const FileState named = FileState::Of(st);
    // Written in an earlier tick than it was named: a write from now on moves its
    // modification time. In the same tick a write could leave it as it is.
    if (named.device != written.device || named.inode != written.inode ||
        named.size != written.size || named.mtimeSec != written.mtimeSec ||
        named.mtimeNsec != written.mtimeNsec ||
        !Earlier(named.mtimeSec, named.mtimeNsec, named.ctimeSec, named.ctimeNsec))
        return;
    entries_.insert(entries_.begin(), Entry{name, named, sha});
    if (entries_.size() > kKept)
        entries_.resize(kKept);
}

void WrittenDigests::Save() const {
    if (!changed_)
        return;
    std::string text(kHeader);
    for (const Entry& e : entries_) {
        const FileState& s = e.state;
        text += e.sha;
        // Fields go out in the order the constructor reads them.
        for (uint64_t n : {s.device, s.inode})
            text.append(1, '\t').append(std::to_string(n));
        for (int64_t n : {s.size, s.mtimeSec, s.mtimeNsec, s.ctimeSec, s.ctimeNsec})
            text.append(1, '\t').append(std::to_string(n));
        text.append(1, '\t').append(e.path).append(1, '\n');
    }
    const fs::path temp = TemporaryNameBeside(file_, "new");
    ReplaceCacheFile(file_, temp, text);
}

} // namespace pelto
