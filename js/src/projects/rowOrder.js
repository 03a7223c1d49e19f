// The order of the project tree's rows: their `sort` texts compared the locale's way. One collator
// serves every sort, since making one per comparison dominates the sort of a large tree.

let collator;

const compareSort = (a, b) => {
  collator ??= new Intl.Collator();
  return collator.compare(a.sort, b.sort);
};

// A sorted copy of the rows.
export function sortRows(rows) {
  return [...rows].sort(compareSort);
}
