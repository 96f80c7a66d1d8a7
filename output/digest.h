#pragma once
// SHA-256 of bytes, for records that must tell whether the files they
// describe are still what was written.
#include <string>
#include <string_view>

namespace zenphal {

// The SHA-256 digest of bytes as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace zenphal
