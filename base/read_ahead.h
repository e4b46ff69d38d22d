#pragma once
// Reading a long file on a thread of its own while its pieces are looked at.

#include <cstddef>
#include <functional>
#include <string_view>

namespace umbra {

// The next bytes of an open file, read into `buffer`, at most `size` of
// them: how many; 0 at the file's end. Throws FileError.
using ReadSomeBytes = std::function<std::size_t(char* buffer, std::size_t size)>;

// Reads to the end with `readSome`, in pieces of at most `pieceSize` bytes,
// and hands each piece to `take` in order on the calling thread, as
// ReadFileInPieces describes; the next pieces are meanwhile read on a
// thread of their own. A look over a long file then takes about as long as
// the look alone, rather than the look and the reading one after the other.
// A few pieces are held at most, however fast the reading. An error reading
// is thrown here once `take` has had every piece read before it. When
// `take` returns false or throws, the reading stops: it has stopped when
// this returns. Where no thread can be started, the file is read on the
// calling thread.
void ReadAhead(const ReadSomeBytes& readSome, std::size_t pieceSize,
               const std::function<bool(std::string_view piece)>& take);

}  // namespace umbra
