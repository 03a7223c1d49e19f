/*
 * Runs an incremental SHA-256 over a BCrypt provider and hash object opened in the constructor. A
 * failed BCrypt call there does not throw but sets a flag, which update and finish test before
 * they touch the handles, so one failure sticks.
 */
#include <windows.h>
// bcrypt.h needs the types of windows.h first.
#include <bcrypt.h>

#include <algorithm>
#include <limits>

#include "platform/sha256.h"

namespace nex::platform {

struct Sha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool failed = false;

    // The hash goes before the provider that made it; the null tests cover a constructor that
    // failed at either call.
    ~State() {
        if (hash != nullptr) BCryptDestroyHash(hash);
        if (algorithm != nullptr) BCryptCloseAlgorithmProvider(algorithm, 0);
    }
};

namespace {
// Success and informational NTSTATUS values are non-negative; warnings and errors have the top bit
// set.
bool succeeded(NTSTATUS status) {
    return status >= 0;
}
}  // namespace

Sha256::Sha256() : state_(std::make_unique<State>()) {
    // The hash object's memory is left to the system (allowed since Windows 7).
    state_->failed =
        !succeeded(
            BCryptOpenAlgorithmProvider(&state_->algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) ||
        !succeeded(BCryptCreateHash(state_->algorithm, &state_->hash, nullptr, 0, nullptr, 0, 0));
}

Sha256::~Sha256() = default;

bool Sha256::update(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // BCryptHashData takes at most a ULONG of bytes per call.
    while (!state_->failed && size > 0) {
        // With a 32-bit ULONG, 5 GiB goes in as 4294967295 bytes and then the remaining
        // 1073741825.
        const auto piece =
            static_cast<ULONG>(std::min<std::size_t>(size, std::numeric_limits<ULONG>::max()));
        if (!succeeded(BCryptHashData(state_->hash, const_cast<PUCHAR>(bytes), piece, 0))) {
            state_->failed = true;
        }
        bytes += piece;
        size -= piece;
    }
    return !state_->failed;
}

std::optional<Sha256Digest> Sha256::finish() {
    Sha256Digest digest{};
    if (state_->failed || !succeeded(BCryptFinishHash(state_->hash, digest.data(),
                                                      static_cast<ULONG>(digest.size()), 0))) {
        state_->failed = true;
        return std::nullopt;
    }
    return digest;
}

}  // namespace nex::platform
