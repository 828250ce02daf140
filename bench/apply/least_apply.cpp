// The least a recorded "Do it" with the copy option can cost on this machine: only the work
// its rules ask for, with nothing else around it. apply_vs_cp.sh times it beside pelto-cli
// and the flushed copy, so the ratios show how much of "Do it"'s time the machine itself
// sets (a slow SHA-256, a second core that is not a whole one) and how much is Pelto's.
//
//   least-apply PAGE COPY RECORD
//
// Reads PAGE once and writes COPY as a short line followed by the page's bytes (copied by
// the system), hashing that result with SHA-256 on a second thread meanwhile. Keeps COPY's
// old bytes under a second name in the new folder RECORD, writes RECORD/manifest with the
// digest, flushes the result, the manifest and the record's folder, then renames the result
// over COPY and flushes COPY's folder.
#include <gcrypt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

int Fail(const std::string& what) {
    std::fprintf(stderr, "least-apply: %s: %s\n", what.c_str(), std::strerror(errno));
    return 1;
}

bool FlushPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: least-apply PAGE COPY RECORD\n");
        return 2;
    }
    const std::string page = argv[1], copy = argv[2], record = argv[3];
    const std::string head = "<!-- least-apply -->\r\n";
    gcry_check_version(nullptr);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);

    const int in = ::open(page.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0)
        return Fail(page);
    const size_t size = static_cast<size_t>(st.st_size);
    void* mapped = ::mmap(nullptr, size + 1, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (mapped == MAP_FAILED)
        return Fail("memory");
    char* bytes = static_cast<char*>(mapped);
    size_t got = 0;
    for (ssize_t n; got <= size && (n = ::read(in, bytes + got, size + 1 - got)) != 0;) {
        if (n < 0)
            return Fail(page);
        got += static_cast<size_t>(n);
    }

    unsigned char digest[32];
    std::thread hashing([&] {
        gcry_md_hd_t h = nullptr;
        gcry_md_open(&h, GCRY_MD_SHA256, 0);
        gcry_md_write(h, head.data(), head.size());
        gcry_md_write(h, bytes, got);
        std::memcpy(digest, gcry_md_read(h, GCRY_MD_SHA256), sizeof digest);
        gcry_md_close(h);
    });

    const std::string fresh = copy + ".least-apply";
    const int out = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || ::write(out, head.data(), head.size()) != static_cast<ssize_t>(head.size()))
        return Fail(fresh);
    loff_t from = 0;
    for (size_t left = got; left > 0;) {
        const ssize_t n = ::copy_file_range(in, &from, out, nullptr, left, 0);
        if (n <= 0)
            return Fail(fresh);
        left -= static_cast<size_t>(n);
    }
    ::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
    bool resultFlushed = false;
    std::thread flushing([&] { resultFlushed = ::fdatasync(out) == 0; });

    if (::mkdir(record.c_str(), 0700) != 0)
        return Fail(record);
    if (::link(copy.c_str(), (record + "/before").c_str()) != 0 && errno != ENOENT)
        return Fail(record + "/before");
    hashing.join();
    std::string line = "page\t" + copy + "\t";
    for (unsigned char b : digest) {
        static const char kHex[] = "0123456789abcdef";
        line += kHex[b >> 4];
        line += kHex[b & 15];
    }
    line += '\n';
    const std::string manifest = record + "/manifest";
    const int m = ::open(manifest.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (m < 0 || ::write(m, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
        ::fdatasync(m) != 0 || ::close(m) != 0)
        return Fail(manifest);
    if (!FlushPath(record, O_RDONLY | O_DIRECTORY))
        return Fail(record);
    flushing.join();
    if (!resultFlushed || ::close(out) != 0)
        return Fail(fresh);
    if (::rename(fresh.c_str(), copy.c_str()) != 0)
        return Fail(copy);
    if (!FlushPath(FolderOf(copy), O_RDONLY | O_DIRECTORY))
        return Fail(FolderOf(copy));
    ::close(in);
    ::munmap(mapped, size + 1);
    return 0;
}
