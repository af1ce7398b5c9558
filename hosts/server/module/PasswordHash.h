#pragma once

#include "platform/core/Export.h"

#include <QString>

namespace tavrin {

/// Sign-on passwords are kept as salted PBKDF2-HMAC-SHA256 hashes, written as
/// "pbkdf2-sha256$<iterations>$<salt>$<hash>" with the salt and the hash in Base64. The iteration count travels in
/// the text, so that a stronger count applies to new hashes without locking out the users of old ones.
namespace PasswordHash {

inline constexpr int Iterations = 600'000;

/// A new hash with a fresh random salt. Raises a resource error when the system gives no random bytes.
[[nodiscard]] TAVRIN_API QString Make(const QString &password);

/// Whether the password matches the stored hash. A damaged or empty stored text matches nothing.
[[nodiscard]] TAVRIN_API bool Matches(const QString &password, const QString &stored);

/// Takes as long as checking a password against a real hash, for a user who does not exist, so that the time of a
/// refusal does not tell which users exist.
TAVRIN_API void Waste(const QString &password);

} // namespace PasswordHash

} // namespace tavrin
