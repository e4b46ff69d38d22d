#include "base/gbk.h"

#include <windows.h>

#include <cstring>

#include "base/wide_text_win.h"

// Code page 936 comes with Windows: the conversions go through UTF-16 with
// MultiByteToWideChar and WideCharToMultiByte. A whole text is converted in
// one call; only a text with something the other side cannot hold is walked
// one character at a time, so that each such character gets its one
// replacement, as the POSIX build's converter gives.

namespace umbra {

namespace {

constexpr UINT kGbk = 936;
constexpr UINT kGb18030 = 54936;

// UTF-16 of `bytes` in `codePage`; nothing when a byte starts no character.
bool ToWide(UINT codePage, std::string_view bytes, std::wstring& wide) {
  wide.clear();
  if (bytes.empty()) return true;
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return false;
  wide.resize(static_cast<std::size_t>(length));
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length) == length;
}

// GBK of `wide`; false when a character has no GBK form (no best fit: "€"
// has one, "ä" does not become "a").
bool WideToGbk(std::wstring_view wide, std::string& gbk) {
  gbk.clear();
  if (wide.empty()) return true;
  const int size = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int length =
      WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, "?", &usedDefault);
  if (length <= 0 || usedDefault) return false;
  gbk.resize(static_cast<std::size_t>(length));
  WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, gbk.data(), length, "?", &usedDefault);
  return !usedDefault;
}

// A character that GBK cannot hold is replaced once, not once per byte.
std::size_t Utf8SequenceLength(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t n = 1;
  while (n < want && n < bytes.size() && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) ++n;
  return n;
}

// `text` in `codePage` to UTF-8, each byte that starts no character
// replaced or refused.
std::string ToUtf8(UINT codePage, std::string_view text, OnInvalid onInvalid, std::string_view replacement,
                   const char* what) {
  std::wstring wide;
  if ((codePage != kGbk || text.find('\xFF') == std::string_view::npos) && ToWide(codePage, text, wide)) {
    return os::WideToUtf8(wide);
  }
  std::string out;
  out.reserve(text.size() * 3 / 2 + 8);
  while (!text.empty()) {
    // A run of ASCII needs no conversion.
    if (static_cast<unsigned char>(text[0]) < 0x80) {
      out.push_back(text[0]);
      text.remove_prefix(1);
      continue;
    }
    // The shortest run of bytes that makes a character: GB18030 has
    // four-byte ones, the others at most two.
    const std::size_t longest = codePage == kGb18030 ? 4 : 2;
    std::size_t length = 1;
    bool converted = false;
    for (std::size_t tried = 1; !converted && tried <= longest && tried <= text.size(); ++tried) {
      // 0xFF starts nothing in GBK, though Windows gives it a private character.
      if (codePage == kGbk && static_cast<unsigned char>(text[0]) == 0xFF) break;
      if (ToWide(codePage, text.substr(0, tried), wide)) {
        out += os::WideToUtf8(wide);
        length = tried;
        converted = true;
      }
    }
    if (!converted) {
      if (onInvalid == OnInvalid::Throw) throw EncodingError(std::string("Text is not valid ") + what);
      out.append(replacement);
      length = 1;
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string AsciiOnly(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return out;
}

// The code page a character-set name stands for; 0 when Windows has none.
UINT CodePageOf(const char* charset) {
  struct Named {
    const char* name;
    UINT codePage;
  };
  static constexpr Named kNames[] = {
      {"UTF-8", CP_UTF8},       {"UTF8", CP_UTF8},         {"GBK", kGbk},          {"CP936", kGbk},
      {"GB2312", kGbk},         {"GB18030", kGb18030},     {"BIG5", 950},          {"ISO-8859-1", 28591},
      {"ISO8859-1", 28591},     {"LATIN1", 28591},         {"ANSI_X3.4-1968", 20127}, {"ASCII", 20127},
      {"US-ASCII", 20127},      {"EUC-JP", 20932},         {"SHIFT_JIS", 932},     {"EUC-KR", 949},
  };
  for (const Named& named : kNames) {
    if (_stricmp(charset, named.name) == 0) return named.codePage;
  }
  // "CP1252", "WINDOWS-1252" and the like name their code page.
  const char* digits = nullptr;
  if (_strnicmp(charset, "CP", 2) == 0) digits = charset + 2;
  if (_strnicmp(charset, "WINDOWS-", 8) == 0) digits = charset + 8;
  if (digits == nullptr || *digits == '\0') return 0;
  char* end = nullptr;
  const unsigned long number = std::strtoul(digits, &end, 10);
  return *end == '\0' ? static_cast<UINT>(number) : 0;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk, OnInvalid onInvalid) {
  return ToUtf8(kGbk, gbk, onInvalid, "\xEF\xBF\xBD", "GBK");
}

std::string Utf8ToGbk(std::string_view utf8, OnInvalid onInvalid) {
  std::wstring wide;
  std::string gbk;
  if (ToWide(CP_UTF8, utf8, wide) && WideToGbk(wide, gbk)) return gbk;
  std::string out;
  out.reserve(utf8.size() + 8);
  while (!utf8.empty()) {
    const std::size_t length = Utf8SequenceLength(utf8);
    if (ToWide(CP_UTF8, utf8.substr(0, length), wide) && WideToGbk(wide, gbk)) {
      out += gbk;
    } else {
      if (onInvalid == OnInvalid::Throw) throw EncodingError("Text is not valid UTF-8 or has no GBK form");
      out.push_back('?');
    }
    utf8.remove_prefix(length);
  }
  return out;
}

std::string CharsetToGbk(std::string_view text, const char* charset) {
  const UINT codePage = CodePageOf(charset);
  if (codePage == CP_UTF8) return Utf8ToGbk(text);
  // Valid GBK stays as it is; a byte that starts no character is marked.
  if (codePage == kGbk) return Utf8ToGbk(GbkToUtf8(text));
  if (codePage == 0 || !IsValidCodePage(codePage)) return AsciiOnly(text);
  return Utf8ToGbk(ToUtf8(codePage, text, OnInvalid::Replace, "?", charset));
}

}  // namespace umbra
