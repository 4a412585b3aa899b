// SHA-256 through libcrypto, opened at the first use: only a run that makes
// or finds an image's working copy pays for loading it.
#pragma once

#include <cstddef>
#include <string>

namespace dos {

class Sha256 {
public:
    // Ready when libcrypto opened and the digest started; *error says why not.
    explicit Sha256(std::string* error);
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    bool ready() const { return ctx_ != nullptr; }
    bool update(const unsigned char* data, std::size_t size);
    // The digest in lower-case hexadecimal, or "" when it failed.
    std::string hex();

private:
    void* ctx_ = nullptr;
};

}  // namespace dos
