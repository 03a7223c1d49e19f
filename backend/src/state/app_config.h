// The configuration folder of a hosted application: one folder per version under
// public/execs_config/<APP>, and the folder `default` when there is none.
#pragma once

#include <optional>
#include <string>

#include "state/records.h"

namespace nex {

struct AppState;

/// public/execs_config/<upper-case id>/<version> resolved against the executable folder when
/// `version` is one plain folder name and that folder exists; else the same with `default`
/// (answered whether or not it exists). Never fails, creates nothing.
std::string get_app_config_path(const AppState& state, AppTypes app_id,
                                const std::optional<std::string>& version);

}  // namespace nex
