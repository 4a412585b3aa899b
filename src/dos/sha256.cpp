/*
 * Computes SHA-256 digests with libcrypto functions found at run time. The first Sha256
 * constructed loads the library through crypto(), and later calls share the one table of function
 * pointers. An object is used in order: check ready(), call update() for each piece, then hex()
 * once, as finishing the digest ends the context's use.
 */
#include "dos/sha256.h"

#include <dlfcn.h>
#include <openssl/evp.h>

#include <mutex>

namespace dos {

namespace {

// libcrypto's digest calls, looked up by name; the declarations give their types.
struct Crypto {
    // decltype does not evaluate its operand, so these fields take their types from the header
    // without the program referring to the functions at link time.
    decltype(&EVP_MD_CTX_new) ctx_new;
    decltype(&EVP_MD_CTX_free) ctx_free;
    decltype(&EVP_sha256) sha256;
    decltype(&EVP_DigestInit_ex) init;
    decltype(&EVP_DigestUpdate) update;
    decltype(&EVP_DigestFinal_ex) final;
};

// F is deduced from the field passed in, so each symbol is cast to the type declared for it.
template <typename F>
bool find(void* library, const char* name, F* f) {
    *f = reinterpret_cast<F>(dlsym(library, name));
    return *f != nullptr;
}

const Crypto* load(std::string* error) {
    // The handle is never closed on success, because the function pointers stay in use until the
    // process ends.
    void* library = dlopen(QX_CRYPTO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror may return null, which must not be assigned to a string.
        const char* why = dlerror();
        *error = why ? why : QX_CRYPTO_LIBRARY " cannot be opened";
        return nullptr;
    }
    static Crypto crypto;
    if (find(library, "EVP_MD_CTX_new", &crypto.ctx_new) && find(library, "EVP_MD_CTX_free", &crypto.ctx_free) &&
        find(library, "EVP_sha256", &crypto.sha256) && find(library, "EVP_DigestInit_ex", &crypto.init) &&
        find(library, "EVP_DigestUpdate", &crypto.update) && find(library, "EVP_DigestFinal_ex", &crypto.final))
        return &crypto;
    *error = QX_CRYPTO_LIBRARY " lacks the SHA-256 digest";
    return nullptr;
}

// Loaded once and kept: a library that failed is not tried again.
const Crypto* crypto(std::string* error) {
    static std::once_flag once;
    static const Crypto* loaded = nullptr;
    static std::string why;
    // Concurrent first callers wait here until loading ends. The reason is kept in why so that
    // every later caller gets it too.
    std::call_once(once, [] { loaded = load(&why); });
    if (!loaded) *error = why;
    return loaded;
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
    // ctx_ stays null on this path, so the destructor will not free the context again.
    if (ctx) c->ctx_free(ctx);
    *error = "SHA-256 cannot start";
}

Sha256::~Sha256() {
    std::string unused;
    // A non-null ctx_ means loading succeeded, so crypto() cannot return null here or in the
    // methods below.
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
    if (!ctx_ || crypto(&unused)->final(static_cast<EVP_MD_CTX*>(ctx_), digest, &length) != 1) return {};
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xAF becomes "af", and the 32-byte digest gives 64 characters.
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}

}  // namespace dos
