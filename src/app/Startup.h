#pragma once

// The program's start-up steps, shared by main() and the start-up benchmark so that the
// benchmark measures the start the user gets.
namespace Startup {

// Before the application object exists: the image library's thread count and the scaling
// policy.
void prepareProcess();
// With the application object: identity, font, saved language, meta-types.
void configureApplication();

} // namespace Startup
