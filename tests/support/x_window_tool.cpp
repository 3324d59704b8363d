// Does to an X window what a window manager or another program would:
//   x_window_tool close WINDOW        sends WM_DELETE_WINDOW, as a window manager's close button does
//   x_window_tool drop WINDOW URI...  drags the URIs from a window of its own onto WINDOW and drops
//                                     them there (XDND); prints "finished accepted" or
//                                     "finished refused", or "not accepted" when the target
//                                     refused the drag before the drop
// WINDOW is an X window id in decimal or hexadecimal. Exits 0 when the exchange completed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Goes into the top byte of XdndEnter's second data word (5 << 24), where the receiver reads the
// protocol version.
constexpr long xdndVersion = 5;
// Each wait, for a reply from the target or for a server event, gives up after ten seconds.
constexpr auto replyTimeout = std::chrono::seconds(10);

// Lets `unique_ptr` close the display connection on every return from `main` after the open
// succeeded.
struct DisplayClose {
  void operator()(Display* display) const noexcept { XCloseDisplay(display); }
};
using DisplayOwner = std::unique_ptr<Display, DisplayClose>;

// With `only_if_exists` False the server creates a missing atom, so the result is never `None`.
Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

// The next event that `wanted` accepts, while answering the target's requests for the drop's data.
template <class Wanted, class OnOther>
std::optional<XEvent> awaitEvent(Display* display, Wanted wanted, OnOther onOther) {
  // Drains already queued events first, then sleeps in `poll` for up to 100 ms, so a new event is
  // noticed within about 100 ms. Events that are not wanted go to `onOther`; in `dropUris` this is
  // how the target's data requests are answered while waiting for a reply. Returns `nullopt` once
  // the deadline passes.
  const auto deadline = std::chrono::steady_clock::now() + replyTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (wanted(event)) return event;
      onOther(event);
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 100);
  }
  return std::nullopt;
}

// `data.l` holds five longs; callers pass at most five values.
void sendClientMessage(Display* display, Window target, Atom type, std::initializer_list<long> data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  int index = 0;
  for (const long value : data) event.xclient.data.l[index++] = value;
  // With an empty event mask and no propagation, the event goes to the client that created
  // `target`.
  XSendEvent(display, target, False, NoEventMask, &event);
  // Flushes because the caller may next block waiting for a reply, and the request must reach the
  // server first.
  XFlush(display);
}

// A server timestamp, taken from a property change on our own window.
Time serverTime(Display* display, Window window) {
  // Replacing a zero-length property makes the server send `PropertyNotify` carrying its own
  // timestamp. This is possible because the source window selected `PropertyChangeMask`. If no
  // event arrives before the timeout, `CurrentTime` is used instead.
  const Atom stamp = atom(display, "QUORVIN_TIMESTAMP");
  XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeReplace, nullptr, 0);
  const auto event = awaitEvent(
      display, [&](const XEvent& e) { return e.type == PropertyNotify && e.xproperty.atom == stamp; },
      [](const XEvent&) {});
  return event ? event->xproperty.time : CurrentTime;
}

int closeWindow(Display* display, Window target) {
  // `data[0]` is the protocol atom and `data[1]` the timestamp. Nothing waits for the window's
  // reaction, so exit 0 only means the message was sent.
  sendClientMessage(display, target, atom(display, "WM_PROTOCOLS"),
                    {static_cast<long>(atom(display, "WM_DELETE_WINDOW")), CurrentTime});
  return 0;
}

