#pragma once
// The advertising page: the program's own page, a resource of the program
// itself, shown cut out in the main window's banner and in the notice
// window.

#include <string>

namespace umbra::win {

// "res://<the program's path>/ADVERT.HTML", the address the system's
// browser control loads a resource of a program from.
std::wstring AdvertPageAddress();

}  // namespace umbra::win
