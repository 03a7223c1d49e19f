/*
 * Feeds SHA-256 through one EVP context that the constructor allocates and initialises and State
 * frees. A failed allocation, initialisation or later step sets a flag that is tested before the
 * context is used again.
 */
#include <openssl/evp.h>

#include "platform/sha256.h"

namespace nex::platform {

struct Sha256::State {
    EVP_MD_CTX* context = nullptr;
    bool failed = false;

    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    state_->context = EVP_MD_CTX_new();
    state_->failed = state_->context == nullptr ||
                     EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr) != 1;
}

Sha256::~Sha256() = default;

bool Sha256::update(const void* data, std::size_t size) {
    if (!state_->failed && EVP_DigestUpdate(state_->context, data, size) != 1) {
        state_->failed = true;
    }
    return !state_->failed;
}

std::optional<Sha256Digest> Sha256::finish() {
    Sha256Digest digest{};
    unsigned int length = 0;
    // Only a full 32-byte digest counts as success; another length also marks the computation as
    // failed.
    if (state_->failed || EVP_DigestFinal_ex(state_->context, digest.data(), &length) != 1 ||
        length != digest.size()) {
        state_->failed = true;
        return std::nullopt;
    }
    return digest;
}

}  // namespace nex::platform
