// The program's version, set by the build from the project version.
#pragma once

#ifndef ZK_VERSION_TEXT
#define ZK_VERSION_TEXT "0.0.0"
#endif

// "major.minor.revision"
inline constexpr const char* kVersionText = ZK_VERSION_TEXT;
