#include "history/watch_record.h"

#include <algorithm>
#include <charconv>

#include "base/files.h"
#include "base/text.h"

namespace umbra {

namespace {

constexpr std::string_view kHeaderWord = "umbrascope-watched";
constexpr std::string_view kFormVersion = "1";

bool NeedsEscape(unsigned char c) { return c <= ' ' || c == '%' || c == 0x7F; }

void AppendEscaped(std::string& out, std::string_view stem) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : stem) {
    const auto byte = static_cast<unsigned char>(c);
    if (NeedsEscape(byte)) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
}

// Nothing for a token with a stray "%".
std::optional<std::string> Unescaped(std::string_view token) {
  std::string out;
  out.reserve(token.size());
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] != '%') {
      out += token[i];
      continue;
    }
    if (i + 2 >= token.size()) return std::nullopt;
    const int high = HexDigitValue(token[i + 1]);
    const int low = HexDigitValue(token[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

std::optional<long long> Number(std::string_view token) {
  long long value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size() || token.empty()) return std::nullopt;
  return value;
}

bool IsSetId(std::string_view token) {
  return token.size() == 16 && std::all_of(token.begin(), token.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t blank = line.find(' ', start);
    const std::size_t end = blank == std::string_view::npos ? line.size() : blank;
    words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::string IdOf(std::string_view stemLines) {
  // FNV-1a, 64 bits, over the stems each ended by LF.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : stemLines) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) id[static_cast<std::size_t>(i)] = kHex[hash & 15];
  return id;
}

}  // namespace

WatchedSet MakeWatchedSetOfLines(std::string_view lines) {
  std::vector<std::string_view> stems;
  for (std::size_t start = 0; start < lines.size();) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    stems.push_back(lines.substr(start, end - start));
    start = end + 1;
  }
  std::sort(stems.begin(), stems.end());
  stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
  WatchedSet set;
  std::size_t size = 0;
  for (const std::string_view stem : stems) size += stem.size() + 1;
  set.stems.reserve(size);
  for (const std::string_view stem : stems) set.stems.append(stem).append(1, '\n');
  set.count = stems.size();
  set.id = IdOf(set.stems);
  return set;
}

WatchedSet MakeWatchedSet(const std::vector<std::string>& stems) {
  std::string lines;
  for (const std::string& stem : stems) lines.append(stem).append(1, '\n');
  return MakeWatchedSetOfLines(lines);
}

std::string WatchRecordHeaderLine(long long since) {
  return std::string(kHeaderWord) + " " + std::string(kFormVersion) + " since " + std::to_string(since) + "\n";
}

namespace {

// The length of the set's line, without making it.
std::size_t WholeLineSize(const WatchedSet& set) {
  std::size_t escapes = 0;
  for (const char c : set.stems) {
    if (c != '\n' && NeedsEscape(static_cast<unsigned char>(c))) ++escapes;
  }
  return 4 + set.id.size() + set.stems.size() + 2 * escapes + 1;
}

}  // namespace

std::string WatchedSetLine(const WatchedSet& set) {
  std::string line = "set " + set.id;
  line.reserve(line.size() + set.stems.size() + set.stems.size() / 8 + 1);
  set.ForEach([&line](std::string_view stem) {
    line += ' ';
    AppendEscaped(line, stem);
  });
  line += '\n';
  return line;
}

std::string WatchedSetLine(const WatchedSet& set, const WatchedSet& base) {
  std::string line = "delta " + set.id + " " + base.id;
  // Both are sorted: one walk finds what came and what went.
  const std::string_view was = base.stems;
  const std::string_view is = set.stems;
  const std::size_t whole = WholeLineSize(set);
  std::size_t a = 0;
  std::size_t b = 0;
  const auto next = [](std::string_view stems, std::size_t at) { return stems.substr(at, stems.find('\n', at) - at); };
  while (a < was.size() || b < is.size()) {
    const std::string_view old = a < was.size() ? next(was, a) : std::string_view();
    const std::string_view now = b < is.size() ? next(is, b) : std::string_view();
    if (b >= is.size() || (a < was.size() && old < now)) {
      line += " -";
      AppendEscaped(line, old);
      a += old.size() + 1;
    } else if (a >= was.size() || now < old) {
      line += " +";
      AppendEscaped(line, now);
      b += now.size() + 1;
    } else {
      a += old.size() + 1;
      b += now.size() + 1;
    }
    // A change that names most of both is no shorter than the set.
    if (line.size() >= whole) return WatchedSetLine(set);
  }
  line += '\n';
  return line.size() < whole ? line : WatchedSetLine(set);
}

std::string WatchedSpanLine(std::string_view setId, long long from, long long to) {
  return "span " + std::string(setId) + " " + std::to_string(from) + " " + std::to_string(to) + "\n";
}

std::vector<TimeSpan> MergedClosedSpans(std::vector<TimeSpan> spans) {
  std::sort(spans.begin(), spans.end(), [](const TimeSpan& a, const TimeSpan& b) {
    return a.start < b.start || (a.start == b.start && a.end < b.end);
  });
  std::vector<TimeSpan> merged;
  for (const TimeSpan& span : spans) {
    if (span.end < span.start) continue;
    if (!merged.empty() && span.start <= merged.back().end) {
      merged.back().end = std::max(merged.back().end, span.end);
    } else {
      merged.push_back(span);
    }
  }
  return merged;
}

WatchRecord WatchRecord::Parse(std::string_view bytes) {
  WatchRecord record;
  std::vector<std::pair<std::string, std::vector<TimeSpan>>> spansById;
  std::unordered_map<std::string, std::size_t> spansIndex;
  const auto intern = [&record](std::string stem) {
    const auto [at, added] =
        record.stemIndex_.emplace(std::move(stem), static_cast<std::uint32_t>(record.stemIndex_.size()));
    return at->second;
  };
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // A last line without its LF may be one a writer was cut off in.
    if (end == std::string_view::npos) break;
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    const std::vector<std::string_view> words = Words(line);
    if (words[0] == kHeaderWord) {
      if (words.size() == 4 && words[1] == kFormVersion && words[2] == "since" && !record.since_) {
        record.since_ = Number(words[3]);
      }
    } else if (words[0] == "span") {
      if (words.size() != 4 || !IsSetId(words[1])) continue;
      const auto from = Number(words[2]);
      const auto to = Number(words[3]);
      if (!from || !to || *to < *from) continue;
      const auto [at, added] = spansIndex.emplace(std::string(words[1]), spansById.size());
      if (added) spansById.emplace_back(std::string(words[1]), std::vector<TimeSpan>{});
      spansById[at->second].second.push_back({*from, *to});
    } else if (words[0] == "set" || words[0] == "delta") {
      const bool delta = words[0] == "delta";
      if (words.size() < (delta ? 3u : 2u) || !IsSetId(words[1])) continue;
      if (record.setById_.contains(std::string(words[1]))) continue;  // the first definition stands
      Set set;
      set.id = std::string(words[1]);
      set.line = std::string(line) + "\n";
      bool readable = true;
      std::vector<std::uint32_t> removed;
      if (delta) {
        const auto base = record.setById_.find(std::string(words[2]));
        if (!IsSetId(words[2]) || base == record.setById_.end()) continue;
        set.base = base->second;
        set.members = record.sets_[base->second].members;
      }
      for (std::size_t i = delta ? 3 : 2; i < words.size() && readable; ++i) {
        std::string_view word = words[i];
        bool take = true;
        if (delta) {
          if (word.empty() || (word[0] != '+' && word[0] != '-')) {
            readable = false;
            break;
          }
          take = word[0] == '+';
          word.remove_prefix(1);
        }
        const std::optional<std::string> stem = Unescaped(word);
        if (!stem || stem->empty()) {
          readable = false;
          break;
        }
        (take ? set.members : removed).push_back(intern(*stem));
      }
      if (!readable) continue;
      std::sort(set.members.begin(), set.members.end());
      set.members.erase(std::unique(set.members.begin(), set.members.end()), set.members.end());
      if (!removed.empty()) {
        std::sort(removed.begin(), removed.end());
        std::vector<std::uint32_t> kept;
        kept.reserve(set.members.size());
        std::set_difference(set.members.begin(), set.members.end(), removed.begin(), removed.end(),
                            std::back_inserter(kept));
        set.members = std::move(kept);
      }
      record.setById_.emplace(set.id, record.sets_.size());
      record.sets_.push_back(std::move(set));
    }
  }
  record.Resolve(spansById);
  return record;
}

