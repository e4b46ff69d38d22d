#include "watch/unwritten_spill.h"

#include <charconv>
#include <optional>
#include <vector>

#include "base/files.h"
#include "base/text.h"

namespace umbra {

namespace {

constexpr std::string_view kHeaderWord = "umbrascope-unwritten";

void AppendEscaped(std::string& out, std::string_view field) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : field) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == '%' || byte == 0x7F) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
}

std::optional<std::string> Unescaped(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      out += field[i];
      continue;
    }
    if (i + 2 >= field.size()) return std::nullopt;
    const int high = HexDigitValue(field[i + 1]);
    const int low = HexDigitValue(field[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

template <typename Number>
std::optional<Number> NumberIn(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t blank = line.find(' ', start);
    fields.push_back(line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
    if (blank == std::string_view::npos) return fields;
    start = blank + 1;
  }
}

}  // namespace

std::string SpillHeader(long long created, std::string_view folderUtf8) {
  std::string header = std::string(kHeaderWord) + " 1 " + std::to_string(created) + "\nfolder ";
  AppendEscaped(header, folderUtf8);
  header += '\n';
  return header;
}

void AppendSpillEntry(std::string& out, std::uint64_t seq, const UnwrittenLine& line) {
  out += static_cast<char>(line.target);
  out += ' ';
  out += std::to_string(seq);
  if (line.target == UnwrittenLine::Target::History) {
    out += ' ';
    AppendEscaped(out, line.number);
  }
  out += ' ';
  AppendEscaped(out, line.text);
  out += '\n';
}

std::string SpillDoneLine(std::uint64_t seq) { return "d " + std::to_string(seq) + "\n"; }

bool ReadSpill(const std::string& path, const SpillReading& reading) {
  std::string partial;
  std::size_t lineNumber = 0;
  std::optional<long long> created;
  bool isSpill = true;
  bool goOn = true;
  const auto line = [&](std::string_view text) {
    ++lineNumber;
    const std::vector<std::string_view> fields = Fields(text);
    if (lineNumber == 1) {
      if (fields.size() != 3 || fields[0] != kHeaderWord || fields[1] != "1") return isSpill = goOn = false;
      created = NumberIn<long long>(fields[2]);
      return isSpill = goOn = created.has_value();
    }
    if (lineNumber == 2) {
      std::optional<std::string> folder;
      if (fields.size() == 2 && fields[0] == "folder") folder = Unescaped(fields[1]);
      if (!folder) return isSpill = goOn = false;
      return goOn = !reading.onHeader || reading.onHeader(*created, *folder);
    }
    if (fields.size() < 2) return true;
    const std::optional<std::uint64_t> seq = NumberIn<std::uint64_t>(fields[1]);
    if (!seq) return true;
    if (fields[0] == "d" && fields.size() == 2) {
      if (reading.onDone) reading.onDone(*seq);
      return true;
    }
    UnwrittenLine entry;
    std::optional<std::string> number = std::string();
    std::optional<std::string> body;
    if (fields[0] == "h" && fields.size() == 4) {
      entry.target = UnwrittenLine::Target::History;
      number = Unescaped(fields[2]);
      body = Unescaped(fields[3]);
    } else if (fields[0] == "r" && fields.size() == 3) {
      entry.target = UnwrittenLine::Target::Record;
      body = Unescaped(fields[2]);
    }
    if (!number || !body) return true;
    entry.number = std::move(*number);
    entry.text = std::move(*body);
    return goOn = !reading.onEntry || reading.onEntry(*seq, std::move(entry));
  };
  ReadFileInPieces(path, [&](std::string_view piece) {
    std::size_t start = 0;
    while (goOn) {
      const std::size_t end = piece.find('\n', start);
      if (end == std::string_view::npos) {
        partial.append(piece.substr(start));
        return true;
      }
      if (partial.empty()) {
        line(piece.substr(start, end - start));
      } else {
        partial.append(piece.substr(start, end - start));
        line(partial);
        partial.clear();
      }
      start = end + 1;
    }
    return false;
  });
  // A last line without its LF was cut short: it is not read.
  return isSpill && lineNumber >= 2;
}

}  // namespace umbra
