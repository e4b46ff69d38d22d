#pragma once
// The request target goes out in the request line, so bytes that could end
// the line, split it or change its meaning are escaped.

#include <cstddef>
#include <string>
#include <string_view>

namespace umbra::net {

// True for the bytes sent as they are: printable ASCII except blank and
// " # % < > \ ^ ` { | }.
bool StandsInRequestTarget(unsigned char byte);

// Whether every byte of `target` stands as it is: the target then goes out
// unchanged.
bool NeedsNoEscapes(std::string_view target);

// Percent-encodes (uppercase hex) every byte that cannot stand in a request
// target; every other byte is kept. Linear in the length of `target`.
std::string EncodeRequestTarget(std::string_view target);
// The same into `out`, replacing what it held: a caller that keeps `out`
// encodes a long target without allocating again.
void EncodeRequestTarget(std::string_view target, std::string& out);
// The same appended to `out`, with room reserved for `roomAfter` more bytes,
// so that what follows the target does not move it to fresh memory.
void AppendEncodedRequestTarget(std::string_view target, std::string& out, std::size_t roomAfter = 0);

}  // namespace umbra::net
