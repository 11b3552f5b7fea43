#pragma once

class QQmlApplicationEngine;

namespace VelmoApp {

// The application's entry: runs the start-up sequence, then loads the root into the engine.
// Returns false when the root could not be created. The host has made the application object.
bool main(QQmlApplicationEngine &engine);

} // namespace VelmoApp
