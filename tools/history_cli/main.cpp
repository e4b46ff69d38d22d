// umbrascope-history: the watch's history files as sessions or changes, in
// text or CSV, for scripts and spreadsheets. The same reading as the
// window's history view; the files are only read.

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <exception>
#include <map>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/console_output.h"
#include "base/files.h"
#include "base/gbk.h"
#include "base/program_arguments.h"
#include "tools/history_cli/command_line.h"
#include "tools/history_cli/history_listing.h"
#include "history/history_csv.h"
#include "history/history_read_summary.h"
#include "history/history_reader.h"
#include "history/number_presence.h"
#include "history/watch_record.h"
#include "names/names_file.h"

namespace {

using umbra::history_cli::CommandLine;
using umbra::history_cli::Listing;

constexpr int kFileUnreadable = 1;
// Anything else that ends the run early, such as running out of memory.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// What is printed goes out in pieces of this size, so a file of any length
// costs no more memory than one piece.
constexpr std::size_t kOutputPiece = 256 * 1024;

// How a file is named in what is said about it: as the command line named
// it ("-" for standard input).
const std::string& Shown(const std::string& path) { return path; }

// What could not be read of one file: the lines that were no history line,
// how many and the first few by number, and whether its day and month
// order had to be guessed.
class SkippedLines {
 public:
  void Add(std::size_t line) {
    if (count_++ < kNamed) named_.push_back(line);
  }
  std::size_t Count() const { return count_; }
  void Report(const std::string& path, const umbra::HistoryLineStream& stream) const {
    if (count_ > 0) {
      std::string which;
      for (std::size_t i = 0; i < named_.size(); ++i) which += (i > 0 ? ", " : "") + std::to_string(named_[i]);
      if (count_ > kNamed) which += ", ...";
      std::fprintf(stderr, "umbrascope-history: %s: %zu line(s) skipped, not history lines (%s)\n",
                   Shown(path).c_str(), count_, which.c_str());
    }
    if (stream.DayMonthUndecided()) {
      const bool dayFirst = stream.Order() == umbra::DayMonthOrder::DayFirst;
      std::fprintf(stderr,
                   "umbrascope-history: %s: its dates could name the day or the month first (no number past 12, "
                   "lines in time order either way); read %s, as the regional format writes dates\n",
                   Shown(path).c_str(), dayFirst ? "day first (05/06 is 5 June)" : "month first (05/06 is May 6)");
    }
  }

