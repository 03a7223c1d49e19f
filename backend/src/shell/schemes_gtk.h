// The two address schemes of the shell: the stored pages and the local files.
#pragma once

#include <webkit2/webkit2.h>

namespace nex::shell {

/// Registers `app://nex/...` (stored pages, from memory) and `local://file/...` (local files,
/// streamed) on `context`, both secure and CORS-enabled. Call before any view exists.
void register_schemes(WebKitWebContext* context);

}  // namespace nex::shell
