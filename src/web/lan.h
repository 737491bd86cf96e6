#pragma once
// Playing from another device on the same network (`seasons --lan`): the machine's own address
// on that network, and the QR code of the page's address for the terminal.
#include <optional>
#include <string>
#include <string_view>

namespace web {

// The machine's IPv4 address on its local network: the one of the interface the default route
// leaves by (found without sending anything), else the first address of an interface that is up
// and is neither loopback nor a container or virtual-machine bridge. Nothing when there is none.
std::optional<std::string> FindLanAddress();

// Why `address` cannot be the network address to serve on ("" when it can): it must be one
// numeric IPv4 or IPv6 address, neither loopback (always served) nor the wildcard (every
// interface).
std::string LanAddressProblem(std::string_view address);

// The QR code of `text` in Unicode half blocks, two rows of modules per line, with a quiet zone
// of four modules. With `colours` (a terminal), ANSI colours paint dark modules on a white
// ground, so it reads on light and dark terminals alike; without, the light modules are the
// drawn blocks (for a dark terminal; phone cameras read the inverse as well). Empty when the
// text does not fit a QR code or libqrencode cannot be loaded.
std::string TerminalQrCode(std::string_view text, bool colours);

}  // namespace web