void WatchRecord::Resolve(std::vector<std::pair<std::string, std::vector<TimeSpan>>>& spansById) {
  for (auto& [id, spans] : spansById) {
    const auto set = setById_.find(id);
    // Spans of a set that is not defined count for nobody.
    if (set == setById_.end()) continue;
    std::vector<TimeSpan>& into = sets_[set->second].spans;
    into.insert(into.end(), spans.begin(), spans.end());
  }
  std::vector<std::vector<std::uint32_t>> setsOfStem(stemIndex_.size());
  std::optional<long long> earliest;
  for (std::size_t i = 0; i < sets_.size(); ++i) {
    Set& set = sets_[i];
    set.spans = MergedClosedSpans(std::move(set.spans));
    if (set.spans.empty()) continue;
    earliest = std::min(earliest.value_or(set.spans.front().start), set.spans.front().start);
    for (const std::uint32_t member : set.members) setsOfStem[member].push_back(static_cast<std::uint32_t>(i));
  }
  // Without its header, the record counts from its earliest span.
  if (!since_) since_ = earliest;
  // Most numbers are in the same sets: their spans are merged once.
  std::unordered_map<std::string, std::uint32_t> groupOfSets;
  groupOfStem_.assign(stemIndex_.size(), 0);
  groupSpans_.assign(1, {});  // group 0: in no set with spans
  for (std::size_t stem = 0; stem < setsOfStem.size(); ++stem) {
    const std::vector<std::uint32_t>& sets = setsOfStem[stem];
    if (sets.empty()) continue;
    const std::string key(reinterpret_cast<const char*>(sets.data()), sets.size() * sizeof sets[0]);
    const auto [at, added] = groupOfSets.emplace(key, static_cast<std::uint32_t>(groupSpans_.size()));
    if (added) {
      std::vector<TimeSpan> spans;
      for (const std::uint32_t set : sets) spans.insert(spans.end(), sets_[set].spans.begin(), sets_[set].spans.end());
      groupSpans_.push_back(MergedClosedSpans(std::move(spans)));
    }
    groupOfStem_[stem] = at->second;
  }
}

