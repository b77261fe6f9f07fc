// A view list: the positions a list screen walks, each naming a record.
//
// Positions run 1..Size(). The entry at a position is
//   +r   record r is selected and shown here,
//   -r   record r is selected and tagged (the core list only),
//    0   nothing here: never selected, or dropped.
// Screens always show the record an entry names, never the record numbered
// like the position: a sort moves entries among the selected positions, so a
// position and its record differ in general.
//
// The counts are part of the list and kept true by every operation:
//   Selected()   the number of non-zero entries,
//   Tagged()     the number of negative entries.
// The operations below are the only code that writes an entry or a count.
// Positions that a screen remembers (where its page starts, where its bar
// stands) are not kept here; each screen keeps them in its own list state.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <vector>

namespace catalogue {

class ViewList {
 public:
  ViewList() = default;

  // A list of entries as given, for positions 1..entries.size(); the counts
  // are taken from the entries. Entries are not checked for distinct records.
  static ViewList FromEntries(std::span<const int16_t> entries);
  static ViewList FromEntries(std::initializer_list<int16_t> entries) {
    return FromEntries(std::span<const int16_t>(entries.begin(), entries.size()));
  }

  // ---- reading ----------------------------------------------------------

  int Size() const { return static_cast<int>(entries_.size()) - 1; }
  int Selected() const { return selected_; }
  int Tagged() const { return tagged_; }
  // The entry at `position`; 0 outside 1..Size().
  int Entry(int position) const {
    if (position < 1 || position > Size()) return 0;
    return entries_[static_cast<size_t>(position)];
  }
  // The record the entry at `position` names; 0 for none.
  int Record(int position) const { return std::abs(Entry(position)); }
  bool IsTagged(int position) const { return Entry(position) < 0; }
  // The entries of positions 1..Size(), for reading a whole list at once.
  std::span<const int16_t> Entries() const {
    return std::span<const int16_t>(entries_).subspan(1);
  }

  bool operator==(const ViewList&) const = default;

  // ---- stepping (pure) --------------------------------------------------

  // The first selected position after `position` (from 1 when it is below
  // 1); Size() + 1 when there is none.
  int NextAfter(int position) const;
  // `position` - 1, then back while the position is above 0 and its entry is
  // 0: the previous selected position, or a value below 1 when there is none
  // (so each step from below 1 goes one lower).
  int PrevBefore(int position) const;
  // The first and the last selected position; 0 when none is selected.
  int First() const;
  int Last() const;

  // ---- changing ---------------------------------------------------------

  // Every position back to its own record (record p at position p) for
  // `count` positions. A record tagged anywhere before stays tagged at its
  // own position; records beyond `count` are gone.
  void RestoreAll(int count);
  // RestoreAll with no tags at all.
  void Reset(int count);
  // Marks the core at `position` tagged, or untagged; false when there is
  // no selected entry there or it already is so.
  bool Tag(int position);
  bool Untag(int position);
  // Tags every selected entry / untags every tagged one.
  void TagAll();
  void UntagAll();
  // Drops the entry at `position`; false when it already is 0.
  bool Drop(int position);
  // Drops every untagged entry: only the tagged ones stay selected.
  void DropUntagged();

  // A sort's result: `entriesInNewOrder` are written, in order, into the
  // positions whose entries are not 0, in position order; dropped positions
  // keep their 0. The given entries must be exactly the list's non-zero
  // entries in some order (a tagged one with its sign, so a tag travels
  // with its record); then the counts stay as they are. Anything else is
  // refused: false, and the list is unchanged.
  bool PermuteSelected(std::span<const int16_t> entriesInNewOrder);

  // Asks `keep(record)` of every untagged selected entry, in position order,
  // and drops those it refuses. Tagged entries are neither asked nor
  // changed, so a tagged record rides through every narrowing.
  template <typename Keep>
  void Narrow(Keep&& keep) {
    int16_t* view = entries_.data();
    const int last = Size();
    int asked = 0, kept = 0;
    for (int p = 1; p <= last; ++p) {
      const int16_t record = view[p];
      if (record <= 0) continue;
      // Kept or dropped without a branch: which way an entry goes is as good
      // as random, and a mispredicted jump costs more than the test.
      const bool keeps = keep(static_cast<int>(record));
      view[p] = keeps ? record : int16_t{0};
      kept += keeps;
      ++asked;
    }
    selected_ -= asked - kept;
  }

 private:
  std::vector<int16_t> entries_ = std::vector<int16_t>(1, 0);  // [0] unused
  int selected_ = 0;
  int tagged_ = 0;
};

}  // namespace catalogue
