#include "base/read_ahead.h"

#include <array>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace umbra {

namespace {

// Enough that the reader rarely waits for the looker or the looker for the
// reader, few enough that they stay in the processor's cache.
constexpr std::size_t kPiecesAhead = 4;
// A reader that has filled every place waits until this many are free
// again, so that one wake serves several pieces: each wake is a call into
// the system, and waking for every piece cost about 2 ms per 64 MiB on a
// virtual machine.
constexpr std::size_t kRefill = kPiecesAhead / 2;

struct Piece {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
};

// What the two threads share. Piece n lives in place n % kPiecesAhead; the
// reader fills it once the looker has given back piece n - kPiecesAhead.
struct Shared {
  std::mutex mutex;
  std::condition_variable pieceRead;  // the looker waits on it
  std::condition_variable placeFree;  // the reader waits on it
  std::size_t read = 0;               // pieces read
  std::size_t taken = 0;              // pieces looked at and given back
  std::size_t wakeReaderAt = 0;       // `taken` the waiting reader needs; 0 when it does not wait
  bool ended = false;                 // the reader has read its last piece, or failed
  bool stop = false;                  // the looker wants no more pieces
  std::exception_ptr error;
};

void ReadPieces(const ReadSomeBytes& readSome, std::size_t pieceSize, std::array<Piece, kPiecesAhead>& pieces,
                Shared& shared) {
  try {
    for (std::size_t next = 0;; ++next) {
      {
        std::unique_lock lock(shared.mutex);
        if (next - shared.taken >= kPiecesAhead) {
          shared.wakeReaderAt = next - kPiecesAhead + kRefill;
          shared.placeFree.wait(lock, [&] { return shared.stop || shared.taken >= shared.wakeReaderAt; });
          shared.wakeReaderAt = 0;
        }
        if (shared.stop) return;
      }
      Piece& piece = pieces[next % kPiecesAhead];
      piece.size = readSome(piece.bytes.get(), pieceSize);
      const std::lock_guard lock(shared.mutex);
      if (piece.size == 0) {
        shared.ended = true;
      } else {
        shared.read = next + 1;
      }
      shared.pieceRead.notify_one();
      if (shared.ended) return;
    }
  } catch (...) {
    const std::lock_guard lock(shared.mutex);
    shared.error = std::current_exception();
    shared.ended = true;
    shared.pieceRead.notify_one();
  }
}

void ReadHere(const ReadSomeBytes& readSome, std::size_t pieceSize,
              const std::function<bool(std::string_view piece)>& take) {
  const std::unique_ptr<char[]> buffer(new char[pieceSize]);
  for (;;) {
    const std::size_t n = readSome(buffer.get(), pieceSize);
    if (n == 0 || !take(std::string_view(buffer.get(), n))) return;
  }
}

}  // namespace

void ReadAhead(const ReadSomeBytes& readSome, std::size_t pieceSize,
               const std::function<bool(std::string_view piece)>& take) {
  std::array<Piece, kPiecesAhead> pieces;
  for (Piece& piece : pieces) piece.bytes.reset(new char[pieceSize]);
  Shared shared;
  std::thread reader;
  try {
    reader = std::thread(ReadPieces, std::cref(readSome), pieceSize, std::ref(pieces), std::ref(shared));
  } catch (const std::system_error&) {
    ReadHere(readSome, pieceSize, take);
    return;
  }
  // However this returns, the reader has stopped first: it fills what
  // lives here.
  struct StopReader {
    Shared& shared;
    std::thread& reader;
    ~StopReader() {
      {
        const std::lock_guard lock(shared.mutex);
        shared.stop = true;
      }
      shared.placeFree.notify_one();
      reader.join();
    }
  } stopReader{shared, reader};

  for (std::size_t next = 0;; ++next) {
    {
      std::unique_lock lock(shared.mutex);
      shared.pieceRead.wait(lock, [&] { return shared.read > next || shared.ended; });
      if (shared.read <= next) {
        if (shared.error) std::rethrow_exception(shared.error);
        return;
      }
    }
    const Piece& piece = pieces[next % kPiecesAhead];
    if (!take(std::string_view(piece.bytes.get(), piece.size))) return;
    bool wake = false;
    {
      const std::lock_guard lock(shared.mutex);
      shared.taken = next + 1;
      wake = shared.wakeReaderAt != 0 && shared.taken >= shared.wakeReaderAt;
    }
    if (wake) shared.placeFree.notify_one();
  }
}

}  // namespace umbra
