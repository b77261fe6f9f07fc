// The headless key script parser on arbitrary text. Whatever it accepts must
// be typeable: every key token is one non-empty key string, the tokens queue
// and replay in order, and the keyboard is ready exactly before a key marked
// by Poll.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/HeadlessFrontend.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace headless = frontends::headless;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::vector<headless::ScriptToken> tokens = headless::ParseScript(text, &error);
  (void)headless::ParseScript(text, nullptr);  // no place for the message

  size_t keys = 0;
  for (const auto& t : tokens) {
    if (!t.dump && t.key.empty()) fuzzsupport::Fail("a key token with no key");
    if (!t.dump) ++keys;
  }
  headless::HeadlessFrontend fe;
  fe.Queue(tokens);
  if (fe.KeysLeft() != keys) fuzzsupport::Fail("queued keys differ from the key tokens");
  for (const auto& t : tokens) {
    if (t.dump) continue;
    if (fe.KeyReady() != t.poll) fuzzsupport::Fail("the keyboard is ready but not before a polled key");
    if (fe.NextKey() != t.key) fuzzsupport::Fail("keys replay out of order");
  }
  try {
    (void)fe.NextKey();
    fuzzsupport::Fail("a script with no keys left still typed one");
  } catch (const headless::ScriptEnded&) {
  }
  return 0;
}
