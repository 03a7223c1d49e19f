/*
 * Assembles the starting application state, building the roots before the folder's text is moved
 * into it.
 */
#include "state/states.h"

namespace nex {

AppState app_state_in(std::optional<std::string> exec_folder) {
    AppState state;
    state.applications = hosted_applications();
    if (exec_folder) state.roots = build_roots_for(*exec_folder);
    state.exec_folder = std::move(exec_folder);
    return state;
}

}  // namespace nex
