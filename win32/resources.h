// Identifiers of zdrhacek.exe's resources, shared by the resource script and the code.
#pragma once

// The program icon: 16, 20, 24, 32, 40, 48, 64 and 256 px. The lowest icon identifier is the one
// Explorer and the task bar show for the file.
#define ZDRHACEK_ICON 1
