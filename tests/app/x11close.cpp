// Asks an X window to close, as a window manager's close button does (WM_DELETE_WINDOW), for the
// end-to-end test, which runs without a window manager.  Usage: x11close WINDOW-ID
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Blocks for the server's answer. The 0 means an atom that does not exist yet is created, so
// XCB_ATOM_NONE comes back only when there is no reply. The reply is the caller's to free, and
// free accepts null.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s WINDOW-ID\n", argv[0]);
        return 2;
    }
    // Base 0 reads 0x1a00007 as hexadecimal and 27262983 as decimal.
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, so the error state is tested, not the
    // pointer.
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers to the client that created the window.
    const xcb_void_cookie_t sent = xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char*>(&event));
    // Waits until the server has handled the request, so disconnecting cannot overtake it.
    xcb_generic_error_t* error = xcb_request_check(c, sent);
    const int rc = error ? 1 : 0;
    if (error)
        std::fprintf(stderr, "%s: no such window %s\n", argv[0], argv[1]);
    std::free(error);
    xcb_disconnect(c);
    return rc;
}