int dropUris(Display* display, Window target, const std::vector<std::string>& uris) {
  // text/uri-list separates entries with CR LF; for example, URIs a and b give "a\r\nb\r\n".
  std::string uriList;
  for (const auto& uri : uris) uriList += uri + "\r\n";

  const Atom enter = atom(display, "XdndEnter"), position = atom(display, "XdndPosition");
  const Atom status = atom(display, "XdndStatus"), drop = atom(display, "XdndDrop");
  const Atom finished = atom(display, "XdndFinished"), leave = atom(display, "XdndLeave");
  const Atom selection = atom(display, "XdndSelection"), copy = atom(display, "XdndActionCopy");
  const Atom uriListType = atom(display, "text/uri-list"), targets = atom(display, "TARGETS");

  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  // A 1×1 InputOnly window that is never mapped; it acts as drag source and selection owner, and
  // its property changes supply the server time.
  const Window source = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent, InputOnly,
                                      CopyFromParent, CWEventMask, &attributes);
  const Time time = serverTime(display, source);
  // The target fetches the URIs by converting `XdndSelection`, so this window must own it before
  // the drop.
  XSetSelectionOwner(display, selection, source, time);

  XWindowAttributes geometry;
  XGetWindowAttributes(display, target, &geometry);
  int rootX = 0, rootY = 0;
  Window child;
  // The pointer position is the target's centre in root coordinates; for example, an 800×600
  // window at root (100,50) gives (500,350).
  XTranslateCoordinates(display, target, DefaultRootWindow(display), geometry.width / 2, geometry.height / 2, &rootX,
                        &rootY, &child);

  // Answers text/uri-list with the list and TARGETS with the two offered atoms. Any other target
  // keeps property `None`, which tells the requestor the conversion was refused.
  const auto answerSelectionRequests = [&](const XEvent& event) {
    if (event.type != SelectionRequest) return;
    const auto& request = event.xselectionrequest;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    if (request.target == uriListType) {
      XChangeProperty(display, request.requestor, request.property, uriListType, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(uriList.data()), static_cast<int>(uriList.size()));
      reply.xselection.property = request.property;
    } else if (request.target == targets) {
      const Atom offered[] = {targets, uriListType};
      XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 2);
      reply.xselection.property = request.property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
  };
  const auto messageOfType = [&](Atom type) {
    return [=](const XEvent& event) { return event.type == ClientMessage && event.xclient.message_type == type; };
  };

  // `data[1]` bit 0 clear says the types fit in `data[2..4]`; only text/uri-list is listed.
  sendClientMessage(display, target, enter,
                    {static_cast<long>(source), xdndVersion << 24, static_cast<long>(uriListType), None, None});
  sendClientMessage(
      display, target, position,
      {static_cast<long>(source), 0, (rootX << 16) | rootY, static_cast<long>(time), static_cast<long>(copy)});
  const auto statusReply = awaitEvent(display, messageOfType(status), answerSelectionRequests);
  if (!statusReply) {
    std::puts("no status from the target");
    return 1;
  }
  // Bit 0 of XdndStatus `data[1]` says whether the target will accept a drop. On refusal the drag
  // is left with XdndLeave, which still counts as a completed exchange.
  if (!(statusReply->xclient.data.l[1] & 1)) {
    sendClientMessage(display, target, leave, {static_cast<long>(source)});
    std::puts("not accepted");
    return 0;
  }

  // The timestamp matches the one used to take the selection, so the target converts the selection
  // this window owns.
  sendClientMessage(display, target, drop, {static_cast<long>(source), 0, static_cast<long>(time)});
  const auto finishedReply = awaitEvent(display, messageOfType(finished), answerSelectionRequests);
  if (!finishedReply) {
    std::puts("the target did not finish the drop");
    return 1;
  }
  // Bit 0 of XdndFinished `data[1]` says whether the target performed the drop.
  std::puts(finishedReply->xclient.data.l[1] & 1 ? "finished accepted" : "finished refused");
  return 0;
}

}  // namespace

// Exit status is 2 for usage and display errors, 1 when the target stops answering, and 0
// otherwise.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s close WINDOW | drop WINDOW URI...\n", argv[0]);
    return 2;
  }
  const DisplayOwner display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  const std::string command = argv[1];
  // Base 0 reads "0x…" as hexadecimal, a leading 0 as octal, and anything else as decimal; text
  // that does not parse yields 0.
  const Window target = std::strtoul(argv[2], nullptr, 0);
  if (command == "close") return closeWindow(display.get(), target);
  // "drop" without any URI falls through to the unknown-command error.
  if (command == "drop" && argc > 3) return dropUris(display.get(), target, {argv + 3, argv + argc});
  std::fprintf(stderr, "unknown command \"%s\"\n", command.c_str());
  return 2;
}
