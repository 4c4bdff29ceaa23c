// toml++ in header-only mode without exceptions: parse errors come back as values, which is
// what the browser build (exceptions off) needs as well.
#pragma once

#ifndef TOML_HEADER_ONLY
#define TOML_HEADER_ONLY 1
#endif
#ifndef TOML_EXCEPTIONS
#define TOML_EXCEPTIONS 0
#endif
#include <toml++/toml.h>
