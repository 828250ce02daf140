/*
 * Computes SHA-256 with libgcrypt and renders the 32 digest bytes as 64 lower-case hex digits. The
 * hash is taken either in one call over a buffer or piece by piece through a Sha256 object that
 * owns an open digest handle. Each entry point first runs SetUpLibrary. Sha256Aside runs the
 * multi-part hash on another thread through RunAside.
 */
#include "undo/sha256.h"

#include "common/aside.h"

#include <gcrypt.h>
#include <new>
#include <system_error>

namespace pelto {

namespace {

// The library is set up once, on first use (its setup must come before any other call,
// and a command that hashes nothing does not pay for it).
void SetUpLibrary() {
    // A static local is initialised exactly once, even when several threads make their first call
    // at the same time.
    static const bool ready = [] {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    (void)ready;
}

constexpr size_t kDigestSize = 32;

std::string HexText(const unsigned char* digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * kDigestSize);
    for (size_t i = 0; i < kDigestSize; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

} // namespace

Sha256::Sha256() {
    SetUpLibrary();
    gcry_md_hd_t h = nullptr;
    if (gcry_md_open(&h, GCRY_MD_SHA256, 0) != 0)
        throw std::bad_alloc();
    handle_ = h;
}

Sha256::~Sha256() {
    gcry_md_close(static_cast<gcry_md_hd_t>(handle_));
}

void Sha256::Update(std::string_view bytes) {
    gcry_md_write(static_cast<gcry_md_hd_t>(handle_), bytes.data(), bytes.size());
}

std::string Sha256::HexDigest() {
    return HexText(gcry_md_read(static_cast<gcry_md_hd_t>(handle_), GCRY_MD_SHA256));
}

std::string Sha256Hex(const std::vector<std::string_view>& parts) {
    Sha256 sha;
    for (std::string_view part : parts)
        sha.Update(part);
    return sha.HexDigest();
}

std::future<std::string> Sha256Aside(const std::vector<std::string_view>& parts) {
    try {
        // The vector is captured by reference: the vector itself, not only the bytes its views
        // point to, must outlive the result.
        return RunAside([&parts] { return Sha256Hex(parts); });
    } catch (const std::system_error&) {
        // A default-constructed future is invalid (valid() is false), and that is what the caller
        // tests for.
        return {};
    }
}

std::string Sha256Hex(std::string_view bytes) {
    SetUpLibrary();
    unsigned char digest[kDigestSize];
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest, bytes.data(), bytes.size());
    return HexText(digest);
}

} // namespace pelto
