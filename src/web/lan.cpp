/*
 * Picks the machine's own IPv4 address on the local network, vets an address given as text, and
 * draws a text as a QR code for a terminal. FindLanAddress asks the kernel's routing first,
 * through DefaultRouteAddress, and walks the interface list only when that gives nothing.
 * TerminalQrCode gets its library functions from LoadQrencode, which fills one shared table on
 * first use.
 */
#include "web/lan.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <qrencode.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/log.h"

namespace web {
namespace {

// libqrencode, loaded when the first code is drawn (only `--lan` draws one), so that every start
// does not pay for loading it.
struct Qrencode {
  decltype(&QRcode_encodeString8bit) encode = nullptr;
  decltype(&QRcode_free) free = nullptr;
};

// The static initialiser runs once, and its failure is kept too: after a failed load, later calls
// return nullptr without trying again. The library stays open because the stored function pointers
// lead into it.
const Qrencode* LoadQrencode() {
  static const Qrencode* api = []() -> const Qrencode* {
    void* lib = ::dlopen("libqrencode.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      platform::log::Error("libqrencode could not be loaded: {}", ::dlerror());
      return nullptr;
    }
    static Qrencode q;
    q.encode = reinterpret_cast<decltype(q.encode)>(::dlsym(lib, "QRcode_encodeString8bit"));
    q.free = reinterpret_cast<decltype(q.free)>(::dlsym(lib, "QRcode_free"));
    if (!q.encode || !q.free) {
      platform::log::Error("libqrencode lacks QRcode_encodeString8bit or QRcode_free");
      return nullptr;
    }
    return &q;
  }();
  return api;
}

// The address is in network byte order, so it is converted before its first octet is read. The
// whole 127.x.x.x block counts, not just 127.0.0.1.
bool Loopback(const in_addr& a) {
  return (ntohl(a.s_addr) >> 24) == 127;
}

// The source address the kernel would pick for the default route. Connecting a UDP socket only
// chooses a route; no packet leaves.
std::optional<std::string> DefaultRouteAddress() {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(9);
  ::inet_pton(AF_INET, "192.0.2.1", &to.sin_addr);  // a documentation address, never reached
  std::optional<std::string> out;
  sockaddr_in self{};
  socklen_t len = sizeof self;
  // After the connect, getsockname reports the local address chosen for that route. A wildcard or
  // loopback answer counts as none, which sends FindLanAddress on to the interface list.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&self), &len) == 0 &&
      self.sin_addr.s_addr != htonl(INADDR_ANY) && !Loopback(self.sin_addr)) {
    char text[INET_ADDRSTRLEN];
    if (::inet_ntop(AF_INET, &self.sin_addr, text, sizeof text)) out = text;
  }
  ::close(fd);
  return out;
}

// Matches by prefix, so "docker0" and "br-1a2b" are skipped but "br0" is not.
bool VirtualInterface(std::string_view name) {
  for (std::string_view prefix :
       {"docker", "br-", "veth", "virbr", "vmnet", "lxc", "cni", "flannel"}) {
    if (name.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> FindLanAddress() {
  if (auto route = DefaultRouteAddress()) return route;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::string> out;
  // The loop ends at the first usable address. Leave it only by its condition or a break, since
  // the list is freed after it.
  for (ifaddrs* i = list; i && !out; i = i->ifa_next) {
    // An entry may have no address at all, so the pointer is tested before the family is read.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    if (i->ifa_name && VirtualInterface(i->ifa_name)) continue;
    const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
    if (Loopback(a->sin_addr)) continue;
    char text[INET_ADDRSTRLEN];
    if (::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text)) out = text;
  }
  ::freeifaddrs(list);
  return out;
}

std::string LanAddressProblem(std::string_view address) {
  // inet_pton needs a terminated string, which a string_view does not promise.
  std::string a(address);
  in_addr v4{};
  in6_addr v6{};
  if (::inet_pton(AF_INET, a.c_str(), &v4) == 1) {
    if (v4.s_addr == htonl(INADDR_ANY))
      return "0.0.0.0 would serve every interface; name one address";
    if (Loopback(v4)) return a + " is a loopback address (the game always serves loopback)";
    return "";
  }
  if (::inet_pton(AF_INET6, a.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_UNSPECIFIED(&v6)) return ":: would serve every interface; name one address";
    if (IN6_IS_ADDR_LOOPBACK(&v6))
      return a + " is a loopback address (the game always serves loopback)";
    return "";
  }
  return "'" + a + "' is not a numeric IP address of this machine";
}

std::string TerminalQrCode(std::string_view text, bool colours) {
  const Qrencode* qr = LoadQrencode();
  if (!qr) return "";
  std::string data(text);
  // Version 0 lets the library choose the smallest symbol that fits, and level L has the least
  // error correction, which keeps the drawing small. The result is released by the library's own
  // function.
  std::unique_ptr<QRcode, void (*)(QRcode*)> code(qr->encode(data.c_str(), 0, QR_ECLEVEL_L),
                                                  qr->free);
  if (!code) return "";
  constexpr int kQuiet = 4;
  const int width = code->width;
  const int size = width + 2 * kQuiet;
  // Takes coordinates that include the quiet zone and counts everything outside the symbol as
  // light. Only the lowest bit of a module byte holds its colour.
  auto dark = [&](int x, int y) {
    x -= kQuiet;
    y -= kQuiet;
    if (x < 0 || y < 0 || x >= width || y >= width) return false;
    return (code->data[y * width + x] & 1) != 0;
  };
  std::string out;
  // Each line covers two rows. A symbol 21 modules wide gives size 29 and so 15 lines, the last
  // with an upper row only, hence the y + 1 < size tests.
  for (int y = 0; y < size; y += 2) {
    if (colours) out += "\x1b[30;107m";  // black on bright white
    for (int x = 0; x < size; ++x) {
      bool top = dark(x, y);
      bool bottom = y + 1 < size && dark(x, y + 1);
      if (!colours) {  // draw the light modules instead
        top = !top;
        // A lower row that does not exist stays undrawn rather than being inverted into a light
        // one.
        bottom = y + 1 < size ? !bottom : false;
      }
      out += top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ";
    }
    if (colours) out += "\x1b[0m";
    out += "\n";
  }
  return out;
}

}  // namespace web
