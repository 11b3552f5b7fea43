#pragma once

namespace AppFonts {

// Registers the embedded Work Sans weights and makes Work Sans the application font; keeps the
// system sans-serif when the files were not embedded.
void install();

} // namespace AppFonts
