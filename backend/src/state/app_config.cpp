#include "state/app_config.h"

#include "state/roots.h"
#include "state/states.h"
#include "utils/path.h"
#include "utils/path_queries.h"

namespace nex {

std::string get_app_config_path(const AppState& state, AppTypes app_id,
                                const std::optional<std::string>& version) {
    const std::string id = app_type_upper_id(app_id);
    // The version comes from the executable's resource: a separator, `..` or a drive in it would
    // name a folder outside the application's own.
    if (version && is_plain_name(*version)) {
        std::string folder =
            resolve_relative_path(state, join_names("public", {"execs_config", id, *version}));
        if (path_exists(folder)) return folder;
    }
    return resolve_relative_path(state, join_names("public", {"execs_config", id, "default"}));
}

}  // namespace nex
