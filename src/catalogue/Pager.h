// The pager of the list screens: which positions of a view list a page of
// rows shows, and where a page step, a scroll or a step of the bar takes it.
//
// The page. A page starts at a position `start` and shows on its rows, from
// row 0, the first selected position at or after `start`, then each next
// selected one (ViewList::NextAfter). Dropped entries (0) are never shown;
// tagged ones are shown like the others. The rows after the last selected
// position show Size() + 1, past the end, which a screen draws as an empty
// row. So any start names the same page as the position its row 0 shows,
// and every start the pager steps to is such a position: a selected one, or
// Size() + 1 for a page without entries. (A step that goes nowhere answers
// the start it was given.)
//
// Rows are counted from 0 on the page; a screen adds the screen row of its
// first. The pager draws nothing and keeps nothing: each screen keeps its
// page's start and its bar's row in its own list state, asks the pager
// where a key takes them, and keeps its own table of which key asks what.
//
// The screens that page this way differ in a few rules; PageRules names
// them, and each screen gives its own.
#pragma once

#include <optional>
#include <vector>

#include "catalogue/ViewList.h"

namespace catalogue {

// PgDn when no selected position follows the one the page steps on from.
enum class PastLastPage {
  kEmptyPage,  // a page of empty rows (start Size() + 1); PgDn there gives it again
  kRefused,    // refused: the screen keeps its page
};

// How far Down at the page's last row scrolls the page, one row at a time.
enum class ScrollsUntil {
  // Until the last row shows the last selected position.
  kLastSelectedShown,
  // Until the last row shows position Size(), or nothing: when the list's
  // last positions are dropped, the page scrolls once past its last
  // selected position, which leaves the last row empty.
  kLastPositionShown,
};

// The page End shows.
enum class EndPage {
  // The last `rows` selected positions (all of them from the top when
  // fewer are selected).
  kLastRowsSelected,
  // The page that would end on position Size() were it selected: rows - 1
  // selected positions back from it. With position Size() dropped the page
  // shows one selected position less and its last row stays empty.
  kEndingOnLastPosition,
};

// The bar after a page draw, when the page shows nothing on its row (a
// short last page, a page after a drop or a jump).
enum class BarBelowEntries {
  kStays,    // it stays on its row and shows nothing
  kSettles,  // it moves up to the page's last entry, or to row 0 on a page without any
};

// One screen's rules; a screen gives every one of them.
struct PageRules {
  int rows;  // on a page, at least 1
  PastLastPage pastLast;
  ScrollsUntil scroll;
  EndPage end;
  BarBelowEntries bar;
};

// What one step of the bar did.
enum class BarMove {
  kMoved,     // onto the row above or below, inside the page
  kRefused,   // down onto a row past the end: the bar stays
  kScrolled,  // at the page's first or last row: the page moved one row, the bar keeps its row
  kAtEdge,    // at the page's first or last row with nothing to scroll to: page and bar stay
};

struct BarStep {
  BarMove move;
  int row;    // the bar's row after the step
  int start;  // the page's start after the step
  bool operator==(const BarStep&) const = default;
};

// `count` selected positions back from `from` (ViewList::PrevBefore `count`
// times), as a page start; the top of the list when it runs out first.
int StepBack(const ViewList& view, int from, int count);

// The rules of one screen over one view list, which must outlive it.
class Pager {
 public:
  Pager(const ViewList& view, const PageRules& rules) : view_(view), rules_(rules) {}

  int Rows() const { return rules_.rows; }
  // What a row past the last selected position shows.
  int PastEnd() const { return view_.Size() + 1; }

  // ---- the page ------------------------------------------------------------

  // The position row `row` of the page from `start` shows (PastEnd() for none).
  int OnRow(int start, int row) const;
  // The positions of all its rows, from row 0.
  std::vector<int> Page(int start) const;
  // The position its last row shows.
  int LastOnPage(int start) const { return OnRow(start, rules_.rows - 1); }

  // ---- page steps: each answers the start of the page to show -------------

  // Home: the page from the top.
  int Top() const { return view_.NextAfter(0); }
  // PgUp: `rows` selected positions back from the page's start, or the top.
  int PageUp(int start) const { return StepBack(view_, start, rules_.rows); }
  // PgDn: the page that follows position `after`. A screen that pages by
  // whole pages steps on from its page's last row (LastOnPage); one that
  // keeps a position of its own may step on from that (the core browse from
  // the core it visited last, which is the bar's after a move). Past the
  // last selected position as rules.pastLast says: nothing when refused.
  std::optional<int> PageDown(int after) const;
  // End: the last page, as rules.end says.
  int End() const;
  // Up on the page's first row: the page one row back, or `start` itself
  // when no selected position lies before it.
  int ScrollBack(int start) const;
  // Down on the page's last row: the page one row on, or `start` itself
  // when rules.scroll says it goes no further.
  int ScrollForward(int start) const;

  // ---- the bar ---------------------------------------------------------------

  // The bar on `row` of the page from `start` one row up (step < 0) or down
  // (step > 0). Inside the page it goes up to the row above whatever that
  // row shows (a bar left below a short page climbs back towards it), and
  // down only onto a row that shows an entry. On the first row Up scrolls
  // the page back and on the last row Down scrolls it on, the bar keeping
  // its row.
  BarStep StepBar(int start, int row, int step) const;
  // The row the bar stands on when the page from `start` is drawn with it
  // on `row`, as rules.bar says.
  int SettleBar(int start, int row) const;

 private:
  bool ShowsEntry(int position) const { return position >= 1 && position <= view_.Size(); }

  const ViewList& view_;
  PageRules rules_;
};

}  // namespace catalogue
