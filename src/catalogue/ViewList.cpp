// The view list operations; each keeps Selected() and Tagged() true.
#include "catalogue/ViewList.h"

#include <algorithm>

namespace catalogue {

ViewList ViewList::FromEntries(std::span<const int16_t> entries) {
  ViewList list;
  // Slot 0 is a placeholder, so positions index the vector directly; Size() leaves it out.
  list.entries_.assign(1, 0);
  list.entries_.insert(list.entries_.end(), entries.begin(), entries.end());
  for (int16_t e : entries) {
    list.selected_ += e != 0;
    list.tagged_ += e < 0;
  }
  return list;
}

int ViewList::NextAfter(int position) const {
  // Negative positions all start at 1; otherwise -5 would start at -4 and index outside the
  // vector.
  int p = position < 0 ? 1 : position + 1;
  while (p <= Size() && entries_[static_cast<size_t>(p)] == 0) ++p;
  // Clamps a start beyond the end as well: with three positions, 9 gives 4, not 10.
  return p > Size() ? Size() + 1 : p;
}

int ViewList::PrevBefore(int position) const {
  // A start beyond the list is fine here, because Entry() reads 0 there and the loop walks back
  // into range.
  int p = position - 1;
  while (p > 0 && Entry(p) == 0) --p;
  return p;
}

int ViewList::First() const {
  const int p = NextAfter(0);
  return p > Size() ? 0 : p;
}

int ViewList::Last() const {
  const int p = PrevBefore(Size() + 1);
  return p < 1 ? 0 : p;
}

void ViewList::RestoreAll(int count) {
  if (count < 0) count = 0;
  // Tags are gathered by record number before the entries are overwritten, since a sort may have
  // moved them: 3, -1, 0 restored to three positions becomes -1, 2, 3.
  std::vector<bool> tagged(static_cast<size_t>(count) + 1, false);
  for (size_t p = 1; p < entries_.size(); ++p) {
    const int e = entries_[p];
    if (e < 0 && -e <= count) tagged[static_cast<size_t>(-e)] = true;
  }
  entries_.assign(static_cast<size_t>(count) + 1, 0);
  tagged_ = 0;
  for (int p = 1; p <= count; ++p) {
    const bool t = tagged[static_cast<size_t>(p)];
    entries_[static_cast<size_t>(p)] = static_cast<int16_t>(t ? -p : p);
    tagged_ += t;
  }
  selected_ = count;
}

void ViewList::Reset(int count) {
  // Emptying the list first leaves RestoreAll no tags to carry over.
  entries_.assign(1, 0);
  tagged_ = 0;
  RestoreAll(count);
}

bool ViewList::Tag(int position) {
  // Entry() gives 0 outside the list, so this one test turns away out-of-range, dropped and
  // already tagged positions before the vector is indexed.
  if (Entry(position) <= 0) return false;
  int16_t& e = entries_[static_cast<size_t>(position)];
  e = static_cast<int16_t>(-e);
  ++tagged_;
  return true;
}

bool ViewList::Untag(int position) {
  if (Entry(position) >= 0) return false;
  int16_t& e = entries_[static_cast<size_t>(position)];
  e = static_cast<int16_t>(-e);
  --tagged_;
  return true;
}

void ViewList::TagAll() {
  for (size_t p = 1; p < entries_.size(); ++p)
    if (entries_[p] > 0) entries_[p] = static_cast<int16_t>(-entries_[p]);
  tagged_ = selected_;
}

void ViewList::UntagAll() {
  for (size_t p = 1; p < entries_.size(); ++p)
    if (entries_[p] < 0) entries_[p] = static_cast<int16_t>(-entries_[p]);
  tagged_ = 0;
}

bool ViewList::Drop(int position) {
  const int e = Entry(position);
  if (e == 0) return false;
  // The sign tells whether the tagged count changes too, so it is read before the entry is
  // cleared.
  if (e < 0) --tagged_;
  --selected_;
  entries_[static_cast<size_t>(position)] = 0;
  return true;
}

void ViewList::DropUntagged() {
  for (size_t p = 1; p < entries_.size(); ++p)
    if (entries_[p] > 0) entries_[p] = 0;
  // Only negative entries are left, so the selected count equals the tagged one without a recount.
  selected_ = tagged_;
}

bool ViewList::PermuteSelected(std::span<const int16_t> entriesInNewOrder) {
  if (entriesInNewOrder.size() != static_cast<size_t>(selected_)) return false;
  std::vector<int16_t> current;
  current.reserve(entriesInNewOrder.size());
  for (size_t p = 1; p < entries_.size(); ++p)
    if (entries_[p] != 0) current.push_back(entries_[p]);
  // Sorted copies are compared, so repeats must match in number and signs must agree: 2, 0, -1
  // accepts -1, 2 and becomes -1, 0, 2, but refuses 1, 2. Nothing is written until this check has
  // passed.
  std::vector<int16_t> given(entriesInNewOrder.begin(), entriesInNewOrder.end());
  std::sort(current.begin(), current.end());
  std::sort(given.begin(), given.end());
  if (current != given) return false;
  size_t next = 0;
  for (size_t p = 1; p < entries_.size(); ++p)
    if (entries_[p] != 0) entries_[p] = entriesInNewOrder[next++];
  return true;
}

}  // namespace catalogue
