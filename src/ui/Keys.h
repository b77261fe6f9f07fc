// The one way the screens read the keyboard.
#pragma once

#include <string>

namespace ui { struct Console; }

namespace ui {

// Shows the machine, waits for a key and returns its key string with every
// character upper-cased by UpperCaseChar (text/Text.h).
// The second byte of a special key is upper-cased too, so a scan code in
// 97-122 arrives changed (Alt-F1, scan 104, arrives as Up, scan 72).
std::string GetKey(Console& app);

// The same without upper-casing, for typed text.
std::string GetRawKey(Console& app);

// GetKey for the screens that take mouse clicks: a click comes back as its
// click key (frontends::ClickKey, read with frontends::ClickedCell). GetKey
// and GetRawKey pass clicks by and wait on, so a click does nothing where
// a screen does not look for one.
std::string GetKeyOrClick(Console& app);

// Reads and discards keys while one is ready, so a pause that follows is not
// satisfied by keys typed ahead.
void FlushKeys(Console& app);

}  // namespace ui