 private:
  static constexpr std::size_t kNamed = 10;
  std::size_t count_ = 0;
  std::vector<std::size_t> named_;
};

// The last word on standard error when anything was not read: how many
// lines in which files, and which files could not be read at all.
void ReportSummary(const umbra::HistoryReadSummary& summary) {
  if (summary.unreadableLines.empty() && summary.unreadableFiles.empty()) return;
  std::string text = "umbrascope-history: not read:";
  if (!summary.unreadableLines.empty()) {
    text += " " + std::to_string(summary.UnreadableLineCount()) + " line(s) in " +
            std::to_string(summary.unreadableLines.size()) + " file(s) (";
    for (std::size_t i = 0; i < summary.unreadableLines.size(); ++i) {
      text += (i > 0 ? ", " : "") + Shown(summary.unreadableLines[i].path);
    }
    text += ")";
  }
  if (!summary.unreadableFiles.empty()) {
    text += summary.unreadableLines.empty() ? " " : "; ";
    text += std::to_string(summary.unreadableFiles.size()) + " file(s) not read at all (";
    for (std::size_t i = 0; i < summary.unreadableFiles.size(); ++i) {
      text += (i > 0 ? ", " : "") + Shown(summary.unreadableFiles[i].path);
    }
    text += ")";
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}

// The watch records of the folders the files are in, each read once: what
// they say of a number is the time its sessions count in.
class WatchRecords {
 public:
  // Nothing known for standard input, nor where a folder has no record or
  // one that cannot be read: the lines alone then tell (watched_time.h).
  umbra::WatchedSpans For(const std::string& path) {
    if (path == "-") return {};
    const std::string folder = umbra::history_cli::FolderOfPath(path);
    auto known = records_.find(folder);
    if (known == records_.end()) {
      std::optional<umbra::WatchRecord> record;
      try {
        record = umbra::WatchRecord::Read(folder);
      } catch (const umbra::FileError& e) {
        std::fprintf(stderr, "umbrascope-history: %s: %s; only the history lines tell when they were watched\n",
                     Shown(umbra::WatchRecordPath(folder)).c_str(), umbra::GbkToUtf8(e.what()).c_str());
      }
      known = records_.emplace(folder, std::move(record)).first;
    }
    if (!known->second) return {};
    return known->second->For(umbra::history_cli::NumberOfPath(path));
  }

 private:
  std::map<std::string, std::optional<umbra::WatchRecord>> records_;
};

// Reads one file (or standard input for "-") as a stream and prints its
// sessions or changes as they are read. Throws FileError.
void List(const CommandLine& line, const umbra::names::NameBook& names, const std::string& path,
          WatchRecords& records, umbra::HistoryReadSummary& summary) {
  const std::string number = path == "-" ? std::string() : umbra::history_cli::NumberOfPath(path);
  const std::string* found = names.NameOfUtf8(number);
  const std::string name = found != nullptr ? *found : std::string();
  const std::string rowStart =
      line.csv ? umbra::CsvRowStart(number, name) : umbra::history_cli::TextLineStart(number, name);
  std::string out;
  SkippedLines skipped;
  const auto flushIfFull = [&out] {
    if (out.size() < kOutputPiece) return;
    Print(out);
    out.clear();
  };
  const auto printSession = [&](const umbra::OnlineSession& session) {
    if (line.csv) {
      umbra::AppendSessionCsvRow(out, rowStart, session);
    } else {
      umbra::history_cli::AppendSessionText(out, rowStart, session);
    }
    flushIfFull();
  };
  std::optional<umbra::PresenceWalk> sessions;
  if (line.listing == Listing::Sessions) sessions.emplace(records.For(path), nullptr, printSession);
  umbra::HistoryLineStream stream(
      [&](std::span<const umbra::HistoryEvent> events) {
        for (const umbra::HistoryEvent& event : events) {
          if (sessions) {
            sessions->Take(event);
            continue;
          }
          if (line.csv) {
            umbra::AppendEventCsvRow(out, rowStart, event);
          } else {
            umbra::history_cli::AppendEventText(out, rowStart, event);
          }
          flushIfFull();
        }
      },
      [&skipped](std::size_t lineNumber) { skipped.Add(lineNumber); });
  const auto take = [&stream](std::string_view piece) {
    stream.Take(piece);
    return true;
  };
  try {
    if (path == "-") {
      umbra::ReadStandardInputInPieces(take);
    } else {
      umbra::ReadFileInPieces(path, take);
    }
  } catch (...) {
    Print(out);  // what was read before the error stands
    throw;
  }
  stream.Finish();
  if (sessions) sessions->Finish();
  Print(out);
  std::fflush(stdout);
  skipped.Report(path, stream);
  summary.Add(path, skipped.Count(), stream.DayMonthUndecided());
}

int Run(const CommandLine& line) {
  const umbra::names::NameBook names = umbra::names::LoadNames(umbra::names::NamesFilePath(), stderr);
  constexpr auto kColumns = umbra::CsvColumns::NumberAndName;
  if (line.csv) {
    Print(line.listing == Listing::Sessions ? umbra::SessionsCsvHeader(kColumns) : umbra::EventsCsvHeader(kColumns));
  }
  int status = 0;
  umbra::HistoryReadSummary summary;
  WatchRecords records;
  for (const std::string& path : line.files) {
    try {
      List(line, names, path, records, summary);
    } catch (const umbra::FileError& e) {
      std::fflush(stdout);
      // A pipe, a device or a folder could hold the reader for ever or
      // never end; only files are read, and "-" for standard input.
      const bool notAFile = e.Errno() == EINVAL || e.Errno() == EISDIR;
      const std::string reason =
          notAFile ? "not a regular file, not read (use - for standard input)" : umbra::GbkToUtf8(e.what());
      std::fprintf(stderr, "umbrascope-history: %s: %s\n", Shown(path).c_str(), reason.c_str());
      summary.AddUnreadableFile(path, reason);
      status = kFileUnreadable;
    }
  }
  ReportSummary(summary);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The user's regional format: its error texts, and the order of day and
  // month for a file whose own lines do not tell it.
  std::setlocale(LC_ALL, "");
  umbra::UseUtf8Console();
  try {
    const CommandLine line =
        umbra::history_cli::ParseCommandLine(umbra::ProgramArguments(argc, argv));
    if (line.help) {
      std::fputs(umbra::history_cli::kUsage, stdout);
      return 0;
    }
    return Run(line);
  } catch (const umbra::history_cli::UsageError& e) {
    std::fprintf(stderr, "umbrascope-history: %s\n%s", e.what(), umbra::history_cli::kUsage);
    return kUsage;
  } catch (const std::bad_alloc&) {
    // A names file of millions of entries, say: what was printed stands.
    std::fflush(stdout);
    std::fputs("umbrascope-history: out of memory\n", stderr);
    return kFailed;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "umbrascope-history: %s\n", umbra::GbkToUtf8(e.what()).c_str());
    return kFailed;
  }
}
