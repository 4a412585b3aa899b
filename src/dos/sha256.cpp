/*
 * Computes a SHA-256 digest with calls looked up in libcrypto at run time. The constructor starts
 * the digest, update() feeds it and hex() ends it. ctx_ stays null when the start fails, and the
 * other methods test it before they ask for the call table, so a failed object gives false or "".
 */
#include "dos/sha256.h"

#include <openssl/evp.h>

#include "os/shared_library.h"

namespace dos {

namespace {

// libcrypto's digest calls, looked up by name; the declarations give their types.
struct Crypto {
    // decltype does not evaluate its operand, so naming the functions here needs no linking with
    // libcrypto.
    decltype(&EVP_MD_CTX_new) ctx_new;
    decltype(&EVP_MD_CTX_free) ctx_free;
    decltype(&EVP_sha256) sha256;
    decltype(&EVP_DigestInit_ex) init;
    decltype(&EVP_DigestUpdate) update;
    decltype(&EVP_DigestFinal_ex) final;
};

bool bind(void* library, Crypto* crypto) {
    return os::find_call(library, "EVP_MD_CTX_new", &crypto->ctx_new) &&
           os::find_call(library, "EVP_MD_CTX_free", &crypto->ctx_free) &&
           os::find_call(library, "EVP_sha256", &crypto->sha256) &&
           os::find_call(library, "EVP_DigestInit_ex", &crypto->init) &&
           os::find_call(library, "EVP_DigestUpdate", &crypto->update) &&
           os::find_call(library, "EVP_DigestFinal_ex", &crypto->final);
}

const Crypto* crypto(std::string* error) {
    return os::library_calls<Crypto>(QX_CRYPTO_LIBRARY, bind, "lacks the SHA-256 digest", error);
}

}  // namespace

Sha256::Sha256(std::string* error) {
    const Crypto* c = crypto(error);
    if (!c) return;
    EVP_MD_CTX* ctx = c->ctx_new();
    if (ctx && c->init(ctx, c->sha256(), nullptr) == 1) {
        ctx_ = ctx;
        return;
    }
    if (ctx) c->ctx_free(ctx);
    *error = "SHA-256 cannot start";
}

Sha256::~Sha256() {
    std::string unused;
    // A set ctx_ means that the constructor had the table; the pointer is not kept but asked for
    // again.
    if (ctx_) crypto(&unused)->ctx_free(static_cast<EVP_MD_CTX*>(ctx_));
}

bool Sha256::update(const unsigned char* data, std::size_t size) {
    std::string unused;
    return ctx_ && crypto(&unused)->update(static_cast<EVP_MD_CTX*>(ctx_), data, size) == 1;
}

std::string Sha256::hex() {
    std::string unused;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Ends the digest: the context takes no more data afterwards, so hex() is for one call, after
    // the last update().
    if (!ctx_ || crypto(&unused)->final(static_cast<EVP_MD_CTX*>(ctx_), digest, &length) != 1) return {};
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 3Fh gives "3", then "f".
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

}  // namespace dos
