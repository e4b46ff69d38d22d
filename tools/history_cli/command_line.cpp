#include "tools/history_cli/command_line.h"

namespace umbra::history_cli {

const char kUsage[] =
    "usage: umbrascope-history [--sessions|--events] [--csv] FILE...\n"
    "Reads the watch's history files (<number>.txt) and lists what they record;\n"
    "FILE - reads standard input. Only regular files are read.\n"
    "  --sessions   times online: number, name, start, end, length (the default);\n"
    "               only watched time counts, as the folder's umbrascope-watched.log\n"
    "               records it, and a session the watching ended is marked so\n"
    "  --events     the changes: number, name, time, event text\n"
    "  --csv        CSV with a header row (times in ISO 8601) instead of\n"
    "               tab-separated text\n"
    "Lines that are no history line are skipped and counted on standard error,\n"
    "and at the end how many lines of which files and which files were not read.\n"
    "Dates such as 05/06/2026 are read day or month first as each file's own\n"
    "lines show; where they cannot, standard error says so for that file.\n"
    "Names come from $XDG_CONFIG_HOME/umbrascope/names.ini (~/.config/...);\n"
    "tabs, line breaks and backslashes in texts are written \\t \\n \\r \\\\, other\n"
    "controls and bytes that are no UTF-8 \\xHH, C1 controls, U+2028 and U+2029 \\uHHHH.\n"
    "Exit status: 0, or 1 when a file could not be read (or memory ran out), 2 for a\n"
    "wrong command line.\n";

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool listingGiven = false;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      line.files.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--sessions" || arg == "--events") {
      const Listing listing = arg == "--events" ? Listing::Events : Listing::Sessions;
      if (listingGiven && listing != line.listing) throw UsageError("--sessions and --events exclude each other");
      line.listing = listing;
      listingGiven = true;
    } else if (arg == "--csv") {
      line.csv = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else {
      throw UsageError("unknown option: " + arg);
    }
  }
  if (!line.help && line.files.empty()) throw UsageError("no history file given");
  return line;
}

}  // namespace umbra::history_cli
