#include "attach/applied_record.h"

#include "common/files.h"
#include "undo/sha256.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pelto {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader = "pelto-applied 1 ";
// Inserted bytes from this size on are kept once, in a file named by their SHA-256 that
// every page with the same code shares (the same effect with the same values on a site).
constexpr size_t kSharedPiece = 256;

fs::path SharedPiece(const fs::path& folder, const std::string& sha) {
    return folder / "shared" / (sha + ".piece");
}

void AddText(std::string& out, std::string_view text) {
    out += "text " + std::to_string(text.size()) + "\n";
    out.append(text);
    out += '\n';
}

std::string Entry(const AppliedRecord& r, bool share) {
    std::string out = "application " + r.changeId + " " + std::to_string(r.repeat) + " " +
                      std::to_string(r.pieces.size()) + " " + std::to_string(r.externals.size()) +
                      "\n";
    AddText(out, r.time);
    AddText(out, r.scriptId);
    AddText(out, r.effectName);
    AddText(out, r.values);
    for (const std::string& e : r.externals)
        AddText(out, e);
    for (const InsertedPiece& p : r.pieces) {
        out += "piece";
        for (const uint64_t n : std::initializer_list<uint64_t>{
                 p.offset, p.removed.size(), p.inserted.size(), p.before.size(), p.after.size()}) {
            out += ' ';
            out += std::to_string(n);
        }
        const bool shared = share && p.inserted.size() >= kSharedPiece;
        if (shared) {
            out += ' ';
            out += Sha256Hex(p.inserted);
        }
        out += "\n";
        out += p.removed;
        if (!shared)
            out += p.inserted;
        out += p.before;
        out += p.after;
        out += '\n';
    }
    out += "end\n";
    return out;
}

// Reads the file's text from its start; stops quietly at an entry that does not end. What
// it reads are views of the text: a run that only appends copies nothing of the entries.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Line(std::string_view& line) {
        const size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos)
            return false;
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }
    bool Bytes(size_t n, std::string_view& out) {
        if (text_.size() - pos_ < n)
            return false;
        out = text_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool Newline() {
        if (pos_ >= text_.size() || text_[pos_] != '\n')
            return false;
        ++pos_;
        return true;
    }
    bool Text(std::string_view& out) {
        std::string_view line;
        if (!Line(line) || !line.starts_with("text "))
            return false;
        uint64_t n = 0;
        line.remove_prefix(5);
        const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), n);
        return ec == std::errc() && end == line.data() + line.size() && Bytes(n, out) && Newline();
    }
    size_t pos() const { return pos_; }
    bool AtEnd() const { return pos_ >= text_.size(); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// White space as the C locale has it, without a call per byte.
constexpr bool Space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The words of a line, split at white space.
class Words {
public:
    explicit Words(std::string_view line) : line_(line) {}

    bool Next(std::string_view& word) {
        while (pos_ < line_.size() && Space(line_[pos_]))
            ++pos_;
        const size_t start = pos_;
        while (pos_ < line_.size() && !Space(line_[pos_]))
            ++pos_;
        word = line_.substr(start, pos_ - start);
        return !word.empty();
    }
    template <typename Number> bool Next(Number& n) {
        std::string_view word;
        if (!Next(word))
            return false;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
        return ec == std::errc() && end == word.data() + word.size();
    }

private:
    std::string_view line_;
    size_t pos_ = 0;
};

// A shared piece's file as read, and whether its bytes have the SHA-256 it is named by.
struct SharedBytes {
    Result<std::string> bytes;
    bool whole = false;
};
// The shared pieces read so far, by their SHA-256: a page's entries mostly name the same
// ones (the same effect applied again), which are then read once.
using SharedPieces = std::map<std::string, SharedBytes, std::less<>>;

// Reads one entry into r, or only checks it when r is null (a run that appends needs the
// end of the last whole entry, not the entries). A piece whose inserted bytes are shared
// gets them from folder; an error names the file that is missing or does not hold them.
bool ReadEntry(Reader& in, AppliedRecord* r, const fs::path& folder, SharedPieces& known,
               std::optional<Error>& bad) {
    std::string_view line, word, changeId;
    if (!in.Line(line))
        return false;
    Words head(line);
    size_t pieces = 0, externals = 0;
    int repeat = 0;
    if (!head.Next(word) || word != "application" || !head.Next(changeId) || !head.Next(repeat) ||
        !head.Next(pieces) || !head.Next(externals))
        return false;
    std::string_view texts[4];
    for (std::string_view& text : texts)
        if (!in.Text(text))
            return false;
    if (r) {
        r->changeId = changeId;
        r->repeat = static_cast<int16_t>(repeat);
        r->time = texts[0];
        r->scriptId = texts[1];
        r->effectName = texts[2];
        r->values = texts[3];
    }
    for (size_t i = 0; i < externals; ++i) {
        std::string_view name;
        if (!in.Text(name))
            return false;
        if (r)
            r->externals.emplace_back(name);
    }
    for (size_t i = 0; i < pieces; ++i) {
        uint64_t offset = 0;
        size_t sizes[4] = {};
        if (!in.Line(line))
            return false;
        Words ps(line);
        if (!ps.Next(word) || word != "piece" || !ps.Next(offset) || !ps.Next(sizes[0]) ||
            !ps.Next(sizes[1]) || !ps.Next(sizes[2]) || !ps.Next(sizes[3]))
            return false;
        std::string_view sha, removed, inserted, before, after;
        const bool shared = ps.Next(sha);
        if (!in.Bytes(sizes[0], removed) || (!shared && !in.Bytes(sizes[1], inserted)) ||
            !in.Bytes(sizes[2], before) || !in.Bytes(sizes[3], after) || !in.Newline())
            return false;
        if (shared) {
            auto it = known.find(sha);
            if (it == known.end()) {
                SharedBytes read{ReadFileBytes(SharedPiece(folder, std::string(sha))), false};
                read.whole = read.bytes && Sha256Hex(*read.bytes) == sha;
                it = known.emplace(std::string(sha), std::move(read)).first;
            }
            const Result<std::string>& bytes = it->second.bytes;
            if (!bytes || bytes->size() != sizes[1] || !it->second.whole) {
                if (!bad)
                    bad = MakeError(PathText(SharedPiece(folder, std::string(sha))), 0,
                                    bytes ? "does not hold the code Pelto inserted (it was changed)"
                                          : "is missing: " + bytes.error().message);
            } else {
                inserted = *bytes;
            }
        }
        if (r)
            r->pieces.push_back({offset, std::string(removed), std::string(inserted),
                                 std::string(before), std::string(after)});
    }
    return in.Line(line) && line == "end";
}

// The records of the file's text (into records, unless it is null) and the length up to
// the end of the last whole one.
Status Parse(std::string_view text, const std::string& page, const fs::path& file,
             std::vector<AppliedRecord>* records, size_t* whole, const fs::path& folder) {
    Reader in(text);
    std::string_view line, name;
    if (!in.Line(line) || !line.starts_with(kHeader))
        return MakeError(PathText(file), 1, "is not a record of applied effects");
    line.remove_prefix(std::strlen(kHeader));
    uint64_t n = 0;
    std::from_chars(line.data(), line.data() + line.size(), n);
    if (!in.Bytes(n, name) || !in.Newline() || name != page)
        return MakeError(PathText(file), 1, "is the record of another page, not of " + page);
    size_t good = in.pos();
    std::optional<Error> bad;
    SharedPieces pieces;
    while (!in.AtEnd()) {
        AppliedRecord r;
        if (!ReadEntry(in, records ? &r : nullptr, folder, pieces, bad))
            break; // an entry cut short: the run that wrote it did not finish
        if (bad)
            return *bad;
        if (records)
            records->push_back(std::move(r));
        good = in.pos();
    }
    if (whole)
        *whole = good;
    return Status::Ok();
}

} // namespace

