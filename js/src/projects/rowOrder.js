// The order of the project tree's rows: their `sort` texts compared the locale's way. One collator
// serves every sort, since making one per comparison dominates the sort of a large tree.

let collator;

const order = () => (collator ??= new Intl.Collator());

const compareSort = (a, b) => order().compare(a.sort, b.sort);

// Makes the collator before the first sort needs it: the locale's collation takes milliseconds to
// set up, which the load spends waiting for the native side's answers rather than the first screen.
export function prepareRowOrder() {
  order().compare('a', 'b');
}

// A sorted copy of the rows.
export function sortRows(rows) {
  return [...rows].sort(compareSort);
}
