#pragma once

// The demo portal in the test's own process, for tests that only fetch small answers from it.

#include "tools/demo_portal/demo_portal.h"

#include <memory>

namespace DemoPortalFixture {

// Starts a portal without media in `dataDir`; null (with `error` set) when it cannot listen.
// With `configurePlayer` the player's settings (read once, on first use) are pointed at it.
inline std::unique_ptr<DemoPortal> start(const QString &dataDir, QString *error, bool configurePlayer = true,
                                         DemoPortal::Options options = {})
{
    options.dataDir = dataDir;
    options.generateMedia = false;
    auto portal = std::make_unique<DemoPortal>(options);
    if (!portal->start(error))
        return nullptr;
    if (configurePlayer) {
        for (const auto &[name, value] : portal->playerEnvironment())
            qputenv(name.toUtf8().constData(), value.toUtf8());
    }
    return portal;
}

} // namespace DemoPortalFixture
