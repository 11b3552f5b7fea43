#pragma once

#include <mpv/client.h>
#include <mpv/render_gl.h>

// libmpv and the codec libraries it pulls in are loaded when the first player is created, not at
// start-up: the program (and velmo-tool) start faster and stay smaller while nothing plays. The
// functions the engine calls are resolved once; mpv() is null when libmpv cannot be loaded.
struct LibMpv
{
    decltype(&::mpv_create) create;
    decltype(&::mpv_initialize) initialize;
    decltype(&::mpv_terminate_destroy) terminate_destroy;
    decltype(&::mpv_set_option_string) set_option_string;
    decltype(&::mpv_set_property_string) set_property_string;
    decltype(&::mpv_set_property_async) set_property_async;
    decltype(&::mpv_get_property) get_property;
    decltype(&::mpv_get_property_string) get_property_string;
    decltype(&::mpv_command) command;
    decltype(&::mpv_command_async) command_async;
    decltype(&::mpv_observe_property) observe_property;
    decltype(&::mpv_request_log_messages) request_log_messages;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&::mpv_wait_event) wait_event;
    decltype(&::mpv_error_string) error_string;
    decltype(&::mpv_free) free;
    decltype(&::mpv_free_node_contents) free_node_contents;
    decltype(&::mpv_render_context_create) render_context_create;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback;
    decltype(&::mpv_render_context_render) render_context_render;
    decltype(&::mpv_render_context_update) render_context_update;
    decltype(&::mpv_render_context_free) render_context_free;
};

// The loaded library's functions; null (and logged once) when libmpv is missing.
[[nodiscard]] const LibMpv *mpv();
