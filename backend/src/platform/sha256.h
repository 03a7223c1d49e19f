// SHA-256 from the system's cryptography library (OpenSSL 3 EVP on Linux, BCrypt on Windows): both
// use the processor's SHA instructions, several times faster than a portable loop.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

namespace nex::platform {

using Sha256Digest = std::array<unsigned char, 32>;

/// A SHA-256 computation fed in pieces. Once a step fails, every later step fails too.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    /// Adds `size` bytes; false when the computation has failed.
    bool update(const void* data, std::size_t size);
    /// The digest of every byte added; absent when a step failed. Call once.
    std::optional<Sha256Digest> finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace nex::platform
