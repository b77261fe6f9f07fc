// Whether the terminal can show pixel images (for the graphics screens).
//
// Both image protocols are asked of the terminal itself, never guessed from
// the environment (a KITTY_WINDOW_ID or a TERM of "xterm-kitty" travels
// along through ssh and su into terminals that are not kitty):
//   - kitty's graphics protocol by kitty's own query, a 1 x 1 image sent
//     with a=q and an id of ours, which a terminal that speaks the protocol
//     checks and answers ("ESC _ G i=id ; OK ESC \", or an error in place of
//     OK) without storing or showing anything; other terminals drop it;
//   - sixel by the Primary Device Attributes request ESC [ c, whose answer
//     lists attribute 4 where the terminal shows sixel graphics.
// Terminal multiplexers (tmux, screen) are not asked: they answer for
// themselves and would not pass images through.
//
// The requests are followed by a cursor position request, ESC [ 6 n. Every
// terminal answers that one, and answers in the order asked, so its report
// (ESC [ row ; col R) marks the end: once it is in, no other answer will
// follow, and nothing more is awaited. A terminal that answers nothing at
// all is waited for only up to a short safety limit (see
// TerminalInput.cpp).
//
// The answers come in on the keyboard input, mixed with whatever was typed
// ahead, and in pieces as the reads deliver them. ReadProbeAnswers takes the
// bytes gathered so far, all of them, each time more arrive; what belongs to
// no answer is handed back, in order, to be read as keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace frontends::terminal {

// The id of kitty's query image; the answer names it.
inline constexpr uint32_t kKittyQueryId = 7301;

// The requests, sent together: kitty's query (one pixel of 24-bit RGB,
// base64 "AAAA", sent directly in the string), device attributes, then
// cursor position.
inline constexpr std::string_view kProbeRequest =
    "\x1b_Gi=7301,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[c\x1b[6n";

// True when TERM or TMUX says the program runs inside a multiplexer.
bool InsideMultiplexer(std::string_view term, bool tmuxSet);

// True when a Device Attributes answer ("ESC [ ? 62 ; 4 ; 22 c") lists
// attribute 4 (sixel graphics). Text before the answer is skipped.
bool Da1ReportsSixel(std::string_view reply);

// What an application program command ("ESC _" body "ESC \") says as an
// answer to kitty's query: the body is "G", keys "k=v" separated by commas,
// ";", and a message.
enum class KittyReply {
  kNone,     // not an answer to our query: no "G", no ";", or another id
  kOk,       // the message is "OK": the terminal shows kitty's images
  kRefused,  // any other message (an error code and its text)
};
KittyReply ReadKittyReply(std::string_view body);

// What the bytes read since the requests were sent say.
struct ProbeAnswers {
  bool done = false;        // the cursor position report is in: the answers are complete
  bool attributes = false;  // a device attributes answer came
  bool sixel = false;       // ... and it listed sixel graphics
  bool kitty = false;       // kitty's query was answered OK
  // Every byte that is part of no answer, in the order read: keys typed
  // ahead, and an escape sequence still incomplete at the end.
  std::string other;

  bool operator==(const ProbeAnswers&) const = default;
};

// Reads the answers out of `bytes`, everything read so far. A device
// attributes answer is "ESC [ ?" parameters "c"; the position report is
// "ESC [" digits ";" digits "R", and only the first one counts: after it
// every byte is typed input. Any other escape sequence (a cursor key, say)
// is input too, and so is one cut off by the end of `bytes`. Application
// program commands are never typed: each one whole ("ESC _" ... "ESC \", or
// up to an ESC that breaks it off) is dropped, read as kitty's answer when
// it comes before the report; one cut off by the end stays in `other`, as
// the key reader drops it with the rest that is still to come.
ProbeAnswers ReadProbeAnswers(std::string_view bytes);

}  // namespace frontends::terminal
