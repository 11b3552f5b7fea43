#pragma once

#include <QString>

namespace BenchPortal {

// The demo portal in a process of its own, as a real portal would be, started once per run with
// its addresses put in the environment (VELMO_PORTAL_HTTP_BASE, VELMO_PORTAL_HTTPS_BASE,
// VELMO_CA_CERTIFICATES, ...) for Settings::fromEnvironment(). Returns the path, below either
// base, at which it serves the generated playlist of `entries` entries as one of its media files.
QString servePlaylist(int entries);

} // namespace BenchPortal
