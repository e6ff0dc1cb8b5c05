#pragma once

namespace Widgets {

// Makes the accessibility layer see a grid's cells as a table whose button cells can be pressed:
// each cell exposes its text (a button cell its caption) and, for a button, the "Press" action
// a screen reader offers, which does what a click does. Installed once; harmless to call again.
void installGridAccessibility();

} // namespace Widgets
