/*
 * Loads libmpv on the first mpv() call and fills a table of function pointers from it by name.
 * load() does this once, and mpv() hands out a pointer to the kept result. A table with one symbol
 * missing counts as no library, so callers check one pointer rather than each function.
 */
#include "libmpv.h"

#include <QLibrary>
#include <QLoggingCategory>

#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcLibMpv, "velmo.player")

template<typename Function>
bool resolve(QLibrary &library, const char *name, Function &function)
{
    // The cast takes its type from the field passed in, and nothing checks it against the symbol:
    // name and field must match.
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        qCCritical(lcLibMpv) << "libmpv has no" << name;
    return function != nullptr;
}

// The library is asked for by major version 2, on Linux libmpv.so.2.
std::optional<LibMpv> load()
{
    // Never unloaded: libmpv's threads may outlive any one player.
    static QLibrary library(QStringLiteral("mpv"), 2);
    if (!library.load()) {
        qCCritical(lcLibMpv) << "libmpv cannot be loaded:" << library.errorString();
        return std::nullopt;
    }
    LibMpv api{};
    // The chain stops at the first missing symbol, so the log names just that one and the later
    // fields stay null.
    const bool complete = resolve(library, "mpv_create", api.create) && resolve(library, "mpv_initialize", api.initialize)
        && resolve(library, "mpv_terminate_destroy", api.terminate_destroy)
        && resolve(library, "mpv_set_option_string", api.set_option_string)
        && resolve(library, "mpv_set_property_string", api.set_property_string)
        && resolve(library, "mpv_set_property_async", api.set_property_async)
        && resolve(library, "mpv_get_property", api.get_property)
        && resolve(library, "mpv_get_property_string", api.get_property_string)
        && resolve(library, "mpv_command", api.command)
        && resolve(library, "mpv_command_async", api.command_async)
        && resolve(library, "mpv_observe_property", api.observe_property)
        && resolve(library, "mpv_request_log_messages", api.request_log_messages)
        && resolve(library, "mpv_set_wakeup_callback", api.set_wakeup_callback)
        && resolve(library, "mpv_wait_event", api.wait_event) && resolve(library, "mpv_error_string", api.error_string)
        && resolve(library, "mpv_free", api.free) && resolve(library, "mpv_free_node_contents", api.free_node_contents)
        && resolve(library, "mpv_render_context_create", api.render_context_create)
        && resolve(library, "mpv_render_context_set_update_callback", api.render_context_set_update_callback)
        && resolve(library, "mpv_render_context_render", api.render_context_render)
        && resolve(library, "mpv_render_context_update", api.render_context_update)
        && resolve(library, "mpv_render_context_free", api.render_context_free);
    if (!complete)
        return std::nullopt;
    return api;
}

} // namespace

const LibMpv *mpv()
{
    // Static initialisation runs once even when threads arrive together; a failed load is kept too
    // and not tried again while the program runs.
    static const std::optional<LibMpv> api = load();
    return api ? &*api : nullptr;
}