fs::path AppliedRecordFile(const fs::path& folder, const std::string& page) {
    return folder / (Sha256Hex(page).substr(0, 32) + ".applied");
}

Status AppendApplied(const fs::path& folder, const std::string& page, const AppliedRecord& record,
                     PendingFlushes* later) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = AppliedRecordFile(folder, page);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return MakeError(PathText(file), 0,
                         std::string("cannot be written: ") + std::strerror(errno));
    std::string old;
    if (struct stat st{}; ::fstat(fd, &st) == 0 && st.st_size > 0)
        old.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        old.append(buffer, static_cast<size_t>(n));
    std::string out;
    size_t keep = 0;
    if (!old.empty()) {
        if (Status read = Parse(old, page, file, nullptr, &keep, folder); !read) {
            ::close(fd);
            return read;
        }
    } else {
        out = kHeader + std::to_string(page.size()) + "\n" + page + "\n";
    }
    for (const InsertedPiece& p : record.pieces) {
        if (p.inserted.size() < kSharedPiece)
            continue;
        const fs::path shared = SharedPiece(folder, Sha256Hex(p.inserted));
        if (fs::exists(shared, ec))
            continue;
        fs::create_directories(shared.parent_path(), ec);
        if (Status st = WriteFileAtomic(shared, p.inserted); !st) {
            ::close(fd);
            return st;
        }
    }
    out += Entry(record, true);
    // A tail left by a run cut short goes: the new entry follows the last whole one.
    bool ok = ::ftruncate(fd, static_cast<off_t>(keep)) == 0 &&
              ::lseek(fd, static_cast<off_t>(keep), SEEK_SET) >= 0;
    for (size_t done = 0; ok && done < out.size();) {
        const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    ok = ok && (later || ::fsync(fd) == 0);
    const int err = errno;
    ::close(fd);
    if (!ok)
        return MakeError(PathText(file), 0,
                         std::string("cannot be written: ") + std::strerror(err));
    if (later) {
        later->AddFile(file);
        if (old.empty())
            later->AddFolder(folder);
        return Status::Ok();
    }
    if (old.empty())
        return SyncFolder(folder);
    return Status::Ok();
}

Result<std::vector<AppliedRecord>> ReadApplied(const fs::path& folder, const std::string& page) {
    const fs::path file = AppliedRecordFile(folder, page);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec)))
        return std::vector<AppliedRecord>{};
    Result<std::string> text = ReadFileBytes(file);
    if (!text)
        return text.error();
    std::vector<AppliedRecord> records;
    if (Status st = Parse(*text, page, file, &records, nullptr, folder); !st)
        return st.error();
    return records;
}

size_t AppliedRecordSize(const AppliedRecord& record) {
    return Entry(record, true).size();
}

std::string AppliedTimeNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

} // namespace pelto
