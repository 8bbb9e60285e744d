// Reading xwd files, as `xwd` writes them from a 24-bit TrueColor X server.
#pragma once

#include "logic/pictures/image.h"

#include <optional>
#include <string>
#include <string_view>

namespace zdrhacek::support {

// The pixels of a 24- or 32-bit TrueColor ZPixmap; empty (with the reason in
// `why`, where given) for anything else or a short file.
std::optional<Image> readXwd(std::string_view data, std::string* why = nullptr);

} // namespace zdrhacek::support