WatchedSpans WatchRecord::For(std::string_view stem) const {
  WatchedSpans watched;
  watched.recordSince = since_;
  const auto index = stemIndex_.find(std::string(stem));
  if (index != stemIndex_.end()) watched.spans = groupSpans_[groupOfStem_[index->second]];
  return watched;
}

bool WatchRecord::Defines(std::string_view setId) const { return setById_.contains(std::string(setId)); }

std::string WatchRecord::Compacted() const {
  std::string text;
  if (since_) text = WatchRecordHeaderLine(*since_);
  std::vector<bool> needed(sets_.size(), false);
  for (std::size_t i = sets_.size(); i-- > 0;) {
    if (!sets_[i].spans.empty()) needed[i] = true;
    if (needed[i] && sets_[i].base) needed[*sets_[i].base] = true;
  }
  for (std::size_t i = 0; i < sets_.size(); ++i) {
    if (needed[i]) text += sets_[i].line;
  }
  for (const Set& set : sets_) {
    for (const TimeSpan& span : set.spans) text += WatchedSpanLine(set.id, span.start, span.end);
  }
  return text;
}

std::string WatchRecordPath(const std::string& folder) {
  // Joined as text: the folder is UTF-8 on every system, which a path
  // object would read in the ANSI code page on Windows.
  if (folder.empty() || folder == ".") return kWatchRecordFileName;
  const char last = folder.back();
  return folder + (last == '/' || last == '\\' ? "" : "/") + kWatchRecordFileName;
}

std::optional<WatchRecord> WatchRecord::Read(const std::string& folder) {
  const std::string path = WatchRecordPath(folder);
  const std::optional<FileStatus> status = StatFile(path);
  if (!status) return std::nullopt;
  return Parse(ReadWholeFile(path));
}

}  // namespace umbra
