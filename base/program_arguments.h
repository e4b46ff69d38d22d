#pragma once
// The program's command-line arguments as UTF-8, whatever form the system
// hands them over in.

#include <string>
#include <vector>

namespace umbra {

// The arguments after the program's name. `argc` and `argv` are main()'s:
// on POSIX they are the arguments; Windows passes them in the ANSI code page,
// which loses characters it lacks, so there they are read again from the
// UTF-16 command line.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace umbra
