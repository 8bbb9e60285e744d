// UTF-8 to UTF-16 for every text the Win32 front end hands to the system.
#pragma once

#include <string>
#include <string_view>

namespace zdrhacek::win32 {

std::wstring widen(std::string_view utf8);

} // namespace zdrhacek::win32
