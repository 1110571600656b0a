#pragma once

// The program's start-up steps, shared by main() and the start-up benchmark so that the
// benchmark measures the start the user gets.
namespace Startup {

// Before the application object exists: the allocator's settings, the system's font
// configuration (read on a worker meanwhile), image library threads and the scaling policy.
void prepareProcess();
// With the application object: identity, font, saved language, meta-types; returns once the
// font configuration is read.
void configureApplication();

} // namespace Startup
