// The pager's rules, on the view list's stepping.
#include "catalogue/Pager.h"

namespace catalogue {

int StepBack(const ViewList& view, int from, int count) {
  int p = from;
  for (int i = 0; i < count; ++i) {
    const int q = view.PrevBefore(p);
    if (q < 1) return view.NextAfter(0);
    p = q;
  }
  // Stepping on from p - 1 lands on p itself when p is selected; with a count of 0 and a dropped
  // `from` it lands on the next selected position.
  return view.NextAfter(p - 1);
}

int Pager::OnRow(int start, int row) const {
  int p = view_.NextAfter(start - 1);
  for (int r = 0; r < row; ++r) p = view_.NextAfter(p);
  return p;
}

std::vector<int> Pager::Page(int start) const {
  std::vector<int> rows;
  rows.reserve(static_cast<size_t>(rules_.rows));
  int p = view_.NextAfter(start - 1);
  for (int r = 0; r < rules_.rows; ++r) {
    rows.push_back(p);
    p = view_.NextAfter(p);
  }
  return rows;
}

std::optional<int> Pager::PageDown(int after) const {
  const int next = view_.NextAfter(after);
  if (!ShowsEntry(next) && rules_.pastLast == PastLastPage::kRefused) return std::nullopt;
  return next;
}

int Pager::End() const {
  // With 20 positions, all selected, and 5 rows, both rules start at 16: four back from 20, or
  // five back from 21. With position 20 dropped, this one still gives 16 and the other 15.
  if (rules_.end == EndPage::kEndingOnLastPosition) return StepBack(view_, view_.Size(), rules_.rows - 1);
  return StepBack(view_, PastEnd(), rules_.rows);
}

int Pager::ScrollBack(int start) const {
  const int back = view_.PrevBefore(start);
  return back >= 1 ? back : start;
}

int Pager::ScrollForward(int start) const {
  const int last = LastOnPage(start);
  // With position 20 of 20 dropped and 19 on the last row, 19 < 20 allows one more scroll; the
  // last row then shows 21 and scrolling stops. The other rule stops at 19.
  const bool on = rules_.scroll == ScrollsUntil::kLastPositionShown ? last < view_.Size()
                                                                    : ShowsEntry(view_.NextAfter(last));
  return on ? OnRow(start, 1) : start;
}

BarStep Pager::StepBar(int start, int row, int step) const {
  if (step < 0) {
    if (row > 0) return {BarMove::kMoved, row - 1, start};
    const int back = ScrollBack(start);
    return {back != start ? BarMove::kScrolled : BarMove::kAtEdge, row, back};
  }
  if (row < rules_.rows - 1) {
    if (ShowsEntry(OnRow(start, row + 1))) return {BarMove::kMoved, row + 1, start};
    return {BarMove::kRefused, row, start};
  }
  const int on = ScrollForward(start);
  return {on != start ? BarMove::kScrolled : BarMove::kAtEdge, row, on};
}

int Pager::SettleBar(int start, int row) const {
  if (rules_.bar == BarBelowEntries::kStays) return row;
  int settled = 0;
  int p = view_.NextAfter(start - 1);
  // Stops at the first row past the end: with entries on rows 0 to 2, a bar on row 5 settles on 2.
  // A page without entries leaves it at 0.
  for (int r = 0; r <= row && ShowsEntry(p); ++r) {
    settled = r;
    p = view_.NextAfter(p);
  }
  return settled;
}

}  // namespace catalogue
