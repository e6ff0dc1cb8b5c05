#pragma once

namespace Platform {

// What the embedded browser of the payment window needs before the application object exists:
// contexts shared with the browser's renderer, and on Linux, where the browser engine refuses
// to start its sandbox for the administrator, the sandbox off for that user only.
void prepareEmbeddedBrowser();

} // namespace Platform
