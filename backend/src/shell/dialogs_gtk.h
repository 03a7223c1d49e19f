// The page interface's dialogs drawn with GTK: file and folder choosers and the yes/no question,
// each modal to its window and run within the event loop.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string_view>

#include "shell/page_router.h"

namespace nex::shell {

class GtkDialogs final : public Dialogs {
public:
    /// The window labelled `label`, or nullptr when it is gone.
    using FindWindow = std::function<GtkWindow*(std::string_view label)>;
    explicit GtkDialogs(FindWindow find) : find_(std::move(find)) {}

    void open(std::string_view window, const Json& options, DialogDone done) override;
    void save(std::string_view window, const Json& options, DialogDone done) override;
    void ask(std::string_view window, const std::string& message, const Json& options,
             DialogDone done) override;

private:
    FindWindow find_;
};

}  // namespace nex::shell
