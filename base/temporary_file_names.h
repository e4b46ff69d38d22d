#pragma once
// The names ReplaceFileWhole gives its temporary files, and reading such a
// name back: "." + the target's name + ".tmp-<process id>-<count>", beside
// the target. Every system names them alike, so a folder shared between
// systems is tidied by either.

#include <cstdint>
#include <functional>
#include <string_view>

namespace umbra {

// What stands between the target's name and the writer's numbers.
inline constexpr std::string_view kTemporaryMark = ".tmp-";

// The process that wrote the temporary file `name` ([.]<target>.tmp-<process
// id>-<count>, a target that `isOurs` accepts, the process id of ten digits
// at most); 0 for any other name.
std::uint64_t WriterOfTemporaryFile(std::string_view name, const std::function<bool(std::string_view target)>& isOurs);

}  // namespace umbra
