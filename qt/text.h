// Turning the logic's UTF-8 texts into QStrings.
#pragma once

#include <QString>

#include <string_view>

namespace zdrhacek::qt {

inline QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Message texts break lines with CR LF; Qt's labels want a plain LF.
inline QString fromUtf8Lines(std::string_view s) {
    return fromUtf8(s).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace zdrhacek::qt
